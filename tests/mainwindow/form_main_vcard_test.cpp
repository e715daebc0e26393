// Import vCard, Export vCard and Export as vCard through the main window: the files written, the
// book saved, the summary, and a file that is refused.
#include "tests/support/window_fixture.h"

namespace folkroll::test {
namespace {

class VCardWindowTest : public WindowTest {
 protected:
  QString Export(const QString& name, int filter) {
    dialogs_.AnswerFile(Path(name));
    dialogs_.chosenSaveFilter = filter;
    window_->ExportVCard1Click();
    return QString::fromUtf8(ReadBytes(Path(name)));
  }
};

TEST_F(VCardWindowTest, ExportsTheBookInTheChosenVersionAndKeepsTheUids) {
  StartWith("book_friends.xml");
  const QString four = Export("friends.vcf", 0);
  EXPECT_EQ(dialogs_.calls.back().options.filter,
            "vCard 4.0 (*.vcf)|*.vcf|vCard 3.0 (*.vcf)|*.vcf");
  // The dialog opens beside the book, not in the program's folder.
  EXPECT_EQ(dialogs_.calls.back().options.initialFolder,
            QFileInfo(Path("book_friends.xml")).absolutePath());
  EXPECT_TRUE(four.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n")) << four.toStdString();
  EXPECT_EQ(four.count("BEGIN:VCARD"), 2);
  EXPECT_TRUE(four.contains("FN:Ann Smith\r\n"));
  EXPECT_TRUE(four.contains("item2.ADR;TYPE=work:;;1 Main St,Suite 9;Shelbyville;;;\r\n"));

  // The UIDs given went to the book on disk at once, and the next export uses them.
  DiskBook disk(Path("book_friends.xml"));
  const std::string ann = disk.root.Person().Items(0).UID();
  EXPECT_TRUE(ann.starts_with("urn:uuid:"));
  EXPECT_TRUE(four.contains(QString::fromStdString("UID:" + ann + "\r\n")));
  const QString three = Export("friends3.vcf", 1);
  EXPECT_TRUE(three.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\n"));
  EXPECT_EQ(QString(three).replace("VERSION:3.0", "VERSION:4.0"), four)
      << "the cards differ in their version only";
  EXPECT_TRUE(dialogs_.errors.isEmpty());
}

TEST_F(VCardWindowTest, ImportsNewAndUpdatedPersonsWithOneSaveAndASummary) {
  StartWith("book_friends.xml");
  Export("friends.vcf", 0);
  CloseWindow();

  // Into another book: every card a new person, listed and saved.
  StartWith("book_second.xml");
  dialogs_.AnswerFile(Path("friends.vcf"));
  window_->ImportVCard1Click();
  EXPECT_EQ(dialogs_.messages, QStringList{"Imported 2 persons: 2 new, 0 updated."});
  EXPECT_EQ(ListRows(), (QStringList{"adams, bob x", "Smith, Ann ", "Young, Cy "}));
  DiskBook disk(Path("book_second.xml"));
  ASSERT_EQ(disk.root.Person().Count(), 3);
  EXPECT_EQ(disk.Address(1, 1).Street().Items(1), "Suite 9");
  EXPECT_EQ(disk.Address(1, 1).AddrType(), "Work");

  // The same file again: the persons with those UIDs are updated, none added.
  dialogs_.AnswerFile(Path("friends.vcf"));
  window_->ImportVCard1Click();
  EXPECT_EQ(dialogs_.messages.back(), "Imported 2 persons: 0 new, 2 updated.");
  EXPECT_EQ(window_->Book()->Person().Count(), 3);
}

TEST_F(VCardWindowTest, ARefusedFileNamesItsLineAndLeavesTheBook) {
  StartWith("book_friends.xml");
  const QByteArray before = ReadBytes(Path("book_friends.xml"));
  WriteBytes(Path("bad.vcf"),
             "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:4.0\r\n"
             "FN Bo\r\nEND:VCARD\r\n");
  dialogs_.AnswerFile(Path("bad.vcf"));
  window_->ImportVCard1->trigger();
  EXPECT_EQ(dialogs_.errors, QStringList{Path("bad.vcf") + ": Line 7: a line without a colon."});
  EXPECT_TRUE(dialogs_.messages.isEmpty());
  EXPECT_EQ(window_->Book()->Person().Count(), 2);
  EXPECT_EQ(ReadBytes(Path("book_friends.xml")), before);
}

TEST_F(VCardWindowTest, ExportAsVCardWritesTheSelectedPerson) {
  StartWith("book_friends.xml");
  EXPECT_EQ(window_->ExportAsVCard1->text(), "Export as vCard…");
  window_->ListBox->setCurrentRow(0);  // adams, bob x
  dialogs_.AnswerFile(Path("bob.vcf"));
  window_->ExportAsVCard1->trigger();
  const QString card = QString::fromUtf8(ReadBytes(Path("bob.vcf")));
  EXPECT_EQ(card.count("BEGIN:VCARD"), 1);
  EXPECT_TRUE(card.contains("N:adams;bob;x;;\r\n")) << card.toStdString();
  DiskBook disk(Path("book_friends.xml"));
  EXPECT_EQ(disk.root.Person().Items(0).UID(), "") << "only the exported person got a UID";
  EXPECT_FALSE(disk.root.Person().Items(1).UID().empty());
}

TEST_F(VCardWindowTest, EditsPendingInTheGridAreOfferedForStoringFirst) {
  StartWith("book_friends.xml");
  UserSwitchTo(window_->TabSheetAddr);
  EditValue("Street Addr", "9 New Road");  // of bob, the first listed
  dialogs_.AnswerFile(Path("out.vcf"));
  dialogs_.AnswerYesNoCancel(Answer::Yes);
  window_->ExportVCard1Click();
  EXPECT_EQ(dialogs_.calls.at(1).text, "Save changes?");
  EXPECT_TRUE(QString::fromUtf8(ReadBytes(Path("out.vcf"))).contains(";;9 New Road;"));
}

}  // namespace
}  // namespace folkroll::test

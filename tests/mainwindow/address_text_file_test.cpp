/*
 * Checks the label=value text format used for an exported address. LineLabel takes the text before
 * the first '=', and AddressTextFile looks up, removes or takes lines by that label with letter
 * case ignored. The file reader accepts any kind of line end and either UTF-8 or Windows-1252
 * bytes. The writer puts CR LF after every line. ExportFileName builds a file name from the first
 * name, middle, last name and type. Failures are thrown as std exceptions whose text names the
 * file.
 */
#include "mainwindow/address_text_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace folkroll {
namespace {

QString Data(const char* name) {
  return QStringLiteral(FOLKROLL_TEST_DATA "/") + name;
}

// Spaces around a label are kept, and a line without '=' yields the same empty label as one
// starting with '='.
TEST(LineLabelTest, TextBeforeTheFirstEquals) {
  EXPECT_EQ(LineLabel("Street Addr 1=12 Elm Road"), "Street Addr 1");
  EXPECT_EQ(LineLabel("Comment=a=b"), "Comment");
  EXPECT_EQ(LineLabel("=value"), "");
  EXPECT_EQ(LineLabel("no equals sign"), "");
  EXPECT_EQ(LineLabel(" Town =x"), " Town ");
}

TEST(AddressTextFileTest, ValueOfTheFirstLineWithTheLabelLetterCaseIgnored) {
  const AddressTextFile file(QStringList{"First Name=Ann", "first name=Bea", "Comment=a=b",
                                         "Middle=", "Phone 1= 555 ", "Type=Home", "Town",
                                         "=orphan"});
  const struct {
    const char* label;
    const char* value;
  } cases[] = {
      {"First Name", "Ann"}, {"FIRST NAME", "Ann"}, {"Comment", "a=b"}, {"Middle", ""},
      {"Phone 1", " 555 "},  {"type", "Home"},      {"Last Name", ""},  {"First", ""},
      {"Town", ""},  // a line without "=" carries no label
      {"", "orphan"},
  };
  // Only the first match counts, so "first name=Bea" is never returned. Label "First" only matches
  // a whole label, not a prefix. Label "" finds "=orphan" but skips "Town", because a line without
  // '=' is never matched.
  for (const auto& c : cases) EXPECT_EQ(file.Value(c.label), c.value) << c.label;
}

TEST(AddressTextFileTest, RemoveFirstRemovesOnlyTheFirstMatch) {
  AddressTextFile file(QStringList{"Town=A", "Type", "type=Home", "Type=Work"});
  // The bare "Type" line has no '=', so the first match is "type=Home", found despite the
  // different case.
  EXPECT_TRUE(file.RemoveFirst("TYPE"));
  EXPECT_EQ(file.Lines(), QStringList({"Town=A", "Type", "Type=Work"}));
  EXPECT_TRUE(file.RemoveFirst("Type"));
  EXPECT_EQ(file.Lines(), QStringList({"Town=A", "Type"}));
  // With no match the call returns false and leaves the lines untouched.
  EXPECT_FALSE(file.RemoveFirst("Type"));
  EXPECT_EQ(file.Lines(), QStringList({"Town=A", "Type"}));
}

TEST(AddressTextFileTest, TakeValueRemovesTheLineOrFailsChangingNothing) {
  AddressTextFile file(QStringList{"First Name=Ann", "TYPE=Home=2", "Town=X"});
  // The value is everything after the first '=', so "Home=2" comes back whole and its line is
  // removed.
  EXPECT_EQ(file.TakeValue("Type"), "Home=2");
  EXPECT_EQ(file.Lines(), QStringList({"First Name=Ann", "Town=X"}));
  try {
    file.TakeValue("Type");
    FAIL() << "no failure";
  } catch (const std::runtime_error& failure) {
    // A missing label throws a runtime_error carrying index -1 in its text, and the list stays as
    // it was.
    EXPECT_STREQ(failure.what(), "List index out of bounds (-1)");
  }
  EXPECT_EQ(file.Lines(), QStringList({"First Name=Ann", "Town=X"}));
}

TEST(AddressTextFileTest, ReadsEveryKindOfLineEndUpToANul) {
  const AddressTextFile file = AddressTextFile::Read(Data("address_mixed_endings.txt"));
  // The blank entry shows that an empty line is kept as an empty string rather than dropped.
  EXPECT_EQ(file.Lines(),
            QStringList({"Type=Home", "First Name=Ann", "Last Name=Lee", "Street Addr=12 Elm Road",
                         "", "Comment=a=b", "after the break", "Phone=555"}));
  // A label absent from the file reads as an empty value.
  EXPECT_EQ(file.Value("Town"), "");
}

TEST(AddressTextFileTest, ReadsWindows1252WhenTheBytesAreNotUtf8) {
  const AddressTextFile file = AddressTextFile::Read(Data("address_cp1252.txt"));
  // The file's bytes are not valid UTF-8, so they are decoded as Windows-1252 instead.
  EXPECT_EQ(file.Value("First Name"), QString::fromUtf8("Jos\u00e9"));
  EXPECT_EQ(file.Value("Type"), QString::fromUtf8("Caf\u00e9"));
}

TEST(AddressTextFileTest, WritesCrLfAfterEveryLineAndReadsItBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("Ann LeeHome.txt");
  const AddressTextFile written(QStringList{"Type=Home", "First Name=Ann", "Middle= ",
                                            QString::fromUtf8("Town=K\u00f6ln"), "Comment=a=b"});
  written.Write(path);

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The text is written as UTF-8 with CR LF after the last line too, and the trailing space of
  // "Middle= " is kept.
  EXPECT_EQ(file.readAll(), QByteArray("Type=Home\r\nFirst Name=Ann\r\nMiddle= \r\nTown=K\xc3\xb6"
                                       "ln\r\nComment=a=b\r\n"));
  EXPECT_EQ(AddressTextFile::Read(path).Lines(), written.Lines());

  // An existing file is replaced whole.
  AddressTextFile(QStringList{"Type=Work"}).Write(path);
  EXPECT_EQ(AddressTextFile::Read(path).Lines(), QStringList{"Type=Work"});
}

TEST(AddressTextFileTest, FailuresNameTheFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString missing = dir.filePath("missing.txt");
  try {
    AddressTextFile::Read(missing);
    FAIL() << "no failure";
  } catch (const std::exception& failure) {
    EXPECT_EQ(QString::fromUtf8(failure.what()), "Cannot open file " + missing);
  }
  // The file cannot be created because its folder does not exist.
  const QString unwritable = dir.filePath("no such folder/Ann.txt");
  try {
    AddressTextFile(QStringList{"Type=Home"}).Write(unwritable);
    FAIL() << "no failure";
  } catch (const std::exception& failure) {
    EXPECT_EQ(QString::fromUtf8(failure.what()), "Cannot create file " + unwritable);
  }
}

// Cases are pairs of parts and expected name. Parts are joined with nothing between them and
// ".txt" appended. '/', '\\' and control characters (CR, LF, tab, NUL, DEL) each become '_'. Other
// characters such as * ? < > : | " and non-ASCII letters are kept, and ".." alone stays. For
// example "Ann\r\nLee" gives "Ann__Lee".
TEST(ExportFileNameTest, JoinsTheNamesAndTypeKeepingTheFileInTheFolder) {
  const struct {
    QStringList parts;  // first name, middle, last name, type
    QString name;
  } cases[] = {
      {{"Ann", "", "Lee", "Home"}, "AnnLeeHome.txt"},
      {{"Ann", " ", "Lee", "Home"}, "Ann LeeHome.txt"},
      {{"", "", "", ""}, ".txt"},
      {{" Ann", "", "Lee ", "Home 2"}, " AnnLee Home 2.txt"},
      {{"..", "/", "..", "/etc"}, ".._.._etc.txt"},
      {{"A\\B", "", "C", "Home"}, "A_BCHome.txt"},
      {{"Ann\r\nLee", "\t", "x" + QString(QChar(0)) + "y", QString(QChar(0x7f))},
       "Ann__Lee_x_y_.txt"},
      {{"Ann*?", "<>", "Lee:|", "\"Home\""}, "Ann*?<>Lee:|\"Home\".txt"},
      {{QString::fromUtf8("J\u00f6rg"), "", QString::fromUtf8("M\u00fcller"), "Home"},
       QString::fromUtf8("J\u00f6rgM\u00fcllerHome.txt")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExportFileName(c.parts[0], c.parts[1], c.parts[2], c.parts[3]), c.name)
        << c.parts.join('|').toStdString();
  }
}

}  // namespace
}  // namespace folkroll

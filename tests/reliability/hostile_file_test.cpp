// Hostile files met where the user meets them: a book named by the settings file at start, the
// settings file itself, an address text file chosen for Import Address. Each gives a clear message
// or is loaded safely; none crashes the program, makes it read another file or shows what such a
// file holds, and a book that could be opened is saved in a form that opens again.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "file_access_watch.h"
#include "mainwindow/form_person.h"
#include "tests/support/case_name.h"
#include "tests/support/window_fixture.h"

namespace folkroll {
namespace {

enum class Kind { kBook, kSettings, kAddressText };

struct HostileCase {
  const char* name;
  Kind kind;
  // The file's bytes; nothing stands for a folder in the file's place.
  std::function<std::optional<QByteArray>()> bytes;
  // The one text the user is shown (a message box or the error display), or empty for none.
  QString shown;
  // The persons listed afterwards.
  int persons;
};

// Names the case in test listings, in place of its bytes.
void PrintTo(const HostileCase& param, std::ostream* out) {
  *out << param.name;
}

// A file that the hostile book names in its document type, with a text that must never appear.
constexpr char kSecretFile[] = "secret.txt";
constexpr char kSecret[] = "SECRET-7f3a-never-shown";

QByteArray FixtureBytes(const char* name) {
  QFile file(QStringLiteral(FOLKROLL_TEST_DATA "/") + QString::fromLatin1(name));
  if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "no fixture " << name;
  return file.readAll();
}

using Maker = std::function<std::optional<QByteArray>()>;

Maker Fixture(const char* name) {
  return [name] { return FixtureBytes(name); };
}

Maker Folder() {
  return [] { return std::nullopt; };
}

// A person whose notes nest depth elements deep, in a book declaring encoding.
Maker Nested(int depth, const char* encoding) {
  return [depth, encoding]() -> std::optional<QByteArray> {
    QByteArray text = QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding +
                      "\"?>\n<Folkroll><Person><FirstName>Deep</FirstName><Notes>";
    text += QByteArray("<a>").repeated(depth);
    text += QByteArray("</a>").repeated(depth);
    return text + "</Notes></Person></Folkroll>\n";
  };
}

// A person whose address type and comment are size bytes long.
Maker Huge(int attributeSize, int textSize) {
  return [attributeSize, textSize]() -> std::optional<QByteArray> {
    return "<Folkroll><Person><FirstName>Huge</FirstName><Address AddrType=\"" +
           QByteArray(attributeSize, 'a') + "\"><Comment>" + QByteArray(textSize, 't') +
           "</Comment></Address></Person></Folkroll>\n";
  };
}

// A settings file whose first line is size bytes long, before lines naming the small book.
Maker LongSettingsLine(int size) {
  return [size]() -> std::optional<QByteArray> {
    return QByteArray(size, 'x') + "\r\n" + FixtureBytes("settings_comments.ini");
  };
}

QByteArray PasswdFirstLine() {
  QFile passwd(QStringLiteral("/etc/passwd"));
  if (!passwd.open(QIODevice::ReadOnly)) return {};
  return passwd.readLine().trimmed();
}

class HostileFileTest : public test::WindowTest, public testing::WithParamInterface<HostileCase> {
 protected:
  void TearDown() override {
    test::WindowTest::TearDown();
    formPerson_.reset();
  }

  // The window as the program builds it, with its person entry window, which an import of an
  // address of someone new fills in.
  void OpenWindow() {
    Open();
    formPerson_ = std::make_unique<TFormPerson>(dialogs_);
    window_->SetFormPerson(formPerson_.get());
  }

  // The file the case is about, in the working folder.
  QString HostilePath() const {
    switch (GetParam().kind) {
      case Kind::kBook:
        return Path("book.xml");
      case Kind::kSettings:
        return Path("Folkroll.ini");
      case Kind::kAddressText:
        break;
    }
    return Path("address.txt");
  }

  // The book the window opens: the hostile one, or the small book beside the other files.
  QString BookPath() const {
    return GetParam().kind == Kind::kBook ? Path("book.xml") : Path("small_book.xml");
  }

  // What the window shows the user, in one text.
  QString Seen() const {
    return (ListRows() + GridRows() + TypeEntries() + dialogs_.messages + dialogs_.errors)
               .join(u'\n') +
           window_->windowTitle();
  }

  std::unique_ptr<TFormPerson> formPerson_;
};

TEST_P(HostileFileTest, GivesAClearMessageOrLoadsSafely) {
  const HostileCase& param = GetParam();
  WriteBytes(Path(kSecretFile), kSecret);
  test::FileAccessWatch secretWatch(Path(kSecretFile).toStdString());

  const std::optional<QByteArray> hostile = param.bytes();
  if (hostile) {
    WriteBytes(HostilePath(), *hostile);
  } else {
    ASSERT_TRUE(QDir().mkpath(HostilePath()));
  }
  if (param.kind != Kind::kBook) CopyFixture(QStringLiteral("small_book.xml"));
  if (param.kind != Kind::kSettings) {
    WriteSettings("FolkrollFile=" + QFileInfo(BookPath()).fileName().toUtf8() + "\r\n");
  }
  const QByteArray bookBefore = QFileInfo(BookPath()).isFile() ? ReadBytes(BookPath()) : "";

  OpenWindow();
  if (param.kind == Kind::kAddressText) {
    dialogs_.AnswerFile(HostilePath());
    window_->Import1->trigger();
  }
  const QStringList shown = dialogs_.messages + dialogs_.errors;
  EXPECT_EQ(shown, param.shown.isEmpty() ? QStringList() : QStringList{param.shown});
  EXPECT_EQ(ListRows().size(), param.persons);
  const QString seen = Seen();
  window_.reset();  // the program ends: a changed book is saved

  EXPECT_FALSE(secretWatch.Touched()) << "the hostile file made the program open another file";
  EXPECT_FALSE(seen.contains(QString::fromLatin1(kSecret)));
  const QByteArray passwd = PasswdFirstLine();
  if (!passwd.isEmpty()) {
    EXPECT_FALSE(seen.contains(QString::fromUtf8(passwd)));
  }

  if (!hostile && param.kind == Kind::kBook) {
    EXPECT_TRUE(QFileInfo(BookPath()).isDir());
    EXPECT_TRUE(QDir(BookPath()).isEmpty());
    return;
  }
  const QByteArray bookAfter = ReadBytes(BookPath());
  EXPECT_FALSE(bookAfter.contains(kSecret));
  if (!passwd.isEmpty()) {
    EXPECT_FALSE(bookAfter.contains(passwd));
  }
  if (param.shown.startsWith(QStringLiteral("Error occurred loading"))) {
    EXPECT_EQ(bookAfter, bookBefore) << "a book that could not be opened was written";
  } else if (param.persons > 0) {
    test::DiskBook reopened(BookPath());
    EXPECT_EQ(reopened.root.Person().Count(), param.persons);
  }
}

const QString kLongName(300, u'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFileTest,
    testing::Values(
        HostileCase{"EntityExpansionBomb", Kind::kBook, Fixture("entity_bomb.xml"), "", 1},
        HostileCase{"ExternalEntities", Kind::kBook, Fixture("external_entity.xml"), "", 1},
        HostileCase{"Nesting100000Deep", Kind::kBook, Nested(100000, "UTF-8"), "", 1},
        HostileCase{"Nesting100000DeepEightBit", Kind::kBook, Nested(100000, "ISO-8859-1"), "", 1},
        HostileCase{"Nesting1000000DeepEightBit", Kind::kBook, Nested(1000000, "ISO-8859-1"), "",
                    1},
        HostileCase{"HugeAttribute", Kind::kBook, Huge(16 << 20, 1), "", 1},
        HostileCase{"HugeText", Kind::kBook, Huge(1, 16 << 20), "", 1},
        HostileCase{"InvalidUtf8", Kind::kBook, Fixture("invalid_utf8.xml"),
                    "Error occurred loading: Invalid byte sequence for encoding UTF-8\r\nLine: "
                    "4\r\n    <FirstName>Caf",
                    0},
        HostileCase{"NulBytes", Kind::kBook, Fixture("nul_bytes.xml"),
                    "Error occurred loading: Invalid character U+0000\r\nLine: 3\r\n    "
                    "<FirstName>Ann",
                    0},
        HostileCase{"Utf16WithoutByteOrderMarkDeclared", Kind::kBook,
                    Fixture("utf16_no_bom_declared.xml"), "", 1},
        HostileCase{"Utf16WithoutByteOrderMarkUndeclared", Kind::kBook,
                    Fixture("utf16_no_bom_undeclared.xml"),
                    "Error occurred loading: Invalid character U+0000\r\nLine: 1\r\n", 0},
        HostileCase{"WrongRootElement", Kind::kBook, Fixture("wrong_root.xml"),
                    "Error occurred loading: Interface not supported", 0},
        HostileCase{"EmptyFile", Kind::kBook, Fixture("empty.xml"),
                    "Error occurred loading: No document element found\r\nLine: 1\r\n", 0},
        HostileCase{"FolderInPlaceOfTheBook", Kind::kBook, Folder(),
                    "Error occurred loading: Cannot open file book.xml: Is a directory\r\nLine: "
                    "0\r\n",
                    0},
        HostileCase{"SettingsVeryLongLine", Kind::kSettings, LongSettingsLine(16 << 20), "", 1},
        HostileCase{"SettingsVeryLongBookName", Kind::kSettings,
                    []() -> std::optional<QByteArray> {
                      return "FolkrollFile=" + kLongName.toLatin1() + "\r\n";
                    },
                    "Error occurred loading: Cannot open file " + kLongName +
                        ": File name too long\r\nLine: 0\r\n",
                    0},
        HostileCase{"SettingsBinaryBytes", Kind::kSettings, Fixture("address_binary.txt"), "", 0},
        HostileCase{"AddressTextBinaryBytes", Kind::kAddressText, Fixture("address_binary.txt"),
                    "List index out of bounds (-1)", 1},
        HostileCase{"AddressTextBinaryBytesAfterAType", Kind::kAddressText,
                    Fixture("address_binary_typed.txt"), "", 2}),
    test::CaseName());

}  // namespace
}  // namespace folkroll

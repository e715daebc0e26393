/*
 * Checks the helpers that treat a settings file as a list of lines. SettingsValue reads a key's
 * value and SetSettingsValue writes it. SettingsBookName shortens a book path for storing, and
 * BookPathFromSettings turns a stored name back into a path against the settings file's folder.
 */
#include "mainwindow/settings_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "tests/support/qt_printers.h"

namespace folkroll {
namespace {

struct ValueCase {
  const char* name;
  QStringList lines;
  std::optional<QString> value;
};

class SettingsValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SettingsValueTest, FindsTheFirstLineWhoseNameIsTheKey) {
  EXPECT_EQ(SettingsValue(GetParam().lines, QStringLiteral("FolkrollFile")), GetParam().value);
}

// From these cases: the key matches whatever stands before the first "=", with letter case ignored
// but blanks kept. The value is everything after that "=", untrimmed. Lines without "=" are passed
// over, and the first matching line wins.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsValueTest,
    ::testing::Values(
        ValueCase{"Exact", {"FolkrollFile=book.xml"}, "book.xml"},
        ValueCase{"LowerCaseKey", {"folkrollfile=book.xml"}, "book.xml"},
        ValueCase{"BlankBeforeEquals", {"FolkrollFile =book.xml"}, std::nullopt},
        ValueCase{"ValueHoldsEquals", {"FolkrollFile=a=b.xml"}, "a=b.xml"},
        ValueCase{"ValueUntrimmed", {"FolkrollFile= book.xml "}, " book.xml "},
        ValueCase{"EmptyValue", {"FolkrollFile="}, ""},
        ValueCase{"LineWithoutEquals", {"FolkrollFile", "FolkrollFile=b.xml"}, "b.xml"},
        ValueCase{
            "FirstMatchWins", {"[Folkroll]", "FOLKROLLFILE=a.xml", "FolkrollFile=b.xml"}, "a.xml"},
        ValueCase{"OtherKeysOnly", {"; comment", "Other=x"}, std::nullopt},
        ValueCase{"NoLines", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The matching line is rewritten where it stands, with the key spelled as passed rather than as
// the file had it.
TEST(SetSettingsValueTest, ReplacesTheMatchingLineInPlaceAndKeepsTheOthers) {
  QStringList lines{"[Main]", "; the last book", "folkrollfile=old.xml", "Other=1"};
  SetSettingsValue(lines, QStringLiteral("FolkrollFile"), QStringLiteral("new.xml"));
  EXPECT_EQ(lines, (QStringList{"[Main]", "; the last book", "FolkrollFile=new.xml", "Other=1"}));
}

// The blank before "=" keeps "FolkrollFile =x" from matching, so the value goes on a new last
// line.
TEST(SetSettingsValueTest, AppendsTheKeyWhenNoLineCarriesIt) {
  QStringList lines{"Other=1", "FolkrollFile =x"};
  SetSettingsValue(lines, QStringLiteral("FolkrollFile"), QStringLiteral("new.xml"));
  EXPECT_EQ(lines, (QStringList{"Other=1", "FolkrollFile =x", "FolkrollFile=new.xml"}));
}

TEST(SettingsBookNameTest, BareNameInTheSettingsFolderFullPathElsewhere) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString oldCurrent = QDir::currentPath();
  // Relative names resolve against the working folder, so the test moves it into the temporary
  // folder and moves it back at the end.
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("sub")));
  const QString here = QDir::currentPath();
  const QString sub = folder.filePath("sub");

  EXPECT_EQ(SettingsBookName(folder.filePath("book.xml"), here), "book.xml");
  EXPECT_EQ(SettingsBookName(QStringLiteral("./book.xml"), here), "book.xml");
  EXPECT_EQ(SettingsBookName(folder.filePath("sub/book.xml"), here),
            folder.filePath("sub/book.xml"));
  EXPECT_EQ(SettingsBookName(folder.filePath("sub/../book.xml"), here), "book.xml");
  EXPECT_EQ(SettingsBookName(folder.filePath("sub/book.xml"), sub), "book.xml");
  // A relative name resolves against the working folder, not against the settings folder passed
  // in, so a book outside sub comes back as a full path.
  EXPECT_EQ(SettingsBookName(QStringLiteral("book.xml"), sub), folder.filePath("book.xml"));

  QDir::setCurrent(oldCurrent);
}

TEST(BookPathFromSettingsTest, TheConfigFoldersFileNamesBooksFromItsFolder) {
  const QString config = QStringLiteral("/home/ann/.config/folkroll/Folkroll.ini");
  EXPECT_EQ(BookPathFromSettings(config, "book.xml"), "/home/ann/.config/folkroll/book.xml");
  EXPECT_EQ(BookPathFromSettings(config, "/data/book.xml"), "/data/book.xml");
  EXPECT_EQ(BookPathFromSettings(config, ""), "");
  // The working folder's file is used as it stands.
  EXPECT_EQ(BookPathFromSettings("Folkroll.ini", "sub/book.xml"), "sub/book.xml");
}

}  // namespace
}  // namespace folkroll

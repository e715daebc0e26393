/*
 * Tests the eight-bit text layer. DecodeText8 reads bytes as UTF-8 when the whole text is valid
 * UTF-8, and as windows-1252 otherwise, and EncodeText8 writes UTF-8. ReadTextLines and
 * WriteTextLines apply these rules to files split into lines, and throw std::runtime_error naming
 * the file when it cannot be opened or created. Each file test works in a fresh temporary folder.
 */
#include "platform/text8.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <stdexcept>

namespace folkroll {
namespace {

// The explicit length keeps embedded NUL bytes, which the case of NUL ending the text needs.
QByteArray Bytes(std::string_view text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
QByteArray ReadBytes(const QString& fileName) {
  QFile file(fileName);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
  return file.readAll();
}

// A failed ASSERT_TRUE returns from this helper only, not from the calling test.
void WriteBytes(const QString& fileName, const QByteArray& bytes) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << fileName.toStdString();
  file.write(bytes);
}

// Runs action and returns the text of the std::runtime_error it throws.
template <class Action>
std::string FailureText(Action action) {
  try {
    action();
  } catch (const std::runtime_error& failure) {
    return failure.what();
  }
  // No expected message equals this text, so an action that does not throw fails the comparison.
  return "(no failure)";
}

TEST(DecodeText8, ReadsUtf8OrElseWindows1252) {
  struct Case {
    std::string_view bytes;
    QString text;
  };
  // One byte that is not UTF-8 sends every byte to windows-1252. In "\xC3\xA9 \xE9" the lone \xE9
  // rules out UTF-8, so \xC3\xA9 also becomes "Ã©".
  const Case cases[] = {
      {"", ""},
      {"FolkrollFile=book.xml", "FolkrollFile=book.xml"},
      {"Gr\xC3\xBC\xC3\x9F", "Grüß"},  // UTF-8
      {"\xEF\xBB\xBF"
       "a",
       "a"},                                                       // UTF-8 with byte order mark
      {"Gr\xFC\xDF", "Grüß"},                                      // windows-1252
      {"\x80 \x8A \x9F \xA0", "€ Š Ÿ \u00A0"},                     // its own letters at 0x80..0x9F
      {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},  // codes it leaves undefined
      {"abc\xC3", "abcÃ"},           // UTF-8 sequence cut off at the end
      {"\xC0\xAF", "À¯"},            // overlong form is not UTF-8
      {"\xED\xA0\x80", "í\u00A0€"},  // an encoded surrogate is not UTF-8
      {"\xC3\xA9 \xE9", "Ã© é"},     // one bad byte decides the whole text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeText8(Bytes(c.bytes)), c.text) << c.bytes;
  }
}

// The 256 bytes together are not valid UTF-8, so this checks that the windows-1252 path gives each
// byte its own character, undefined codes included, and never the replacement character.
TEST(DecodeText8, EveryByteIsItsOwnCharacter) {
  QByteArray bytes;
  for (int byte = 0; byte < 256; ++byte) bytes.append(static_cast<char>(byte));
  const QString text = DecodeText8(bytes);
  ASSERT_EQ(text.size(), 256);
  QSet<QChar> distinct(text.begin(), text.end());
  EXPECT_EQ(distinct.size(), 256);
  EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
}

TEST(EncodeText8, WritesUtf8) {
  EXPECT_EQ(EncodeText8("Grüß €"), Bytes("Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC"));
  EXPECT_EQ(FromBook(ToBook("Grüß €")), "Grüß €");
}

class TextFileTest : public testing::Test {
 protected:
  QString Path(const QString& name) const { return folder_.filePath(name); }
  QTemporaryDir folder_;
};

TEST_F(TextFileTest, ReadsLinesAtEveryKindOfLineBreak) {
  struct Case {
    std::string_view bytes;
    QStringList lines;
  };
  // CR, LF and CR LF each end a line. A final break adds no empty last line, but a blank line
  // before it stays.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc\r\n", {"a", "b", "c"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\n\n", {"a", ""}},
      {"\r\n", {""}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR is two breaks
      {"a\r\r\nb", {"a", "", "b"}},
      {std::string_view("a\nb\0c\nd", 7), {"a", "b"}},  // NUL ends the text
      {"Key=\xFC\r\n", {"Key=ü"}},                      // windows-1252
      {"FolkrollFile=b\xC3\xBC.xml\r\n", {"FolkrollFile=bü.xml"}},
  };
  for (const Case& c : cases) {
    WriteBytes(Path("lines.txt"), Bytes(c.bytes));
    EXPECT_EQ(ReadTextLines(Path("lines.txt")), c.lines) << c.bytes;
  }
}

TEST_F(TextFileTest, ReadingWhatIsNoFileFails) {
  const QString missing = Path("Folkroll.ini");
  EXPECT_EQ(FailureText([&] { ReadTextLines(missing); }),
            "Cannot open file " + missing.toStdString());
  EXPECT_EQ(FailureText([&] { ReadTextLines(folder_.path()); }),
            "Cannot open file " + folder_.path().toStdString());
}

TEST_F(TextFileTest, WritesEveryLineEndedByCrLfInUtf8) {
  const QString file = Path("Folkroll.ini");
  // The 100-byte old file checks that the write truncates the file rather than overwriting it in
  // place.
  WriteBytes(file, QByteArray(100, 'x'));  // a longer old file is replaced whole
  WriteTextLines(file, {"[Section]", "FolkrollFile=Grüß.xml", "", "a=b=c"});
  EXPECT_EQ(ReadBytes(file),
            Bytes("[Section]\r\nFolkrollFile=Gr\xC3\xBC\xC3\x9F.xml\r\n\r\na=b=c\r\n"));
  EXPECT_EQ(ReadTextLines(file), (QStringList{"[Section]", "FolkrollFile=Grüß.xml", "", "a=b=c"}));

  // An empty list gives an empty file, not a lone CR LF.
  WriteTextLines(file, {});
  EXPECT_EQ(ReadBytes(file), QByteArray());
  // No other file is left in the folder after writing.
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"Folkroll.ini"});
}

TEST_F(TextFileTest, WritingWhereNoFileCanBeFailsAndLeavesNothing) {
  const QString inMissingFolder = Path("missing/Folkroll.ini");
  // A path in a folder that does not exist and a path that is a folder both fail with "Cannot
  // create file", and neither leaves anything behind.
  EXPECT_EQ(FailureText([&] { WriteTextLines(inMissingFolder, {"a"}); }),
            "Cannot create file " + inMissingFolder.toStdString());
  EXPECT_FALSE(QFile::exists(inMissingFolder));

  ASSERT_TRUE(QDir(folder_.path()).mkdir("folder"));
  const QString folder = Path("folder");
  EXPECT_EQ(FailureText([&] { WriteTextLines(folder, {"a"}); }),
            "Cannot create file " + folder.toStdString());
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"folder"});
}

}  // namespace
}  // namespace folkroll

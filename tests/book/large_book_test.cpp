// Large books go through the fast paths: read in place, saved and copied piece by piece. They
// must give exactly what the plain paths give, wherever a piece happens to end.
#include <gtest/gtest.h>

#include <string>

#include "book/book_copy.h"
#include "book/book_reader.h"
#include "book/detail/book_writer.h"
#include "book/folkroll_types.h"
#include "book/xml_document.h"
#include "book_test_support.h"

namespace folkroll {
namespace {

using test::FailureText;

// A book of well over a megabyte whose texts hold every kind of line break, letters of two to four
// bytes and escaped markup at shifting places, so that the pieces of a save end everywhere.
std::string LargeBook(const std::string& declaration) {
  std::string text = declaration + "<Folkroll><Remark>Large</Remark>";
  const char* breaks[] = {"\r\n", "\n", "\r", "\r\r\n\n"};
  for (int i = 0; i < 4000; ++i) {
    text +=
        "<Person><FirstName>Zoë " + std::to_string(i) + "</FirstName><Address AddrType=\"Home\">";
    text += "<Comment>" + std::string(static_cast<std::size_t>(i % 301), 'x') + breaks[i % 4] +
            "Ærø &amp; &lt;€&gt; 𝄞" + breaks[(i + 1) % 4] + "</Comment></Address></Person>";
  }
  return text + "</Folkroll>\n";
}

// Save As's text by its rule: the declaration line, then the root's text with every line break as
// CR LF, then CR LF.
std::string CopyByTheRule(const std::string& rootXml) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";
  for (std::size_t i = 0; i < rootXml.size(); ++i) {
    if (rootXml[i] != '\r' && rootXml[i] != '\n') {
      text += rootXml[i];
      continue;
    }
    if (rootXml[i] == '\r' && i + 1 < rootXml.size() && rootXml[i + 1] == '\n') ++i;
    text += "\r\n";
  }
  return text + "\r\n";
}

class LargeBookTest : public testing::TestWithParam<const char*> {
 protected:
  std::string Book() const { return folder_.File("book.xml"); }
  test::TempFolder folder_;
};

TEST_P(LargeBookTest, SaveAndSaveAsWriteWhatThePlainPathsWrite) {
  test::WriteBytes(Book(), LargeBook(GetParam()));
  TXMLDocument document;
  document.SetFileName(Book());
  const IXMLFolkrollType book = GetFolkroll(document);
  ASSERT_EQ(book.Person().Count(), 4000);
  book.SetRemark("Saved");

  const std::string expected = detail::DocumentBytes(*document.Tree());
  document.SaveToFile();
  EXPECT_EQ(test::ReadBytes(Book()), expected);

  SaveBookCopy(book, folder_.File("copy.xml"));
  EXPECT_EQ(test::ReadBytes(folder_.File("copy.xml")), CopyByTheRule(book.XML()));
  EXPECT_EQ(BookCopyText(book), CopyByTheRule(book.XML()));
}

INSTANTIATE_TEST_SUITE_P(Declarations, LargeBookTest,
                         testing::Values("", "<?xml version=\"1.0\"?>\n",
                                         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
                                         "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"));

// UTF-8 is checked several bytes at a time: a fault must be found at every place in a block, and
// a file must fail as its bytes do.
TEST(Utf8CheckTest, FindsAFaultAtEveryPlaceOfABlock) {
  const std::string faults[] = {std::string("\0", 1), "\xFF",     "\xC3",
                                "\xE2\x82",           "\xC0\x80", "\xED\xA0\x80"};
  for (const std::string& fault : faults) {
    for (std::size_t at = 0; at < 40; ++at) {
      const std::string before = "<Folkroll><Remark>" + std::string(at, 'a') + "é";
      const std::string bytes = before + fault + "b</Remark></Folkroll>";
      const std::string reason = fault[0] == '\0' ? "Invalid character U+0000"
                                                  : "Invalid byte sequence for encoding UTF-8";
      // The line is shown up to its 40th character; all before the "é" are ASCII.
      const std::string shown = 18 + at + 1 <= 40 ? before : before.substr(0, 40);
      const std::string expected = reason + "\r\nLine: 1\r\n" + shown;
      detail::DocumentTree tree;
      EXPECT_EQ(FailureText([&] { detail::ParseBook(bytes, tree); }), expected) << at;
      test::TempFolder folder;
      test::WriteBytes(folder.File("book.xml"), bytes);
      TXMLDocument document;
      document.SetFileName(folder.File("book.xml"));
      EXPECT_EQ(FailureText([&] { document.Open(); }), expected) << at;
    }
  }
}

TEST(Utf8CheckTest, AFileParsedInPlaceFailsAsItsBytesDo) {
  // Escapes before the fault make the parser move text in its buffer; the failure shows the file.
  const std::string bytes =
      "<Folkroll>\n<Remark>a &amp; b &lt; ü</Remark>\n<Person><FirstName>Ann</First></Person>";
  detail::DocumentTree tree;
  const std::string fromBytes = FailureText([&] { detail::ParseBook(bytes, tree); });
  EXPECT_EQ(fromBytes,
            "Start-end tags mismatch\r\nLine: 3\r\n<Person><FirstName>Ann</First></Person>");
  test::TempFolder folder;
  test::WriteBytes(folder.File("book.xml"), bytes);
  TXMLDocument document;
  document.SetFileName(folder.File("book.xml"));
  EXPECT_EQ(FailureText([&] { document.Open(); }), fromBytes);
}

}  // namespace
}  // namespace folkroll

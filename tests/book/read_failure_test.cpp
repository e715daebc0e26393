// A book file that cannot be read or parsed: the failure text shows the reason, the line number
// and the first 40 characters of that line, and the document stays closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "book/folkroll_types.h"
#include "book/xml_document.h"
#include "book_test_support.h"
#include "tests/support/case_name.h"

namespace folkroll {
namespace {

using test::FailureText;

// line is the number of the failing line and lineText the start of that line as the failure shows
// it.
struct FailureCase {
  const char* name;
  std::string bytes;
  std::string reason;
  int line;
  std::string lineText;
};

class ReadFailureTest : public testing::TestWithParam<FailureCase> {
 protected:
  test::TempFolder folder_;
};

// The expected text is the reason, CR LF, "Line: " with the number, CR LF, and the line's start.
// After the failure the document is inactive but keeps its file name.
TEST_P(ReadFailureTest, NamesReasonLineAndLineStart) {
  const FailureCase& param = GetParam();
  test::WriteBytes(folder_.File("book.xml"), param.bytes);
  TXMLDocument document;
  document.SetFileName(folder_.File("book.xml"));
  EXPECT_EQ(FailureText([&] { document.Open(); }),
            param.reason + "\r\nLine: " + std::to_string(param.line) + "\r\n" + param.lineText);
  EXPECT_FALSE(document.Active());
  EXPECT_EQ(document.FileName(), folder_.File("book.xml"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFailureTest,
    testing::Values(
        FailureCase{"MismatchedEndTag", "<Folkroll>\n  <Person>\n  </Persn>\n</Folkroll>",
                    "Start-end tags mismatch", 3, "  </Persn>"},
        FailureCase{"UnclosedElement", "<Folkroll><Person>", "Start-end tags mismatch", 1,
                    "<Folkroll><Person>"},
        FailureCase{"LineCutAfter40Characters",
                    "<Folkroll>\r\n<Remark>Ærøskøbing ü ñ ł ö é à ç ß ø æ œ</Remark><Bad attr/>",
                    "Error parsing element attribute", 2,
                    "<Remark>Ærøskøbing ü ñ ł ö é à ç ß ø æ œ"},
        FailureCase{"LoneCarriageReturnsEndLines", "<Folkroll>\r\r<Person x=>\r</Folkroll>",
                    "Error parsing element attribute", 3, "<Person x=>"},
        FailureCase{"EmptyFile", "", "No document element found", 1, ""},
        FailureCase{"DeclarationOnly", "<?xml version=\"1.0\"?>\n", "No document element found", 2,
                    ""},
        FailureCase{"TwoRootElements", "<Folkroll/>\n<Folkroll/>",
                    "Only one root element is allowed", 2, "<Folkroll/>"},
        FailureCase{"TextOutsideTheRoot", "<Folkroll/>\nstray text",
                    "Text is not allowed outside the root element", 2, "stray text"},
        FailureCase{"InvalidUtf8", "<Folkroll>\n<Remark>caf\xE9</Remark></Folkroll>",
                    "Invalid byte sequence for encoding UTF-8", 2, "<Remark>caf"},
        FailureCase{"NulCharacter", std::string("<Folkroll/>\0", 12), "Invalid character U+0000", 1,
                    "<Folkroll/>"},
        // The tree's text would silently end at such a character.
        FailureCase{"NulCharacterReference", "<Folkroll>\n<Remark>&#x0;Flat 3</Remark></Folkroll>",
                    "Invalid character reference", 2, "<Remark>&#x0;Flat 3</Remark></Folkroll>"},
        FailureCase{"NulDecimalReferenceInAnAttribute",
                    "<Folkroll><Person><Address AddrType=\"&#00;\"/></Person></Folkroll>",
                    "Invalid character reference", 1, "<Folkroll><Person><Address AddrType=\"&#0"},
        FailureCase{"NulReferenceAfterLettersAndReferences",
                    "<Folkroll>\n\n<Remark>ÅÄ &amp; &#65;&#x1F600; &#x00;</Remark></Folkroll>",
                    "Invalid character reference", 3,
                    "<Remark>ÅÄ &amp; &#65;&#x1F600; &#x00;</"},
        // References to no character at all: the saved book would hold bytes that are no UTF-8.
        FailureCase{"ReferencePastTheLastCharacter",
                    "<Folkroll>\n<Remark>&#x110000;</Remark></Folkroll>",
                    "Invalid character reference", 2, "<Remark>&#x110000;</Remark></Folkroll>"},
        FailureCase{"ReferenceWithManyDigits",
                    "<Folkroll>\n<Remark>&#" + std::string(40, '2') + "13;</Remark></Folkroll>",
                    "Invalid character reference", 2, "<Remark>&#" + std::string(30, '2')},
        FailureCase{"SurrogateReference", "<Folkroll>\n<Remark>&#55296;</Remark></Folkroll>",
                    "Invalid character reference", 2, "<Remark>&#55296;</Remark></Folkroll>"},
        FailureCase{"UnsupportedEncoding",
                    "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<Folkroll/>",
                    "Unsupported encoding \"Shift_JIS\"", 1,
                    "<?xml version=\"1.0\" encoding=\"Shift_JIS\""},
        FailureCase{"UndefinedWindows1252Byte",
                    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<Folkroll>\x81</Folkroll>",
                    "Invalid byte sequence for encoding windows-1252", 2, "<Folkroll>"},
        FailureCase{"OddUtf16Length", std::string("\xFF\xFE<\0F\0/\0>\0\n", 11),
                    "Invalid byte sequence for encoding UTF-16", 1, "<F/>"}),
    test::CaseName());

// The reader looks for references while it checks the bytes eight at a time: one is found
// wherever it starts in such a group.
TEST(ReadFailure, ANulReferenceIsFoundAtEveryOffset) {
  // The pad of 0 to 8 letters moves "&#0;" through every place of an eight-byte group. The longest
  // line, at pad 8, is 8 + 8 + 4 + 20 = 40 characters, so substr keeps every expected line whole.
  test::TempFolder folder;
  for (int pad = 0; pad < 9; ++pad) {
    const std::string line = "<Remark>" + std::string(static_cast<std::size_t>(pad), 'x') + "&#0;";
    test::WriteBytes(folder.File("book.xml"), "<Folkroll>\n" + line + "</Remark></Folkroll>");
    // A fresh document each round, because the file is rewritten in the same folder.
    TXMLDocument document;
    document.SetFileName(folder.File("book.xml"));
    EXPECT_EQ(FailureText([&] { document.Open(); }),
              "Invalid character reference\r\nLine: 2\r\n" + (line + "</Remark></Folkroll>").substr(0, 40))
        << "pad " << pad;
  }
}

TEST(ReadFailure, AFileThatCannotBeReadGivesTheSystemsReasonAtLineZero) {
  test::TempFolder folder;
  // A directory under the book's name gives the reason "Is a directory".
  std::filesystem::create_directory(folder.File("folder.xml"));
  for (const auto& [name, reason] :
       {std::pair{folder.File("missing.xml"), "No such file or directory"},
        std::pair{folder.File("folder.xml"), "Is a directory"}}) {
    TXMLDocument document;
    document.SetFileName(name);
    const std::string expected = "Cannot open file " + name + ": " + reason + "\r\nLine: 0\r\n";
    EXPECT_EQ(FailureText([&] { document.Open(); }), expected);
    EXPECT_EQ(FailureText([&] { GetFolkroll(document); }), expected);
    EXPECT_FALSE(document.Active());
    EXPECT_EQ(FailureText([&] { document.SaveToFile(); }), "No active document");
  }
}

// The external entity is not read: &ext; stays as literal text while the character reference and
// &lt; are resolved.
TEST(ReadFailure, NeitherEntitiesNorExternalDefinitionsAreResolved) {
  test::TempFolder folder;
  test::WriteBytes(folder.File("secret.txt"), "secret");
  test::WriteBytes(folder.File("book.xml"),
                   "<!DOCTYPE Folkroll [<!ENTITY ext SYSTEM \"secret.txt\">]>"
                   "<Folkroll><Remark>&ext;&#65;&lt;</Remark></Folkroll>");
  TXMLDocument document;
  document.SetFileName(folder.File("book.xml"));
  const auto book = GetFolkroll(document);
  EXPECT_EQ(book.Remark(), "&ext;A<");
  book.SetRemark("x");
  document.SaveToFile();
  // On saving, the DOCTYPE is kept and followed by a LF, and the root is written after it with a
  // closing LF.
  EXPECT_EQ(test::ReadBytes(folder.File("book.xml")),
            "<!DOCTYPE Folkroll [<!ENTITY ext SYSTEM \"secret.txt\">]>\n"
            "<Folkroll><Remark>x</Remark></Folkroll>\n");
}

}  // namespace
}  // namespace folkroll

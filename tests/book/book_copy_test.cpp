// Save Book As: a copy of the root element under a fixed declaration, CR LF line ends, UTF-8.
#include "book/book_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "book/xml_document.h"
#include "book_test_support.h"

namespace folkroll {
namespace {

namespace fs = std::filesystem;
using test::FailureText;

class BookCopyTest : public testing::Test {
 protected:
  // Writes a Latin-1 book with one comment outside the root and one inside it, then opens it by
  // setting the file name. The copy tests show that only the root, with its inner comment, is
  // written out.
  BookCopyTest() {
    test::WriteBytes(Book(),
                     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- outside -->\n"
                     "<Folkroll><Remark>Zo\xEB</Remark><!-- inside --></Folkroll>\n");
    document_.SetFileName(Book());
    book_ = GetFolkroll(document_);
  }
  std::string Book() const { return folder_.File("book.xml"); }

  test::TempFolder folder_;
  TXMLDocument document_;
  IXMLFolkrollType book_;
};

TEST_F(BookCopyTest, CopiesOnlyTheRootAsUtf8WithCrLfLineEnds) {
  // The remark mixes LF, CR and CR LF line ends, and each comes out as CR LF in the expected copy.
  book_.SetRemark("Zoë\none\rtwo\r\nthree");
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
      "<Folkroll><Remark>Zoë\r\none\r\ntwo\r\nthree</Remark><!-- inside --></Folkroll>\r\n";
  EXPECT_EQ(BookCopyText(book_), expected);
  SaveBookCopy(book_, folder_.File("copy.xml"));
  EXPECT_EQ(test::ReadBytes(folder_.File("copy.xml")), expected);
  // A new file gets the usual permissions, not those of a private temporary file.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(static_cast<unsigned>(fs::status(folder_.File("copy.xml")).permissions()),
            0666u & ~static_cast<unsigned>(mask));
}

// The copy goes to another file: the document keeps its file name and its unsaved change, and the
// book's bytes on disk stay the same.
TEST_F(BookCopyTest, LeavesTheOpenBookAsItWas) {
  book_.SetRemark("Changed");
  const std::string before = test::ReadBytes(Book());
  SaveBookCopy(book_, folder_.File("copy.xml"));
  EXPECT_EQ(document_.FileName(), Book());
  EXPECT_TRUE(document_.Modified());
  EXPECT_EQ(test::ReadBytes(Book()), before);
}

TEST_F(BookCopyTest, ACopyOpensAgainWithTheSameText) {
  book_.SetRemark("Zoë Ω 😀 <&>");
  SaveBookCopy(book_, folder_.File("copy.xml"));
  TXMLDocument copy;
  copy.SetFileName(folder_.File("copy.xml"));
  EXPECT_EQ(GetFolkroll(copy).Remark(), "Zoë Ω 😀 <&>");
}

// Three names cannot be created: one in a missing folder, one that is an existing folder, and the
// empty name. Each failure names the file it tried.
TEST_F(BookCopyTest, AFileThatCannotBeCreatedFailsAndNothingIsLeft) {
  fs::create_directory(folder_.File("folder.xml"));
  for (const std::string& name :
       {folder_.File("missing/copy.xml"), folder_.File("folder.xml"), std::string()}) {
    EXPECT_EQ(FailureText([&] { SaveBookCopy(book_, name); }), "Cannot create file " + name);
  }
  // Afterwards the folder is still empty, and the temporary folder holds only book.xml and
  // folder.xml, so no partial copy is left behind.
  EXPECT_TRUE(fs::is_empty(folder_.File("folder.xml")));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace folkroll

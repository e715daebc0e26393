// Books in UTF-8, UTF-16 and 8-bit encodings are read and saved back in the encoding their
// declaration names.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "book/folkroll_types.h"
#include "book/xml_document.h"
#include "book_test_support.h"
#include "tests/support/case_name.h"

namespace folkroll {
namespace {

using test::FailureText;

// UTF-8 text as UTF-16 (with a byte order mark when asked), written out by hand for the tests.
std::string Utf16(std::u32string_view text, bool bigEndian, bool byteOrderMark) {
  std::string bytes;
  auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  };
  if (byteOrderMark) unit(0xFEFF);
  for (char32_t c : text) {
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return bytes;
}

class EncodingTest : public testing::Test {
 protected:
  IXMLFolkrollType Open(const std::string& bytes) {
    document_.SetFileName("");
    test::WriteBytes(File(), bytes);
    document_.SetFileName(File());
    return GetFolkroll(document_);
  }
  // Saves, closes and opens the saved file again.
  IXMLFolkrollType SaveAndReopen() {
    document_.SaveToFile();
    document_.SetFileName("");
    document_.SetFileName(File());
    return GetFolkroll(document_);
  }
  std::string File() const { return folder_.File("book.xml"); }
  std::string OnDisk() const { return test::ReadBytes(File()); }

  test::TempFolder folder_;
  TXMLDocument document_;
};

struct EightBitCase {
  const char* name;
  const char* encoding;
  std::string storedText;  // the Remark as its bytes are in the file
  std::string text;        // the same as UTF-8
  std::string newText;     // written as UTF-8
  std::string newStored;   // as it is then saved
};

class EightBitTest : public EncodingTest, public testing::WithParamInterface<EightBitCase> {};

TEST_P(EightBitTest, IsReadAndSavedBackInItsOwnEncoding) {
  const EightBitCase& param = GetParam();
  const std::string declaration =
      std::string("<?xml version=\"1.0\" encoding=\"") + param.encoding + "\"?>\n";
  const auto book = Open(declaration + "<Folkroll><Remark>" + param.storedText +
                         "</Remark><Person><Address AddrType=\"x\"/></Person></Folkroll>");
  EXPECT_EQ(book.Remark(), param.text);
  book.SetRemark(param.newText);
  book.Person().Items(0).Address().Items(0).SetAddrType(param.newText);
  const auto reread = SaveAndReopen();
  EXPECT_EQ(OnDisk(), declaration + "<Folkroll><Remark>" + param.newStored +
                          "</Remark><Person><Address AddrType=\"" + param.newStored +
                          "\"/></Person></Folkroll>\n");
  EXPECT_EQ(reread.Remark(), param.newText);
  EXPECT_EQ(reread.Person().Items(0).Address().Items(0).AddrType(), param.newText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EightBitTest,
    testing::Values(
        EightBitCase{"Latin1", "ISO-8859-1", "Zo\xEB", "Zoë", "Zoë Ω €", "Zo\xEB &#937; &#8364;"},
        EightBitCase{"Windows1252", "windows-1252", "\x80 5", "€ 5", "€ Ω ÿ", "\x80 &#937; \xFF"},
        EightBitCase{"AsciiLowerCaseName", "us-ascii", "plain", "plain", "Zoë", "Zo&#235;"}),
    test::CaseName());

TEST_F(EncodingTest, ACharacterTheDeclaredEncodingLacksOutsideTextFailsTheSave) {
  // Read as UTF-16 by its byte order mark, saved in the Latin-1 its declaration names, where the
  // comment cannot hold its character as a reference.
  const std::string original = Utf16(
      U"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Folkroll><!--Ω--><Remark/></Folkroll>",
      false, true);
  Open(original).SetRemark("Ω");
  EXPECT_EQ(FailureText([&] { document_.SaveToFile(); }),
            "Cannot save file " + File() +
                ": the character U+03A9 in a name, comment or CDATA section cannot be written in "
                "ISO-8859-1");
  EXPECT_EQ(OnDisk(), original);
  EXPECT_TRUE(document_.Modified());
}

struct Utf16Case {
  const char* name;
  bool bigEndian;
};

class Utf16Test : public EncodingTest, public testing::WithParamInterface<Utf16Case> {};

TEST_P(Utf16Test, IsReadAndSavedWithItsByteOrder) {
  const bool big = GetParam().bigEndian;
  const auto book = Open(Utf16(
      U"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Folkroll><Remark>Ωμέγα</Remark></Folkroll>",
      big, true));
  EXPECT_EQ(book.Remark(), "Ωμέγα");
  book.SetRemark("Ωμέγα 😀");
  const auto reread = SaveAndReopen();
  EXPECT_EQ(OnDisk(), Utf16(U"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Folkroll><Remark>"
                            U"Ωμέγα 😀</Remark></Folkroll>\n",
                            big, true));
  EXPECT_EQ(reread.Remark(), "Ωμέγα 😀");
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf16Test,
                         testing::Values(Utf16Case{"LittleEndian", false},
                                         Utf16Case{"BigEndian", true}),
                         test::CaseName());

TEST_F(EncodingTest, TheDeclarationDecidesTheSavedEncoding) {
  // UTF-8 bytes under a declaration naming UTF-16 are saved as UTF-16, as declared.
  Open("<?xml version=\"1.0\" encoding=\"UTF-16\"?><Folkroll><Remark>é</Remark></Folkroll>")
      .SetRemark("è");
  document_.SaveToFile();
  EXPECT_EQ(OnDisk(), Utf16(U"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Folkroll><Remark>è"
                            U"</Remark></Folkroll>\n",
                            false, true));

  // UTF-16 bytes without a declaration are saved as UTF-8.
  Open(Utf16(U"<Folkroll><Remark>é</Remark></Folkroll>", true, true)).SetRemark("è");
  document_.SaveToFile();
  EXPECT_EQ(OnDisk(), "<Folkroll><Remark>è</Remark></Folkroll>\n");
}

TEST_F(EncodingTest, AUtf8ByteOrderMarkIsKept) {
  Open("\xEF\xBB\xBF<Folkroll><Remark>é</Remark></Folkroll>").SetRemark("è");
  document_.SaveToFile();
  EXPECT_EQ(OnDisk(), "\xEF\xBB\xBF<Folkroll><Remark>è</Remark></Folkroll>\n");
}

// Strict XML readers refuse references to characters XML 1.0 cannot hold, so none is written:
// each such character is saved as U+FFFD, whether the file referred to it or the user typed it.
TEST_F(EncodingTest, CharactersXmlCannotHoldAreSavedAsReplacementCharacters) {
  const auto book = Open(
      "<Folkroll a=\"x&#1;y\"><Remark>a&#x1F;b&#xFFFE;c&#65535;d&#9;e</Remark>"
      "<Person><FirstName>tab\tok</FirstName></Person></Folkroll>");
  EXPECT_EQ(book.Remark(),
            "a\x1F"
            "b\xEF\xBF\xBE"
            "c\xEF\xBF\xBF"
            "d\te");
  book.Person().Items(0).SetLastName(
      "bell\x07"
      "end");
  document_.SaveToFile();
  EXPECT_EQ(OnDisk(),
            "<Folkroll a=\"x\xEF\xBF\xBDy\"><Remark>a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD"
            "c\xEF\xBF\xBD"
            "d\te</Remark><Person><FirstName>tab\tok</FirstName><LastName>bell\xEF\xBF\xBD"
            "end</LastName></Person></Folkroll>\n");
}

}  // namespace
}  // namespace folkroll

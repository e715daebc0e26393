// Writing cards: line ends, folding, escapes and parameter quoting.
#include <gtest/gtest.h>

#include <string>

#include "book/detail/text_encoding.h"
#include "book/vcard_reader.h"
#include "book/vcard_writer.h"

namespace folkroll {
namespace {

TEST(VCardWriter, FoldsAt75OctetsWithoutSplittingACharacter) {
  // Two-byte letters placed so that a fold at exactly 75 octets would fall inside one.
  std::string note = "x";
  for (int i = 0; i < 200; ++i) note += "é";
  VCard card{"4.0", {{"", "NOTE", {}, note}}};
  const std::string text = VCardText(card, VCardVersion::k40);

  std::size_t start = 0;
  int lines = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
    const std::string line = text.substr(start, end - start);
    EXPECT_LE(line.size(), 75u);
    EXPECT_TRUE(detail::IsValidUtf8(line)) << "line " << lines;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    start = end + 2;
    ++lines;
  }
  EXPECT_GT(lines, 6);
  EXPECT_TRUE(text.starts_with("BEGIN:VCARD\r\nVERSION:4.0\r\nNOTE:x"));
  EXPECT_EQ(ReadVCardList(text).at(0), card);
}

TEST(VCardWriter, QuotesAndEscapesParameterValuesAndReadsThemBack) {
  VCard card{"3.0",
             {{"item1",
               "ADR",
               {{"TYPE", {"home", "postal"}}, {"LABEL", {"12 Lane; \"B\"\nMill:brook ^"}}},
               "a\\,b;c"}}};
  const std::string text = VCardText(card, VCardVersion::k30);
  EXPECT_NE(text.find("VERSION:3.0\r\n"), std::string::npos);
  EXPECT_NE(text.find("item1.ADR;TYPE=home,postal;LABEL=\"12 Lane; ^'B^'^nMill:brook ^^\":a\\,b;c"),
            std::string::npos);
  VCard back = ReadVCardList(text).at(0);
  back.version = "3.0";
  EXPECT_EQ(back, card);
}

// Odd parameters as the reader takes them are written so that they read back the same.
TEST(VCardWriter, OddParametersReadBackAsTheyWereRead) {
  for (const std::string line : {"TEL;HOME,VOICE\";PREF=1:555\r\n",  // a bare word with commas
                                 "TEL;TYPE=\"work,\x01\rcell\";HO\rME:555\r\n",  // a lone CR
                                 ". jrFN:x\r\n"}) {  // a blank after an empty group
    const VCard card =
        ReadVCardList("BEGIN:VCARD\r\nVERSION:4.0\r\n" + line + "END:VCARD\r\n").at(0);
    EXPECT_EQ(ReadVCardList(VCardText(card, VCardVersion::k40)).at(0), card) << line;
  }
}

}  // namespace
}  // namespace folkroll

// Reading vCard files: the syntax of 2.1, 3.0 and 4.0, and the faults that refuse a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/vcard_reader.h"
#include "book_test_support.h"
#include "tests/support/case_name.h"

namespace folkroll {
namespace {

using test::FailureText;

VCardProperty Only(const std::string& text) {
  // Reads the text expecting one card with one property and returns that property; the VERSION
  // line does not count as a property.
  const std::vector<VCard> cards = ReadVCardList(text);
  EXPECT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards.at(0).properties.size(), 1u);
  return cards.at(0).properties.at(0);
}

std::string Card(const std::string& version, const std::string& lines) {
  // Wraps the lines in a CRLF card of the given version; the lines must bring their own line ends.
  return "BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + lines + "END:VCARD\r\n";
}

TEST(VCardReader, UnfoldsLinesWithEitherLineEndAndAByteOrderMark) {
  // The byte order mark is skipped, and LF and CRLF both end lines. A continuation drops exactly
  // one leading space or tab: "one" with "  two" gives "one two", then "\tthree" adds "three". The
  // last card may end without a line end.
  const std::string text =
      "\xEF\xBB\xBF" "BEGIN:VCARD\nVERSION:4.0\nNOTE:one\n  two\n\tthree\r\nEND:VCARD\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:B\r\nEND:VCARD";
  const std::vector<VCard> cards = ReadVCardList(text);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].version, "4.0");
  EXPECT_EQ(cards[0].properties.at(0).Text(), "one twothree");
  EXPECT_EQ(cards[1].properties.at(0).Text(), "B");
}

TEST(VCardReader, ParametersQuotedCaretEscapedRepeatedAndBare) {
  // The group keeps its case while the name becomes TEL, and parameter names match in any case. A
  // quoted comma list and a repeated TYPE merge into one list. In the quoted LABEL, ^n, ^' and ^^
  // give newline, quote and caret, and the quoted semicolon stays text.
  const VCardProperty tel = Only(Card(
      "4.0", "item1.tel;type=\"work,voice\";TYPE=cell;LABEL=\"Main St.^n^'A^^B^'; x\":+1 555\r\n"));
  EXPECT_EQ(tel.group, "item1");
  EXPECT_EQ(tel.name, "TEL");
  EXPECT_EQ(tel.ParameterValues("Type"), (std::vector<std::string>{"work", "voice", "cell"}));
  EXPECT_TRUE(tel.HasType("CELL"));
  EXPECT_EQ(tel.ParameterValues("LABEL"), (std::vector<std::string>{"Main St.\n\"A^B\"; x"}));

  // In 2.1 a parameter without = counts as a type.
  const VCardProperty bare = Only(Card("2.1", "TEL;HOME;VOICE:555 0142\r\n"));
  EXPECT_TRUE(bare.HasType("home"));
  EXPECT_TRUE(bare.HasType("voice"));
}

TEST(VCardReader, ValueEscapesAndStructuredValues) {
  const VCardProperty adr =
      Only(Card("4.0", "ADR:;;12 Orchard Lane,Flat 3;Mill\\;brook;;40\\,213;A\\\\B\\nC\r\n"));
  EXPECT_EQ(adr.Components(), (std::vector<std::vector<std::string>>{
                                  {""}, {""}, {"12 Orchard Lane", "Flat 3"}, {"Mill;brook"},
                                  {""}, {"40,213"}, {"A\\B\nC"}}));
  EXPECT_EQ(Only(Card("4.0", "NOTE:a\\, b\\; c\\n d \\\\ e\r\n")).Text(), "a, b; c\n d \\ e");
  // An unknown escape keeps its backslash, as does one that ends the value.
  EXPECT_EQ(Only(Card("4.0", "NOTE:C:\\temp\\x\\\r\n")).Text(), "C:\\temp\\x\\");
  EXPECT_EQ(Only(Card("4.0", "ADR:\\q;a\\\\;b\\\r\n")).Components(),
            (std::vector<std::vector<std::string>>{{"\\q"}, {"a\\"}, {"b\\"}}));
}

TEST(VCardReader, QuotedPrintableWithSoftBreaksInAnEightBitCharset) {
  // A "=" at a line end joins the next line with no separator, "=3D" gives "=", and the decoded
  // bytes are read in the named charset.
  const VCardProperty note = Only(Card(
      "2.1",
      "NOTE;CHARSET=windows-1252;ENCODING=QUOTED-PRINTABLE:K=F6ln =80 5=0D=0Anext =\r\n"
      "line=3D=\r\n"
      "end\r\n"));
  EXPECT_EQ(note.Text(), "Köln € 5\nnext line=end");
  EXPECT_TRUE(note.parameters.empty()) << "CHARSET and ENCODING are resolved";
  // Without CHARSET, the decoded bytes are taken as UTF-8.
  EXPECT_EQ(Only(Card("2.1", "FN;QUOTED-PRINTABLE:Z=C3=BC\r\n")).Text(), "Zü");
}

// A file that must be refused, and the exact message naming its line.
struct Refused {
  const char* name;
  std::string text;
  std::string message;
};

void PrintTo(const Refused& refused, std::ostream* out) {
  *out << refused.name;
}

class VCardRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(VCardRefused, NamesTheLine) {
  // CheckVCards has to throw exactly the given message.
  EXPECT_EQ(FailureText([] { CheckVCards(GetParam().text); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, VCardRefused,
    ::testing::Values(
        Refused{"Empty", "", "Line 1: BEGIN:VCARD expected"},
        Refused{"NoBegin", "\r\nFN:Ann\r\nEND:VCARD\r\n", "Line 2: BEGIN:VCARD expected"},
        Refused{"NoEnd", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann\r\n",
                "Line 1: the card that begins here has no END:VCARD"},
        Refused{"NoEndBeforeNext",
                "BEGIN:VCARD\nVERSION:4.0\nFN:A\nEND:VCARD\nBEGIN:VCARD\nFN:B\nBEGIN:VCARD\n",
                "Line 5: the card that begins here has no END:VCARD"},
        Refused{"UnknownVersion", "BEGIN:VCARD\r\nVERSION:5.0\r\nEND:VCARD\r\n",
                "Line 2: unknown vCard version 5.0"},
        Refused{"NoColon", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN Ann\r\nEND:VCARD\r\n",
                "Line 3: a line without a colon"},
        Refused{"UnclosedQuote", "BEGIN:VCARD\r\nVERSION:4.0\r\nTEL;TYPE=\"home:1\r\nEND:VCARD\r\n",
                "Line 3: a line without a colon"},
        Refused{"NotUtf8", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:\xFF\r\nEND:VCARD\r\n",
                "Line 3: the text is not valid UTF-8"},
        Refused{"UnknownCharset",
                "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=x-klingon:a\r\nEND:VCARD\r\n",
                "Line 3: the text is not valid in the character set x-klingon"}),
    test::CaseName());

// The cards of text, or its fault, read in (at most) parts parts one after the other.
std::string ReadInParts(const std::string& text, std::size_t parts, std::vector<VCard>& cards) {
  // An empty result means every part was read without fault; the cards of all parts are collected
  // in part order.
  return FailureText([&] {
    for (const VCardFilePart& part : SplitVCardFile(text, parts))
      ReadVCardPart(part, [&cards](VCard& card) { cards.push_back(card); });
  });
}

struct Parted {
  const char* name;
  std::string text;
};

void PrintTo(const Parted& parted, std::ostream* out) {
  *out << parted.name;
}

class VCardParts : public ::testing::TestWithParam<Parted> {};

// A large file is read in parts on all cores; the parts must give what the whole gives.
TEST_P(VCardParts, GiveTheCardsAndTheFaultOfTheWholeFile) {
  std::vector<VCard> whole;
  // One part is the whole file. Every split into 2 to 8 parts must give the same fault text and,
  // when there is no fault, equal cards.
  const std::string fault = ReadInParts(GetParam().text, 1, whole);
  for (std::size_t parts = 2; parts <= 8; ++parts) {
    std::vector<VCard> cards;
    EXPECT_EQ(ReadInParts(GetParam().text, parts, cards), fault) << parts << " parts";
    if (fault.empty()) {
      EXPECT_EQ(cards, whole) << parts << " parts";
    }
  }
}

// The cases place a possible cut next to a folded line after BEGIN, or after a soft break right
// before a BEGIN line. Others cover a missing END, a fault after valid cards, and blank lines
// ahead of the first card.
INSTANTIATE_TEST_SUITE_P(
    Files, VCardParts,
    ::testing::Values(
        Parted{"Cards", "\xEF\xBB\xBF" "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nEND:VCARD\r\n\r\n"
                        "BEGIN:VCARD\nVERSION:3.0\nFN:B\n  b\nEND:VCARD\n"
                        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:C\r\nEND:VCARD"},
        Parted{"BeginContinued", "BEGIN:VCARD\nFN:A\nEND:VCARD\nBEGIN:VCARD\n X\nFN:B\nEND:VCARD\n"
                                 "BEGIN:VCARD\nFN:C\nEND:VCARD\n"},
        Parted{"SoftBreakBeforeBegin",
               "BEGIN:VCARD\nVERSION:2.1\nNOTE;QUOTED-PRINTABLE:a=\r\nBEGIN:VCARD\nEND:VCARD\n"
               "BEGIN:VCARD\nFN:C\nEND:VCARD\n"},
        Parted{"NoEndBeforeNext",
               "BEGIN:VCARD\nFN:A\nEND:VCARD\nBEGIN:VCARD\nFN:B\nBEGIN:VCARD\nEND:VCARD\n"},
        Parted{"FaultInALaterCard",
               "BEGIN:VCARD\nFN:A\nEND:VCARD\nBEGIN:VCARD\nFN:B\nEND:VCARD\nBEGIN:VCARD\nFN C\n"
               "END:VCARD\nBEGIN:VCARD\nFN\nEND:VCARD\n"},
        Parted{"NoCardBeforeTheFirstCut", "\r\n\r\n\r\n\r\n\r\nBEGIN:VCARD\nEND:VCARD\n"
                                          "BEGIN:VCARD\nEND:VCARD\n"}),
    test::CaseName());

TEST(VCardParts, CutAtCards) {
  const std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nEND:VCARD\r\n";
  const std::string text = card + card + card + card;
  const std::vector<VCardFilePart> parts = SplitVCardFile(text, 4);
  ASSERT_EQ(parts.size(), 4u);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(parts[i].bytes, card);
    EXPECT_EQ(parts[i].firstLine, 1 + 4 * static_cast<int>(i));
  }
}

}  // namespace
}  // namespace folkroll

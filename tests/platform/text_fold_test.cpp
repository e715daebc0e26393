// The folding a search uses for the query and for the texts of the book.
#include "platform/text_fold.h"

#include <gtest/gtest.h>

#include <string>

namespace folkroll {
namespace {

struct FoldCase {
  const char* text;  // UTF-8
  const char* folded;
};

void PrintTo(const FoldCase& c, std::ostream* out) {
  *out << c.text;
}

class FoldTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldTest, FoldsLikeASearchReadsIt) {
  const FoldCase& c = GetParam();
  EXPECT_EQ(FoldText(QString::fromUtf8(c.text)).toStdString(), c.folded);
  // The folder of the book's UTF-8 texts folds alike, also from what it remembers.
  TextFolder folder;
  EXPECT_EQ(folder.Folded(c.text), c.folded);
  EXPECT_EQ(folder.Folded(c.text), c.folded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoldTest,
    ::testing::Values(
        // Letter case.
        FoldCase{"MiXeD Case 42", "mixed case 42"}, FoldCase{"ΣΟΦΊΑ", "σοφια"},
        // Other alphabets alike: й is и with a breve.
        FoldCase{"Дмитрий", "дмитрии"},
        // Accents, precomposed or written as combining marks.
        FoldCase{"Éloïse Hélène", "eloise helene"}, FoldCase{"Dvořák Růžička", "dvorak ruzicka"},
        FoldCase{"Şahin Çelik", "sahin celik"}, FoldCase{"Ångström", "angstrom"},
        FoldCase{"e\xCC\x81"
                 "cole",
                 "ecole"},
        FoldCase{"São Paulo", "sao paulo"}, FoldCase{"İstanbul", "istanbul"},
        FoldCase{"Tōgō", "togo"},
        // Letters that do not decompose, in both cases.
        FoldCase{"Gößmann GROẞ", "gossmann gross"}, FoldCase{"Ærin æble", "aerin aeble"},
        FoldCase{"Øyvind Tromsø", "oyvind tromso"}, FoldCase{"Łódź łódka", "lodz lodka"},
        FoldCase{"Đorđe", "dorde"}, FoldCase{"Œuvre cœur", "oeuvre coeur"},
        FoldCase{"Þór þorn", "thor thorn"}, FoldCase{"Yılmaz", "yilmaz"},
        FoldCase{"Guðrún", "gudrun"},
        // Compatibility forms: ligatures, full-width letters and digits, a no-break space.
        FoldCase{"ﬁsh", "fish"}, FoldCase{"ＡＢＣ１２３", "abc123"},
        FoldCase{"12\xC2\xA0"
                 "34",
                 "12 34"},
        // Control characters become blanks; punctuation and other scripts stay.
        FoldCase{"a\tb\nc\x1f"
                 "d",
                 "a b c d"},
        FoldCase{"+49 (30) 1234-5.6", "+49 (30) 1234-5.6"}, FoldCase{"東京", "東京"},
        FoldCase{"", ""}));

TEST(TextFolderTest, BytesThatAreNoUtf8StayAsTheyAre) {
  TextFolder folder;
  EXPECT_EQ(folder.Folded("A\xFF"
                          "B\xC3"),
            "a\xFF"
            "b\xC3");
  EXPECT_EQ(folder.Folded("\xC0\x80\xED\xA0\x80"), "\xC0\x80\xED\xA0\x80");
}

TEST(TextFolderTest, FoldsEveryAsciiByteWhereverItStands) {
  // Runs of ASCII are folded many bytes at a time: every byte, the zero byte that parts texts
  // included, is tried at every place of such a run, between others.
  std::string all;
  std::string expected;
  for (int c = 0; c < 0x80; ++c) {
    all += static_cast<char>(c);
    const bool control = (c > 0 && c < 0x20) || c == 0x7F;
    const bool capital = c >= 'A' && c <= 'Z';
    expected += control ? ' ' : static_cast<char>(capital ? c + ('a' - 'A') : c);
  }
  TextFolder folder;
  for (std::size_t shift = 0; shift < 8; ++shift) {
    const std::string text = std::string(shift, 'Q') + all + "\xC3\x89" + all;
    EXPECT_EQ(folder.Folded(text), std::string(shift, 'q') + expected + "e" + expected)
        << "shifted by " << shift;
  }
}

}  // namespace
}  // namespace folkroll

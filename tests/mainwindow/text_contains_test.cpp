// Finding a word in a person's folded texts.
#include "mainwindow/text_contains.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace folkroll {
namespace {

TEST(TextContainsTest, FindsWhatTheLibraryFinds) {
  // Texts of every length around the blocks the search tries at once, from a small alphabet that
  // holds the zero byte between texts, so that words are found, and nearly found, at every place.
  std::mt19937 random(7);
  const std::string alphabet("ab\0c", 4);
  auto make = [&](std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    return text;
  };
  for (std::size_t textLength = 0; textLength <= 70; ++textLength) {
    for (int tries = 0; tries < 200; ++tries) {
      const std::string text = make(textLength);
      const std::string word = make(1 + random() % 6);
      EXPECT_EQ(TextContains(text, word), text.find(word) != std::string::npos)
          << "text of " << textLength << " bytes, word of " << word.size();
    }
  }
}

TEST(TextContainsTest, WordsAtTheEdgesOfALongText) {
  const std::string text =
      "first" + std::string(40, 'x') + "middle" + std::string(40, 'y') + "last";
  for (const char* word : {"first", "fi", "middle", "xm", "ey", "last", "st", "f", "t"})
    EXPECT_TRUE(TextContains(text, word)) << word;
  for (const char* word : {"lasts", "xfirst", "midle", "yx", "z"})
    EXPECT_FALSE(TextContains(text, word)) << word;
  EXPECT_TRUE(TextContains(text, ""));
  EXPECT_FALSE(TextContains("", "a"));
}

}  // namespace
}  // namespace folkroll

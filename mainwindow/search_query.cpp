#include "mainwindow/search_query.h"

#include <QStringList>
#include <algorithm>

#include "book/person_texts.h"
#include "mainwindow/text_contains.h"

namespace folkroll {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsNumberPunctuation(char c) {
  return c == ' ' || c == '-' || c == '.' || c == '(' || c == ')' || c == '+';
}

// Appends the number without its punctuation.
void AppendDigits(std::string_view number, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + number.size());
  char* to = out.data() + start;
  for (const char c : number) {
    *to = c;
    to += IsNumberPunctuation(c) ? 0 : 1;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

// True for a word written like (a piece of) a phone number: digits, dashes, dots, parentheses,
// a plus sign in front only.
bool IsNumberWord(std::string_view word) {
  bool digit = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (IsDigit(c)) {
      digit = true;
    } else if (c == '+' ? i != 0 : !IsNumberPunctuation(c)) {
      return false;
    }
  }
  return digit;
}

}  // namespace

SearchText::SearchText(const IXMLPersonTypeList& persons, int personNo, TextFolder& folder) {
  // The texts are gathered as they stand, each with its zero byte, and folded in one piece: a
  // book's texts cost one pass and one allocation a person. The buffers are each thread's own.
  thread_local std::string texts;
  thread_local std::string numbers;
  thread_local std::string foldedNumbers;
  texts.clear();
  numbers.clear();
  foldedNumbers.clear();
  // Each text ends in its zero byte: folding keeps it and makes it of nothing else, and no word
  // holds it, so that no word is found across two texts.
  AppendPersonTexts(persons, personNo, texts, numbers);
  // A number is also a text.
  texts += numbers;
  folded_.reserve(texts.size() + numbers.size());
  folder.AppendFolded(texts, folded_);
  numbersAt_ = folded_.size();
  folder.AppendFolded(numbers, foldedNumbers);
  AppendDigits(foldedNumbers, folded_);
}

SearchQuery::SearchQuery(const QString& query) {
  const QString folded = FoldText(query);
  bool inNumber = false;
  for (const QString& piece : folded.split(u' ', Qt::SkipEmptyParts)) {
    const QByteArray utf8 = piece.toUtf8();
    std::string word(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    const bool number = IsNumberWord(word);
    if (!number || !inNumber) parts_.emplace_back();
    Part& part = parts_.back();
    if (number) AppendDigits(word, part.digits);
    part.words.push_back(std::move(word));
    inNumber = number;
  }
}

bool SearchQuery::Part::Matches(const SearchText& text) const {
  if (!digits.empty() && TextContains(text.Numbers(), digits)) return true;
  const std::string_view texts = text.Texts();
  return std::all_of(words.begin(), words.end(),
                     [texts](const std::string& word) { return TextContains(texts, word); });
}

bool SearchQuery::Part::Implies(const Part& other) const {
  // A match by the digits of this number must be one by the other's digits.
  if (!digits.empty() && (other.digits.empty() || !TextContains(digits, other.digits)))
    return false;
  // A match by these words must find each of the other's words too.
  return std::all_of(other.words.begin(), other.words.end(), [this](const std::string& theirs) {
    return std::any_of(words.begin(), words.end(),
                       [&theirs](const std::string& mine) { return TextContains(mine, theirs); });
  });
}

bool SearchQuery::Matches(const SearchText& text) const {
  return std::all_of(parts_.begin(), parts_.end(),
                     [&text](const Part& part) { return part.Matches(text); });
}

bool SearchQuery::Narrows(const SearchQuery& wider) const {
  return std::all_of(wider.parts_.begin(), wider.parts_.end(), [this](const Part& theirs) {
    return std::any_of(parts_.begin(), parts_.end(),
                       [&theirs](const Part& mine) { return mine.Implies(theirs); });
  });
}

}  // namespace folkroll

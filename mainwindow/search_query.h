#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "book/folkroll_types.h"
#include "platform/text_fold.h"

namespace folkroll {

// A person's texts as a search reads them, folded: every text, then the phone and fax numbers
// again with their punctuation (blanks, dashes, dots, parentheses, plus signs) removed. Pieces
// are kept apart, so that no word is found across two fields.
class SearchText {
 public:
  SearchText() = default;
  // The texts of person number personNo of persons; see AppendPersonTexts for who may
  // read them.
  SearchText(const IXMLPersonTypeList& persons, int personNo, TextFolder& folder);

  std::string_view Texts() const { return std::string_view(folded_).substr(0, numbersAt_); }
  std::string_view Numbers() const { return std::string_view(folded_).substr(numbersAt_); }

 private:
  std::string folded_;
  std::size_t numbersAt_ = 0;
};

// What the user looks for: the words of the search box, folded. A person matches when every word
// occurs in one of its texts. Neighbouring words written like a phone number (digits with blanks,
// dashes, dots, parentheses, a leading plus) form one number, which also matches a phone or fax
// number holding the same digits however it is written.
class SearchQuery {
 public:
  SearchQuery() = default;
  explicit SearchQuery(const QString& query);

  // True for a query without words: it looks for nothing.
  bool Empty() const { return parts_.empty(); }
  bool Matches(const SearchText& text) const;
  // True when every person this query matches is sure to match wider as well (the user typed on),
  // so that only the persons wider matched need to be looked at.
  bool Narrows(const SearchQuery& wider) const;
  bool operator==(const SearchQuery&) const = default;

 private:
  // One word, or the words of one number and its digits.
  struct Part {
    std::vector<std::string> words;
    std::string digits;
    bool operator==(const Part&) const = default;
    bool Matches(const SearchText& text) const;
    bool Implies(const Part& other) const;
  };

  std::vector<Part> parts_;
};

}  // namespace folkroll

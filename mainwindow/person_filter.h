#pragma once

#include <QString>
#include <vector>

#include "book/folkroll_types.h"
#include "mainwindow/person_index.h"
#include "mainwindow/search_query.h"

namespace folkroll {

// The filter of the search box over the person index: which rows of the index are shown for the
// query. Each person's folded text is made on the first search after the book was opened, and
// made again only for a person reported changed; a query the user typed on from the last one only
// looks at the persons that one matched.
class PersonFilter {
 public:
  // The text of the search box; false when it looks for what it looked for before (a blank more).
  bool SetQuery(const QString& query);
  // True while the query holds a word: then only the matching persons are shown.
  bool Active() const { return !query_.Empty(); }

  // Shows personNo whatever the query, until the query changes: a person just added is seen.
  void Pin(int personNo) { pinned_ = personNo; }

  // The person's texts changed: its folded text is made anew before the next search.
  void PersonChanged(int personNo);
  // The person was deleted; the numbers after it moved down by one.
  void PersonDeleted(int personNo);
  // Another book is bound: nothing made so far counts.
  void BookReplaced();

  // The rows of index shown for the query, in index order; every row while it is not active.
  // index holds persons of the list persons; what is not made yet is read from there.
  std::vector<int> ShownRows(const PersonIndex& index, const IXMLPersonTypeList& persons);

 private:
  // Makes the folded texts of the persons without one, on all cores.
  void MakeTexts(const IXMLPersonTypeList& persons);
  // Brings the matches up to the query.
  void Match();

  SearchQuery query_;
  std::vector<SearchText> texts_;
  std::vector<char> made_;
  // Which persons matchedQuery_ matches, while matchesValid_; the persons in recheck_ changed or
  // came since.
  SearchQuery matchedQuery_;
  bool matchesValid_ = false;
  std::vector<char> matches_;
  std::vector<int> recheck_;
  int pinned_ = -1;
};

}  // namespace folkroll

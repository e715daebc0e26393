/*
 * Keeps one folded search text and one match flag per person number, so that the shown rows follow
 * the search box with little work. ShownRows drives it: it fits the per-person vectors to the
 * book, makes the missing texts, then brings the matches up to the query. PersonChanged,
 * PersonDeleted and BookReplaced must be called as the book changes, or the numbers drift from the
 * book's Person list.
 */
#include "mainwindow/person_filter.h"

#include <algorithm>
#include <memory>

#include "book/in_slices.h"

namespace folkroll {

bool PersonFilter::SetQuery(const QString& query) {
  // Queries are compared once parsed, so "ann " equals "ann" and no search is redone.
  SearchQuery next(query);
  if (next == query_) return false;
  query_ = std::move(next);
  // The pin lasts only until the query changes.
  pinned_ = -1;
  return true;
}

void PersonFilter::PersonChanged(int personNo) {
  if (personNo < 0 || static_cast<std::size_t>(personNo) >= made_.size()) return;
  made_[static_cast<std::size_t>(personNo)] = 0;
  // While the matches are valid, a changed person is queued so that Match tests it again against
  // the query already matched.
  if (matchesValid_) recheck_.push_back(personNo);
}

void PersonFilter::PersonDeleted(int personNo) {
  if (personNo < 0) return;
  const auto at = static_cast<std::size_t>(personNo);
  if (at < texts_.size()) {
    texts_.erase(texts_.begin() + personNo);
    made_.erase(made_.begin() + personNo);
  }
  if (at < matches_.size()) matches_.erase(matches_.begin() + personNo);
  std::erase(recheck_, personNo);
  // Numbers above the deleted one move down by one, so deleting 3 drops a pending 3 and turns a
  // pending 5 into 4.
  for (int& later : recheck_)
    if (later > personNo) --later;
  if (pinned_ == personNo) pinned_ = -1;
  if (pinned_ > personNo) --pinned_;
}

void PersonFilter::BookReplaced() {
  texts_.clear();
  made_.clear();
  matches_.clear();
  recheck_.clear();
  // Clearing this makes the next search match every person anew.
  matchesValid_ = false;
  pinned_ = -1;
}

std::vector<int> PersonFilter::ShownRows(const PersonIndex& index,
                                         const IXMLPersonTypeList& persons) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(index.Count()));
  if (!Active()) {
    for (int row = 0; row < index.Count(); ++row) rows.push_back(row);
    return rows;
  }
  const auto count = static_cast<std::size_t>(persons.Count());
  // Fewer persons than known without a deletion reported: the book changed behind the filter.
  if (count < texts_.size()) BookReplaced();
  // New persons are queued only while the matches are valid; otherwise Match tests everyone
  // anyway.
  for (std::size_t personNo = matches_.size(); personNo < count && matchesValid_; ++personNo)
    recheck_.push_back(static_cast<int>(personNo));
  texts_.resize(count);
  made_.resize(count, 0);
  matches_.resize(count, 0);
  MakeTexts(persons);
  Match();

  for (int row = 0; row < index.Count(); ++row) {
    const int personNo = index.At(row).personNo;
    const bool known = personNo >= 0 && static_cast<std::size_t>(personNo) < count;
    if ((known && matches_[static_cast<std::size_t>(personNo)] != 0) || personNo == pinned_)
      rows.push_back(row);
  }
  return rows;
}

void PersonFilter::MakeTexts(const IXMLPersonTypeList& persons) {
  // The persons were counted since the book last changed: their texts are read on all cores.
  std::vector<int> missing;
  for (std::size_t personNo = 0; personNo < made_.size(); ++personNo) {
    if (made_[personNo] != 0) continue;
    missing.push_back(static_cast<int>(personNo));
  }
  // The first search matches each text as it is made, while it is at hand.
  const bool matchAll = !matchesValid_ && missing.size() == made_.size();
  // missing holds distinct numbers, so no two slices write the same element of texts_ or matches_.
  InSlices(missing.size(), [&](std::size_t begin, std::size_t end) {
    TextFolder folder;
    for (std::size_t i = begin; i < end; ++i) {
      const auto at = static_cast<std::size_t>(missing[i]);
      texts_[at] = SearchText(persons, missing[i], folder);
      if (matchAll) matches_[at] = query_.Matches(texts_[at]) ? 1 : 0;
    }
  });
  for (const int personNo : missing) made_[static_cast<std::size_t>(personNo)] = 1;
  if (matchAll) {
    matchedQuery_ = query_;
    matchesValid_ = true;
    recheck_.clear();
  }
}

void PersonFilter::Match() {
  if (matchesValid_) {
    // Changed and new persons are first brought up to matchedQuery_, so the narrowing below starts
    // from the matches of one query.
    for (const int personNo : recheck_) {
      const auto at = static_cast<std::size_t>(personNo);
      matches_[at] = matchedQuery_.Matches(texts_[at]) ? 1 : 0;
    }
  }
  recheck_.clear();
  if (matchesValid_ && query_ == matchedQuery_) return;

  std::vector<int> candidates;
  // Going from "an" to "ann", only the persons "an" matched are tested; the others keep the 0 set
  // below.
  const bool narrowing = matchesValid_ && query_.Narrows(matchedQuery_);
  for (std::size_t personNo = 0; personNo < matches_.size(); ++personNo)
    if (!narrowing || matches_[personNo] != 0) candidates.push_back(static_cast<int>(personNo));
  std::fill(matches_.begin(), matches_.end(), 0);
  InSlices(candidates.size(), [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const auto at = static_cast<std::size_t>(candidates[i]);
      matches_[at] = query_.Matches(texts_[at]) ? 1 : 0;
    }
  });
  matchedQuery_ = query_;
  matchesValid_ = true;
}

}  // namespace folkroll

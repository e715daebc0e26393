#include "mainwindow/person_index.h"

#include <QCollator>
#include <algorithm>
#include <optional>
#include <string>

#include "mainwindow/in_slices.h"

namespace folkroll {

namespace {

// A line's collation key. The C locale has no collation of its own, and its sort keys would count
// letter case: there the case-folded line compared code by code ignores it, as the C collator's
// own compare does.
class LineKey {
 public:
  explicit LineKey(QCollatorSortKey key) : collated_(std::move(key)) {}
  explicit LineKey(QString folded) : folded_(std::move(folded)) {}

  int Compare(const LineKey& other) const {
    return collated_ ? collated_->compare(*other.collated_) : folded_.compare(other.folded_);
  }

 private:
  std::optional<QCollatorSortKey> collated_;
  QString folded_;
};

// Makes the keys of one locale. Each thread needs a maker of its own.
class KeyMaker {
 public:
  explicit KeyMaker(const QLocale& locale) {
    if (locale == QLocale::c()) return;
    collator_.emplace(locale);
    collator_->setCaseSensitivity(Qt::CaseInsensitive);
  }
  LineKey Make(const QString& line) const {
    return collator_ ? LineKey(collator_->sortKey(line)) : LineKey(line.toCaseFolded());
  }

 private:
  std::optional<QCollator> collator_;
};

// Sorts rows that stand nearly in order already, shifting each row back past those it belongs
// before. knownInOrder(a, b) tells where a before b is known to be right, so that the two need no
// comparing. Gives false, the rows in some order, when they stood too far from order for this.
template <class Less, class Known>
bool SortNearlySorted(std::vector<int>& rows, const Less& less, const Known& knownInOrder) {
  const std::size_t budget = 4 * rows.size() + 1024;
  std::size_t moves = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const int row = rows[i];
    std::size_t at = i;
    while (at > 0 && !knownInOrder(rows[at - 1], row) && less(row, rows[at - 1])) {
      rows[at] = rows[at - 1];
      --at;
      if (++moves > budget) {
        rows[at] = row;
        return false;
      }
    }
    rows[at] = row;
  }
  return true;
}

}  // namespace

QString DisplayName(const QString& firstName, const QString& middle, const QString& lastName,
                    bool byLastName) {
  if (byLastName) return lastName + QStringLiteral(", ") + firstName + u' ' + middle;
  return firstName + u' ' + middle + u' ' + lastName;
}

QString BookDisplayName(std::string_view firstName, std::string_view middle,
                        std::string_view lastName, bool byLastName) {
  // The list is built from every person of the book: one conversion per name, not one per part.
  thread_local std::string joined;
  joined.clear();
  if (byLastName) {
    joined.append(lastName).append(", ").append(firstName).append(" ").append(middle);
  } else {
    joined.append(firstName).append(" ").append(middle).append(" ").append(lastName);
  }
  return QString::fromUtf8(joined.data(), static_cast<qsizetype>(joined.size()));
}

// What the index remembers of one sort: for each person number its display name, the key of its
// line and the line's place in the sorted order. A sort in the same order updates it in place;
// each line carries the number of the sort it belongs to, so lines left from older sorts are not
// taken for lines of this one.
class PersonIndex::SortMemory {
 public:
  struct Line {
    QString name;
    std::optional<LineKey> key;
    int rank = -1;
    int sortNo = 0;
  };

  explicit SortMemory(QLocale sortLocale) : locale(std::move(sortLocale)) {}

  // The remembered line of entry, or null when entry's line was not in this sort.
  Line* Find(const Entry& entry) {
    const auto personNo = static_cast<std::size_t>(entry.personNo);
    if (entry.personNo < 0 || personNo >= byPerson.size()) return nullptr;
    Line& line = byPerson[personNo];
    return line.sortNo == sortNo && line.key && line.name == entry.name ? &line : nullptr;
  }
  // The remembered line of the same name one person number away: entry's person, moved by a
  // person deleted or added before it. Its line is new, but its place is a good guess.
  Line* FindMoved(const Entry& entry) {
    for (const long personNo : {long{entry.personNo} + 1, long{entry.personNo} - 1}) {
      if (personNo < 0 || personNo >= static_cast<long>(byPerson.size())) continue;
      Line& line = byPerson[static_cast<std::size_t>(personNo)];
      if (line.sortNo == sortNo && line.name == entry.name) return &line;
    }
    return nullptr;
  }

  QLocale locale;
  int sortNo = 0;
  std::vector<Line> byPerson;
};

PersonIndex::PersonIndex() = default;
PersonIndex::~PersonIndex() = default;
PersonIndex::PersonIndex(PersonIndex&&) noexcept = default;
PersonIndex& PersonIndex::operator=(PersonIndex&&) noexcept = default;

QString PersonIndex::Line(int row) const {
  const Entry& entry = entries_.at(row);
  return entry.name + u'=' + QString::number(entry.personNo);
}

QStringList PersonIndex::Names() const {
  QStringList names;
  names.reserve(Count());
  for (const Entry& entry : entries_) names.append(entry.name);
  return names;
}

double PersonIndex::MatchShare(SortMemory& memory) const {
  // A sample spread over the entries tells the two orders apart.
  constexpr std::size_t kSample = 64;
  const std::size_t step = std::max<std::size_t>(1, entries_.size() / kSample);
  int sampled = 0;
  int matches = 0;
  for (std::size_t row = 0; row < entries_.size(); row += step, ++sampled)
    matches += memory.Find(entries_[row]) != nullptr ? 1 : 0;
  return sampled == 0 ? 0 : static_cast<double>(matches) / sampled;
}

// The work of one sort, row by row: each row's key, and the rows in order.
struct PersonIndex::SortWork {
  std::vector<std::optional<LineKey>> keys;
  // Rows whose lines memory holds, with their keys: their order among each other is known.
  std::vector<char> recalled;
  // The recalled rows and those of a moved person, in memory's order: nearly sorted.
  std::vector<int> placed;
  std::vector<int> fresh;  // the other rows
  std::vector<int> order;  // every row, sorted
};

void PersonIndex::Sort(const QLocale& locale) {
  // The memory that matches the entries best: the latest sort, or the one of the other order when
  // the order was switched back.
  for (std::unique_ptr<SortMemory>& memory : memories_)
    if (memory && memory->locale != locale) memory.reset();
  const double latestShare = memories_[0] ? MatchShare(*memories_[0]) : 0;
  if (memories_[1] && MatchShare(*memories_[1]) > latestShare)
    std::swap(memories_[0], memories_[1]);
  SortMemory* memory = memories_[0].get();
  const double share = memory != nullptr ? MatchShare(*memory) : 0;
  // A memory of this order becomes this sort's memory; one of the other order is kept for the
  // next switch.
  const bool sameOrder = 2 * share >= 1;

  SortWork work;
  // A memory that holds none of the lines (the first switch to the other order) is not searched.
  Recall(share > 0 ? memory : nullptr, sameOrder, work);
  SortRows(locale, work);
  std::unique_ptr<SortMemory> next =
      sameOrder ? std::move(memories_[0]) : std::make_unique<SortMemory>(locale);
  Remember(*next, work);
  if (!sameOrder) memories_[1] = std::move(memories_[0]);
  memories_[0] = std::move(next);

  std::vector<Entry> sorted;
  sorted.reserve(entries_.size());
  for (int row : work.order) sorted.push_back(std::move(entries_[static_cast<std::size_t>(row)]));
  entries_ = std::move(sorted);
}

void PersonIndex::Recall(SortMemory* memory, bool takeKeys, SortWork& work) {
  const std::size_t count = entries_.size();
  work.keys.resize(count);
  work.recalled.assign(count, 0);
  std::vector<int> byRank;
  for (std::size_t row = 0; row < count; ++row) {
    SortMemory::Line* line = memory ? memory->Find(entries_[row]) : nullptr;
    const bool recalled = line != nullptr;
    if (line == nullptr && memory != nullptr) line = memory->FindMoved(entries_[row]);
    if (line == nullptr) {
      work.fresh.push_back(static_cast<int>(row));
      continue;
    }
    // One copy of the name serves both.
    entries_[row].name = line->name;
    if (recalled && takeKeys) {
      work.keys[row] = std::move(line->key);
      line->key.reset();
    } else if (recalled) {
      work.keys[row] = line->key;
    }
    const auto rank = static_cast<std::size_t>(line->rank);
    if (rank >= byRank.size()) byRank.resize(rank + 1, -1);
    if (byRank[rank] < 0) {
      byRank[rank] = static_cast<int>(row);
      work.recalled[row] = recalled ? 1 : 0;
    } else {
      work.fresh.push_back(static_cast<int>(row));
    }
  }
  work.placed.reserve(count - work.fresh.size());
  for (int row : byRank)
    if (row >= 0) work.placed.push_back(row);
}

void PersonIndex::SortRows(const QLocale& locale, SortWork& work) const {
  // Keys for the new lines, made on all cores: the collation is the costly part.
  std::vector<int> missing;
  for (std::size_t row = 0; row < work.keys.size(); ++row)
    if (!work.keys[row]) missing.push_back(static_cast<int>(row));
  InSlices(missing.size(), [&](std::size_t begin, std::size_t end) {
    const KeyMaker maker(locale);
    for (std::size_t i = begin; i < end; ++i)
      work.keys[static_cast<std::size_t>(missing[i])] = maker.Make(Line(missing[i]));
  });

  // Lines of equal keys (only equal entries have them) stay in row order.
  auto before = [&keys = work.keys](int a, int b) {
    const int order =
        keys[static_cast<std::size_t>(a)]->Compare(*keys[static_cast<std::size_t>(b)]);
    return order < 0 || (order == 0 && a < b);
  };
  auto bothRecalled = [&recalled = work.recalled](int a, int b) {
    return recalled[static_cast<std::size_t>(a)] != 0 && recalled[static_cast<std::size_t>(b)] != 0;
  };
  if (!SortNearlySorted(work.placed, before, bothRecalled)) SortInSlices(work.placed, before);
  SortInSlices(work.fresh, before);
  work.order.reserve(entries_.size());
  std::merge(work.placed.begin(), work.placed.end(), work.fresh.begin(), work.fresh.end(),
             std::back_inserter(work.order), before);
}

void PersonIndex::Remember(SortMemory& memory, SortWork& work) const {
  const std::size_t count = entries_.size();
  const int sortNo = ++memory.sortNo;
  std::vector<int> rankOf(count);
  for (std::size_t rank = 0; rank < count; ++rank)
    rankOf[static_cast<std::size_t>(work.order[rank])] = static_cast<int>(rank);
  // Rows are in person order: the memory is written front to back.
  std::size_t persons = 0;
  for (std::size_t row = 0; row < count; ++row) {
    const Entry& entry = entries_[row];
    if (entry.personNo < 0) continue;
    const auto personNo = static_cast<std::size_t>(entry.personNo);
    persons = std::max(persons, personNo + 1);
    if (personNo >= memory.byPerson.size()) memory.byPerson.resize(personNo + 1);
    SortMemory::Line& line = memory.byPerson[personNo];
    // A kept line holds the entry's very name already.
    if (line.name.constData() != entry.name.constData()) line.name = entry.name;
    line.key = std::move(work.keys[row]);
    line.rank = rankOf[row];
    line.sortNo = sortNo;
  }
  memory.byPerson.resize(persons);
}

}  // namespace folkroll

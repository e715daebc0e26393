#include "mainwindow/person_index.h"

#include <QCollator>
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <thread>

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

// How many slices InSlices cuts count items into: one for a small task, else one per core.
std::size_t SliceCount(std::size_t count) {
  constexpr std::size_t kParallelFrom = 4096;
  if (count < kParallelFrom) return 1;
  return std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), 4);
}

// The start of slice number slice of count items.
std::size_t SliceStart(std::size_t count, std::size_t slice) {
  return count * slice / SliceCount(count);
}

// Runs work(begin, end) over [0, count) in SliceCount slices, one per thread; the calling thread
// takes the last slice. The first exception of any slice is passed on.
template <class Work>
void InSlices(std::size_t count, const Work& work) {
  const std::size_t slices = SliceCount(count);
  std::vector<std::exception_ptr> failures(slices);
  auto run = [&](std::size_t slice) {
    try {
      work(SliceStart(count, slice), SliceStart(count, slice + 1));
    } catch (...) {
      failures[slice] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  for (std::size_t slice = 0; slice + 1 < slices; ++slice) helpers.emplace_back(run, slice);
  run(slices - 1);
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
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

void PersonIndex::Sort(const QLocale& locale) {
  const std::size_t count = entries_.size();
  // The memory that matches the entries best: the latest sort, or the one of the other order when
  // the order was switched back.
  for (std::unique_ptr<SortMemory>& memory : memories_)
    if (memory && memory->locale != locale) memory.reset();
  const double latestShare = memories_[0] ? MatchShare(*memories_[0]) : 0;
  if (memories_[1] && MatchShare(*memories_[1]) > latestShare)
    std::swap(memories_[0], memories_[1]);
  SortMemory* memory = memories_[0].get();
  // A memory of this order becomes this sort's memory; one of the other order is kept for the
  // next switch.
  const bool sameOrder = memory != nullptr && 2 * MatchShare(*memory) >= 1;

  // The lines of that sort keep their order from it; the others are sorted anew.
  std::vector<std::optional<LineKey>> keys(count);
  std::vector<int> byRank;
  std::vector<int> fresh;
  for (std::size_t row = 0; row < count; ++row) {
    SortMemory::Line* line = memory ? memory->Find(entries_[row]) : nullptr;
    if (line == nullptr) {
      fresh.push_back(static_cast<int>(row));
      continue;
    }
    // One copy of the name serves both.
    entries_[row].name = line->name;
    if (sameOrder) {
      keys[row] = std::move(line->key);
      line->key.reset();
    } else {
      keys[row] = line->key;
    }
    const auto rank = static_cast<std::size_t>(line->rank);
    if (rank >= byRank.size()) byRank.resize(rank + 1, -1);
    if (byRank[rank] < 0) {
      byRank[rank] = static_cast<int>(row);
    } else {
      fresh.push_back(static_cast<int>(row));
    }
  }
  std::vector<int> kept;
  kept.reserve(count - fresh.size());
  for (int row : byRank)
    if (row >= 0) kept.push_back(row);

  // Keys for the new lines, made on all cores: the collation is the costly part.
  std::vector<int> missing;
  for (int row : fresh)
    if (!keys[static_cast<std::size_t>(row)]) missing.push_back(row);
  std::vector<QString> lines(missing.size());
  for (std::size_t i = 0; i < missing.size(); ++i) lines[i] = Line(missing[i]);
  InSlices(missing.size(), [&](std::size_t begin, std::size_t end) {
    const KeyMaker maker(locale);
    for (std::size_t i = begin; i < end; ++i)
      keys[static_cast<std::size_t>(missing[i])] = maker.Make(lines[i]);
  });

  // Lines of equal keys (only equal entries have them) stay in row order.
  auto before = [&keys](int a, int b) {
    const int order =
        keys[static_cast<std::size_t>(a)]->Compare(*keys[static_cast<std::size_t>(b)]);
    return order < 0 || (order == 0 && a < b);
  };
  // The new lines are sorted in slices on all cores, then merged.
  auto at = [&fresh](std::size_t slice) {
    return fresh.begin() + static_cast<std::ptrdiff_t>(SliceStart(fresh.size(), slice));
  };
  InSlices(fresh.size(), [&](std::size_t begin, std::size_t end) {
    std::sort(fresh.begin() + static_cast<std::ptrdiff_t>(begin),
              fresh.begin() + static_cast<std::ptrdiff_t>(end), before);
  });
  for (std::size_t slice = 1; slice < SliceCount(fresh.size()); ++slice)
    std::inplace_merge(fresh.begin(), at(slice), at(slice + 1), before);

  std::vector<int> order;
  order.reserve(count);
  std::merge(kept.begin(), kept.end(), fresh.begin(), fresh.end(), std::back_inserter(order),
             before);

  std::unique_ptr<SortMemory> next =
      sameOrder ? std::move(memories_[0]) : std::make_unique<SortMemory>(locale);
  const int sortNo = ++next->sortNo;
  std::vector<Entry> sorted;
  sorted.reserve(count);
  std::size_t persons = 0;
  for (std::size_t rank = 0; rank < count; ++rank) {
    const auto row = static_cast<std::size_t>(order[rank]);
    const Entry& entry = entries_[row];
    if (entry.personNo >= 0) {
      const auto personNo = static_cast<std::size_t>(entry.personNo);
      persons = std::max(persons, personNo + 1);
      if (personNo >= next->byPerson.size()) next->byPerson.resize(personNo + 1);
      next->byPerson[personNo] = {entry.name, std::move(keys[row]), static_cast<int>(rank), sortNo};
    }
    sorted.push_back(std::move(entries_[row]));
  }
  next->byPerson.resize(persons);
  entries_ = std::move(sorted);
  if (!sameOrder) memories_[1] = std::move(memories_[0]);
  memories_[0] = std::move(next);
}

}  // namespace folkroll

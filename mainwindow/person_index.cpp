#include "mainwindow/person_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "book/in_slices.h"
#include "platform/collation_keys.h"

namespace folkroll {

namespace {

QString LineOf(const PersonIndex::Entry& entry) {
  return entry.name + u'=' + QString::number(entry.personNo);
}

// A key's first bytes read as one number, high byte first: most pairs of keys are told apart by
// those alone.
std::uint64_t KeyPrefix(const std::uint8_t* key, std::size_t length) {
  std::uint8_t bytes[8] = {};
  std::memcpy(bytes, key, std::min<std::size_t>(length, sizeof bytes));
  std::uint64_t prefix = 0;
  std::memcpy(&prefix, bytes, sizeof prefix);
  return std::endian::native == std::endian::little ? __builtin_bswap64(prefix) : prefix;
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

QString PersonIndex::Line(int row) const {
  return LineOf(At(row));
}

QStringList PersonIndex::Names() const {
  QStringList names;
  names.reserve(Count());
  for (const Entry& entry : entries_) names.append(entry.name);
  return names;
}

const PersonIndex::KeySet::Slot* PersonIndex::KeySet::Find(const Entry& entry) const {
  if (!made || entry.personNo < 0 || static_cast<std::size_t>(entry.personNo) >= byPerson.size())
    return nullptr;
  const Slot& slot = byPerson[static_cast<std::size_t>(entry.personNo)];
  return slot.length > 0 && slot.name == entry.name ? &slot : nullptr;
}

void PersonIndex::RemovePerson(int personNo) {
  std::erase_if(entries_, [personNo](const Entry& entry) { return entry.personNo == personNo; });
  for (Entry& entry : entries_)
    if (entry.personNo > personNo) --entry.personNo;
}

PersonIndex::KeySet PersonIndex::Collect(const std::vector<Entry>& entries, const QLocale& locale,
                                         std::array<std::size_t, 2>& hits,
                                         std::vector<SortItem>& items) {
  for (KeySet& set : keySets_)
    if (set.made && set.locale != locale) set = KeySet();
  const std::size_t count = entries.size();
  std::vector<const KeySet::Slot*> found(count);
  std::vector<std::size_t> foundIn(count);
  std::vector<std::size_t> missing;
  for (std::size_t row = 0; row < count; ++row) {
    for (std::size_t set = 0; set < keySets_.size() && found[row] == nullptr; ++set) {
      found[row] = keySets_[set].Find(entries[row]);
      foundIn[row] = set;
    }
    if (found[row] != nullptr) {
      ++hits[foundIn[row]];
    } else {
      missing.push_back(row);
    }
  }

  // The new keys, made on all cores (the collation is the costly part), each slice into a buffer
  // of its own.
  std::vector<std::vector<std::uint8_t>> made(SliceCount(missing.size()));
  std::vector<std::uint32_t> madeLength(missing.size());
  InNumberedSlices(missing.size(), [&](std::size_t slice, std::size_t begin, std::size_t end) {
    const CollationKeyMaker maker(locale);
    std::vector<std::uint8_t>& bytes = made[slice];
    bytes.reserve((end - begin) * 48);
    for (std::size_t i = begin; i < end; ++i)
      madeLength[i] = static_cast<std::uint32_t>(maker.Append(LineOf(entries[missing[i]]), bytes));
  });

  // Every key of this sort, in row order, in one buffer.
  KeySet next;
  next.made = true;
  next.locale = locale;
  std::size_t total = 0;
  for (std::size_t row = 0; row < count; ++row) total += found[row] ? found[row]->length : 0;
  for (const std::vector<std::uint8_t>& bytes : made) total += bytes.size();
  next.bytes.resize(total);
  int lastPerson = -1;
  for (const Entry& entry : entries) lastPerson = std::max(lastPerson, entry.personNo);
  next.byPerson.resize(static_cast<std::size_t>(lastPerson + 1));
  std::size_t at = 0;
  std::size_t nextMissing = 0;
  std::size_t slice = 0;
  std::size_t sliceEnd = SliceStart(missing.size(), 1);
  std::size_t inSlice = 0;
  for (std::size_t row = 0; row < count; ++row) {
    const std::uint8_t* key = nullptr;
    std::uint32_t length = 0;
    if (found[row] != nullptr) {
      key = keySets_[foundIn[row]].bytes.data() + found[row]->offset;
      length = found[row]->length;
    } else {
      while (nextMissing == sliceEnd) {
        sliceEnd = SliceStart(missing.size(), ++slice + 1);
        inSlice = 0;
      }
      key = made[slice].data() + inSlice;
      length = madeLength[nextMissing++];
      inSlice += length;
    }
    std::memcpy(next.bytes.data() + at, key, length);
    const Entry& entry = entries[row];
    items[row] = {KeyPrefix(key, length), at, length, static_cast<std::uint32_t>(row),
                  entry.personNo};
    if (found[row] != nullptr) {
      items[row].foundIn = static_cast<std::uint32_t>(foundIn[row]);
      items[row].rank = found[row]->rank;
    }
    if (entry.personNo >= 0)
      next.byPerson[static_cast<std::size_t>(entry.personNo)] = {entry.name, at, length};
    at += length;
  }
  return next;
}

PersonIndex::KeySet PersonIndex::SortEntries(std::vector<Entry>& entries, const QLocale& locale,
                                             std::array<std::size_t, 2>& hits) {
  std::vector<SortItem> items(entries.size());
  KeySet keys = Collect(entries, locale, hits, items);
  const std::uint8_t* bytes = keys.bytes.data();
  // Equal keys (only equal lines have them) go by person number, so the order is the same
  // whichever way the entries came in.
  auto less = [bytes](const SortItem& a, const SortItem& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const int order = CompareKeys(bytes + a.offset, a.length, bytes + b.offset, b.length);
    return order < 0 || (order == 0 && a.personNo < b.personNo);
  };

  // The lines found in the kept set that holds most of them, in that set's order; the others
  // sorted apart.
  const std::uint32_t kept = hits[0] >= hits[1] ? 0 : 1;
  constexpr std::uint32_t kNoRow = ~std::uint32_t{0};
  std::vector<std::uint32_t> byRank(keySets_[kept].lines, kNoRow);
  std::vector<SortItem> fresh;
  for (const SortItem& item : items) {
    if (item.foundIn == kept && item.rank < byRank.size() && byRank[item.rank] == kNoRow) {
      byRank[item.rank] = item.row;
    } else {
      fresh.push_back(item);
    }
  }
  std::vector<SortItem> found;
  found.reserve(items.size() - fresh.size());
  for (const std::uint32_t row : byRank)
    if (row != kNoRow) found.push_back(items[row]);
  SortInSlices(fresh, less);
  std::merge(found.begin(), found.end(), fresh.begin(), fresh.end(), items.begin(), less);

  std::vector<Entry> sorted;
  sorted.reserve(entries.size());
  for (std::size_t place = 0; place < items.size(); ++place) {
    Entry& entry = entries[items[place].row];
    if (entry.personNo >= 0)
      keys.byPerson[static_cast<std::size_t>(entry.personNo)].rank =
          static_cast<std::uint32_t>(place);
    sorted.push_back(std::move(entry));
  }
  entries = std::move(sorted);
  keys.lines = entries.size();
  return keys;
}

void PersonIndex::Sort(const QLocale& locale) {
  std::array<std::size_t, 2> hits{};
  KeySet keys = SortEntries(entries_, locale, hits);
  // The lines of the latest sort are mostly found again in its own order, those of the other
  // order after a switch; a sort in a new order takes the place of the older one.
  const std::size_t other = 1 - latest_;
  if (hits[latest_] == 0 || hits[other] > hits[latest_]) latest_ = other;
  keySets_[latest_] = std::move(keys);
}

void PersonIndex::PrepareKeys(std::vector<Entry> entries, const QLocale& locale) {
  std::array<std::size_t, 2> hits{};
  keySets_[1 - latest_] = SortEntries(entries, locale, hits);
}

}  // namespace folkroll

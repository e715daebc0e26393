#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace folkroll {

// The display name of a person in the list: "Last, First Middle" when sorting by last name,
// otherwise "First Middle Last". Empty parts keep their separators; nothing is trimmed.
QString DisplayName(const QString& firstName, const QString& middle, const QString& lastName,
                    bool byLastName);
// The same display name built from the names as the book holds them (UTF-8), in one piece.
QString BookDisplayName(std::string_view firstName, std::string_view middle,
                        std::string_view lastName, bool byLastName);

// The person index behind the person list: one entry per listed person, its display name and its
// person number (position in the book's Person list). Row i of the list is entry i, so persons
// with equal names, or names holding "=", are each reached by their own row.
class PersonIndex {
 public:
  struct Entry {
    QString name;
    int personNo = 0;
    bool operator==(const Entry&) const = default;
  };

  void Clear() { entries_.clear(); }
  void Reserve(int count) { entries_.reserve(static_cast<std::size_t>(count)); }
  void Add(QString name, int personNo) { entries_.push_back({std::move(name), personNo}); }
  // Replaces every entry.
  void Assign(std::vector<Entry> entries) { entries_ = std::move(entries); }

  // Takes a deleted person out: its entry goes and the persons after it in the book move up one
  // number, as the book's Person list does. Their lines change with their numbers: Sort puts them
  // in place again.
  void RemovePerson(int personNo);

  // Sorts the entries by their lines "name=number", compared whole with letter case ignored by
  // the locale's collation. A line's collation key is made once: the index keeps the keys of its
  // latest sort and of the one before in the other order, found again by their lines, with each
  // line's place in that sort. Lines found again keep their order among themselves (any part of a
  // sorted list is sorted); only new lines are sorted, then merged in. So a list rebuilt after a
  // small change, or sorted in the other order, makes keys and sorts for its new lines only.
  void Sort(const QLocale& locale = QLocale());
  // Makes the keys and the order of the lines of entries ahead of their sort: the other order's,
  // made after the list is on screen so that the first switch to it finds them. The latest sort's
  // keys stay.
  void PrepareKeys(std::vector<Entry> entries, const QLocale& locale = QLocale());

  int Count() const { return static_cast<int>(entries_.size()); }
  const Entry& At(int row) const { return entries_.at(static_cast<std::size_t>(row)); }
  // The index line of a row: display name, "=", person number in decimal.
  QString Line(int row) const;
  // The display names, row for row.
  QStringList Names() const;

 private:
  // The keys of the lines of one sort, all in one buffer, found by person number and name.
  struct KeySet {
    struct Slot {
      QString name;
      std::size_t offset = 0;
      std::uint32_t length = 0;  // 0: no key
      std::uint32_t rank = 0;    // the line's place in the sort the set was made for
    };
    bool made = false;
    QLocale locale;
    std::vector<std::uint8_t> bytes;
    std::vector<Slot> byPerson;
    std::size_t lines = 0;  // how many lines that sort ordered

    // The slot holding entry's line, or null.
    const Slot* Find(const Entry& entry) const;
  };

  // Where a line found in neither kept set was found: it has a new key.
  static constexpr std::uint32_t kNotFound = 2;

  // A row's key during a sort: where it lies in its set, and its first bytes as one number; the
  // kept set its line was found in and its place there.
  struct SortItem {
    std::uint64_t prefix = 0;
    std::size_t offset = 0;
    std::uint32_t length = 0;
    std::uint32_t row = 0;
    int personNo = 0;
    std::uint32_t foundIn = kNotFound;
    std::uint32_t rank = 0;
  };

  // The keys of the lines of entries in a new set, taken from the kept sets where they hold them
  // and made on all cores where not, with each row's item; hits counts the lines found in each
  // kept set.
  KeySet Collect(const std::vector<Entry>& entries, const QLocale& locale,
                 std::array<std::size_t, 2>& hits, std::vector<SortItem>& items);
  // Sorts entries by their lines; gives the keys of that sort, each with its line's place.
  KeySet SortEntries(std::vector<Entry>& entries, const QLocale& locale,
                     std::array<std::size_t, 2>& hits);

  std::vector<Entry> entries_;
  std::array<KeySet, 2> keySets_;
  // The set of the latest sort; the other holds the other order's keys.
  std::size_t latest_ = 0;
};

}  // namespace folkroll

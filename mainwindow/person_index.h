#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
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

  PersonIndex();
  ~PersonIndex();
  PersonIndex(PersonIndex&&) noexcept;
  PersonIndex& operator=(PersonIndex&&) noexcept;

  void Clear() { entries_.clear(); }
  void Reserve(int count) { entries_.reserve(count); }
  void Add(QString name, int personNo) { entries_.push_back({std::move(name), personNo}); }

  // Sorts the entries by their lines "name=number", compared whole with letter case ignored by
  // the locale's collation. The index remembers the keys and the order of its latest sort in each
  // order, so a list rebuilt after a small change, or sorted back to the other order, only works
  // on the lines that are new.
  void Sort(const QLocale& locale = QLocale());

  int Count() const { return static_cast<int>(entries_.size()); }
  const Entry& At(int row) const { return entries_.at(row); }
  // The index line of a row: display name, "=", person number in decimal.
  QString Line(int row) const;
  // The display names, row for row.
  QStringList Names() const;

 private:
  class SortMemory;
  struct SortWork;
  // The share of a sample of the entries whose lines memory holds.
  double MatchShare(SortMemory& memory) const;
  // Takes from memory the keys of the lines it holds (the keys themselves when takeKeys is set,
  // else copies) and their order there.
  void Recall(SortMemory* memory, bool takeKeys, SortWork& work);
  // Makes the missing keys, sorts the new lines and merges them with the kept ones.
  void SortRows(const QLocale& locale, SortWork& work) const;
  // Writes the sorted lines into memory, a new sort of it.
  void Remember(SortMemory& memory, SortWork& work) const;

  std::vector<Entry> entries_;
  // The latest sort, and the latest one of the other order.
  std::array<std::unique_ptr<SortMemory>, 2> memories_;
};

}  // namespace folkroll

#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

namespace folkroll {

// The display name of a person in the list: "Last, First Middle" when sorting by last name,
// otherwise "First Middle Last". Empty parts keep their separators; nothing is trimmed.
QString DisplayName(const QString& firstName, const QString& middle, const QString& lastName,
                    bool byLastName);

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
  void Reserve(int count) { entries_.reserve(count); }
  void Add(QString name, int personNo) { entries_.push_back({std::move(name), personNo}); }

  // Sorts the entries by their lines "name=number", compared whole with letter case ignored by
  // the locale's collation. Each line's collation key is built once.
  void Sort(const QLocale& locale = QLocale());

  int Count() const { return static_cast<int>(entries_.size()); }
  const Entry& At(int row) const { return entries_.at(row); }
  // The index line of a row: display name, "=", person number in decimal.
  QString Line(int row) const;
  // The display names, row for row.
  QStringList Names() const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace folkroll

#include "mainwindow/person_index.h"

#include <QCollator>
#include <QElapsedTimer>
#include <cstdio>
#include <algorithm>
#include <numeric>

namespace folkroll {

QString DisplayName(const QString& firstName, const QString& middle, const QString& lastName,
                    bool byLastName) {
  if (byLastName) return lastName + QStringLiteral(", ") + firstName + u' ' + middle;
  return firstName + u' ' + middle + u' ' + lastName;
}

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

void PersonIndex::Sort(const QLocale& locale) {
  const int count = Count();
  std::vector<int> order(count);
  std::iota(order.begin(), order.end(), 0);

  if (locale == QLocale::c()) {
    // The C locale has no collation of its own, and its sort keys would count letter case: the
    // case-folded text compared code by code ignores it, as the C collator's own compare does.
    std::vector<QString> keys;
    keys.reserve(count);
    for (int row = 0; row < count; ++row) keys.push_back(Line(row).toCaseFolded());
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[a] < keys[b]; });
  } else {
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(count);
    QElapsedTimer t; t.start();
    for (int row = 0; row < count; ++row) keys.push_back(collator.sortKey(Line(row)));
    fprintf(stderr, " keys %lld\n", t.restart());
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[a].compare(keys[b]) < 0; });
  }

  std::vector<Entry> sorted;
  sorted.reserve(count);
  for (int row : order) sorted.push_back(std::move(entries_[row]));
  entries_ = std::move(sorted);
}

}  // namespace folkroll

// The person index keeps the collation keys of its latest sorts to rebuild the list quickly;
// whatever it keeps, every sort must give exactly the order a fresh index gives.
#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <random>
#include <string>
#include <vector>

#include "mainwindow/person_index.h"
#include "tests/support/qt_printers.h"

namespace folkroll {
namespace {

struct Person {
  QString first;
  QString middle;
  QString last;
};

// Names that collate closely: equal but for letter case or accents, prefixes of each other,
// digits, blanks and "=".
const std::vector<QString> kNames = {"Ann", "ann", "Ánn",    "Anne",  "An", "Ann=1",
                                     "Lee", "lée", "Lee2",   "Lee10", "",   " ",
                                     "Zoë", "zoe", "O'Neil", "a-b"};

class PersonIndexMemoryTest : public testing::TestWithParam<QLocale> {
 protected:
  QString RandomName() { return kNames[Pick(kNames.size())]; }
  std::size_t Pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
  }
  Person RandomPerson() { return {RandomName(), RandomName(), RandomName()}; }

  static std::vector<PersonIndex::Entry> EntriesOf(const std::vector<Person>& persons,
                                                   bool byLastName) {
    std::vector<PersonIndex::Entry> entries;
    for (std::size_t personNo = 0; personNo < persons.size(); ++personNo) {
      const Person& person = persons[personNo];
      entries.push_back({DisplayName(person.first, person.middle, person.last, byLastName),
                         static_cast<int>(personNo)});
    }
    return entries;
  }

  static void Fill(PersonIndex& index, const std::vector<Person>& persons, bool byLastName) {
    index.Assign(EntriesOf(persons, byLastName));
  }

  static std::vector<PersonIndex::Entry> Entries(const PersonIndex& index) {
    std::vector<PersonIndex::Entry> entries;
    for (int row = 0; row < index.Count(); ++row) entries.push_back(index.At(row));
    return entries;
  }

  std::mt19937 random_{20240611};
};

TEST_P(PersonIndexMemoryTest, EverySortEqualsAFreshSort) {
  std::vector<Person> persons;
  for (int i = 0; i < 300; ++i) persons.push_back(RandomPerson());
  PersonIndex remembering;
  bool byLastName = true;
  for (int step = 0; step < 300; ++step) {
    // What the window does between two rebuilds of its list.
    bool rebuild = true;
    switch (Pick(7)) {
      case 0:
        persons.push_back(RandomPerson());
        break;
      case 1:
        if (!persons.empty())
          persons.erase(persons.begin() + static_cast<long>(Pick(persons.size())));
        break;
      case 2:
        if (!persons.empty()) persons[Pick(persons.size())].middle = RandomName();
        break;
      case 3:
        byLastName = !byLastName;
        break;
      case 4:
        // What the window does once a new list is on screen.
        remembering.PrepareKeys(EntriesOf(persons, !byLastName), GetParam());
        break;
      case 5:
        // Delete Record: the index renumbers its own entries instead of being filled again.
        if (!persons.empty()) {
          const std::size_t personNo = Pick(persons.size());
          persons.erase(persons.begin() + static_cast<long>(personNo));
          remembering.RemovePerson(static_cast<int>(personNo));
          rebuild = false;
        }
        break;
      default:
        break;
    }
    if (rebuild) Fill(remembering, persons, byLastName);
    remembering.Sort(GetParam());
    PersonIndex fresh;
    Fill(fresh, persons, byLastName);
    fresh.Sort(GetParam());
    ASSERT_EQ(Entries(remembering), Entries(fresh)) << "step " << step;
  }
}

TEST_P(PersonIndexMemoryTest, ALargeIndexSortedOnSeveralCoresEqualsTheOrderOfItsLines) {
  std::vector<Person> persons;
  for (int i = 0; i < 20000; ++i) persons.push_back(RandomPerson());
  PersonIndex index;
  Fill(index, persons, true);
  index.Sort(GetParam());
  // Each neighbour pair in order, its lines compared whole with letter case ignored.
  QCollator collator(GetParam());
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  for (int row = 0; row + 1 < index.Count(); ++row) {
    const QString line = index.Line(row);
    const QString next = index.Line(row + 1);
    const int order = GetParam() == QLocale::c() ? line.toCaseFolded().compare(next.toCaseFolded())
                                                 : collator.compare(line, next);
    ASSERT_LT(order, 0) << line.toStdString() << " / " << next.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, PersonIndexMemoryTest,
                         testing::Values(QLocale(QLocale::English, QLocale::UnitedStates),
                                         QLocale::c()),
                         [](const auto& info) { return info.param.name().toStdString(); });

}  // namespace
}  // namespace folkroll

/*
 * Checks DisplayName, which joins a person's three name parts for either sort order, and
 * PersonIndex, which collects name and person-number entries through Add, orders them with Sort
 * under a locale, and hands them back by row through At, Line and Names. Line is the name followed
 * by "=" and the person number, and sorting ignores letter case in each locale tested.
 */
#include "mainwindow/person_index.h"

#include <gtest/gtest.h>

#include "tests/support/qt_printers.h"

namespace folkroll {
namespace {

struct NameCase {
  const char* first;
  const char* middle;
  const char* last;
  const char* byLastName;
  const char* byFirstName;
};

class DisplayNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DisplayNameTest, KeepsTheSeparatorsOfEmptyParts) {
  const NameCase& c = GetParam();
  EXPECT_EQ(DisplayName(c.first, c.middle, c.last, true), c.byLastName);
  EXPECT_EQ(DisplayName(c.first, c.middle, c.last, false), c.byFirstName);
}

// Empty parts keep their separators. "Ann", "", "Smith" gives "Smith, Ann " by last name, where
// the blank after the first name waits for the middle. By first name it gives "Ann  Smith", with
// two blanks around the missing middle.
INSTANTIATE_TEST_SUITE_P(
    Names, DisplayNameTest,
    ::testing::Values(NameCase{"Ann", "", "Smith", "Smith, Ann ", "Ann  Smith"},
                      NameCase{"bob", "x", "adams", "adams, bob x", "bob x adams"},
                      NameCase{"", "", "", ",  ", "  "},
                      NameCase{" Al", "", "", ",  Al ", " Al  "}));

PersonIndex IndexOf(std::initializer_list<PersonIndex::Entry> entries) {
  PersonIndex index;
  for (const PersonIndex::Entry& entry : entries) index.Add(entry.name, entry.personNo);
  return index;
}

QStringList Lines(const PersonIndex& index) {
  QStringList lines;
  for (int row = 0; row < index.Count(); ++row) lines.append(index.Line(row));
  return lines;
}

// Case is ignored in every locale, also in the C locale whose collation has no rules of its own.
class PersonIndexSortTest : public ::testing::TestWithParam<QLocale> {};

TEST_P(PersonIndexSortTest, SortsWholeLinesWithLetterCaseIgnored) {
  PersonIndex index = IndexOf({{"Smith, Ann ", 0}, {"adams, bob x", 1}, {"Brown, Cy ", 2}});
  index.Sort(GetParam());
  EXPECT_EQ(Lines(index), (QStringList{"adams, bob x=1", "Brown, Cy =2", "Smith, Ann =0"}));
  EXPECT_EQ(index.Names(), (QStringList{"adams, bob x", "Brown, Cy ", "Smith, Ann "}));
}

TEST_P(PersonIndexSortTest, KeepsEveryPersonOfEqualNamesReachableByRow) {
  // The first two names differ only in case, so their person numbers order them: 0 comes before 1
  // even though 1 was added first. The "=" inside "Jo=Jo" stays part of the name.
  PersonIndex index = IndexOf({{"LEE, ANN ", 1}, {"Lee, Ann ", 0}, {"Lee, Jo=Jo ", 2}});
  index.Sort(GetParam());
  ASSERT_EQ(index.Count(), 3);
  // Equal names are told apart by their numbers.
  EXPECT_EQ(index.At(0), (PersonIndex::Entry{"Lee, Ann ", 0}));
  EXPECT_EQ(index.At(1), (PersonIndex::Entry{"LEE, ANN ", 1}));
  EXPECT_EQ(index.At(2), (PersonIndex::Entry{"Lee, Jo=Jo ", 2}));
  EXPECT_EQ(index.Line(2), "Lee, Jo=Jo =2");
}

INSTANTIATE_TEST_SUITE_P(Locales, PersonIndexSortTest,
                         ::testing::Values(QLocale(QLocale::English, QLocale::UnitedStates),
                                           QLocale(QLocale::German, QLocale::Germany),
                                           QLocale::c()),
                         [](const auto& info) { return info.param.name().toStdString(); });

}  // namespace
}  // namespace folkroll

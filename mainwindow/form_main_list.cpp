// The person list, its sort order, opening a person and the page switches, Delete Record.
#include "book/in_slices.h"
#include "book/person_names.h"
#include "mainwindow/form_main.h"
#include "platform/text8.h"

namespace folkroll {

std::vector<PersonIndex::Entry> TFormMain::ListEntries(bool byLastName, bool readableOnly) {
  const IXMLPersonTypeList persons = FBook->Person();
  const auto count = static_cast<std::size_t>(persons.Count());
  std::vector<PersonNames> names = ReadAllPersonNames(
      *FBook, [](std::size_t persons, const auto& read) { InSlices(persons, read); });
  if (names.size() != count) names.assign(count, {});
  std::vector<PersonIndex::Entry> entries(count);
  std::vector<char> listed(count, 0);
  if (!readableOnly) {
    for (std::size_t personNo = 0; personNo < count; ++personNo) {
      if (names[personNo].readable) continue;
      const IXMLPersonType person = persons.Items(static_cast<int>(personNo));
      // Read in this order: each read creates its field where it is missing.
      const std::string firstName = person.FirstName();
      const std::string middle = person.Middle();
      const std::string lastName = person.LastName();
      entries[personNo] = {BookDisplayName(firstName, middle, lastName, byLastName),
                           static_cast<int>(personNo)};
      listed[personNo] = 1;
    }
  }
  // The other names only need reading, which many threads may do at once.
  InSlices(count, [&](std::size_t begin, std::size_t end) {
    for (std::size_t personNo = begin; personNo < end; ++personNo) {
      const PersonNames& known = names[personNo];
      if (!known.readable) continue;
      entries[personNo] = {
          BookDisplayName(known.firstName, known.middle, known.lastName, byLastName),
          static_cast<int>(personNo)};
      listed[personNo] = 1;
    }
  });
  if (readableOnly) {
    std::size_t kept = 0;
    for (std::size_t personNo = 0; personNo < count; ++personNo)
      if (listed[personNo] != 0) entries[kept++] = std::move(entries[personNo]);
    entries.resize(kept);
  }
  return entries;
}

void TFormMain::FillPersonList(bool byLastName) {
  FNameIndex.Clear();
  // A list built now has the keys it needs; the other order's are made after a book is opened.
  FOtherOrderPending = false;
  if (FBook) {
    FNameIndex.Assign(ListEntries(byLastName, false));
    FNameIndex.Sort();
  }
  ShowIndexedList();
}

void TFormMain::ShowIndexedList() {
  ShowListRows();
  if (ListBox->count() > 0) ListBox->setCurrentRow(0);
  ListBox->SetPlaceholderText(
      FBook ? QString()
            : QStringLiteral(
                  "No book is open. File > New Book starts one; File > Load Book opens one."));
}

void TFormMain::ListPainted() {
  if (!FOtherOrderPending) return;
  FOtherOrderPending = false;
  if (FBook) FNameIndex.PrepareKeys(ListEntries(RadioGroupSort->ItemIndex() != 0, true));
}

void TFormMain::SelectPersonRow(int personNo) {
  for (int row = 0; row < FNameIndex.Count(); ++row) {
    if (FNameIndex.At(row).personNo == personNo) {
      ListBox->setCurrentRow(row);
      return;
    }
  }
}

int TFormMain::PersonNoOfRow(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= FShownRows.size()) return -1;
  return FNameIndex.At(FShownRows[static_cast<std::size_t>(row)]).personNo;
}

void TFormMain::RadioGroupSortClick() {
  FillPersonList(RadioGroupSort->ItemIndex() == 0);
}

void TFormMain::ListBoxDblClick() {
  if (ShowSelectedPerson()) SetActivePage(TabSheetAddr);
}

bool TFormMain::ShowSelectedPerson() {
  const int personNo = PersonNoOfRow(ListBox->currentRow());
  if (personNo < 0) return false;
  FPersonNo = personNo;
  FAddrNo = 0;
  ShowAddress(FPersonNo, FAddrNo);
  FEdited = false;
  return true;
}

bool TFormMain::PageControlChanging(QWidget* pageLeft) {
  if (pageLeft != TabSheetAddr || !FEdited || !FBook) return true;
  return SettleGridEdits();
}

void TFormMain::PageControlChange() {
  if (PageControl->currentWidget() == TabSheetAddr) ShowSelectedPerson();
}

void TFormMain::DeleteRecord1Click() {
  const int row = ListBox->currentRow();
  const int personNo = PersonNoOfRow(row);
  if (personNo < 0 || !FBook) return;
  if (!dialogs_.Confirm(QStringLiteral("Delete:") + ListBox->item(row)->text() + u'?')) return;
  FBook->Person().Delete(personNo);
  FFilter.PersonDeleted(personNo);
  // The sheet may show the deleted person, and the numbers after it have moved: no address stays
  // current, so nothing can be stored into another person.
  ClearSheet();
  FEdited = true;
  // The other persons' names are unchanged: the index drops the deleted one and sorts the lines
  // renumbered into place, without reading the book again.
  FNameIndex.RemovePerson(personNo);
  FNameIndex.Sort();
  ShowIndexedList();
}

}  // namespace folkroll

// The person list, its sort order, opening a person and the page switches, Delete Record.
#include "mainwindow/form_main.h"
#include "platform/text8.h"

namespace folkroll {

void TFormMain::FillPersonList(bool byLastName) {
  FNameIndex.Clear();
  if (FBook) {
    const std::shared_ptr<IXMLPersonTypeList> persons = FBook->Person();
    const int count = persons->Count();
    FNameIndex.Reserve(count);
    for (int personNo = 0; personNo < count; ++personNo) {
      const std::shared_ptr<IXMLPersonType> person = persons->Items(personNo);
      // Read in this order: each read creates its field where it is missing.
      const std::string firstName = person->FirstName();
      const std::string middle = person->Middle();
      const std::string lastName = person->LastName();
      FNameIndex.Add(BookDisplayName(firstName, middle, lastName, byLastName), personNo);
    }
    FNameIndex.Sort();
  }
  ShowListRows();
  if (ListBox->count() > 0) ListBox->setCurrentRow(0);
  ListBox->SetPlaceholderText(
      FBook ? QString()
            : QStringLiteral(
                  "No book is open. File > New Book starts one; File > Load Book opens one."));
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
  FBook->Person()->Delete(personNo);
  FFilter.PersonDeleted(personNo);
  // The sheet may show the deleted person, and the numbers after it have moved: no address stays
  // current, so nothing can be stored into another person.
  ClearSheet();
  FEdited = true;
  FillPersonList(RadioGroupSort->ItemIndex() == 0);
}

}  // namespace folkroll

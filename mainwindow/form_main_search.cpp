// The search box on the List page and the list it filters.
#include "mainwindow/form_main.h"

namespace folkroll {

void TFormMain::ShowListRows() {
  if (FBook) {
    FShownRows = FFilter.ShownRows(FNameIndex, FBook->Person());
  } else {
    FShownRows.clear();
  }
  // The list reads the names it shows from the index; both change only here and where the list
  // is filled again.
  ListBox->SetRows(static_cast<int>(FShownRows.size()), [this](int row) {
    const auto at = static_cast<std::size_t>(row);
    if (at >= FShownRows.size() || FShownRows[at] >= FNameIndex.Count()) return QString();
    return FNameIndex.At(FShownRows[at]).name;
  });
}

int TFormMain::RowOfPerson(int personNo) const {
  if (personNo < 0) return -1;
  for (std::size_t row = 0; row < FShownRows.size(); ++row)
    if (FNameIndex.At(FShownRows[row]).personNo == personNo) return static_cast<int>(row);
  return -1;
}

void TFormMain::EditSearchChange() {
  const bool wasActive = FFilter.Active();
  const int selected = PersonNoOfRow(ListBox->currentRow());
  if (!FFilter.SetQuery(EditSearch->text())) return;
  ShowListRows();
  if (ListBox->count() == 0) return;
  // Back to the whole list, the person the user looked at stays selected; a new search starts at
  // its first match.
  const int row = wasActive && !FFilter.Active() ? RowOfPerson(selected) : -1;
  ListBox->setCurrentRow(row >= 0 ? row : 0);
}

void TFormMain::EditSearchDown() {
  ListBox->setFocus(Qt::TabFocusReason);
  if (ListBox->currentRow() < 0 && ListBox->count() > 0) ListBox->setCurrentRow(0);
}

void TFormMain::Find1Click() {
  // Leaving the Address page is the user's switch, with its question about pending edits.
  if (PageControl->currentWidget() != TabSheetList) PageControl->setCurrentWidget(TabSheetList);
  EditSearch->setFocus(Qt::ShortcutFocusReason);
  EditSearch->selectAll();
}

}  // namespace folkroll

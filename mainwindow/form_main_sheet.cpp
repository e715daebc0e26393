// The address sheet: showing one address in the grid, storing the grid back, Show All and the
// type box.
#include <QSignalBlocker>
#include <array>

#include "mainwindow/form_main.h"
#include "mainwindow/launch_targets.h"
#include "platform/text8.h"

namespace folkroll {

namespace {

// The person and address that personNo and addrNo name, as far as they exist.
struct SheetTarget {
  IXMLPersonType person;
  IXMLAddressType address;

  RowTarget Rows() const { return {person, address}; }
};

// The caption shows the title as it is: Qt would take "[*]" in it for its modified mark.
QString Caption(const QString& title) {
  QString caption = QStringLiteral("Folkroll:") + title;
  return caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

}  // namespace

IXMLPersonType TFormMain::PersonAt(int personNo) const {
  if (!FBook) return {};
  const IXMLPersonTypeList persons = FBook->Person();
  if (personNo < 0 || personNo >= persons.Count()) return {};
  return persons.Items(personNo);
}

IXMLAddressType TFormMain::AddressAt(int personNo, int addrNo) const {
  const IXMLPersonType person = PersonAt(personNo);
  if (!person) return {};
  const IXMLAddressTypeList addresses = person.Address();
  if (addrNo < 0 || addrNo >= addresses.Count()) return {};
  return addresses.Items(addrNo);
}

void TFormMain::ShowAddress(int personNo, int addrNo) {
  // Every command that changes a person's texts shows or stores the person afterwards: here and in
  // StoreAddress the search learns of it.
  FFilter.PersonChanged(personNo);
  ValueAddrEditor->ClearRows();
  ComboBoxAddr->clear();
  if (!FBook) return;

  const SheetTarget target{PersonAt(personNo), AddressAt(personNo, addrNo)};
  if (target.person) {
    const IXMLAddressTypeList addresses = target.person.Address();
    const int addressCount = addresses.Count();
    for (int i = 0; i < addressCount; ++i) {
      ComboBoxAddr->addItem(FromBook(addresses.Items(i).AddrType()));
    }
  }
  ComboBoxAddr->setCurrentIndex(target.address ? addrNo : -1);
  ShowCaption();
  if (!target.person) return;
  try {
    ShowRows(target.Rows());
  } catch (...) {
    // A sheet filled half way is never stored: its missing rows would store as empty values.
    ClearSheet();
    throw;
  }
}

void TFormMain::ShowRows(const RowTarget& target) {
  for (const AddressRow& row : AddressRows()) {
    if (!RowApplies(row, target)) continue;
    const QString label = QString::fromLatin1(row.label);
    switch (row.kind) {
      case RowKind::PersonField:
      case RowKind::AddressField:
        // Blank fields are normalised in the book: one blank with Show All, empty text without.
        if (IsBlank(FromBook(ReadField(row, target)))) {
          WriteField(row, target, FShowAll ? " " : "");
        }
        ValueAddrEditor->SetValue(label, FromBook(ReadField(row, target)));
        break;
      case RowKind::StreetLines:
      case RowKind::PhoneLines: {
        const IXMLString_List lines = RowLines(row, target.address);
        const int count = lines.Count();
        for (int i = 0; i < count; ++i) {
          // With Show All an empty line gets its blank and so its row, where it can be filled.
          if (FShowAll && IsBlank(FromBook(lines.Items(i)))) lines.SetItems(i, " ");
          ValueAddrEditor->SetValue(LineRowLabel(label, i, count), FromBook(lines.Items(i)));
        }
        break;
      }
      case RowKind::Modified: {
        // A date the current regional settings cannot read stays as it was written; only an
        // empty one becomes today's.
        if (IsBlank(FromBook(target.address.ModifiedText()))) {
          target.address.SetModified(CurrentDate());
        }
        QString shown;
        try {
          shown = FromBook(FormatDateTime(target.address.Modified(), regional_));
        } catch (const std::exception&) {
          shown = FromBook(target.address.ModifiedText());
        }
        ValueAddrEditor->SetValue(label, shown);
        break;
      }
    }
  }
}

void TFormMain::StoreAddress(int personNo, int addrNo) {
  if (!FBook) return;
  const bool namesChanged = WriteSheet(personNo, addrNo);
  SaveBookReporting();
  // The list shows the new names at once, still on the person stored.
  if (namesChanged) {
    FillPersonList(RadioGroupSort->ItemIndex() == 0);
    SelectPersonRow(personNo);
  }
}

bool TFormMain::WriteSheet(int personNo, int addrNo) {
  if (!FBook) return false;
  FFilter.PersonChanged(personNo);
  const SheetTarget target{PersonAt(personNo), AddressAt(personNo, addrNo)};
  bool namesChanged = false;
  if (target.person) {
    const RowTarget rows = target.Rows();
    const IXMLPersonType& person = target.person;
    const auto names = [&person] {
      return std::array{person.FirstName(), person.Middle(), person.LastName()};
    };
    const auto namesBefore = names();
    // The person's rows first, then the type, then the address's rows: a store that fails half
    // way has written what comes before the failure, in this order.
    for (const AddressRow& row : AddressRows()) {
      if (row.kind == RowKind::PersonField && RowApplies(row, rows)) {
        WriteField(row, rows, ToBook(ValueAddrEditor->Value(QString::fromLatin1(row.label))));
      }
    }
    namesChanged = names() != namesBefore;
    if (target.address) target.address.SetAddrType(ToBook(ComboBoxAddr->itemText(addrNo)));
    for (const AddressRow& row : AddressRows()) {
      if (row.kind == RowKind::PersonField || !RowApplies(row, rows)) continue;
      const QString label = QString::fromLatin1(row.label);
      switch (row.kind) {
        case RowKind::PersonField:
        case RowKind::AddressField:
          WriteField(row, rows, ToBook(ValueAddrEditor->Value(label)));
          break;
        case RowKind::StreetLines:
        case RowKind::PhoneLines: {
          // The lines the address holds now take their rows' values; none is added or removed.
          const IXMLString_List lines = RowLines(row, target.address);
          const int count = lines.Count();
          for (int i = 0; i < count; ++i) {
            lines.SetItems(i, ToBook(ValueAddrEditor->Value(LineRowLabel(label, i, count))));
          }
          break;
        }
        case RowKind::Modified:
          target.address.SetModified(CurrentDate());
          break;
      }
    }
  }
  return namesChanged;
}

TDateTime TFormMain::CurrentDate() const {
  return Today();
}

void TFormMain::ClearSheet() {
  ValueAddrEditor->ClearRows();
  ComboBoxAddr->clear();
  FPersonNo = -1;
  FAddrNo = -1;
}

void TFormMain::ShowCaption() {
  if (FBook) setWindowTitle(Caption(FromBook(FBook->Remark())));
}

void TFormMain::TickShowAll() {
  if (CheckBoxShowAll->isChecked()) return;
  {
    const QSignalBlocker blocker(CheckBoxShowAll);
    CheckBoxShowAll->setChecked(true);
  }
  CheckBoxShowAllClick();
}

void TFormMain::CheckBoxShowAllClick() {
  if (GridEdited() && !SettleGridEdits()) {
    // The tick goes back to what the grid shows.
    const QSignalBlocker blocker(CheckBoxShowAll);
    CheckBoxShowAll->setChecked(FShowAll);
    return;
  }
  FShowAll = CheckBoxShowAll->isChecked();
  ShowAddress(FPersonNo, FAddrNo);
}

bool TFormMain::GridEdited() const {
  return FEdited && FBook && PageControl->currentWidget() == TabSheetAddr;
}

bool TFormMain::SettleGridEdits() {
  switch (dialogs_.ConfirmYesNoCancel(QStringLiteral("Save changes?"))) {
    case Answer::Yes:
      StoreAddress(FPersonNo, FAddrNo);
      FEdited = false;
      return true;
    case Answer::No:
      FEdited = false;
      return true;
    case Answer::Cancel:
      break;
  }
  SetActivePage(TabSheetAddr);
  return false;
}

void TFormMain::ComboBoxAddrChange() {
  const int index = ComboBoxAddr->currentIndex();
  // Text typed into the edit field selects no entry, and so no address.
  if (index < 0) return;
  FAddrNo = index;
  ShowAddress(FPersonNo, FAddrNo);
  FEdited = false;
}

void TFormMain::ValueAddrEditorStringsChange() {
  FEdited = true;
}

}  // namespace folkroll

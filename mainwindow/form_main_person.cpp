// Add Record: the person entry window and appending the person it gives to the book.
#include "mainwindow/form_main.h"
#include "mainwindow/form_person.h"
#include "platform/text8.h"

namespace folkroll {

void TFormMain::AddRecord1Click() {
  if (!FBook || FormPerson == nullptr) return;
  FormPerson->ShowModal();
  if (FormPerson->FAccepted) AppendPerson(FormPerson->Entered());
}

void TFormMain::AppendPerson(const NewPerson& entered) {
  if (!FBook) return;
  // The elements are created in this order, and so they stand in the book file.
  const IXMLPersonType person = FBook->Person().Add();
  person.SetFirstName(ToBook(entered.firstName));
  person.SetMiddle(ToBook(entered.middle));
  person.SetLastName(ToBook(entered.lastName));
  person.SetBirthday(ToBook(entered.birthday));
  FillNewAddress(person.Address().Add(), entered.addrType);
  // Ticking the box refills the sheet of the address shown so far, writing its placeholders; a
  // current person or address that no longer exists shows nothing.
  TickShowAll();
  const int added = FBook->Person().Count() - 1;
  // The user must see what they added, also when it does not match the search.
  if (FFilter.Active()) FFilter.Pin(added);
  FillPersonList(RadioGroupSort->ItemIndex() == 0);
  if (FFilter.Active()) ListBox->setCurrentRow(RowOfPerson(added));
  FPersonNo = added;
  FAddrNo = 0;
  SetActivePage(TabSheetAddr);
  FEdited = true;
  ShowAddress(FPersonNo, FAddrNo);
}

}  // namespace folkroll

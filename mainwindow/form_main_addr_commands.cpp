// The commands of the address sheet's context menus: street and phone lines, the address type,
// further addresses and removing the shown one.
#include <algorithm>

#include "mainwindow/form_main.h"
#include "platform/text8.h"

namespace folkroll {

namespace {

const QString kBlank = QStringLiteral(" ");

}  // namespace

void TFormMain::FillNewAddress(const IXMLAddressType& address, const QString& addrType) const {
  // The fields are written in this order, and so they stand in the book file.
  const std::string blank = ToBook(kBlank);
  address.SetAddrType(ToBook(addrType));
  address.Street().Add(blank);
  address.SetTown(blank);
  address.SetState(blank);
  address.SetCounty(blank);
  address.SetPostalCode(blank);
  address.Phone().Add(blank);
  address.SetEmail(blank);
  address.SetURL(blank);
  address.SetModified(CurrentDate());
  address.SetTitle(blank);
  address.SetPosition(blank);
  address.SetFax(blank);
  address.SetComment(blank);
  address.SetCountry(blank);
}

void TFormMain::AddAddressLine(IXMLString_List (IXMLAddressType::*lines)() const,
                               const QString& caption, const QString& prompt) {
  const IXMLAddressType address = AddressAt(FPersonNo, FAddrNo);
  if (!address) return;
  StoreAddress(FPersonNo, FAddrNo);
  // Whatever the user enters, also an empty answer, becomes a line, untrimmed; Cancel adds none.
  const std::optional<QString> line = dialogs_.InputQuery(caption, prompt, QString());
  if (line) (address.*lines)().Add(ToBook(*line));
  FEdited = true;
  ShowAddress(FPersonNo, FAddrNo);
}

void TFormMain::AddStreetAddr1Click() {
  AddAddressLine(&IXMLAddressType::Street, QStringLiteral("Add Street Addr Line"),
                 QStringLiteral("Enter Street Addr"));
}

void TFormMain::AddPhone1Click() {
  AddAddressLine(&IXMLAddressType::Phone, QStringLiteral("Add Phone"),
                 QStringLiteral("Enter Phone #"));
}

void TFormMain::ChangeType1Click() {
  const IXMLAddressType address = AddressAt(FPersonNo, FAddrNo);
  if (!address) return;
  const QString type = FromBook(address.AddrType());
  address.SetAddrType(ToBook(dialogs_.InputBox(QStringLiteral("Change address type"),
                                               QStringLiteral("Enter Address Type:"), type)));
  FEdited = true;
  ShowAddress(FPersonNo, FAddrNo);
}

void TFormMain::AddNew1Click() {
  const IXMLPersonType person = PersonAt(FPersonNo);
  if (!person) return;
  const QString type =
      dialogs_.InputBox(QStringLiteral("Add new address"), QStringLiteral("Enter Address Type:"),
                        QStringLiteral("NewAddr"));
  const IXMLAddressTypeList addresses = person.Address();
  FillNewAddress(addresses.Add(), type);
  // Ticking the box refills the sheet of the address shown so far, writing its placeholders.
  TickShowAll();
  FEdited = true;
  FAddrNo = addresses.Count() - 1;
  ShowAddress(FPersonNo, FAddrNo);
}

void TFormMain::DeleteCurrent1Click() {
  const IXMLPersonType person = PersonAt(FPersonNo);
  if (!person) return;
  const IXMLAddressTypeList addresses = person.Address();
  const int count = addresses.Count();
  if (FAddrNo < 0 || FAddrNo >= count) return;
  if (count < 2) {
    dialogs_.Message(QStringLiteral("This is the only address; Delete person instead"));
    return;
  }
  if (!dialogs_.Confirm(QStringLiteral("Delete?"))) return;
  addresses.Delete(FAddrNo);
  FEdited = true;
  // The address that moved into the removed one's place, or the new last one, is shown at once,
  // so no later store writes the removed address's rows into another address.
  FAddrNo = std::min(FAddrNo, count - 2);
  ShowAddress(FPersonNo, FAddrNo);
}

}  // namespace folkroll

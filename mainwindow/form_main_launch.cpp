// Send e-mail and Open www: the stored e-mail or web address of the current address, handed to the
// desktop.
#include "mainwindow/form_main.h"
#include "mainwindow/launch_targets.h"
#include "platform/text8.h"

namespace folkroll {

namespace {

// The address that personNo and addrNo name, or null when there is none (no book, or the sheet
// shows no address).
std::shared_ptr<IXMLAddressType> AddressAt(IXMLFolkrollType* book, int personNo, int addrNo) {
  if (!book) return nullptr;
  const std::shared_ptr<IXMLPersonTypeList> persons = book->Person();
  if (personNo < 0 || personNo >= persons->Count()) return nullptr;
  const std::shared_ptr<IXMLAddressTypeList> addresses = persons->Items(personNo)->Address();
  if (addrNo < 0 || addrNo >= addresses->Count()) return nullptr;
  return addresses->Items(addrNo);
}

// Hands target to the desktop. A request it cannot carry out is reported as
// "Error  <reason>  <occurred>: <target>", two blanks on each side of the reason.
void Launch(UrlOpener& opener, Dialogs& dialogs, const QString& target, const QString& occurred) {
  QString reason;
  try {
    if (opener.Open(target)) return;
    reason = QStringLiteral("No application is set up to open this address");
  } catch (const std::exception& failure) {
    reason = FromBook(failure.what());
  }
  dialogs.Message(QStringLiteral("Error  ") + reason + QStringLiteral("  ") + occurred +
                  QStringLiteral(": ") + target);
}

}  // namespace

void TFormMain::Sendemail1Click() {
  // The stored value, not the grid's: an address typed but not stored is not sent.
  const std::shared_ptr<IXMLAddressType> address = AddressAt(FBook.get(), FPersonNo, FAddrNo);
  const QString email = address ? FromBook(address->Email()) : QString();
  if (IsBlank(email)) {
    dialogs_.Message(QStringLiteral("No e-mail address specified"));
    return;
  }
  Launch(urlOpener_, dialogs_, MailtoTarget(email), QStringLiteral("occurred at"));
}

void TFormMain::Openwww1Click() {
  const std::shared_ptr<IXMLAddressType> address = AddressAt(FBook.get(), FPersonNo, FAddrNo);
  const QString url = address ? TrimBlanks(FromBook(address->URL())) : QString();
  if (url.isEmpty()) {
    dialogs_.Message(QStringLiteral("No URL specified"));
    return;
  }
  Launch(urlOpener_, dialogs_, WebTarget(url), QStringLiteral("occurred opening"));
}

}  // namespace folkroll

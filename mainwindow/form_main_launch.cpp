// Send e-mail and Open www: the e-mail or web address the grid shows, handed to the desktop.
#include "mainwindow/form_main.h"
#include "mainwindow/launch_targets.h"
#include "platform/text8.h"

namespace folkroll {

namespace {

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
  // The grid's value, as the user sees it: also one typed and not stored yet.
  const QString email = ValueAddrEditor->Value(QString::fromLatin1(kEmailLabel));
  if (IsBlank(email)) {
    dialogs_.Message(QStringLiteral("No e-mail address specified"));
    return;
  }
  Launch(urlOpener_, dialogs_, MailtoTarget(email), QStringLiteral("occurred at"));
}

void TFormMain::Openwww1Click() {
  const QString url = TrimBlanks(ValueAddrEditor->Value(QString::fromLatin1(kUrlLabel)));
  if (url.isEmpty()) {
    dialogs_.Message(QStringLiteral("No URL specified"));
    return;
  }
  Launch(urlOpener_, dialogs_, WebTarget(url), QStringLiteral("occurred opening"));
}

}  // namespace folkroll

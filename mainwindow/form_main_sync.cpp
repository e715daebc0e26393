// Sync Settings and Sync Now: the book kept in step with an address book on a CardDAV server.
#include <QKeySequence>
#include <QStatusBar>
#include <QTimer>

#include "book/book_error.h"
#include "book/sync_state.h"
#include "mainwindow/form_main.h"
#include "platform/keyring.h"
#include "sync/sync_account.h"
#include "sync/sync_session.h"

namespace folkroll {

// Adds the sync menu items and the status-bar controls; the status bar stays hidden until the
// first sync shows it.
void TFormMain::CreateSyncControls() {
  N6 = new QAction(this);
  N6->setSeparator(true);
  SyncSettings1 = new QAction(QStringLiteral("Sync Settings…"), this);
  SyncNow1 = new QAction(QStringLiteral("Sync Now"), this);
  SyncNow1->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
  // The two sync items go just above Quit, with a separator before and after them.
  File1->insertActions(Quit1, {N6, SyncSettings1, SyncNow1});
  File1->insertSeparator(Quit1);

  LabelSync = new QLabel;
  ButtonSyncCancel = new QPushButton(QStringLiteral("Cancel"));
  statusBar()->addWidget(LabelSync, 1);
  statusBar()->addPermanentWidget(ButtonSyncCancel);
  ButtonSyncCancel->hide();
  statusBar()->hide();

  // syncAsker_ starts as a plain pointer to the dialog asker owned here, so it is valid only while
  // dialogAsker_ holds that object.
  dialogAsker_ = std::make_unique<DialogSyncSettingsAsker>(this);
  syncAsker_ = dialogAsker_.get();
  connect(SyncSettings1, &QAction::triggered, this, Guard(&TFormMain::SyncSettings1Click));
  connect(SyncNow1, &QAction::triggered, this, Guard(&TFormMain::SyncNow1Click));
  connect(ButtonSyncCancel, &QPushButton::clicked, this,
          Guard(&TFormMain::ButtonSyncCancelClick));
}

void TFormMain::SyncSettings1Click() {
  if (!FBook || Syncing()) return;
  const std::optional<SyncState> current = ReadSyncState(*FBook);
  SyncSettingsAnswer shown;
  if (current) {
    shown.server = QString::fromStdString(current->account.server);
    shown.user = QString::fromStdString(current->account.user);
    shown.addressBook = QString::fromStdString(current->account.addressBook);
  }
  const std::optional<SyncSettingsAnswer> answer = syncAsker_->Ask(shown);
  if (!answer) return;
  // Pending grid edits are settled only after the settings dialog is accepted, so cancelling that
  // dialog asks nothing.
  if (GridEdited() && !SettleGridEdits()) return;

  SyncAccount account;
  account.server = ServerAddress(answer->server).toStdString();
  account.user = answer->user.toStdString();
  account.addressBook = answer->addressBook.toStdString();
  // Nothing has been written to the book or the keyring yet when an empty user name is refused.
  if (account.user.empty()) throw BookError("Sync Settings need a user name");
  // An empty password leaves any kept password as it is; a given one is remembered for this run
  // even if the keyring refuses it.
  if (!answer->password.isEmpty()) {
    const QString key = KeyringKey(answer->user, QString::fromStdString(account.server));
    runPasswords_[key] = answer->password;
    QString failure;
    if (!WriteKeyringPassword(key, answer->password, failure))
      dialogs_.Message(QStringLiteral("The password could not be kept in the desktop's keyring: "
                                      "%1. Folkroll uses it until it closes.")
                           .arg(failure));
  }
  const SyncState state = WithAccount(current, account);
  // The book is written and saved only when its sync state is new or differs; a failed save means
  // no sync starts.
  if (!current || *current != state) {
    WriteSyncState(*FBook, state);
    if (!SaveBookReporting()) return;
  }
  StartSync(true);
}

void TFormMain::SyncNow1Click() {
  StartSync(true);
}

void TFormMain::ButtonSyncCancelClick() {
  CancelSync();
}

void TFormMain::SyncAfterOpening() {
  // After the window shows the book: the sync's progress goes to the status bar.
  QTimer::singleShot(0, this, [this] {
    Guarded(dialogs_, [this] {
      if (FBook && !Syncing() && ReadSyncState(*FBook)) StartSync(false);
    });
  });
}

void TFormMain::StartSync(bool asked) {
  if (!FBook || Syncing()) return;
  const std::optional<SyncState> state = ReadSyncState(*FBook);
  if (!state) {
    if (asked)
      dialogs_.Message(QStringLiteral("This book has no sync account yet: set one in File > Sync "
                                      "Settings…"));
    return;
  }
  if (GridEdited() && !SettleGridEdits()) return;

  QString password;
  const auto remembered = runPasswords_.find(KeyringKey(
      QString::fromStdString(state->account.user), QString::fromStdString(state->account.server)));
  // The password remembered in this run is used only while the password environment variable is
  // empty.
  if (qEnvironmentVariableIsEmpty(kPasswordVariable) && remembered != runPasswords_.end()) {
    password = remembered->second;
  } else {
    password = AccountPassword(state->account);
  }

  // The session gets the book and the date at its start; the book is closed to edits until
  // SyncFinished opens it again.
  sync_ = new SyncSession(*FBook, *state, password, regional_, CurrentDate(), this);
  CloseBookToEdits(true);
  statusBar()->show();
  ButtonSyncCancel->show();
  sync_->Start([this](const QString& text) { LabelSync->setText(text); },
               [this, asked](const SyncOutcome& outcome) {
                 Guarded(dialogs_, [&] { SyncFinished(outcome, asked); });
               });
}

void TFormMain::SyncFinished(const SyncOutcome& outcome, bool asked) {
  // The session is still on the call stack: it goes once the event loop has it back.
  sync_->deleteLater();
  sync_ = nullptr;
  CloseBookToEdits(false);
  ButtonSyncCancel->hide();
  LabelSync->setText(outcome.message);
  // A cancelled sync reports only in the status label; other failures also get an error dialog.
  if (!outcome.ok) {
    if (!outcome.cancelled) dialogs_.ShowError(outcome.message);
    return;
  }
  // A changed book is shown again and saved; if that save fails, the success message is not shown.
  if (outcome.bookChanged) {
    ShowBookAgain();
    if (!SaveBookReporting()) return;
  }
  if (asked) dialogs_.Message(outcome.message);
}

void TFormMain::CloseBookToEdits(bool closed) {
  // Every command and shortcut that could change or replace the book waits; Quit cancels the
  // sync, and the help windows change nothing.
  PageControl->setEnabled(!closed);
  for (QAction* action : findChildren<QAction*>()) {
    // Actions that own a menu stay enabled so the menus still open, while each of their items is
    // switched on its own.
    if (action->menu() || action == Quit1 || action == Doc1 || action == About1) continue;
    action->setEnabled(!closed);
  }
}

void TFormMain::CancelSync() {
  // Does nothing when no sync is running.
  if (sync_) sync_->Cancel();
}

}  // namespace folkroll

/*
 * A modal dialog that edits a sync account and looks up its address books. SetAnswer fills the
 * fields from the stored answer and Answer reads them back. ButtonFindClick builds a DavClient and
 * an AddressBookFinder from the typed account and keeps them as members while the search runs; its
 * callback refills the address book list and reports in LabelFound. DialogSyncSettingsAsker wraps
 * the dialog behind SyncSettingsAsker and gives nothing when the dialog is cancelled.
 */
#include "mainwindow/sync_settings_dialog.h"

#include <QFormLayout>
#include <QUrl>
#include <QVBoxLayout>

#include "sync/address_book_finder.h"
#include "sync/dav_client.h"
#include "sync/sync_account.h"

namespace folkroll {

namespace {

// The timeout given to the DavClient made for a search, in seconds.
constexpr int kFindTimeoutSeconds = 30;

}  // namespace

TSyncSettingsDialog::TSyncSettingsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Sync Settings"));
  EditServer = new QLineEdit;
  EditServer->setPlaceholderText(QStringLiteral("https://dav.example.org/"));
  EditServer->setMinimumWidth(360);
  EditUser = new QLineEdit;
  EditPassword = new QLineEdit;
  EditPassword->setEchoMode(QLineEdit::Password);
  EditPassword->setPlaceholderText(QStringLiteral("kept in the desktop's keyring"));
  ButtonFind = new QPushButton(QStringLiteral("&Find Address Books"));
  ComboAddressBook = new QComboBox;
  LabelFound = new QLabel;
  LabelFound->setWordWrap(true);
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Server:"), EditServer);
  form->addRow(QStringLiteral("&User name:"), EditUser);
  form->addRow(QStringLiteral("&Password:"), EditPassword);
  form->addRow(QString(), ButtonFind);
  form->addRow(QStringLiteral("&Address book:"), ComboAddressBook);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(LabelFound);
  layout->addWidget(Buttons);

  connect(ButtonFind, &QPushButton::clicked, this, &TSyncSettingsDialog::ButtonFindClick);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TSyncSettingsDialog::~TSyncSettingsDialog() = default;

void TSyncSettingsDialog::SetAnswer(const SyncSettingsAnswer& answer) {
  EditServer->setText(answer.server);
  EditUser->setText(answer.user);
  EditPassword->setText(answer.password);
  ComboAddressBook->clear();
  // The stored address book is offered as the only item, its text and data both the stored value,
  // so Answer gives it back unchanged until a search replaces the list.
  if (!answer.addressBook.isEmpty()) ComboAddressBook->addItem(answer.addressBook, answer.addressBook);
}

SyncSettingsAnswer TSyncSettingsDialog::Answer() const {
  // Server and user name are trimmed; the password is kept exactly as typed. With no item in the
  // list, currentData is invalid and addressBook becomes empty.
  return {EditServer->text().trimmed(), EditUser->text().trimmed(), EditPassword->text(),
          ComboAddressBook->currentData().toString()};
}

void TSyncSettingsDialog::ButtonFindClick() {
  QString server;
  try {
    // A server address that ServerAddress rejects ends the click here, and its message is shown
    // with a full stop.
    server = ServerAddress(EditServer->text());
  } catch (const std::exception& error) {
    LabelFound->setText(QString::fromUtf8(error.what()) + u'.');
    return;
  }
  QString password = EditPassword->text();
  // An empty password field means the one already kept: AccountPassword is asked for it for this
  // server and user.
  if (password.isEmpty()) {
    try {
      password = AccountPassword({server.toStdString(), EditUser->text().trimmed().toStdString(), ""});
    } catch (const std::exception& error) {
      LabelFound->setText(QString::fromUtf8(error.what()) + u'.');
      return;
    }
  }
  ButtonFind->setEnabled(false);
  LabelFound->setText(QStringLiteral("Looking for address books at %1…").arg(server));
  // The old finder was made over the old client, so it goes first, before client_ is replaced.
  finder_.reset();
  client_ = std::make_unique<DavClient>(EditUser->text().trimmed(), password, kFindTimeoutSeconds);
  finder_ = std::make_unique<AddressBookFinder>(*client_);
  finder_->Find(QUrl(server), [this, server](std::vector<FoundAddressBook> books, QString failure) {
    // The callback re-enables the button and replaces every item. Each item shows the name and URL
    // and carries the URL as its data, which Answer reads.
    ButtonFind->setEnabled(true);
    ComboAddressBook->clear();
    for (const FoundAddressBook& book : books)
      ComboAddressBook->addItem(QStringLiteral("%1 (%2)").arg(book.name, book.url.toString()),
                                book.url.toString());
    if (!failure.isEmpty()) {
      LabelFound->setText(QStringLiteral("No address books found at %1: %2.").arg(server, failure));
    } else if (books.empty()) {
      LabelFound->setText(QStringLiteral("The account at %1 has no address book.").arg(server));
    } else {
      LabelFound->setText(QStringLiteral("%1 address %2 found; choose the one to keep this book "
                                         "in step with.")
                              .arg(books.size())
                              .arg(books.size() == 1 ? QStringLiteral("book")
                                                     : QStringLiteral("books")));
    }
  });
}

std::optional<SyncSettingsAnswer> DialogSyncSettingsAsker::Ask(const SyncSettingsAnswer& current) {
  TSyncSettingsDialog dialog(parent_);
  dialog.SetAnswer(current);
  // Anything but OK, including closing the dialog, gives nothing.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Answer();
}

}  // namespace folkroll

#pragma once

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <memory>
#include <optional>

namespace folkroll {

class AddressBookFinder;
class DavClient;

// What Sync Settings asks for.
struct SyncSettingsAnswer {
  QString server;       // as typed: the server root or an address book's own URL
  QString user;
  QString password;     // "" keeps the password the keyring holds
  QString addressBook;  // the address book chosen; "" when none was looked up

  bool operator==(const SyncSettingsAnswer&) const = default;
};

// Asks for the account of a book; the window's tests answer with a script.
class SyncSettingsAsker {
 public:
  virtual ~SyncSettingsAsker() = default;
  // Nothing when the user cancelled.
  virtual std::optional<SyncSettingsAnswer> Ask(const SyncSettingsAnswer& current) = 0;
};

// File > Sync Settings…: the server's address, the user name, the password, and the address books
// found there (Find Address Books) to choose one from.
class TSyncSettingsDialog : public QDialog {
 public:
  explicit TSyncSettingsDialog(QWidget* parent = nullptr);
  ~TSyncSettingsDialog() override;

  void SetAnswer(const SyncSettingsAnswer& answer);
  SyncSettingsAnswer Answer() const;

  QLineEdit* EditServer;
  QLineEdit* EditUser;
  QLineEdit* EditPassword;
  QPushButton* ButtonFind;
  QComboBox* ComboAddressBook;
  QLabel* LabelFound;
  QDialogButtonBox* Buttons;

  // Looks up the address books of the account typed in; the answer fills ComboAddressBook.
  void ButtonFindClick();

 private:
  std::unique_ptr<DavClient> client_;
  std::unique_ptr<AddressBookFinder> finder_;
};

// The real dialog, shown modal over parent.
class DialogSyncSettingsAsker : public SyncSettingsAsker {
 public:
  explicit DialogSyncSettingsAsker(QWidget* parent) : parent_(parent) {}
  std::optional<SyncSettingsAnswer> Ask(const SyncSettingsAnswer& current) override;

 private:
  QWidget* parent_;
};

}  // namespace folkroll

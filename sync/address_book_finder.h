#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

namespace folkroll {

class DavClient;

struct FoundAddressBook {
  QUrl url;
  QString name;  // the server's display name; the last part of the path when it has none
};

// Finds the address books of an account from the address the user gave: an address book's own
// URL, or the server's root, through current-user-principal and addressbook-home-set, trying
// /.well-known/carddav when the address itself tells nothing.
class AddressBookFinder : public QObject {
 public:
  // books empty and failure set when it went wrong; failure "" and books empty when the account
  // has none.
  using Done = std::function<void(std::vector<FoundAddressBook> books, QString failure)>;

  AddressBookFinder(DavClient& client, QObject* parent = nullptr);
  void Find(const QUrl& start, Done done);

 private:
  void Look(const QUrl& url, bool wellKnownTried);
  void AskPrincipal(const QUrl& principal);
  void ListHome(const QUrl& home);
  void Fail(const QString& failure);

  DavClient& client_;
  QUrl start_;
  Done done_;
};

// The URL as the program keeps and shows it: no user name or password in it, a path ending in /.
QUrl CleanServerUrl(const QUrl& url);

}  // namespace folkroll

/*
 * Finds the address books of a CardDAV account through a chain of asynchronous PROPFIND requests
 * sent with the shared DavClient, each step starting in the reply callback of the one before. Look
 * asks about the given address itself. If the answer is an address book, that book is reported.
 * Otherwise it follows addressbook-home-set to ListHome, or current-user-principal to
 * AskPrincipal, which leads on to ListHome. Each chain ends with one call of the stored done_,
 * directly or through Fail, unless the client aborts the request first.
 */
#include "sync/address_book_finder.h"

#include "sync/dav_client.h"
#include "sync/dav_href.h"
#include "sync/dav_xml.h"

namespace folkroll {

namespace {

// Depth 0 asks only about the resource itself; Depth 1 also covers its direct members, which
// ListHome needs to see the books inside a home; both header lists are built once and shared.
const DavClient::Headers& PropfindHeaders(bool children) {
  static const DavClient::Headers kSelf = {{"Depth", "0"},
                                           {"Content-Type", "application/xml; charset=utf-8"}};
  static const DavClient::Headers kChildren = {{"Depth", "1"},
                                               {"Content-Type", "application/xml; charset=utf-8"}};
  return children ? kChildren : kSelf;
}

QUrl WithSlash(QUrl url) {
  if (!url.path().endsWith(u'/')) url.setPath(url.path() + u'/');
  return url;
}

QString LastPart(const QUrl& url) {
  const QStringList parts = url.path().split(u'/', Qt::SkipEmptyParts);
  return parts.isEmpty() ? url.toString() : parts.last();
}

}  // namespace

// Dropping the user info keeps a user name or password typed into the address out of anything the
// program stores or shows.
QUrl CleanServerUrl(const QUrl& url) {
  QUrl clean = url;
  clean.setUserInfo(QString());
  clean.setFragment(QString());
  return WithSlash(clean);
}

AddressBookFinder::AddressBookFinder(DavClient& client, QObject* parent)
    : QObject(parent), client_(client) {}

// done_ must be set before the first request, since every answer path ends by calling it.
void AddressBookFinder::Find(const QUrl& start, Done done) {
  start_ = CleanServerUrl(start);
  done_ = std::move(done);
  Look(start_, false);
}

void AddressBookFinder::Fail(const QString& failure) {
  done_({}, failure);
}

void AddressBookFinder::Look(const QUrl& url, bool wellKnownTried) {
  client_.Send("PROPFIND", url, QByteArray::fromStdString(PropfindBody()), PropfindHeaders(false),
               [this, url, wellKnownTried](const DavReply& reply) {
    // Retries once at /.well-known/carddav on the same scheme, host and port. It does not retry
    // after a second failure, after 401 (the credentials were refused), or after status 0 (no HTTP
    // answer came).
    auto tryWellKnown = [&](const QString& failure) {
      if (wellKnownTried || reply.status == 401 || reply.status == 0) return Fail(failure);
      Look(url.resolved(QUrl(QStringLiteral("/.well-known/carddav"))), true);
    };
    // Only a 207 multistatus carries the properties asked for; any other status falls back to the
    // well-known address.
    if (reply.status != 207) return tryWellKnown(ReasonOf(reply));
    DavMultistatus answer;
    try {
      answer = ParseMultistatus(reply.body.toStdString());
    } catch (const DavFormatError& error) {
      return tryWellKnown(QString::fromStdString(error.what()));
    }
    // An address book found in the answer wins over a home, and a home wins over a principal, so
    // an address that already names a book needs no further request.
    for (const DavResource& resource : answer.resources) {
      if (resource.isAddressBook) {
        // hrefs are resolved against the URL that was asked, so relative paths and full URLs both
        // give a complete address.
        const QUrl book = WithSlash(url.resolved(QUrl::fromEncoded(resource.href.c_str())));
        return done_({{book, resource.displayName.empty()
                                 ? LastPart(book)
                                 : QString::fromStdString(resource.displayName)}},
                     QString());
      }
    }
    for (const DavResource& resource : answer.resources) {
      if (!resource.addressBookHome.empty())
        return ListHome(url.resolved(QUrl::fromEncoded(resource.addressBookHome.c_str())));
    }
    for (const DavResource& resource : answer.resources) {
      if (!resource.principal.empty())
        return AskPrincipal(url.resolved(QUrl::fromEncoded(resource.principal.c_str())));
    }
    // The answer was readable but named nothing useful, so the well-known address gets its one
    // try.
    tryWellKnown(QStringLiteral("the address names no address book and no account"));
  });
}

// Failures from here on go straight to Fail, because the server has already answered as a DAV
// server.
void AddressBookFinder::AskPrincipal(const QUrl& principal) {
  client_.Send("PROPFIND", principal, QByteArray::fromStdString(PropfindBody()),
               PropfindHeaders(false), [this, principal](const DavReply& reply) {
    if (reply.status != 207) return Fail(ReasonOf(reply));
    try {
      for (const DavResource& resource : ParseMultistatus(reply.body.toStdString()).resources) {
        if (!resource.addressBookHome.empty())
          return ListHome(principal.resolved(QUrl::fromEncoded(resource.addressBookHome.c_str())));
      }
    } catch (const DavFormatError& error) {
      return Fail(QString::fromStdString(error.what()));
    }
    Fail(QStringLiteral("the server names no home for address books"));
  });
}

// The Depth 1 listing usually includes the home itself, and the isAddressBook check skips it. An
// empty result with an empty failure means the account has no books.
void AddressBookFinder::ListHome(const QUrl& home) {
  client_.Send("PROPFIND", home, QByteArray::fromStdString(PropfindBody()), PropfindHeaders(true),
               [this, home](const DavReply& reply) {
    if (reply.status != 207) return Fail(ReasonOf(reply));
    std::vector<FoundAddressBook> books;
    try {
      for (const DavResource& resource : ParseMultistatus(reply.body.toStdString()).resources) {
        if (!resource.isAddressBook) continue;
        const QUrl book = WithSlash(home.resolved(QUrl::fromEncoded(resource.href.c_str())));
        books.push_back({book, resource.displayName.empty()
                                   ? LastPart(book)
                                   : QString::fromStdString(resource.displayName)});
      }
    } catch (const DavFormatError& error) {
      return Fail(QString::fromStdString(error.what()));
    }
    done_(std::move(books), QString());
  });
}

}  // namespace folkroll

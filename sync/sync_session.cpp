/*
 * Drives one sync as a chain of network answers, each step started from the callback of the one
 * before. Start either looks for the address book or goes straight to ListChanges. Listed gathers
 * the sync-collection answer into listed_ and gone_, tells the plan what vanished and picks the
 * hrefs to fetch, and FetchNext gets them in multiget batches. SendRound then sends the plan's
 * uploads a few at a time and asks for another round once all are settled, and Finish applies the
 * plan to the book. Every step runs inside Guarded, so an exception ends the sync through Fail,
 * and done_ keeps finished_ from running twice.
 */
#include "sync/sync_session.h"

#include <algorithm>
#include <exception>

#include "book/vcard_reader.h"
#include "sync/address_book_finder.h"
#include "sync/dav_client.h"
#include "sync/dav_href.h"
#include "sync/dav_xml.h"

namespace folkroll {

namespace {

// Hrefs asked for in one multiget REPORT: 250 cards take three requests, of 100, 100 and 50.
constexpr std::size_t kCardsPerRequest = 100;
// Uploads under way at once within a round.
constexpr int kRequestsAtOnce = 4;
// Rounds of sending: a refused change brings the server's version and sends the kept copy in the
// next round; more rounds than this means the server refuses for no reason we can settle.
constexpr int kMostRounds = 4;

// Both REPORTs, the sync listing and the multiget, go to the collection with Depth 0.
const DavClient::Headers kReportHeaders = {{"Depth", "0"},
                                           {"Content-Type", "application/xml; charset=utf-8"}};

QByteArray Utf8(const std::string& text) {
  return QByteArray::fromStdString(text);
}

}  // namespace

// Holds the book by reference, so the book has to outlive the session.
SyncSession::SyncSession(const IXMLFolkrollType& book, SyncState state, const QString& password,
                         RegionalSettings settings, TDateTime today, QObject* parent)
    : QObject(parent),
      book_(book),
      state_(std::move(state)),
      password_(password),
      settings_(std::move(settings)),
      today_(today) {}

SyncSession::~SyncSession() {
  // Stops the requests still under way when the session goes.
  if (client_) client_->AbortAll();
}

QString SyncSession::Server() const {
  return QString::fromStdString(state_.account.server);
}

void SyncSession::Guarded(const std::function<void()>& step) {
  // A failure inside a step ends the sync with its message instead of reaching the event loop.
  try {
    step();
  } catch (const std::exception& error) {
    Fail(QString::fromUtf8(error.what()));
  }
}

void SyncSession::Report(const QString& text) {
  // Without a progress callback the reports are dropped.
  if (progress_) progress_(QStringLiteral("Syncing with %1: %2").arg(Server(), text));
}

// The client is made here with the timeout set so far, so SetTimeout after Start has no effect. A
// state with no address book looks for one first. Otherwise changes are listed since the stored
// token, and the listing is full when there is no token.
void SyncSession::Start(Progress progress, Finished finished) {
  progress_ = std::move(progress);
  finished_ = std::move(finished);
  client_ = std::make_unique<DavClient>(QString::fromStdString(state_.account.user), password_,
                                        timeoutSeconds_);
  if (state_.account.addressBook.empty()) {
    Discover();
  } else {
    ListChanges(state_.token, state_.token.empty());
  }
}

// The finder is kept in a member so it lives until its callback runs. A single book found is
// stored in state_, which reaches the book only through Apply, and is listed in full without a
// token. Finding no book, or several, fails the sync; several are named by their addresses.
void SyncSession::Discover() {
  Report(QStringLiteral("looking for the address book…"));
  finder_ = std::make_unique<AddressBookFinder>(*client_);
  finder_->Find(QUrl(Server()), [this](std::vector<FoundAddressBook> books, QString failure) {
    if (!failure.isEmpty()) return Fail(failure);
    if (books.empty()) return Fail(QStringLiteral("the account has no address book"));
    if (books.size() > 1) {
      QStringList names;
      for (const FoundAddressBook& book : books) names << book.url.toString();
      return Fail(QStringLiteral("the account has %1 address books (%2): choose one in Sync "
                                 "Settings, or give its own address")
                      .arg(books.size())
                      .arg(names.join(QStringLiteral(", "))));
    }
    state_.account.addressBook = books.front().url.toString().toStdString();
    state_.token.clear();
    ListChanges(state_.token, true);
  });
}

void SyncSession::ListChanges(const std::string& token, bool full) {
  Guarded([&] {
    // The plan is made once, at the first listing, so a listing restarted after a lost token keeps
    // it; the collection path gets the trailing "/" that SyncPlan needs.
    if (!plan_) {
      collection_ = QUrl(QString::fromStdString(state_.account.addressBook));
      if (!collection_.isValid() || collection_.scheme().isEmpty())
        return Fail(QStringLiteral("the address book's address is not a URL"));
      collectionPath_ = HrefPath(collection_, collection_.path(QUrl::FullyEncoded).toStdString());
      if (!collectionPath_.ends_with('/')) collectionPath_ += '/';
      plan_ = std::make_unique<SyncPlan>(book_, state_, collectionPath_, settings_, today_);
    }
    Report(QStringLiteral("looking for changes…"));
    client_->Send("REPORT", collection_, Utf8(SyncCollectionBody(token)), kReportHeaders,
                  [this, token, full](const DavReply& reply) { Listed(reply, token, full); });
  });
}

void SyncSession::Listed(const DavReply& reply, const std::string& token, bool full) {
  // A token the server no longer knows: everything again.
  if (!token.empty() && full == false && (reply.status == 403 || reply.status == 409)) {
    // What earlier pages gathered is dropped. A full listing is never restarted this way, so this
    // cannot loop.
    listed_.clear();
    gone_.clear();
    return ListChanges("", true);
  }
  Guarded([&] {
    const std::optional<DavMultistatus> answer =
        ReadMultistatus(reply, QStringLiteral("the server's list of changes"));
    if (!answer) return;
    bool truncated = false;
    for (const DavResource& resource : answer->resources) {
      const std::string path = HrefPath(collection_, resource.href);
      // The collection's own entry, with or without a trailing "/", carries no card; status 507 on
      // it means the server cut the list short.
      if (path == collectionPath_ || path + '/' == collectionPath_) {
        truncated = truncated || resource.status == 507;
        continue;
      }
      // 404 marks a card gone. A later entry for the same path overrides an earlier one, across
      // pages too.
      if (resource.status == 404) {
        listed_.erase(path);
        gone_.insert(path);
      } else {
        gone_.erase(path);
        listed_[path] = resource.etag;
      }
    }
    if (answer->syncToken.empty())
      return Fail(QStringLiteral("the server's list of changes has no sync token"));
    newToken_ = answer->syncToken;
    // A cut list is asked for again from the new token, keeping full so that the pages add up in
    // listed_; if the token did not move, the sync goes on with what it has.
    if (truncated && newToken_ != token) return ListChanges(newToken_, full);

    // A full listing names every card, so a known href missing from it is gone.
    if (full) {
      for (const std::string& href : plan_->KnownHrefs())
        if (!listed_.contains(href)) gone_.insert(href);
    }
    for (const std::string& href : gone_) plan_->ServerGone(href);
    for (const auto& [href, etag] : listed_) {
      const std::optional<std::string> known = plan_->KnownETag(href);
      // A card is fetched when the book does not know it, the listing gave no ETag, or the ETags
      // differ: a known "a1" against a listed "a2" fetches it.
      if (!known || etag.empty() || *known != etag) toFetch_.push_back(href);
    }
    FetchNext();
  });
}

void SyncSession::FetchNext() {
  // Batches run from fetched_ onward; with 250 cards the reports read 100, 200, then 250 of 250,
  // and the sending starts after the last batch.
  if (fetched_ >= toFetch_.size()) return SendRound();
  const std::size_t end = std::min(toFetch_.size(), fetched_ + kCardsPerRequest);
  std::vector<std::string> hrefs;
  for (std::size_t i = fetched_; i < end; ++i) hrefs.push_back(WireHref(toFetch_[i]));
  Report(QStringLiteral("receiving %1 of %2 cards…").arg(end).arg(toFetch_.size()));
  client_->Send("REPORT", collection_, Utf8(MultigetBody(hrefs)), kReportHeaders,
                [this, end](const DavReply& reply) {
    Guarded([&] {
      const std::optional<DavMultistatus> answer =
          ReadMultistatus(reply, QStringLiteral("the server's cards"));
      if (!answer) return;
      for (const DavResource& resource : answer->resources) {
        const std::string path = HrefPath(collection_, resource.href);
        if (resource.status == 404) {
          plan_->ServerGone(path);
          continue;
        }
        // A card without a body fails the whole sync.
        if (resource.addressData.empty())
          return Fail(QStringLiteral("the server sent no card for %1")
                          .arg(QString::fromStdString(path)));
        std::string etag = resource.etag;
        // When the multiget answer has no ETag, the one from the listing is used.
        if (etag.empty() && listed_.contains(path)) etag = listed_[path];
        TakeCard(path, etag, resource.addressData);
      }
      fetched_ = end;
      FetchNext();
    });
  });
}

std::optional<DavMultistatus> SyncSession::ReadMultistatus(const DavReply& reply,
                                                           const QString& what) {
  // Only 207 Multi-Status is read; any other status fails the sync with the reply's reason.
  if (reply.status != 207) {
    Fail(ReasonOf(reply));
    return std::nullopt;
  }
  try {
    return ParseMultistatus(reply.body.toStdString());
  } catch (const DavFormatError& error) {
    Fail(QStringLiteral("%1 cannot be read: %2").arg(what, QString::fromUtf8(error.what())));
    return std::nullopt;
  }
}

void SyncSession::TakeCard(const std::string& href, const std::string& etag,
                           const std::string& cardText) {
  // Throws instead of calling Fail: its callers run inside Guarded, which turns the exception into
  // Fail. The body has to hold exactly one card.
  std::vector<VCard> cards;
  try {
    cards = ReadVCardList(cardText);
  } catch (const std::exception& error) {
    throw std::runtime_error("the card " + href + " cannot be read: " + error.what());
  }
  if (cards.size() != 1)
    throw std::runtime_error("the card " + href + " holds " + std::to_string(cards.size()) +
                             " cards, not one");
  plan_->ServerChanged(href, etag, PersonOfCard(cards.front(), settings_, today_));
}

void SyncSession::SendRound() {
  // Each round rebuilds the list from the plan, so what the last round settled, refetched or gave
  // a new href shows here. An empty list finishes, and a fifth round with anything left fails. Up
  // to kRequestsAtOnce uploads start now, and the rest start as others settle.
  round_ = plan_->Uploads();
  nextUpload_ = 0;
  if (round_.empty()) return Finish();
  if (++rounds_ > kMostRounds)
    return Fail(QStringLiteral("the server keeps refusing the changes sent to it"));
  while (running_ < kRequestsAtOnce && nextUpload_ < round_.size()) SendOne(round_[nextUpload_++]);
}

void SyncSession::Settled() {
  // Counted down even after the end, but nothing more is sent once done_ is set; the last upload
  // of a round to settle starts the next round.
  --running_;
  if (done_) return;
  if (nextUpload_ < round_.size()) return SendOne(round_[nextUpload_++]);
  if (running_ == 0) SendRound();
}

void SyncSession::SendOne(const Upload& upload) {
  ++running_;
  // nextUpload_ has already moved past this upload, so it gives the upload's 1-based number: the
  // first reads "sending 1 of 3".
  Report(QStringLiteral("sending %1 of %2 changes…").arg(nextUpload_).arg(round_.size()));
  const QUrl url = HrefUrl(collection_, upload.href);
  DavClient::Headers headers;
  auto add = [&headers](const QByteArray& name, const QByteArray& value) {
    headers.append({name, value});
  };
  // If-None-Match * keeps a Create from overwriting a card already at that href. Update and Delete
  // send If-Match with the last ETag when there is one, so the server answers 412 if the card
  // changed there.
  if (upload.kind == Upload::Kind::Create) add("If-None-Match", "*");
  if (upload.kind != Upload::Kind::Create && !upload.etag.empty())
    add("If-Match", Utf8(upload.etag));
  QByteArray verb = "DELETE";
  if (upload.kind != Upload::Kind::Delete) {
    verb = "PUT";
    add("Content-Type", "text/vcard; charset=utf-8");
  }
  client_->Send(verb, url, Utf8(upload.cardText), headers, [this, upload](const DavReply& reply) {
    Guarded([&] {
      if (reply.Ok()) {
        if (upload.kind == Upload::Kind::Delete) {
          plan_->Deleted(upload, true);
        } else {
          plan_->Sent(upload, reply.etag.toStdString());
        }
      } else if (reply.status == 412 && upload.kind == Upload::Kind::Create) {
        plan_->HrefTaken(upload);
      } else if (reply.status == 412) {
        // Changed on the server since the last sync: its version decides what happens.
        return FetchCurrent(upload);
      } else if (reply.status == 404 && upload.kind != Upload::Kind::Create) {
        // An Update or Delete to a card that is gone: the plan drops the deletion, or unlinks the
        // person so it is sent as a Create.
        plan_->GoneMeanwhile(upload);
      } else {
        return Fail(ReasonOf(reply));
      }
      Settled();
    });
  });
}

void SyncSession::FetchCurrent(const Upload& upload) {
  client_->Send("GET", HrefUrl(collection_, upload.href), {}, {},
                [this, upload](const DavReply& reply) {
    Guarded([&] {
      if (reply.status == 404) {
        plan_->ServerGone(upload.href);
      } else if (reply.Ok()) {
        TakeCard(upload.href, reply.etag.toStdString(), reply.body.toStdString());
      } else {
        return Fail(ReasonOf(reply));
      }
      Settled();
    });
  });
}

void SyncSession::Finish() {
  Guarded([&] {
    // The new token is stored only here, so a sync that fails keeps the old one.
    state_.token = newToken_;
    SyncOutcome outcome;
    outcome.ok = true;
    outcome.bookChanged = plan_->Apply(book_, state_);
    outcome.message = QString::fromStdString(SyncSummary(state_.account.server, plan_->Counts()));
    // done_ is set before finished_ runs, so a Fail or Cancel from within that callback does
    // nothing.
    done_ = true;
    finished_(outcome);
  });
}

void SyncSession::Fail(const QString& reason) {
  // Runs once: after Finish, Cancel or an earlier Fail it does nothing. A reason that lacks a
  // closing period gets one added, so every message ends with ".".
  if (done_) return;
  done_ = true;
  if (client_) client_->AbortAll();
  QString text = QStringLiteral("Cannot sync with %1: %2").arg(Server(), reason);
  if (!text.endsWith(u'.')) text += u'.';
  finished_({false, false, false, text});
}

void SyncSession::Cancel() {
  if (done_) return;
  done_ = true;
  if (client_) client_->AbortAll();
  // cancelled is set while ok and bookChanged are not; the book was never written, since only
  // Finish applies the plan.
  finished_({false, true, false,
             QStringLiteral("Sync with %1 cancelled; the book is as it was.").arg(Server())});
}

}  // namespace folkroll

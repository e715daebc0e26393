#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "book/date_time.h"
#include "book/folkroll_types.h"
#include "book/regional_settings.h"
#include "book/sync_state.h"
#include "sync/dav_xml.h"
#include "sync/sync_plan.h"

namespace folkroll {

class AddressBookFinder;
class DavClient;
struct DavReply;

// How a sync ended.
struct SyncOutcome {
  bool ok = false;
  bool cancelled = false;
  bool bookChanged = false;  // the book was changed in memory and is to be saved
  QString message;           // the summary, or what went wrong
};

// One sync of an open book with its account, driven by the network's answers so the caller's
// event loop keeps running. The book must not change while it runs: the session reads it at the
// start and writes into it once, at the end, when everything went well; the caller saves it.
// A failure or Cancel leaves the book as it was.
class SyncSession : public QObject {
 public:
  using Progress = std::function<void(const QString& text)>;
  using Finished = std::function<void(const SyncOutcome& outcome)>;

  SyncSession(const IXMLFolkrollType& book, SyncState state, const QString& password,
              RegionalSettings settings, TDateTime today, QObject* parent = nullptr);
  ~SyncSession() override;

  // Seconds a request may go without an answer (30 unless set before Start).
  void SetTimeout(int seconds) { timeoutSeconds_ = seconds; }
  // Starts the sync; finished runs once, after progress reports along the way.
  void Start(Progress progress, Finished finished);
  // Stops the sync under way: finished runs with "cancelled", the book untouched.
  void Cancel();

 private:
  void Discover();
  void ListChanges(const std::string& token, bool full);
  void Listed(const DavReply& reply, const std::string& token, bool full);
  void FetchNext();
  // The resources of a multistatus answer; on another status, or an answer that cannot be read
  // ("<what> cannot be read: ..."), the sync fails and there are none.
  std::optional<DavMultistatus> ReadMultistatus(const DavReply& reply, const QString& what);
  void TakeCard(const std::string& href, const std::string& etag, const std::string& cardText);
  void SendRound();
  void SendOne(const Upload& upload);
  void Settled();
  void FetchCurrent(const Upload& upload);
  void Finish();
  void Fail(const QString& reason);
  void Report(const QString& text);
  void Guarded(const std::function<void()>& step);
  QString Server() const;

  const IXMLFolkrollType& book_;
  SyncState state_;
  QString password_;
  RegionalSettings settings_;
  TDateTime today_;
  int timeoutSeconds_ = 30;
  Progress progress_;
  Finished finished_;
  std::unique_ptr<DavClient> client_;
  std::unique_ptr<AddressBookFinder> finder_;
  std::unique_ptr<SyncPlan> plan_;
  QUrl collection_;
  std::string collectionPath_;
  std::string newToken_;
  std::map<std::string, std::string> listed_;  // href -> ETag of the cards the server listed
  std::set<std::string> gone_;
  std::vector<std::string> toFetch_;
  std::size_t fetched_ = 0;
  std::vector<Upload> round_;
  std::size_t nextUpload_ = 0;
  int running_ = 0;
  int rounds_ = 0;
  bool done_ = false;
};

}  // namespace folkroll

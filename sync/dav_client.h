#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <utility>

class QNetworkReply;

namespace folkroll {

// The server's answer to one request.
struct DavReply {
  int status = 0;      // the HTTP status; 0 when no HTTP answer came
  QByteArray body;
  QByteArray etag;     // the ETag header, when there is one
  QString reasonPhrase;
  QString failure;     // why no HTTP answer came, in words; empty when one came

  bool Ok() const { return status >= 200 && status < 300; }
};

// What went wrong with a request that did not succeed, in words for the user.
QString ReasonOf(const DavReply& reply);

// The requests of a CardDAV sync over one QNetworkAccessManager, answered asynchronously. The
// password is handed to the server only when it asks, and appears in no URL, message or log.
class DavClient : public QObject {
 public:
  using Headers = QList<std::pair<QByteArray, QByteArray>>;
  using Done = std::function<void(const DavReply&)>;

  DavClient(QString user, QString password, int timeoutSeconds, QObject* parent = nullptr);
  ~DavClient() override;

  // Sends the request; done runs once with the answer, unless AbortAll came first.
  void Send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
            const Headers& headers, Done done);
  // Stops every request under way; their done never runs.
  void AbortAll();
  int TimeoutSeconds() const { return timeoutSeconds_; }

 private:
  void Answered(QNetworkReply* reply, const Done& done);

  QNetworkAccessManager manager_;
  QString user_;
  QString password_;
  int timeoutSeconds_;
  QList<QNetworkReply*> running_;
};

}  // namespace folkroll

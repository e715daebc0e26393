/*
 * Sends WebDAV requests through one QNetworkAccessManager and turns each finished QNetworkReply
 * into a DavReply for the caller's callback. Send records each reply in running_, Answered removes
 * it and builds the answer, and AbortAll disconnects and aborts whatever is left. The destructor
 * calls AbortAll, so no callback runs after the client is gone. Credentials are handed over only
 * from the authenticationRequired handler, once per reply, and only for URLs that MayCarryPassword
 * accepts. ReasonOf and FailureText put statuses and network errors into words.
 */
#include "sync/dav_client.h"

#include <QAuthenticator>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "sync/sync_account.h"

namespace folkroll {

namespace {

// A dynamic property set on a reply once it has received the credentials, so a second request for
// them on the same reply is seen as a refusal.
constexpr char kAsked[] = "folkrollCredentialsGiven";

// Words for a failure below HTTP. Qt's own texts can name the request's URL, so they are not used.
QString FailureText(QNetworkReply::NetworkError error, int timeoutSeconds) {
  // A transfer timeout set in Send ends the reply as canceled, so both errors read as a timeout: 1
  // gives "no answer within 1 second", 30 gives "30 seconds".
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
      return QStringLiteral("the connection was refused (is the server running?)");
    case QNetworkReply::RemoteHostClosedError:
      return QStringLiteral("the server closed the connection");
    case QNetworkReply::HostNotFoundError:
      return QStringLiteral("the server's host name is unknown");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
      return QStringLiteral("no answer within %1 %2")
          .arg(timeoutSeconds)
          .arg(timeoutSeconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"));
    case QNetworkReply::SslHandshakeFailedError:
      return QStringLiteral("the secure connection failed (the server's certificate is not "
                            "trusted)");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
      return QStringLiteral("the network is not available");
    case QNetworkReply::ProtocolUnknownError:
      return QStringLiteral("the address is not an http or https URL");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
      return QStringLiteral("the server redirects in a way that cannot be followed");
    default:
      // Other errors keep their numeric code, so a rarer failure can still be told apart.
      return QStringLiteral("the network request failed (error %1)").arg(int(error));
  }
}

}  // namespace

QString ReasonOf(const DavReply& reply) {
  // Status 0 means Answered already filled failure from the network error.
  if (reply.status == 0) return reply.failure;
  // Status 404 with "Not Found" gives "404 Not Found"; an empty reason phrase gives "404 " trimmed
  // to "404".
  const QString code = QStringLiteral("%1 %2").arg(reply.status).arg(reply.reasonPhrase).trimmed();
  switch (reply.status) {
    case 401:
      return QStringLiteral("the user name or password was refused (%1)").arg(code);
    case 403:
      return QStringLiteral("access was refused (%1)").arg(code);
    case 404:
      return QStringLiteral("the address book is not there (%1)").arg(code);
    default:
      return QStringLiteral("the server answered %1").arg(code);
  }
}

DavClient::DavClient(QString user, QString password, int timeoutSeconds, QObject* parent)
    : QObject(parent), user_(std::move(user)), password_(std::move(password)),
      timeoutSeconds_(timeoutSeconds) {
  // The credentials go to a server that asks for them, once a request: a second question means
  // they were refused, and the request then ends with 401.
  connect(&manager_, &QNetworkAccessManager::authenticationRequired, this,
          [this](QNetworkReply* reply, QAuthenticator* authenticator) {
            // Leaving the authenticator unfilled lets the request end with the server's 401. This
            // also keeps the password off plain http to any host other than this computer.
            if (reply->property(kAsked).toBool() || !MayCarryPassword(reply->url())) return;
            reply->setProperty(kAsked, true);
            authenticator->setUser(user_);
            authenticator->setPassword(password_);
          });
}

DavClient::~DavClient() {
  AbortAll();
}

void DavClient::Send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                     const Headers& headers, Done done) {
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutSeconds_ * 1000);
  // AlwaysNetwork stops a cached answer from standing in for the server's current state of ETags
  // and sync tokens.
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                       QNetworkRequest::AlwaysNetwork);
  for (const auto& [name, value] : headers) request.setRawHeader(name, value);
  // sendCustomRequest allows the WebDAV verbs such as PROPFIND and REPORT.
  QNetworkReply* reply = manager_.sendCustomRequest(request, verb, body);
  running_.append(reply);
  // Using this as the connection context drops the lambda, and with it done, when the client is
  // destroyed.
  connect(reply, &QNetworkReply::finished, this,
          [this, reply, done = std::move(done)] { Answered(reply, done); });
}

void DavClient::Answered(QNetworkReply* reply, const Done& done) {
  // The reply leaves running_ before done runs, so a done that calls Send or AbortAll sees only
  // the other requests; deleteLater keeps the reply readable until this method returns.
  running_.removeOne(reply);
  reply->deleteLater();
  DavReply answer;
  // A reply without an HTTP answer has no status attribute, and toInt turns that into 0.
  answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  answer.body = reply->readAll();
  answer.etag = reply->rawHeader("ETag");
  answer.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
  if (answer.status == 0) answer.failure = FailureText(reply->error(), timeoutSeconds_);
  done(answer);
}

void DavClient::AbortAll() {
  // The list is taken and emptied first, so the loop is unaffected by changes to running_.
  // Disconnecting before abort stops abort's finished signal from reaching Answered.
  const QList<QNetworkReply*> running = std::exchange(running_, {});
  for (QNetworkReply* reply : running) {
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
}

}  // namespace folkroll

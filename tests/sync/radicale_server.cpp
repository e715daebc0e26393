/*
 * Runs one Radicale process for the whole test program and gives tests synchronous WebDAV helpers
 * against it. SetUp picks a free port, writes a plain-text user file and a config into a temporary
 * folder, starts the server and polls the port until it accepts a connection. TearDown stops the
 * process and deletes the folder. The folder, the process and the port are shared file-scope
 * variables, so Root, NewAddressBook and CardHrefs only make sense between SetUp and TearDown. All
 * server calls go through Request, which blocks until the reply has finished.
 */
#include "tests/sync/radicale_server.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

namespace folkroll::test {

namespace {

// Holds the users file, the config and the collections; resetting it in TearDown deletes them all.
std::unique_ptr<QTemporaryDir> folder;
std::unique_ptr<QProcess> radicale;
// Stays 0 until SetUp picks the port; Root uses it.
int port = 0;

void WriteFile(const QString& name, const QByteArray& text) {
  QFile file(name);
  // An ASSERT in a void helper returns only from this helper, so SetUp goes on after a failed
  // write and the server start then fails instead.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// One request answered: status and body.
std::pair<int, QByteArray> Request(const QByteArray& verb, const QString& url,
                                   const QString& user, const QString& password,
                                   const QByteArray& body, const QByteArray& depth = {}) {
  // Builds its own manager and waits in a local event loop, so callers get the answer without
  // running the application's loop themselves.
  QNetworkAccessManager manager;
  QNetworkRequest request{QUrl(url)};
  // Basic credentials are sent with the first request rather than after a challenge; this matches
  // the plain htpasswd file written in SetUp.
  request.setRawHeader("Authorization",
                       "Basic " + (user + u':' + password).toUtf8().toBase64());
  request.setRawHeader("Content-Type", "application/xml; charset=utf-8");
  // Depth is set only when given: CardHrefs asks with "1" to list the collection's members, and
  // MKCOL sends none.
  if (!depth.isEmpty()) request.setRawHeader("Depth", depth);
  QNetworkReply* reply = manager.sendCustomRequest(request, verb, body);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec();
  // Without an HTTP answer (for example, a refused connection) the attribute is empty and the
  // status reads as 0.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QByteArray answer = reply->readAll();
  // Deleted before the manager goes out of scope on return.
  delete reply;
  return {status, answer};
}

}  // namespace

// Listening on port 0 makes the system choose a free port. The probe closes on return, so the port
// is free at that moment but nothing holds it.
int FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

void RadicaleServer::SetUp() {
  // Memory, where there is such a folder: the server writes each card to disk at once otherwise.
  const QFileInfo memory(QStringLiteral("/dev/shm"));
  // The temporary folder goes into /dev/shm only when that is a writable directory; otherwise it
  // uses the system's default temporary location.
  folder = memory.isDir() && memory.isWritable()
               ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/folkroll-radicale-XXXXXX"))
               : std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(folder->isValid());
  // The port is chosen before the config is written, since the config names it.
  port = FreePort();
  const QString users = folder->filePath(QStringLiteral("users"));
  // Writes one "user:password" line per user, which the plain htpasswd setting below reads as is.
  WriteFile(users, (kAnn + u':' + kAnnPassword + u'\n' + kSolo + u':' + kSoloPassword + u'\n')
                       .toUtf8());
  const QString config = folder->filePath(QStringLiteral("config"));
  // owner_only rights let each user reach only their own collections. This is why the solo user's
  // root lists exactly one address book.
  WriteFile(config, QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n"
                                   "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\n"
                                   "htpasswd_encryption = plain\ndelay = 0\n"
                                   "[storage]\nfilesystem_folder = %3\n"
                                   "[rights]\ntype = owner_only\n"
                                   "[logging]\nlevel = warning\n")
                        .arg(port)
                        .arg(users, folder->filePath(QStringLiteral("collections")))
                        .toUtf8());
  radicale = std::make_unique<QProcess>();
  // Radicale's error output goes straight to the test program's own stderr, so server warnings
  // show in the test log.
  radicale->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Debian's own Python holds the radicale module, whatever python3 comes first on the path.
  radicale->start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-m"), QStringLiteral("radicale"), QStringLiteral("--config"),
                   config});
  ASSERT_TRUE(radicale->waitForStarted(10000)) << "Radicale does not start";
  // Makes up to 200 attempts, each a 100 ms connect plus 50 ms of sleep, about 30 seconds at most.
  // It returns on the first accepted connection and gives up early if the process has exited.
  for (int attempt = 0; attempt < 200; ++attempt) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (socket.waitForConnected(100)) return;
    ASSERT_NE(radicale->state(), QProcess::NotRunning) << "Radicale stopped at its start";
    QThread::msleep(50);
  }
  FAIL() << "Radicale does not answer on port " << port;
}

void RadicaleServer::TearDown() {
  if (radicale) {
    // Asks the process to stop first; it is killed only if it is still running after 5 seconds.
    radicale->terminate();
    if (!radicale->waitForFinished(5000)) radicale->kill();
    radicale->waitForFinished(5000);
    radicale.reset();
  }
  folder.reset();
}

QString RadicaleServer::Root() {
  return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

QString RadicaleServer::NewAddressBook(const QString& user, const QString& password,
                                       const QString& name) {
  // For example, Root() + "ann/window-X/"; the trailing slash marks a collection.
  const QString url = Root() + user + u'/' + name + u'/';
  const QByteArray body =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<mkcol xmlns=\"DAV:\" xmlns:CR=\"urn:ietf:params:xml:ns:carddav\"><set><prop>"
      "<resourcetype><collection/><CR:addressbook/></resourcetype>"
      "<displayname>" + name.toUtf8() + "</displayname></prop></set></mkcol>";
  const auto [status, answer] = Request("MKCOL", url, user, password, body);
  // Expects 201 Created. The URL is returned even if creation failed, so later checks fail with a
  // clearer message.
  EXPECT_EQ(status, 201) << answer.constData();
  return url;
}

QStringList RadicaleServer::CardHrefs(const QString& addressBook, const QString& user,
                                      const QString& password) {
  const auto [status, answer] =
      Request("PROPFIND", addressBook, user, password,
              "<propfind xmlns=\"DAV:\"><prop><getetag/></prop></propfind>", "1");
  EXPECT_EQ(status, 207);
  QStringList hrefs;
  // Scans the raw text instead of parsing XML. Every "href>" matches, both opening and closing
  // tags. For "<D:href>/ann/b/x.vcf</D:href>" the opening match yields "/ann/b/x.vcf" up to the
  // next '<'; the closing match yields what follows the tag, which does not end in ".vcf".
  for (qsizetype at = answer.indexOf("href>"); at >= 0; at = answer.indexOf("href>", at + 5)) {
    const qsizetype end = answer.indexOf('<', at);
    const QByteArray href = answer.mid(at + 5, end - at - 5);
    if (href.endsWith(".vcf")) hrefs << QString::fromUtf8(href);
  }
  // Guards against the same card href appearing more than once in the answer.
  hrefs.removeDuplicates();
  return hrefs;
}

}  // namespace folkroll::test

// One Radicale for the whole test program.
static ::testing::Environment* const kRadicale =
    ::testing::AddGlobalTestEnvironment(new folkroll::test::RadicaleServer);

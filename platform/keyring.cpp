/*
 * Reads and writes sync passwords through QtKeychain. Each job runs to completion in a local event
 * loop, and any error is turned into a text for the caller.
 */
#include "platform/keyring.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace folkroll {

namespace {

const QString kService = QStringLiteral("Folkroll");

// Runs the job to its end. It never falls back to a file of its own when no keyring answers.
void RunJob(QKeychain::Job& job) {
  // The job lives on the caller's stack, so it must not delete itself when done.
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  QEventLoop loop;
  // The connection is made before start, so a job that finishes at once still ends the loop; user
  // input waits meanwhile.
  QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
  job.start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString Reason(const QKeychain::Job& job) {
  if (job.error() == QKeychain::EntryNotFound)
    return QStringLiteral("the keyring holds no password for it");
  if (job.error() == QKeychain::NoBackendAvailable)
    return QStringLiteral("no keyring service is running (%1)").arg(job.errorString());
  return QStringLiteral("the keyring failed (%1)").arg(job.errorString());
}

}  // namespace

QString KeyringKey(const QString& user, const QString& server) {
  return user + u'@' + server;
}

std::optional<QString> ReadKeyringPassword(const QString& key, QString& failure) {
  QKeychain::ReadPasswordJob job(kService);
  job.setKey(key);
  RunJob(job);
  // failure is written only on an error and is left as it was on success.
  if (job.error() != QKeychain::NoError) {
    failure = Reason(job);
    return std::nullopt;
  }
  return job.textData();
}

bool WriteKeyringPassword(const QString& key, const QString& password, QString& failure) {
  QKeychain::WritePasswordJob job(kService);
  job.setKey(key);
  job.setTextData(password);
  RunJob(job);
  if (job.error() != QKeychain::NoError) {
    failure = Reason(job);
    return false;
  }
  return true;
}

}  // namespace folkroll

#include "platform/book_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace folkroll {

namespace {

// The book's full path with links resolved, so every name of one file finds one lock.
QString BookKey(const QString& fileName) {
  const QFileInfo info(fileName);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString LockFileName(const QString& key) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  QDir().mkpath(folder);
  const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
  return folder + QStringLiteral("/folkroll-") + QString::fromLatin1(hash.toHex()) +
         QStringLiteral(".lock");
}

}  // namespace

std::unique_ptr<BookLock> BookLock::TryTake(const QString& fileName) {
  const QString key = BookKey(fileName);
  auto file = std::make_unique<QLockFile>(LockFileName(key));
  // Held for as long as the book is open, however long that is; a lock whose program no longer
  // runs is still taken over by tryLock.
  file->setStaleLockTime(0);
  if (!file->tryLock(0)) return nullptr;
  return std::unique_ptr<BookLock>(new BookLock(key, std::move(file)));
}

bool BookLock::Covers(const QString& fileName) const {
  return BookKey(fileName) == key_;
}

QString BookLockedMessage(const QString& fileName) {
  return fileName + QStringLiteral(" is open in another Folkroll window.");
}

}  // namespace folkroll

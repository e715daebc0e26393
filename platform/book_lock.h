#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace folkroll {

// One program per book: a lock file in the user's runtime folder, named after the book's full
// path, so nothing is added to the user's folders. A lock left by a program that no longer runs
// is taken over.
class BookLock {
 public:
  // The lock of the book fileName, or null when a running program holds it.
  static std::unique_ptr<BookLock> TryTake(const QString& fileName);
  // True when this lock is on the book fileName.
  bool Covers(const QString& fileName) const;

 private:
  BookLock(QString key, std::unique_ptr<QLockFile> file)
      : key_(std::move(key)), file_(std::move(file)) {}
  QString key_;
  std::unique_ptr<QLockFile> file_;
};

// "<name> is open in another Folkroll window."
QString BookLockedMessage(const QString& fileName);

}  // namespace folkroll

/*
 * Saves a copy of the open document to a new file under the user's data folder in "recovered",
 * named after the book and the time, and returns its path. Failing to make the folder throws
 * BookError; the write goes through SaveCopyTo.
 */
#include "mainwindow/recovery_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "book/book_error.h"

namespace folkroll {

QString WriteRecoveryFile(const TXMLDocument& document, const QString& bookFileName) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                         QStringLiteral("/recovered");
  if (!QDir().mkpath(folder)) {
    throw BookError("Cannot create folder " + QFile::encodeName(folder).toStdString());
  }
  const QFileInfo book(bookFileName);
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  // A book name without a suffix still gets ".xml".
  const QString suffix = book.suffix().isEmpty() ? QStringLiteral("xml") : book.suffix();
  QString name = folder + u'/' + book.completeBaseName() + u'-' + stamp + u'.' + suffix;
  // Two recoveries within one second each keep their own file.
  for (int n = 2; QFileInfo::exists(name); ++n) {
    name = folder + u'/' + book.completeBaseName() + u'-' + stamp + u'-' + QString::number(n) +
           u'.' + suffix;
  }
  document.SaveCopyTo(QFile::encodeName(name).toStdString());
  return name;
}

}  // namespace folkroll

/*
 * Helpers shared by the sync tests. They run the built program as a child process with a cleaned
 * environment, waiting in a local event loop so servers inside the test keep answering. They also
 * read and write raw file bytes, load a book file into person records sorted for whole comparison,
 * edit and save a book as a hand edit would, and find a person by first name.
 */
#include "tests/sync/sync_test_support.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <algorithm>

#include "book/xml_document.h"

namespace folkroll::test {

ProgramRun RunFolkroll(const QStringList& arguments, const std::optional<QString>& password) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Without a display, session bus or inherited password, the child runs headless and gets a
  // password only from the argument.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                           "DBUS_SESSION_BUS_ADDRESS", "FOLKROLL_CARDDAV_PASSWORD"})
    environment.remove(QString::fromLatin1(name));
  if (password) environment.insert(QStringLiteral("FOLKROLL_CARDDAV_PASSWORD"), *password);
  process.setProcessEnvironment(environment);
  QEventLoop loop;
  // Either a normal end or a failure to start ends the wait.
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
  // A first upload of a thousand persons takes the test server a minute and more on a quiet
  // machine; a busy one, or a sanitizer build, needs several times that.
  QTimer::singleShot(900000, &loop, &QEventLoop::quit);
  process.start(QStringLiteral(FOLKROLL_BINARY), arguments);
  loop.exec();
  ProgramRun run;
  // Still running after the guard: the child is killed and the test fails; the returned run keeps
  // status -1 and empty output.
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished();
    ADD_FAILURE() << "folkroll " << arguments.join(u' ').toStdString() << " did not end";
    return run;
  }
  // A crash reports -1 rather than an exit code.
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
  // Qt's own notes about the test machine (no runtime folder) are not the program's words.
  QStringList lines;
  // Blank lines go too, so err is empty when the program itself wrote nothing to stderr.
  for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split(u'\n'))
    if (!line.startsWith(QStringLiteral("QStandardPaths: ")) && !line.isEmpty()) lines << line;
  run.err = lines.join(u'\n');
  return run;
}

QByteArray FileBytes(const QString& fileName) {
  QFile file(fileName);
  // A file that will not open fails the test, but the read goes on and yields empty bytes.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
  return file.readAll();
}

void WriteBytes(const QString& fileName, const QByteArray& bytes) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

std::vector<PersonRecord> PersonsOf(const QString& fileName) {
  TXMLDocument document;
  document.SetFileName(QFile::encodeName(fileName).toStdString());
  const IXMLFolkrollType book = GetFolkroll(document);
  std::vector<PersonRecord> persons;
  // Sorting the kept lines makes, say, "TEL\nBDAY" and "BDAY\nTEL" compare equal.
  for (int i = 0; i < book.Person().Count(); ++i) {
    persons.push_back(ReadPersonRecord(book.Person().Items(i)));
    // The server may give the kept properties back in an order of its own.
    QStringList kept = QString::fromStdString(persons.back().kept).split(u'\n');
    kept.sort();
    persons.back().kept = kept.join(u'\n').toStdString();
  }
  document.Discard();
  std::sort(persons.begin(), persons.end(),
            [](const PersonRecord& a, const PersonRecord& b) { return a.uid < b.uid; });
  return persons;
}

void EditBook(const QString& fileName, const std::function<void(const IXMLFolkrollType&)>& change) {
  TXMLDocument document;
  document.SetFileName(QFile::encodeName(fileName).toStdString());
  change(GetFolkroll(document));
  // The change is saved, unlike PersonsOf, which only reads and discards.
  document.SaveToFile();
}

int IndexOfPerson(const IXMLFolkrollType& book, const std::string& firstName) {
  for (int i = 0; i < book.Person().Count(); ++i)
    if (book.Person().Items(i).FirstName() == firstName) return i;
  // No match returns -1 after recording the failure.
  ADD_FAILURE() << "no person named " << firstName;
  return -1;
}

IXMLPersonType PersonNamed(const IXMLFolkrollType& book, const std::string& firstName) {
  return book.Person().Items(IndexOfPerson(book, firstName));
}

}  // namespace folkroll::test

/*
 * Measures how much resident memory one kind of opening adds, doing the work in a child process.
 * ProbeMemory starts the benchmark executable again with --memory-probe, the kind and the path,
 * waits for it, and parses the single number it prints. RunMemoryProbe is that child's side: it
 * records the resident size, resets the kernel's peak, does the work, reads the peak and prints
 * the difference in kilobytes. An unknown kind makes the child exit with 2, which the parent
 * reports as a failure.
 */
#include "bench/memory_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/book_generator.h"
#include "bench/floor.h"
#include "bench/window_session.h"
#include "book/folkroll_types.h"
#include "book/vcard_book.h"
#include "book/xml_document.h"
#include "platform/process_memory.h"

namespace folkroll::bench {

namespace {

// Makes the peak resident size start again from the present one.
void ResetPeak() {
  // This is a Linux /proc interface: writing 5 to clear_refs resets the process's peak resident
  // size to its current value.
  std::ofstream clearRefs("/proc/self/clear_refs");
  clearRefs << "5";
}

}  // namespace

int RunMemoryProbe(const QString& kind, const QString& bookPath) {
  long before = 0;
  long peak = 0;
  if (kind == QLatin1String("parse")) {
    // The document is constructed before the baseline is taken, and it is still alive when the
    // peak is read.
    pugi::xml_document document;
    before = ProcessStatusKb("VmRSS");
    ResetPeak();
    BareParse(QFile::encodeName(bookPath).toStdString(), document);
    peak = PeakResidentKb();
  } else if (kind == QLatin1String("window")) {
    QTemporaryDir folder;
    // The session is destroyed before the temporary folder, so the working folder is restored
    // before the folder is removed.
    WindowSession session(folder.path(), QString());
    // The window's own needs (styles, fonts, menus) come first, without a book.
    session.Open();
    session.Close();
    session.SetBook(bookPath);
    // The baseline is taken after the first window was closed, so whatever that window left
    // allocated counts as already present.
    before = ProcessStatusKb("VmRSS");
    ResetPeak();
    // This second Open reads the settings file that SetBook just wrote and loads the book.
    session.Open();
    peak = PeakResidentKb();
    session.Close();
  } else if (kind == QLatin1String("vcard-import")) {
    // What --import-vcard does with a vCard file and a new book: the file read whole, imported,
    // the book saved.
    QTemporaryDir folder;
    // The baseline and the reset come before the file is read, so the file's bytes held in memory
    // count toward the peak.
    before = ProcessStatusKb("VmRSS");
    ResetPeak();
    QFile file(bookPath);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the vCard file");
    const QByteArray bytes = file.readAll();
    const std::string newBook =
        QFile::encodeName(folder.filePath(QStringLiteral("new.xml"))).toStdString();
    WriteBook(newBook, 0, 1);
    TXMLDocument document;
    document.SetFileName(newBook);
    document.Open();
    ImportVCards(GetFolkroll(document), std::string_view(bytes.constData(), bytes.size()),
                 TDateTime{2024, 5, 17});
    document.SaveToFile();
    peak = PeakResidentKb();
  } else {
    std::fprintf(stderr, "unknown memory probe %s\n", qPrintable(kind));
    return 2;
  }
  // For example, 50,000 KB before and a peak of 230,000 KB prints 180000.
  std::printf("%ld\n", peak - before);
  return 0;
}

MemoryUse ProbeMemory(const QString& kind, const QString& bookPath) {
  QProcess child;
  // The child's standard error goes straight to the parent's, so messages such as an unknown kind
  // are visible, while standard output is kept for the answer.
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--memory-probe"), kind, bookPath});
  // waitForFinished(-1) waits with no time limit; a crash or any nonzero exit code counts as
  // failure.
  if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
      child.exitCode() != 0)
    throw std::runtime_error("the memory probe " + kind.toStdString() + " failed");
  bool ok = false;
  // trimmed removes the newline, and toLong rejects empty output or any extra text.
  const long kb = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toLong(&ok);
  if (!ok) throw std::runtime_error("the memory probe " + kind.toStdString() + " gave no number");
  return {kb};
}

}  // namespace folkroll::bench

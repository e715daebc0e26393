/*
 * Drives the real main window headless inside its own working folder. The constructor switches the
 * current folder and writes or removes Folkroll.ini there. Open builds both windows around the
 * shared scripted dialogs, URL opener and regional settings, and Close destroys them in reverse
 * order. The destructor closes and then restores the old folder. Check inspects what the dialogs
 * recorded since the last command and clears it.
 */
#include "bench/window_session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <stdexcept>

namespace folkroll::bench {

namespace {

// Questions the script did not expect are recorded by the test framework outside of any test.
int UnexpectedQuestions() {
  // This counts the parts in gtest's ad hoc test result, where failures recorded outside a running
  // test end up.
  return ::testing::UnitTest::GetInstance()->ad_hoc_test_result().total_part_count();
}

}  // namespace

WindowSession::WindowSession(const QString& folder, const QString& bookPath)
    : oldCurrent_(QDir::currentPath()) {
  if (!QDir::setCurrent(folder)) throw std::runtime_error("cannot work in " + folder.toStdString());
  SetBook(bookPath);
}

WindowSession::~WindowSession() {
  Close();
  QDir::setCurrent(oldCurrent_);
}

void WindowSession::SetBook(const QString& bookPath) {
  // The relative name puts the file in the session's working folder.
  QFile settings(QStringLiteral("Folkroll.ini"));
  if (bookPath.isEmpty()) {
    settings.remove();
    return;
  }
  if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error("cannot write the settings file");
  // This writes, for example, "FolkrollFile=/tmp/book.xml\r\n".
  settings.write("FolkrollFile=" + bookPath.toUtf8() + "\r\n");
}

void WindowSession::Open() {
  window_ = std::make_unique<TFormMain>(dialogs_, urlOpener_, regional_);
  formPerson_ = std::make_unique<TFormPerson>(dialogs_, window_.get());
  window_->SetFormPerson(formPerson_.get());
  window_->show();
  Settle();
}

void WindowSession::Close() {
  if (!window_) return;
  // The main window is detached from the person form before that form is destroyed, so it holds no
  // dangling pointer while it closes and saves.
  window_->SetFormPerson(nullptr);
  formPerson_.reset();
  window_.reset();
}

void WindowSession::Settle() {
  // Posted events are delivered first, then the remaining pending events are processed.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void WindowSession::Check(const std::string& command, bool expectMessage) {
  // The count is static and shared by all sessions, so only questions added since the last Check
  // are reported.
  static int reported = 0;
  std::string fault;
  if (UnexpectedQuestions() != reported) {
    reported = UnexpectedQuestions();
    fault = "asked a question the benchmark did not answer";
  } else if (!dialogs_.AllAnswered()) {
    fault = "did not ask a question the benchmark answered";
  } else if (!dialogs_.errors.isEmpty()) {
    fault = "showed the error: " + dialogs_.errors.front().toStdString();
  } else if (!expectMessage && !dialogs_.messages.isEmpty()) {
    fault = "showed the message: " + dialogs_.messages.front().toStdString();
  }
  // The records are cleared even when a fault is about to be thrown.
  dialogs_.calls.clear();
  dialogs_.messages.clear();
  dialogs_.errors.clear();
  if (!fault.empty()) throw std::runtime_error(command + " " + fault);
}

}  // namespace folkroll::bench

// The sync session itself, against servers of the test's own: one that never answers.
#include "sync/sync_session.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>

#include "book/folkroll_types.h"
#include "book/xml_document.h"

namespace folkroll {
namespace {

// Points a session at a local socket that accepts connections but never replies, and expects a
// timeout failure that leaves the loaded book unedited.
TEST(SyncSession, AServerThatNeverAnswersTimesOutAndTheBookStaysAsItWas) {
  QTcpServer silent;  // takes connections, never answers
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  const std::string server = "http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/a/";
  TXMLDocument document;
  document.SetFileName(FOLKROLL_TEST_DATA "/friends.xml");
  const IXMLFolkrollType book = GetFolkroll(document);
  SyncState state;
  state.account = {server, "ann", server};

  SyncSession session(book, state, QStringLiteral("pw"), document.Settings(), Today());
  // The expected message below names this same value as "1 second".
  session.SetTimeout(1);
  std::optional<SyncOutcome> outcome;
  QEventLoop loop;
  // Guard: if the session never calls back, the loop still ends after twenty seconds, outcome
  // stays empty and the assertion below fails.
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  session.Start(nullptr, [&](const SyncOutcome& result) {
    outcome = result;
    loop.quit();
  });
  loop.exec();
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->ok);
  EXPECT_EQ(outcome->message.toStdString(),
            "Cannot sync with " + server + ": no answer within 1 second.");
  // No change is counted on the document, so the failed sync touched nothing; Discard then drops
  // it unsaved.
  EXPECT_EQ(document.ChangeCount(), 0);
  document.Discard();
}

}  // namespace
}  // namespace folkroll

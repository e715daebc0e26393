/*
 * Checks the manual window against a reference text file. The memo must show exactly that file's
 * 52 lines, fill the window through resizes and stay editable. An edit made during one modal
 * showing must still be there at the next showing of the same object. GoldenManual reads the
 * reference and MemoLines splits the memo's text on the same '\n', so the two compare line by
 * line.
 */
#include "help/form_doc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTimer>

namespace folkroll {
namespace {

QStringList GoldenManual() {
  QFile file(QStringLiteral(FOLKROLL_TEST_DATA "/manual.txt"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  // The file ends with a line break, so splitting leaves one empty trailing entry; dropping it
  // leaves the 52 lines.
  lines.removeLast();  // after the last line's break
  return lines;
}

QStringList MemoLines(const TFormDoc& doc) {
  return doc.Memo1->toPlainText().split(QLatin1Char('\n'));
}

TEST(FormDocTest, ShowsTheManualsFiftyTwoLinesExactly) {
  TFormDoc doc;
  const QStringList golden = GoldenManual();
  ASSERT_EQ(golden.size(), 52);
  EXPECT_EQ(MemoLines(doc), golden);
  // The block count is checked as well, so that an extra line in the memo cannot hide behind the
  // line comparison.
  EXPECT_EQ(doc.Memo1->document()->blockCount(), 52);
}

TEST(FormDocTest, WindowAndMemoAsDesigned) {
  TFormDoc doc;
  EXPECT_EQ(doc.windowTitle(), QStringLiteral("FormDoc"));
  EXPECT_EQ(doc.objectName(), QStringLiteral("FormDoc"));
  EXPECT_EQ(doc.pos(), QPoint(348, 185));
  EXPECT_EQ(doc.size(), QSize(345, 347));
  EXPECT_EQ(doc.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(doc.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(doc.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_FALSE(doc.Memo1->isReadOnly());
}

TEST(FormDocTest, MemoFillsTheWindowAndFollowsItsSize) {
  TFormDoc doc;
  doc.show();
  QApplication::processEvents();
  // After showing, the memo's geometry must equal the window's whole rect, and it must track each
  // resize.
  EXPECT_EQ(doc.Memo1->geometry(), doc.rect());
  doc.resize(500, 420);
  QApplication::processEvents();
  EXPECT_EQ(doc.Memo1->geometry(), QRect(0, 0, 500, 420));
  doc.resize(200, 150);
  QApplication::processEvents();
  EXPECT_EQ(doc.Memo1->geometry(), QRect(0, 0, 200, 150));
}

// Help, Doc twice in a run: the second showing is the same window with the user's edit.
TEST(FormDocTest, ASecondShowingKeepsTheUsersEdit) {
  TFormDoc doc;
  // ShowModal blocks, so the edit is queued on a zero-delay timer that runs inside the modal loop.
  QTimer::singleShot(0, &doc, [&doc] {
    ASSERT_TRUE(doc.isVisible());
    doc.Memo1->moveCursor(QTextCursor::Start);
    doc.Memo1->insertPlainText(QStringLiteral("my note\n"));
    // Closing the window is what ends the first ShowModal call.
    doc.close();
  });
  doc.ShowModal();
  EXPECT_FALSE(doc.isVisible());

  QString secondText;
  QTimer::singleShot(0, &doc, [&doc, &secondText] {
    secondText = doc.Memo1->toPlainText();
    doc.close();
  });
  doc.ShowModal();

  QStringList expected = GoldenManual();
  expected.prepend(QStringLiteral("my note"));
  // The inserted "my note\n" becomes its own first line ahead of the unchanged manual.
  EXPECT_EQ(secondText.split(QLatin1Char('\n')), expected);
}

}  // namespace
}  // namespace folkroll

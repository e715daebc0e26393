/*
 * Checks the about window, which is built on a recording URL opener. The tests cover its fixed
 * position and size and the aqua panel that fills it. They cover each label's text, place and
 * colour, and the size and colour count of the picture. They also check that only a click on the
 * link label asks the opener for the home page. The opener records every URL it is asked to open
 * and answers with its result flag, so a failed open can be simulated. The window must stay open
 * whatever the opener answers.
 */
#include "help/about_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSet>

#include "help/program_info.h"
#include "tests/support/scripted_dialogs.h"

namespace folkroll {
namespace {

// The colour a label draws its text in is its palette's WindowText entry, so that is where a
// coloured label is read from.
QColor TextColor(const QLabel* label) {
  return label->palette().color(QPalette::WindowText);
}

// Sends a press and then a release straight to the widget at its centre, without moving a real
// pointer; the global point is derived with mapToGlobal so both events carry matching positions.
void Click(QWidget* widget) {
  const QPointF where(widget->width() / 2.0, widget->height() / 2.0);
  const QPointF global = widget->mapToGlobal(where);
  QMouseEvent press(QEvent::MouseButtonPress, where, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  // On release the changing button is still LeftButton while the held buttons are NoButton, since
  // nothing stays pressed after the click.
  QMouseEvent release(QEvent::MouseButtonRelease, where, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

class AboutBoxTest : public ::testing::Test {
 protected:
  test::RecordingUrlOpener opener_;
  // Declared after opener_, so the box is built with an opener that already exists and is
  // destroyed before it.
  TAboutBox box_{opener_};
};

TEST_F(AboutBoxTest, WindowAndPanelAsDesigned) {
  EXPECT_EQ(box_.windowTitle(), QStringLiteral("About"));
  EXPECT_EQ(box_.objectName(), QStringLiteral("AboutBox"));
  EXPECT_EQ(box_.pos(), QPoint(550, 157));
  EXPECT_EQ(box_.size(), QSize(221, 154));

  // Child geometry is only settled after showing and processing the pending events.
  box_.show();
  QApplication::processEvents();
  EXPECT_EQ(box_.Panel1->geometry(), box_.rect());
  EXPECT_TRUE(box_.Panel1->autoFillBackground());
  EXPECT_EQ(box_.Panel1->palette().color(QPalette::Window), QColor(0, 255, 255));
  // A lowered outer and a raised inner bevel: a sunken one-pixel box.
  EXPECT_EQ(box_.Panel1->frameShape(), QFrame::Box);
  EXPECT_EQ(box_.Panel1->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(box_.Panel1->lineWidth(), 1);
}

TEST_F(AboutBoxTest, LabelsSayWhatTheyShouldWhereAndInWhichColour) {
  struct Expected {
    QLabel* label;
    QString text;
    QPoint pos;
    QColor color;
  };
  const QColor red(255, 0, 0);
  // Label1 is expected to keep the box's own default text colour rather than a set one.
  const Expected labels[] = {
      {box_.Label1,
       QStringLiteral("Folkroll"),
       {80, 8},
       box_.palette().color(QPalette::WindowText)},
      {box_.Label5, QStringLiteral("folkroll.example.org"), {80, 32}, QColor(255, 0, 255)},
      {box_.Label2, QStringLiteral("All your people"), {80, 64}, red},
      {box_.Label3, QStringLiteral("on one roll"), {96, 80}, red},
      {box_.Label6,
       QStringLiteral("Version ") + QString::fromUtf8(FOLKROLL_VERSION),
       {96, 104},
       red},
      {box_.Label4, QString::fromUtf8("\u00A9 2026 Folkroll authors"), {64, 128}, red},
  };
  for (const Expected& e : labels) {
    SCOPED_TRACE(e.label->objectName().toStdString());
    EXPECT_EQ(e.label->parentWidget(), box_.Panel1);
    EXPECT_EQ(e.label->text(), e.text);
    EXPECT_EQ(e.label->pos(), e.pos);
    EXPECT_EQ(TextColor(e.label), e.color);
    // Sized to its text.
    EXPECT_EQ(e.label->size(), e.label->sizeHint());
  }
  EXPECT_TRUE(box_.Label1->font().bold());
  EXPECT_EQ(box_.Label1->font().pointSize(), 10);
  EXPECT_TRUE(box_.Label5->font().underline());
  EXPECT_EQ(box_.Label5->cursor().shape(), Qt::PointingHandCursor);
  // The version shown by Label6 must be the build's FOLKROLL_VERSION, and that must not be empty.
  EXPECT_EQ(QString::fromUtf8(kProgramVersion), QString::fromUtf8(FOLKROLL_VERSION));
  EXPECT_FALSE(QString::fromUtf8(kProgramVersion).isEmpty());
}

TEST_F(AboutBoxTest, PictureIsSixtyBy119InAtMostSixteenColoursOnAqua) {
  EXPECT_EQ(box_.Image1->parentWidget(), box_.Panel1);
  EXPECT_EQ(box_.Image1->geometry(), QRect(8, 4, 60, 119));
  const QImage picture = box_.Image1->pixmap().toImage();
  ASSERT_EQ(picture.size(), QSize(60, 119));
  // Counting distinct pixel values: more than two rules out a blank or two-colour image, and at
  // most sixteen keeps the palette limit.
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
  }
  EXPECT_LE(colours.size(), 16);
  EXPECT_GT(colours.size(), 2);
  const QRgb aqua = qRgb(0, 255, 255);
  // Both top corners must be the same aqua as the panel, so the picture blends into its
  // background.
  EXPECT_EQ(picture.pixel(0, 0), aqua);
  EXPECT_EQ(picture.pixel(59, 0), aqua);
}

TEST_F(AboutBoxTest, ClickingTheLinkOpensTheHomePageAndKeepsTheWindowOpen) {
  box_.show();
  QApplication::processEvents();
  Click(box_.Label5);
  // Exactly one URL is requested per click, and the box stays visible afterwards.
  EXPECT_EQ(opener_.opened, QStringList{QStringLiteral("https://folkroll.example.org/")});
  EXPECT_TRUE(box_.isVisible());
}

TEST_F(AboutBoxTest, APageThatCannotBeOpenedIsIgnored) {
  opener_.result = false;
  box_.show();
  QApplication::processEvents();
  Click(box_.Label5);
  Click(box_.Label5);
  // Each click still reaches the opener even though the previous open failed, and the failure
  // closes nothing.
  EXPECT_EQ(opener_.opened.size(), 2);
  EXPECT_TRUE(box_.isVisible());
}

// Clicks on a plain label, the picture and the panel itself must never reach the opener.
TEST_F(AboutBoxTest, ClicksElsewhereOpenNothing) {
  box_.show();
  QApplication::processEvents();
  Click(box_.Label1);
  Click(box_.Image1);
  Click(box_.Panel1);
  EXPECT_TRUE(opener_.opened.isEmpty());
}

}  // namespace
}  // namespace folkroll

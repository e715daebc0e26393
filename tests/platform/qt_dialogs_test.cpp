/*
 * Drives QtDialogs through the real modal Qt widgets it opens. Each test first queues an action
 * with WhenModalShows and then calls the dialog method. The call blocks in the dialog's event
 * loop, where the queued action finds the widget, records what it shows and answers as a user
 * would. The call then returns, and the test checks both its result and what was recorded. The
 * action must be queued before the call, since nothing else runs until the dialog closes.
 */
#include "platform/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace folkroll {
namespace {

// Runs act on the modal dialog that the next call opens, once its event loop runs. A dialog that
// act leaves open (a failed assertion) is closed, so the test cannot hang.
void WhenModalShows(std::function<void(QWidget*)> act) {
  // A zero timeout runs the lambda at the next turn of whatever event loop is running, which is
  // the dialog's own once the blocking call has started.
  QTimer::singleShot(0, [act = std::move(act)]() mutable {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) {
      WhenModalShows(std::move(act));  // not shown yet: look again at the next turn
      return;
    }
    act(dialog);
    if (dialog->isVisible()) dialog->close();
  });
}

TEST(QtDialogs, ConfirmIsAYesCancelQuestionThatEscapeCancels) {
  QtDialogs dialogs;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  WhenModalShows([&](QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    icon = box->icon();
    buttons = box->standardButtons();
    // Escape is taken as Cancel, so Confirm returns false.
    QTest::keyClick(box, Qt::Key_Escape);
  });
  EXPECT_FALSE(dialogs.Confirm("Save changes?"));
  EXPECT_EQ(title, "Confirm");
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::Cancel);

  WhenModalShows([](QWidget* widget) {
    qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Yes)->click();
  });
  EXPECT_TRUE(dialogs.Confirm("Save changes?"));
}

TEST(QtDialogs, ClosingTheYesNoCancelQuestionIsCancel) {
  QtDialogs dialogs;
  QMessageBox::StandardButtons buttons;
  WhenModalShows([&](QWidget* widget) {
    buttons = qobject_cast<QMessageBox*>(widget)->standardButtons();
    // close() stands in for the title bar's close button, so no button is pressed; this must still
    // give Cancel.
    widget->close();
  });
  EXPECT_EQ(dialogs.ConfirmYesNoCancel("Add Record?"), Answer::Cancel);
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

  WhenModalShows([](QWidget* widget) {
    qobject_cast<QMessageBox*>(widget)->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(dialogs.ConfirmYesNoCancel("Add Record?"), Answer::No);
}

TEST(QtDialogs, InputBoxTakesAtMost255CharactersAndCancelGivesTheDefault) {
  QtDialogs dialogs;
  int maxLength = 0;
  QString caption;
  WhenModalShows([&](QWidget* widget) {
    caption = widget->windowTitle();
    auto* edit = widget->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    maxLength = edit->maxLength();
    edit->setText("typed");
    // Rejecting returns the default passed in, not the text typed before.
    qobject_cast<QDialog*>(widget)->reject();
  });
  EXPECT_EQ(dialogs.InputBox("Book Title", "Enter New Title", "Friends"), "Friends");
  EXPECT_EQ(caption, "Book Title");
  EXPECT_EQ(maxLength, 255);

  WhenModalShows([](QWidget* widget) {
    auto* edit = widget->findChild<QLineEdit*>();
    edit->selectAll();
    // 300 characters are typed over the selected default, and the line edit keeps only the first
    // 255.
    QTest::keyClicks(edit, QString(300, u'x'));
    qobject_cast<QDialog*>(widget)->accept();
  });
  EXPECT_EQ(dialogs.InputBox("Book Title", "Enter New Title", "Friends"), QString(255, u'x'));
}

// The window manager draws the caption in the title bar beside its buttons; a dialog as narrow as
// its short prompt cut it to "Add S…dr Line".
TEST(QtDialogs, InputBoxIsWideEnoughForItsWholeCaption) {
  QtDialogs dialogs;
  for (const QString& caption : {QStringLiteral("Add Street Addr Line"),
                                QStringLiteral("Change address type"), QStringLiteral("Book Title")}) {
    int width = 0;
    int captionWidth = 0;
    WhenModalShows([&](QWidget* widget) {
      QFont bold = widget->font();
      bold.setBold(true);
      captionWidth = QFontMetrics(bold).horizontalAdvance(caption);
      width = widget->width();
      qobject_cast<QDialog*>(widget)->reject();
    });
    // The prompt is short, so only the caption can make the dialog wide.
    dialogs.InputBox(caption, "Enter Phone #", QString());
    // The caption and the title bar's icon and three buttons.
    EXPECT_GE(width, captionWidth + 4 * QFontMetrics(QFont()).height()) << caption.toStdString();
  }
}

TEST(QtDialogs, FileDialogKeepsTheChosenFilterAndAddsTheDefaultExtension) {
  QTemporaryDir folder;
  QtDialogs dialogs;
  const FileDialogOptions options{folder.path(), "Folkroll XML (*.xml)|*.xml|All files (*.*)|*.*",
                                  "xml"};
  WhenModalShows([](QWidget* widget) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    ASSERT_NE(dialog, nullptr);
    // The chosen filter hides .xml files and the name has no extension, yet the result gets
    // ".xml": the default extension is added whatever filter is chosen.
    dialog->selectNameFilter("All files (*)");
    dialog->selectFile("copy");
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  });
  EXPECT_EQ(dialogs.SaveFile(options), folder.filePath("copy.xml"));

  // The next SaveFile on the same object opens with the filter chosen in the previous call.
  QString filter;
  WhenModalShows([&](QWidget* widget) {
    filter = qobject_cast<QFileDialog*>(widget)->selectedNameFilter();
    qobject_cast<QDialog*>(widget)->reject();
  });
  // Cancelling gives no path.
  EXPECT_EQ(dialogs.SaveFile(options), std::nullopt);
  EXPECT_EQ(filter, "All files (*)");
}

// Saving onto a file that exists asks first; No keeps the dialog open for another name.
TEST(QtDialogs, SaveDialogAsksBeforeReplacingAFile) {
  QTemporaryDir folder;
  QFile existing(folder.filePath("copy.xml"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  QtDialogs dialogs;
  QString question;
  bool stillOpen = false;
  WhenModalShows([&](QWidget* widget) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile("copy.xml");
    // Queued before accept, this second action runs inside the replace question that accept opens,
    // and answers No.
    WhenModalShows([&](QWidget* box) {
      question = qobject_cast<QMessageBox*>(box)->text();
      qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
    });
    static_cast<QDialog*>(dialog)->accept();
    // accept returns once No is answered; the file dialog must still be showing, and reject then
    // ends the call with no path.
    stillOpen = dialog->isVisible();
    dialog->reject();
  });
  EXPECT_EQ(dialogs.SaveFile({folder.path(), "Folkroll XML (*.xml)|*.xml", "xml"}), std::nullopt);
  EXPECT_TRUE(question.contains("copy.xml")) << question.toStdString();
  EXPECT_TRUE(stillOpen);
}

TEST(QtDialogs, TheYesNoQuestionIsNoWhenClosed) {
  QtDialogs dialogs;
  QMessageBox::StandardButtons buttons;
  WhenModalShows([&](QWidget* widget) {
    buttons = qobject_cast<QMessageBox*>(widget)->standardButtons();
    QTest::keyClick(widget, Qt::Key_Escape);
  });
  // With only Yes and No offered, Escape answers No.
  EXPECT_FALSE(dialogs.ConfirmYesNo("Close without saving?"));
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
}

}  // namespace
}  // namespace folkroll

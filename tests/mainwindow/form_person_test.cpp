/*
 * Tests the add-person form, a grid of five rows (first, middle and last name, birthday, address
 * type) whose values go into the form's F fields. Closing the form, by close(), Escape or the end
 * of ShowModal, asks "Add Record?" through the scripted dialogs. The answer decides what happens:
 * Cancel keeps the window open, No closes it and leaves FAccepted false, and Yes copies the grid
 * into the fields. Yes sets FAccepted unless every value is blank. The grid keeps its values
 * between showings, so a second showing offers what was typed the first time.
 */
#include "mainwindow/form_person.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "tests/support/case_name.h"
#include "tests/support/scripted_dialogs.h"

namespace folkroll {
namespace {

// The form is built with the fixture's scripted dialogs, so answers queued with AnswerYesNoCancel
// are used in turn by its close question. dialogs_ is declared first, so it is constructed before
// form_ takes a reference to it.
class FormPersonTest : public ::testing::Test {
 protected:
  // What the user types into the value cell of a row.
  void Type(const QString& label, const QString& text) {
    // Finds the row by its label in column 0 and writes column 1, the value cell. An unknown label
    // fails the test instead of typing nowhere.
    for (int row = 0; row < form_.PersonEditor->RowCount(); ++row) {
      if (form_.PersonEditor->Label(row) == label) {
        form_.PersonEditor->item(row, 1)->setText(text);
        return;
      }
    }
    FAIL() << "no row " << label.toStdString();
  }

  // values must hold at least five entries, in the grid's row order; fewer would index past the
  // end of the list.
  void TypeAll(const QStringList& values) {
    const QStringList labels = {QStringLiteral("First Name"), QStringLiteral("Middle"),
                                QStringLiteral("Last Name"), QStringLiteral("Birthday"),
                                QStringLiteral("AddrType")};
    for (int i = 0; i < labels.size(); ++i) Type(labels[i], values[i]);
  }

  QStringList Fields() const {
    // The form's five result fields, in the grid's row order, so they can be compared whole with
    // what was typed.
    return {form_.FFirstName, form_.FMiddle, form_.FLastName, form_.FBirthday, form_.FAddrType};
  }

  void Show() {
    form_.show();
    // Processing events lets showing and layout finish before positions and sizes are read.
    QApplication::processEvents();
  }

  test::ScriptedDialogs dialogs_;
  TFormPerson form_{dialogs_};
};

TEST_F(FormPersonTest, StartsWithFiveRowsAndHome) {
  EXPECT_EQ(form_.windowTitle(), QStringLiteral("FormPerson"));
  EXPECT_EQ(form_.objectName(), QStringLiteral("FormPerson"));
  EXPECT_EQ(form_.PersonEditor->objectName(), QStringLiteral("PersonEditor"));
  EXPECT_EQ(form_.PersonEditor->Lines(),
            QStringList({"First Name=", "Middle=", "Last Name=", "Birthday=", "AddrType=Home"}));
  EXPECT_EQ(form_.PersonEditor->horizontalHeaderItem(0)->text(), QStringLiteral("Field"));
  EXPECT_EQ(form_.PersonEditor->horizontalHeaderItem(1)->text(), QStringLiteral("Value"));
  EXPECT_FALSE(form_.FAccepted);
  EXPECT_EQ(Fields(), QStringList({"", "", "", "", ""}));
}

TEST_F(FormPersonTest, SizedSoThatTheTitleAndFiveRowsFitExactly) {
  Show();
  TValueListEditor* grid = form_.PersonEditor;
  EXPECT_EQ(form_.pos(), QPoint(403, 167));
  EXPECT_EQ(form_.width(), 310);
  EXPECT_EQ(grid->pos(), QPoint(0, 8));
  // The grid's client area: the title row and five rows of 18 pixels, each with its grid line.
  EXPECT_EQ(grid->horizontalHeader()->height() + grid->viewport()->height(), 114);
  EXPECT_EQ(grid->rowViewportPosition(4) + grid->rowHeight(4), grid->viewport()->height());
  // The grid sits 8 pixels down and is 8 pixels narrower than the form, and the form is 8 pixels
  // taller than the grid.
  EXPECT_EQ(form_.height(), grid->height() + 8);
  EXPECT_EQ(grid->width(), form_.width() - 8);
  EXPECT_EQ(grid->columnWidth(0), 114);
  // The two columns together fill the viewport exactly, so with both scroll bars off nothing is
  // hidden.
  EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
  EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// One close answer and what it should do: closes means the window is hidden afterwards, accepted
// is FAccepted afterwards, and copied means the F fields equal typed.
struct CloseCase {
  const char* name;
  Answer answer;
  QStringList typed;  // First Name, Middle, Last Name, Birthday, AddrType
  bool closes;
  bool accepted;
  bool copied;
};

class FormPersonCloseTest : public FormPersonTest,
                            public ::testing::WithParamInterface<CloseCase> {};

TEST_P(FormPersonCloseTest, AnswerDecides) {
  const CloseCase& c = GetParam();
  // The name and acceptance are preset so the test can see that only Yes replaces the name, while
  // No and Cancel both leave FAccepted false.
  form_.FFirstName = QStringLiteral("earlier");
  form_.FAccepted = true;
  Show();
  TypeAll(c.typed);
  dialogs_.AnswerYesNoCancel(c.answer);

  form_.close();

  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].kind, QStringLiteral("YesNoCancel"));
  EXPECT_EQ(dialogs_.calls[0].text, QStringLiteral("Add Record?"));
  EXPECT_EQ(form_.isVisible(), !c.closes);
  EXPECT_EQ(form_.FAccepted, c.accepted);
  if (c.copied) {
    EXPECT_EQ(Fields(), c.typed);
  } else {
    EXPECT_EQ(form_.FFirstName, QStringLiteral("earlier"));
  }
  // The grid keeps what was typed, whatever the answer.
  for (int row = 0; row < 5; ++row) EXPECT_EQ(form_.PersonEditor->ValueAt(row), c.typed[row]);
}

// Ann's values in row order; the middle name is empty.
const QStringList kAnn = {"Ann", "", "Lee", "1970-05-01", "Home"};

// In YesAllBlank every value is blank or a control character (code 0, CR LF). The values are still
// copied into the fields, but FAccepted stays false.
INSTANTIATE_TEST_SUITE_P(
    Answers, FormPersonCloseTest,
    ::testing::Values(
        CloseCase{"Yes", Answer::Yes, kAnn, true, true, true},
        CloseCase{"No", Answer::No, kAnn, true, false, false},
        CloseCase{"Cancel", Answer::Cancel, kAnn, false, false, false},
        // Values are taken as typed; only the acceptance test trims.
        CloseCase{
            "YesUntrimmed", Answer::Yes, {" Ann", "  ", "Lee\t", " ", " Work "}, true, true, true},
        // Blank names with a type still add a person.
        CloseCase{"YesOnlyType", Answer::Yes, {"", " ", "", "", "Home"}, true, true, true},
        CloseCase{"YesOnlyBirthday", Answer::Yes, {"", "", "", "x", ""}, true, true, true},
        // Blanks and control characters only: nothing to add, the window still closes.
        CloseCase{"YesAllBlank",
                  Answer::Yes,
                  {"", " ", "\t", QString(QChar(0)), " \r\n"},
                  true,
                  false,
                  true}),
    test::CaseName());

// Answers are used in order: the first close takes Cancel and the window stays open, then the
// second close takes Yes.
TEST_F(FormPersonTest, CancelKeepsTheWindowOpenAndTheNextCloseAsksAgain) {
  Show();
  Type(QStringLiteral("First Name"), QStringLiteral("Ann"));
  dialogs_.AnswerYesNoCancel(Answer::Cancel);
  dialogs_.AnswerYesNoCancel(Answer::Yes);

  form_.close();
  EXPECT_TRUE(form_.isVisible());
  form_.close();

  EXPECT_FALSE(form_.isVisible());
  EXPECT_EQ(dialogs_.calls.size(), 2u);
  EXPECT_TRUE(form_.FAccepted);
  EXPECT_EQ(form_.FFirstName, QStringLiteral("Ann"));
}

TEST_F(FormPersonTest, EscapeAsksTheSameQuestion) {
  Show();
  dialogs_.AnswerYesNoCancel(Answer::Cancel);
  dialogs_.AnswerYesNoCancel(Answer::No);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);

  QApplication::sendEvent(&form_, &escape);
  EXPECT_TRUE(form_.isVisible());
  QApplication::sendEvent(&form_, &escape);

  EXPECT_FALSE(form_.isVisible());
  EXPECT_EQ(dialogs_.calls.size(), 2u);
  // AllAnswered shows that both queued answers were used, so each Escape asked once.
  EXPECT_TRUE(dialogs_.AllAnswered());
}

// "Bea" is still in the cell's line editor when the form closes. It is still read as the first
// name, though editing was never ended.
TEST_F(FormPersonTest, AValueStillBeingTypedIsTaken) {
  Show();
  form_.activateWindow();
  QTableWidgetItem* cell = form_.PersonEditor->item(0, 1);
  form_.PersonEditor->setCurrentItem(cell);
  form_.PersonEditor->editItem(cell);
  QApplication::processEvents();
  // The inline editor is a QLineEdit under the viewport; if editing did not open one, the test
  // stops here.
  auto* editor = form_.PersonEditor->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, QStringLiteral("Bea"));
  dialogs_.AnswerYesNoCancel(Answer::Yes);

  form_.close();

  EXPECT_FALSE(form_.isVisible());
  EXPECT_EQ(form_.FFirstName, QStringLiteral("Bea"));
  EXPECT_TRUE(form_.FAccepted);
}

// Add Record twice: the second showing offers the values typed the first time, and a No then
// clears the acceptance but keeps the fields of the first Yes.
TEST_F(FormPersonTest, ValuesStayFromOneShowingToTheNext) {
  dialogs_.AnswerYesNoCancel(Answer::Yes);
  dialogs_.AnswerYesNoCancel(Answer::No);
  // ShowModal blocks, so the typing and the close are queued with a zero-delay timer that runs
  // inside its event loop.
  QTimer::singleShot(0, &form_, [this] {
    TypeAll(kAnn);
    form_.close();
  });
  form_.ShowModal();
  EXPECT_TRUE(form_.FAccepted);
  EXPECT_EQ(Fields(), kAnn);

  QStringList shownSecond;
  QTimer::singleShot(0, &form_, [this, &shownSecond] {
    // Reads the grid as the second showing presents it, before anything is typed.
    for (int row = 0; row < 5; ++row) shownSecond.append(form_.PersonEditor->ValueAt(row));
    form_.close();
  });
  form_.ShowModal();

  EXPECT_EQ(shownSecond, kAnn);
  EXPECT_FALSE(form_.FAccepted);
  EXPECT_EQ(Fields(), kAnn);
  EXPECT_TRUE(dialogs_.AllAnswered());
}

}  // namespace
}  // namespace folkroll

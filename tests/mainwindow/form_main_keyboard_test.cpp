// The keyboard: the menus' shortcuts and access letters, Enter and Delete on the person list, Tab
// through the grids and out of them, and the page switches that work from anywhere.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "mainwindow/form_person.h"
#include "tests/support/window_fixture.h"

namespace folkroll::test {
namespace {

class KeyboardTest : public WindowTest {
 protected:
  // The book of friends in a shown, active window, as the user has it.
  TFormMain& Start() {
    // The window is shown and made active because key clicks reach shortcuts and focus only as
    // they do for a user; if activation never happens, the EXPECT records a failure but the test
    // goes on.
    TFormMain& window = StartWith("book_friends.xml");
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    return window;
  }

  // Focus is set first so that the key travels through that widget and its window, as a user's key
  // press would. With no modifiers given, the key is pressed on its own.
  static void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    widget->setFocus();
    QTest::keyClick(widget, key, modifiers);
  }
};

// Open loads no book, so only the menus and actions are checked. The "&" marks each menu's access
// letter, and the File menu must begin with New Book and end with Quit.
TEST_F(KeyboardTest, MenusHaveAccessLettersAndTheCommandsStandardShortcuts) {
  TFormMain& window = Open();
  EXPECT_EQ(window.File1->title(), "&File");
  EXPECT_EQ(window.Edit1->title(), "&Edit");
  EXPECT_EQ(window.Help1->title(), "&Help");
  EXPECT_EQ(window.File1->actions().first(), window.NewBook1);
  EXPECT_EQ(window.File1->actions().last(), window.Quit1);
  // Each shortcut is compared with a QKeySequence built from its portable text, and the action's
  // text is streamed into the failure message so that it names the action that does not match.
  const std::vector<std::pair<QAction*, QString>> shortcuts{
      {window.NewBook1, "Ctrl+N"}, {window.Load1, "Ctrl+O"},   {window.Save1, "Ctrl+S"},
      {window.SaveAs1, "Ctrl+Shift+S"}, {window.Quit1, "Ctrl+Q"}, {window.Doc1, "F1"},
      {window.DeleteRecord1, "Del"}};
  for (const auto& [action, keys] : shortcuts) {
    EXPECT_EQ(action->shortcut(), QKeySequence(keys)) << action->text().toStdString();
  }
}

TEST_F(KeyboardTest, ShortcutsRunTheirCommands) {
  TFormMain& window = Start();
  // Ctrl+S saves to the file already open, with no dialog: the file gains a Title element and the
  // book is no longer modified.
  Press(window.ListBox, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(ReadBytes(Path("book_friends.xml")).contains("<Title"));
  EXPECT_FALSE(window.XMLDocAddr->Modified());

  // Each AnswerFile(nullopt) queues a cancelled file dialog for the next command. Open, New and
  // Save As therefore each ask once, in that order, and stop there. New offers only the book
  // filter, while Save As also offers all files.
  dialogs_.AnswerFile(std::nullopt);
  Press(window.ListBox, Qt::Key_O, Qt::ControlModifier);
  dialogs_.AnswerFile(std::nullopt);
  Press(window.ListBox, Qt::Key_N, Qt::ControlModifier);
  dialogs_.AnswerFile(std::nullopt);
  Press(window.ListBox, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(dialogs_.calls.size(), 3u);
  EXPECT_EQ(dialogs_.calls[0].kind, "Open");
  EXPECT_EQ(dialogs_.calls[1].options.filter, "Folkroll book (*.xml)|*.xml");
  EXPECT_EQ(dialogs_.calls[2].options.filter, "Folkroll XML (*.xml)|*.xml|All files (*.*)|*.*");

  // Quit closes the window as its title bar's button does; the automatic save follows.
  dialogs_.AnswerInput(QStringLiteral("Closed"));
  // The queued input "Closed" becomes the book's remark, which gives the close something to save;
  // the remark read back from disk after CloseWindow proves the automatic save wrote it.
  window.ChangeTitle1->trigger();
  Press(window.ListBox, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(window.isVisible());
  CloseWindow();
  EXPECT_EQ(DiskBook(Path("book_friends.xml")).root.Remark(), "Closed");
}

TEST_F(KeyboardTest, EnterOpensTheSelectedPersonAndDeleteAsksToDeleteIt) {
  TFormMain& window = Start();
  // In last-name order, row 1 is "Smith, Ann", which is person 0. Return opens her on the address
  // page, and the sheet starts unedited.
  window.ListBox->setCurrentRow(1);
  Press(window.ListBox, Qt::Key_Return);
  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetAddr);
  EXPECT_EQ(window.PersonNo(), 0);
  EXPECT_EQ(window.ValueAddrEditor->Value("First Name"), "Ann");
  EXPECT_FALSE(window.Edited());

  window.SetActivePage(window.TabSheetList);
  // The confirmation is declined, so the prompt is "Delete:" plus the row text plus " ?", and both
  // people remain.
  dialogs_.AnswerConfirm(false);
  Press(window.ListBox, Qt::Key_Delete);
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].text, "Delete:Smith, Ann ?");
  EXPECT_EQ(window.Book()->Person().Count(), 2);

  // Delete while a value is typed edits the value, never the list.
  window.SetActivePage(window.TabSheetAddr);
  // The call count stays at one, which shows that this Delete raised no new confirmation.
  Press(window.ValueAddrEditor, Qt::Key_Delete);
  EXPECT_EQ(dialogs_.calls.size(), 1u);
}

TEST_F(KeyboardTest, TabGoesFromValueToValueAndLeavesTheGridAtItsEnds) {
  TFormMain& window = Start();
  window.ListBoxDblClick();
  TValueListEditor& grid = *window.ValueAddrEditor;
  // Column 1 holds the values, so Tab must move down that column and never stop on the name
  // column.
  const int last = grid.RowCount() - 1;

  grid.setCurrentCell(0, 1);
  Press(&grid, Qt::Key_Tab);
  EXPECT_EQ(grid.currentRow(), 1);
  EXPECT_EQ(grid.currentColumn(), 1);

  grid.setCurrentCell(last, 1);
  // Tab on the last value leaves the grid, and Backtab on the first value leaves it the other way.
  Press(&grid, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), &grid);

  grid.setCurrentCell(0, 1);
  Press(&grid, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_NE(QApplication::focusWidget(), &grid);

  // The same while a value is being typed: the value is kept, the keyboard moves on.
  grid.setCurrentCell(last - 1, 1);
  grid.setFocus();
  // editItem opens an inline editor that takes the focus, so the keys that follow go to that
  // editor rather than to the grid.
  grid.editItem(grid.item(last - 1, 1));
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, &grid);
  QTest::keyClicks(editor, "x");
  // Tab from the editor commits "x" and moves to the last row. The next Tab, from that row's
  // editor, must leave the grid, its editors included, which is why isAncestorOf is checked as
  // well.
  QTest::keyClick(editor, Qt::Key_Tab);
  EXPECT_EQ(grid.currentRow(), last);
  editor = QApplication::focusWidget();
  QTest::keyClick(editor, Qt::Key_Tab);
  EXPECT_FALSE(grid.isAncestorOf(QApplication::focusWidget()));
  EXPECT_NE(QApplication::focusWidget(), &grid);
  EXPECT_TRUE(grid.ValueAt(last - 1).endsWith("x"));
}

TEST_F(KeyboardTest, CtrlTabAndCtrlPageKeysSwitchPagesFromTheGridAsTheTabsDo) {
  TFormMain& window = Start();
  window.ListBoxDblClick();
  // The pending edit makes Ctrl+Tab ask "Save changes?". Yes writes the new street to the file
  // before the page changes.
  EditValue("Street Addr", "8 Oak Lane");

  dialogs_.AnswerYesNoCancel(Answer::Yes);
  Press(window.ValueAddrEditor, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetList);
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].text, "Save changes?");
  EXPECT_TRUE(ReadBytes(Path("book_friends.xml")).contains("8 Oak Lane"));

  // With two pages, each of these keys lands on the other page, and Ctrl+Shift+Backtab works from
  // the list as the tabs do.
  Press(window.ListBox, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetAddr);
  Press(window.ValueAddrEditor, Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetList);
  Press(window.ListBox, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window.PageControl->currentWidget(), window.TabSheetAddr);
}

TEST_F(KeyboardTest, ThePersonEntryWindowStartsInTheFirstValue) {
  TFormMain& window = Start();
  // The form lives on the stack and is handed to the window. It is handed back as nullptr at the
  // end so that the window keeps no pointer to a destroyed form.
  TFormPerson formPerson(dialogs_);
  window.SetFormPerson(&formPerson);
  QWidget* focused = nullptr;
  // The timer fires only once the form is showing and the trigger has not yet returned. The focus
  // is read before any typing, and the form is closed at the end so that the trigger can return.
  QTimer::singleShot(0, &formPerson, [&] {
    focused = formPerson.focusWidget();
    // Typing starts editing the value; Tab moves on to the next value.
    QTest::keyClick(formPerson.PersonEditor, 'C');
    QTest::keyClicks(formPerson.focusWidget(), "y");
    QTest::keyClick(formPerson.focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(formPerson.focusWidget(), "Q");
    formPerson.close();
  });
  dialogs_.AnswerYesNoCancel(Answer::No);
  window.AddRecord1->trigger();
  ASSERT_NE(focused, nullptr);
  // On failure, className names the widget that held the focus instead.
  EXPECT_EQ(focused, formPerson.PersonEditor) << focused->metaObject()->className();
  EXPECT_EQ(formPerson.PersonEditor->Value("First Name"), "Cy");
  EXPECT_EQ(formPerson.PersonEditor->Value("Middle"), "Q");
  window.SetFormPerson(nullptr);
}

}  // namespace
}  // namespace folkroll::test

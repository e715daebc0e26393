#include "platform/value_list_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "tests/support/case_name.h"

namespace folkroll {
namespace {

// A grid holding the given rows, and a count of its change signals from then on.
struct Grid {
  explicit Grid(const QStringList& lines) {
    for (const QString& line : lines) editor.AddLine(line);
    changes = std::make_unique<QSignalSpy>(&editor, &TValueListEditor::stringsChange);
  }
  // Shows the grid and opens the in-place editor of row's value, as a click on it does.
  QLineEdit* EditValue(int row) {
    editor.show();
    const QModelIndex value = editor.model()->index(row, 1);
    editor.setCurrentIndex(value);
    editor.edit(value);
    return qobject_cast<QLineEdit*>(editor.indexWidget(value));
  }

  TValueListEditor editor;
  std::unique_ptr<QSignalSpy> changes;
};

struct SetValueCase {
  const char* name;
  QStringList before;
  QString label;
  QString value;
  QStringList after;
  int changes;
};

void PrintTo(const SetValueCase& c, std::ostream* out) {
  *out << c.name;
}

class SetValueTest : public testing::TestWithParam<SetValueCase> {};

TEST_P(SetValueTest, ReplacesRemovesOrAppendsTheRow) {
  const SetValueCase& c = GetParam();
  Grid grid(c.before);
  grid.editor.SetValue(c.label, c.value);
  EXPECT_EQ(grid.editor.Lines(), c.after);
  EXPECT_EQ(grid.changes->count(), c.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SetValueTest,
    testing::Values(
        SetValueCase{
            "AppendsANewLabel", {"Town=Lindvik"}, "Fax", "555", {"Town=Lindvik", "Fax=555"}, 1},
        SetValueCase{
            "EmptyValueOfANewLabelAddsNothing", {"Town=Lindvik"}, "Fax", "", {"Town=Lindvik"}, 0},
        SetValueCase{"BlankValueIsNotEmpty", {}, "Fax", " ", {"Fax= "}, 1},
        SetValueCase{"ReplacesIgnoringCaseAndKeepsTheLabel",
                     {"Town=Lindvik", "Fax=1"},
                     "TOWN",
                     "Millbrook",
                     {"Town=Millbrook", "Fax=1"},
                     1},
        SetValueCase{"CaseIsIgnoredBeyondAscii", {"Émile=1"}, "éMILE", "2", {"Émile=2"}, 1},
        SetValueCase{"EmptyValueRemovesTheRow",
                     {"Town=Lindvik", "Fax=1", "URL=x"},
                     "fax",
                     "",
                     {"Town=Lindvik", "URL=x"},
                     1},
        SetValueCase{
            "AnEqualValueIsAChangeToo", {"Town=Lindvik"}, "Town", "Lindvik", {"Town=Lindvik"}, 1},
        SetValueCase{"OnlyTheFirstOfEqualLabels",
                     {"Phone=1", "Phone=2"},
                     "phone",
                     "3",
                     {"Phone=3", "Phone=2"},
                     1},
        SetValueCase{"ValueWithEqualsSign", {}, "URL", "http://a?b=c", {"URL=http://a?b=c"}, 1},
        SetValueCase{"LabelsAreWholeNotPrefixes",
                     {"Street Addr 1=a"},
                     "Street Addr",
                     "b",
                     {"Street Addr 1=a", "Street Addr=b"},
                     1}),
    test::CaseName());

TEST(TValueListEditor, AddLineSplitsAtTheFirstEqualsSign) {
  struct Case {
    QString line;
    QString label;
    QString value;
  };
  const Case cases[] = {
      {"Town=Lindvik", "Town", "Lindvik"},
      {"URL=http://a?b=c", "URL", "http://a?b=c"},
      {"Town=", "Town", ""},
      {"=value", "", "value"},
      {"no equals sign", "", "no equals sign"},
  };
  for (const Case& c : cases) {
    Grid grid({});
    grid.editor.AddLine(c.line);
    ASSERT_EQ(grid.editor.RowCount(), 1);
    EXPECT_EQ(grid.editor.Label(0), c.label) << c.line.toStdString();
    EXPECT_EQ(grid.editor.ValueAt(0), c.value) << c.line.toStdString();
    EXPECT_EQ(grid.changes->count(), 1) << c.line.toStdString();
  }
}

TEST(TValueListEditor, ValueOfTheFirstMatchingLabelOrEmpty) {
  Grid grid({"Phone=1", "phone=2", "Comment=a=b"});
  EXPECT_EQ(grid.editor.Value("PHONE"), "1");
  EXPECT_EQ(grid.editor.Value("comment"), "a=b");
  EXPECT_EQ(grid.editor.Value("Fax"), "");
  EXPECT_EQ(grid.changes->count(), 0);
}

TEST(TValueListEditor, ClearRowsIsOneChange) {
  Grid grid({"Town=Lindvik", "Fax=1", "URL=x"});
  grid.editor.ClearRows();
  EXPECT_EQ(grid.editor.RowCount(), 0);
  EXPECT_EQ(grid.changes->count(), 1);
}

TEST(TValueListEditor, TheUserEditsValuesInPlaceButNotLabels) {
  Grid grid({"Town=Lindvik", "Fax=1"});

  // A value: type over it and press Enter.
  QLineEdit* editor = grid.EditValue(0);
  ASSERT_NE(editor, nullptr);
  editor->clear();
  QTest::keyClicks(editor, "Millbrook");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the item view closes the editor in a queued call
  EXPECT_EQ(grid.editor.Lines(), (QStringList{"Town=Millbrook", "Fax=1"}));
  // One change per keystroke; Enter hands over nothing new.
  EXPECT_EQ(grid.changes->count(), 9);

  // Edited to empty text, the row stays.
  grid.editor.item(1, 1)->setText("");
  EXPECT_EQ(grid.editor.Lines(), (QStringList{"Town=Millbrook", "Fax="}));
  EXPECT_EQ(grid.changes->count(), 10);

  // A label opens no editor.
  const QModelIndex label = grid.editor.model()->index(0, 0);
  EXPECT_FALSE(grid.editor.item(0, 0)->flags() & Qt::ItemIsEditable);
  grid.editor.setCurrentIndex(label);
  grid.editor.edit(label);
  EXPECT_EQ(grid.editor.indexWidget(label), nullptr);
  EXPECT_EQ(grid.editor.Label(0), "Town");
  EXPECT_EQ(grid.changes->count(), 10);
}

// The cell holds what the open editor shows after every keystroke, wherever the cursor stands,
// so code that reads the grid while the user is still typing reads the text on screen.
TEST(TValueListEditor, EachKeystrokeReachesTheCellWhileTheEditorStaysOpen) {
  Grid grid({"Town=Lindvik", "Fax=1"});
  QLineEdit* editor = grid.EditValue(0);
  ASSERT_NE(editor, nullptr);

  struct Step {
    const char* name;
    std::function<void()> act;
    QString cell;
    int cursor;  // where the editor's cursor stands afterwards
    int changes;
  };
  const Step steps[] = {
      {"typed at the end",
       [&] {
         editor->end(false);  // the editor opens with its text selected
         QTest::keyClicks(editor, "X");
       },
       "LindvikX", 8, 1},
      {"typed in the middle",
       [&] {
         editor->setCursorPosition(4);
         QTest::keyClicks(editor, "ab");
       },
       "LindabvikX", 6, 3},
      {"erased", [&] { QTest::keyClick(editor, Qt::Key_Backspace); }, "LindavikX", 5, 4},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(grid.editor.Value("Town"), step.cell) << step.name;
    EXPECT_EQ(editor->text(), step.cell) << step.name;
    EXPECT_EQ(editor->cursorPosition(), step.cursor) << step.name;
    EXPECT_EQ(grid.changes->count(), step.changes) << step.name;
    EXPECT_EQ(grid.editor.indexWidget(grid.editor.model()->index(0, 1)), editor) << step.name;
  }
  // Undo still knows the typing: the cell was never written back into the editor.
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(grid.editor.Value("Town"), "LindabvikX");
  EXPECT_EQ(grid.changes->count(), 5);

  // A value set by the program while the editor is open shows in it.
  grid.editor.SetValue("Town", "Millbrook");
  EXPECT_EQ(editor->text(), "Millbrook");
}

TEST(TValueListEditor, TitleRowAndAFixedLabelColumn) {
  TValueListEditor editor;
  EXPECT_EQ(editor.horizontalHeaderItem(0)->text(), "Key");
  EXPECT_EQ(editor.horizontalHeaderItem(1)->text(), "Value");
  EXPECT_TRUE(editor.verticalHeader()->isHidden());

  editor.resize(281, 300);
  editor.show();
  for (const int width : {281, 500, 200}) {
    editor.resize(width, 300);
    QApplication::processEvents();
    EXPECT_EQ(editor.columnWidth(0), 97) << width;
    EXPECT_EQ(editor.columnWidth(0) + editor.columnWidth(1), editor.viewport()->width()) << width;
  }
  editor.SetKeyColumnWidth(120);
  QApplication::processEvents();
  EXPECT_EQ(editor.columnWidth(0), 120);
  EXPECT_EQ(editor.columnWidth(0) + editor.columnWidth(1), editor.viewport()->width());
}

}  // namespace
}  // namespace folkroll

#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidget>

namespace folkroll {

// A name/value grid: a title row ("Key" and "Value" until SetTitles), a fixed-width label column
// the user cannot edit, a value column the user edits in place. Rows are only added and removed by
// the program. Every change of the rows, by the program or by the user, emits stringsChange()
// once, after the change; a program's SetValue that puts an equal value counts as a change. A value
// being typed reaches its cell with every keystroke, not only when the editor closes.
class TValueListEditor : public QTableWidget {
  Q_OBJECT

 public:
  explicit TValueListEditor(QWidget* parent = nullptr);

  void SetTitles(const QString& keyTitle, const QString& valueTitle);
  // The label column keeps this width when the grid is resized; the value column takes the rest.
  void SetKeyColumnWidth(int pixels);

  // The first row whose label equals label (letter case ignored) takes a non-empty value, or is
  // removed for an empty one; without such a row a non-empty value is appended as a new row.
  void SetValue(const QString& label, const QString& value);
  // The value of the first row with that label (letter case ignored), or empty text.
  QString Value(const QString& label) const;
  // Appends a row from its text form: label before the first "=", value after it; a text without
  // "=" gives a row with an empty label and the whole text as value.
  void AddLine(const QString& line);
  // Removes every row: one change, also when there was no row.
  void ClearRows();

  int RowCount() const { return rowCount(); }
  QString Label(int row) const;
  QString ValueAt(int row) const;
  // Every row as "label=value", in order.
  QStringList Lines() const;

 signals:
  void stringsChange();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Tab and Shift+Tab go from value to value; past the last or before the first the keyboard
  // leaves the grid, so it never keeps the user in.
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  int FindRow(const QString& label) const;
  void AppendRow(const QString& label, const QString& value);
  void FitValueColumn();

  int keyColumnWidth_ = 97;
  bool programChange_ = false;
};

}  // namespace folkroll

#include "platform/value_list_editor.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidgetItem>

namespace folkroll {

namespace {

constexpr int kLabelColumn = 0;
constexpr int kValueColumn = 1;

// Sets a flag for the length of a scope, so that the grid's own item changes are not taken for
// the user's edits.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = old_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};

// Edits a value in a line edit that hands every keystroke to its cell at once: the cell never
// holds an older value than the one on screen, so the change signal follows the typing and a
// store or a page switch reads what the user sees.
class CommitEachEditDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      auto* self = const_cast<CommitEachEditDelegate*>(this);
      connect(line, &QLineEdit::textEdited, self, [self, line] { emit self->commitData(line); });
    }
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // The cell answers each commit with its new value; writing that same text back would move the
    // cursor to the end and clear the editor's undo steps.
    const auto* line = qobject_cast<QLineEdit*>(editor);
    if (line != nullptr && line->text() == index.data(Qt::EditRole).toString()) return;
    QStyledItemDelegate::setEditorData(editor, index);
  }
};

}  // namespace

TValueListEditor::TValueListEditor(QWidget* parent) : QTableWidget(0, 2, parent) {
  SetTitles(QStringLiteral("Key"), QStringLiteral("Value"));
  verticalHeader()->hide();
  // Compact rows, one line of text each, so a whole address fits the window at its usual size.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionResizeMode(kLabelColumn, QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(kValueColumn, QHeaderView::Stretch);
  horizontalHeader()->setSectionsClickable(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setItemDelegate(new CommitEachEditDelegate(this));
  // Typing into a value cell starts editing it at once.
  setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FitValueColumn();

  // Only the value cells are editable, so every item change that the program does not make
  // itself is a user's edit of a value.
  connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem*) {
    if (!programChange_) emit stringsChange();
  });
}

void TValueListEditor::SetTitles(const QString& keyTitle, const QString& valueTitle) {
  setHorizontalHeaderLabels({keyTitle, valueTitle});
}

void TValueListEditor::SetKeyColumnWidth(int pixels) {
  keyColumnWidth_ = pixels;
  FitValueColumn();
}

void TValueListEditor::SetValue(const QString& label, const QString& value) {
  const int row = FindRow(label);
  if (row < 0) {
    if (value.isEmpty()) return;
    AppendRow(label, value);
  } else {
    FlagScope scope(programChange_);
    if (value.isEmpty()) {
      removeRow(row);
    } else {
      item(row, kValueColumn)->setText(value);
    }
  }
  // Also a value replaced by an equal one counts as a change.
  emit stringsChange();
}

QString TValueListEditor::Value(const QString& label) const {
  const int row = FindRow(label);
  return row < 0 ? QString() : ValueAt(row);
}

void TValueListEditor::AddLine(const QString& line) {
  const qsizetype equals = line.indexOf(u'=');
  if (equals < 0) {
    AppendRow(QString(), line);
  } else {
    AppendRow(line.left(equals), line.mid(equals + 1));
  }
  emit stringsChange();
}

void TValueListEditor::ClearRows() {
  {
    FlagScope scope(programChange_);
    setRowCount(0);
  }
  emit stringsChange();
}

QString TValueListEditor::Label(int row) const {
  const QTableWidgetItem* cell = item(row, kLabelColumn);
  return cell ? cell->text() : QString();
}

QString TValueListEditor::ValueAt(int row) const {
  const QTableWidgetItem* cell = item(row, kValueColumn);
  return cell ? cell->text() : QString();
}

QStringList TValueListEditor::Lines() const {
  QStringList lines;
  lines.reserve(rowCount());
  for (int row = 0; row < rowCount(); ++row) lines.append(Label(row) + u'=' + ValueAt(row));
  return lines;
}

QModelIndex TValueListEditor::moveCursor(CursorAction cursorAction,
                                         Qt::KeyboardModifiers modifiers) {
  if (cursorAction != MoveNext && cursorAction != MovePrevious) {
    return QTableWidget::moveCursor(cursorAction, modifiers);
  }
  const int row = currentRow() + (cursorAction == MoveNext ? 1 : -1);
  // No cell: the key is left to the window, which moves the keyboard on.
  if (row < 0 || row >= rowCount()) return {};
  return model()->index(row, kValueColumn);
}

void TValueListEditor::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool forward = hint == QAbstractItemDelegate::EditNextItem;
  const bool backward = hint == QAbstractItemDelegate::EditPreviousItem;
  const int row = currentRow() + (forward ? 1 : -1);
  if ((forward || backward) && (row < 0 || row >= rowCount())) {
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    QAbstractScrollArea::focusNextPrevChild(forward);
    return;
  }
  QTableWidget::closeEditor(editor, hint);
}

void TValueListEditor::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  FitValueColumn();
}

int TValueListEditor::FindRow(const QString& label) const {
  for (int row = 0; row < rowCount(); ++row) {
    if (Label(row).compare(label, Qt::CaseInsensitive) == 0) return row;
  }
  return -1;
}

void TValueListEditor::AppendRow(const QString& label, const QString& value) {
  FlagScope scope(programChange_);
  const int row = rowCount();
  insertRow(row);
  auto* labelItem = new QTableWidgetItem(label);
  labelItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  setItem(row, kLabelColumn, labelItem);
  auto* valueItem = new QTableWidgetItem(value);
  valueItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  setItem(row, kValueColumn, valueItem);
}

void TValueListEditor::FitValueColumn() {
  // The value column stretches over the rest of the width; only the label column needs setting.
  horizontalHeader()->resizeSection(kLabelColumn, keyColumnWidth_);
}

}  // namespace folkroll

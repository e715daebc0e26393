/*
 * A list view over a model that asks a function for each row's text. TListBox owns a ListBoxRows,
 * and SetItems and SetRows reset it with a row count and a text function. The view's index,
 * rowCount and data calls read through Text. Key, double-click and paint events add the
 * rowEntered, rowDoubleClicked and painted signals and draw the placeholder text.
 */
#include "platform/list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace folkroll {

void ListBoxRows::Reset(int count, std::function<QString(int)> text) {
  // The reset makes attached views drop their indexes and selection, which is why no row stays
  // selected.
  beginResetModel();
  count_ = count;
  text_ = std::move(text);
  endResetModel();
}

QString ListBoxRows::Text(int row) const {
  return row >= 0 && row < count_ ? text_(row) : QString();
}

QModelIndex ListBoxRows::index(int row, int column, const QModelIndex& parent) const {
  // A flat list of one column: any other column, or any parent, gives an invalid index.
  if (row < 0 || row >= count_ || column != 0 || parent.isValid()) return {};
  return createIndex(row, column);
}

int ListBoxRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count_;
}

QVariant ListBoxRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return Text(index.row());
}

TListBox::TListBox(QWidget* parent) : QListView(parent) {
  setModel(&model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Rows of one height let the view lay out a book of many thousand persons at once.
  setUniformItemSizes(true);
}

int TListBox::count() const {
  return model_.rowCount();
}

int TListBox::currentRow() const {
  return currentIndex().row();
}

void TListBox::setCurrentRow(int row) {
  // model_.index gives an invalid index outside the list, which clears the current row.
  setCurrentIndex(model_.index(row));
}

TListBoxRow TListBox::item(int row) const {
  return TListBoxRow(model_.Text(row));
}

void TListBox::SetItems(const QStringList& rows) {
  // The list is captured by value, so the function keeps its own texts.
  SetRows(static_cast<int>(rows.size()), [rows](int row) { return rows[row]; });
}

void TListBox::SetRows(int count, std::function<QString(int)> text) {
  model_.Reset(count, std::move(text));
}

void TListBox::SetPlaceholderText(const QString& text) {
  if (text == placeholder_) return;
  placeholder_ = text;
  viewport()->update();
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QListView::mouseDoubleClickEvent(event);
  // Anywhere in the list, below the last row too: the handler acts on the selected row.
  if (event->button() == Qt::LeftButton) emit rowDoubleClicked();
}

void TListBox::keyPressEvent(QKeyEvent* event) {
  // Keypad Enter carries KeypadModifier, so that bit alone still counts as no modifier; without a
  // selected row the key goes to the view.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && currentRow() >= 0) {
    emit rowEntered();
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

void TListBox::paintEvent(QPaintEvent* event) {
  QListView::paintEvent(event);
  emit painted();
  if (placeholder_.isEmpty() || model_.rowCount() > 0) return;
  QPainter painter(viewport());
  QColor color = palette().color(QPalette::PlaceholderText);
  painter.setPen(color);
  // Half a line height as margin, for example 8 pixels for a font 16 pixels high.
  const int margin = fontMetrics().height() / 2;
  painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, placeholder_);
}

}  // namespace folkroll

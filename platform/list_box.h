#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QString>
#include <QStringList>
#include <functional>

namespace folkroll {

// One row of a TListBox, shaped like a list widget item so that code reading "item(row)->text()"
// reads it unchanged.
class TListBoxRow {
 public:
  explicit TListBoxRow(QString text) : text_(std::move(text)) {}
  QString text() const { return text_; }
  const TListBoxRow* operator->() const { return this; }

 private:
  QString text_;
};

// The rows of a list box, read from their owner when shown: refilling the list copies nothing.
class ListBoxRows : public QAbstractListModel {
 public:
  // Replaces every row: count rows, whose texts text gives by row.
  void Reset(int count, std::function<QString(int)> text);
  QString Text(int row) const;

  // The view asks for an index of every row each time it lays out the list: it is made without
  // the model's generic checks.
  QModelIndex index(int row, int column = 0,
                    const QModelIndex& parent = QModelIndex()) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  int count_ = 0;
  std::function<QString(int)> text_;
};

// A list box of text rows: a list view over rows filled whole at once. A book of a hundred
// thousand persons is listed without an item object, or even a copy of its text, per row. The user
// selects one row; the rows cannot be edited.
class TListBox : public QListView {
  Q_OBJECT

 public:
  explicit TListBox(QWidget* parent = nullptr);

  int count() const;
  // The selected row, or -1.
  int currentRow() const;
  // Selects row; a row outside the list selects none.
  void setCurrentRow(int row);
  TListBoxRow item(int row) const;

  // Replaces every row; no row is selected afterwards.
  void SetItems(const QStringList& rows);
  // The same for count rows that text gives by row, while they are shown: text must give the rows
  // until the next call.
  void SetRows(int count, std::function<QString(int)> text);
  void clear() { SetItems({}); }

  // A text painted, word-wrapped, where the rows would be while the list has none; empty for
  // none.
  void SetPlaceholderText(const QString& text);
  QString PlaceholderText() const { return placeholder_; }

 signals:
  // The user double-clicked in the list, on a row or below the last one.
  void rowDoubleClicked();
  // The user pressed Enter on the selected row.
  void rowEntered();
  // The list was painted.
  void painted();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  ListBoxRows model_;
  QString placeholder_;
};

}  // namespace folkroll

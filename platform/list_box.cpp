#include "platform/list_box.h"

namespace folkroll {

TListBox::TListBox(QWidget* parent) : QListView(parent) {
  setModel(&model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Rows of one height let the view lay out a book of many thousand persons at once.
  setUniformItemSizes(true);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit rowDoubleClicked();
  });
}

int TListBox::count() const {
  return model_.rowCount();
}

int TListBox::currentRow() const {
  return currentIndex().row();
}

void TListBox::setCurrentRow(int row) {
  setCurrentIndex(model_.index(row));
}

TListBoxRow TListBox::item(int row) const {
  return TListBoxRow(model_.index(row).data().toString());
}

void TListBox::SetItems(const QStringList& rows) {
  model_.setStringList(rows);
}

}  // namespace folkroll

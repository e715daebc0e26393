#include "platform/radio_group.h"

#include <QGridLayout>
#include <QRadioButton>

namespace folkroll {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns,
                         QWidget* parent)
    : QGroupBox(caption, parent) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(8, 2, 8, 2);  // low enough for a one-row group under its caption
  const int count = static_cast<int>(items.size());
  const int columnCount = columns < 1 ? 1 : columns;
  // Items fill the first column from top to bottom, then the next one.
  const int rowsPerColumn = count == 0 ? 1 : (count + columnCount - 1) / columnCount;
  for (int index = 0; index < count; ++index) {
    auto* button = new QRadioButton(items[index], this);
    buttons_.addButton(button, index);
    layout->addWidget(button, index % rowsPerColumn, index / rowsPerColumn);
  }
  // A button that becomes checked while the program is not selecting is the user's choice
  // (click or arrow keys). A click on the button already selected changes nothing.
  connect(&buttons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked && !programSelection_) emit clicked();
  });
}

int TRadioGroup::ItemIndex() const {
  return buttons_.checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
  programSelection_ = true;
  if (QAbstractButton* button = buttons_.button(index)) {
    button->setChecked(true);
  } else if (QAbstractButton* checked = buttons_.checkedButton()) {
    // No item selected: an exclusive group refuses to uncheck its last button.
    buttons_.setExclusive(false);
    checked->setChecked(false);
    buttons_.setExclusive(true);
  }
  programSelection_ = false;
}

}  // namespace folkroll

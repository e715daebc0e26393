#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace folkroll {

// A captioned group of radio buttons laid out in columns; one is selected at a time.
class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  TRadioGroup(const QString& caption, const QStringList& items, int columns,
              QWidget* parent = nullptr);

  // The selected item, or -1 when none is.
  int ItemIndex() const;
  // A selection by the program; emits nothing. An index outside the items selects none.
  void SetItemIndex(int index);

 signals:
  // The user chose another item.
  void clicked();

 private:
  QButtonGroup buttons_;
  bool programSelection_ = false;
};

}  // namespace folkroll

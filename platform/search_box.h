#pragma once

#include <QLineEdit>

namespace folkroll {

// A one-line search field: "Search" shown while it is empty, a button that clears it, Escape
// clears it too, and Down hands the keyboard on (the window decides to whom).
class TSearchBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit TSearchBox(QWidget* parent = nullptr);

 signals:
  // The user pressed Down in the box.
  void downPressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace folkroll

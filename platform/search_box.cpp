/*
 * The box clears its text on Escape and emits downPressed on Down. Keypad keys count as
 * unmodified, but any other modifier sends the key to QLineEdit as usual.
 */
#include "platform/search_box.h"

#include <QKeyEvent>

namespace folkroll {

TSearchBox::TSearchBox(QWidget* parent) : QLineEdit(parent) {
  setPlaceholderText(QStringLiteral("Search"));
  setClearButtonEnabled(true);
}

void TSearchBox::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Escape) {
      clear();
      return;
    }
    if (event->key() == Qt::Key_Down) {
      emit downPressed();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace folkroll

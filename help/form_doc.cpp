#include "help/form_doc.h"

#include <QVBoxLayout>

#include "help/manual_text.h"

namespace folkroll {

TFormDoc::TFormDoc(QWidget* parent) : QDialog(parent), Memo1(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("FormDoc"));
  setWindowTitle(QStringLiteral("FormDoc"));
  // 353 by 374 with the frame; the client area is 345 by 347.
  move(348, 185);
  resize(345, 347);

  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Lines wrap at the window's width, so nothing lies beyond a horizontal scroll bar.
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setPlainText(ManualLines().join(QLatin1Char('\n')));

  // The memo fills the client area and follows the window's size.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Memo1);
}

int TFormDoc::ShowModal() {
  return exec();
}

}  // namespace folkroll

#pragma once

#include <QDialog>
#include <QPlainTextEdit>

namespace folkroll {

// The manual window: the fixed manual text in an editable memo. It is made once and shown again
// by every Help, Doc; what the user types stays until the program ends and is never stored.
class TFormDoc : public QDialog {
  Q_OBJECT

 public:
  explicit TFormDoc(QWidget* parent = nullptr);

  // Shows the window modally; returns when the user has closed it.
  int ShowModal();

  QPlainTextEdit* Memo1;
};

}  // namespace folkroll

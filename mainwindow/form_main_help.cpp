// The Help menu: the manual and About windows, made once at start-up and shown modally.
#include "mainwindow/form_main.h"

namespace folkroll {

void TFormMain::Doc1Click() {
  if (FormDoc) FormDoc->exec();
}

void TFormMain::About1Click() {
  if (AboutBox) AboutBox->exec();
}

}  // namespace folkroll

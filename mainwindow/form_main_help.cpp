#include "mainwindow/form_main.h"

namespace folkroll {

void TFormMain::Doc1Click() {}

void TFormMain::About1Click() {}

}  // namespace folkroll

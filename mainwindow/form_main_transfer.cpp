#include "mainwindow/form_main.h"

namespace folkroll {

void TFormMain::Export1Click() {}

void TFormMain::Import1Click() {}

int TFormMain::FindPersonByName(const QString&) { return -1; }

}  // namespace folkroll

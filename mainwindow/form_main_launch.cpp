#include "mainwindow/form_main.h"

namespace folkroll {

void TFormMain::Sendemail1Click() {}

void TFormMain::Openwww1Click() {}

}  // namespace folkroll

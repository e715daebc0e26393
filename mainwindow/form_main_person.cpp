#include "mainwindow/form_main.h"

namespace folkroll {

void TFormMain::AddRecord1Click() {}

void TFormMain::AppendPerson() {}

}  // namespace folkroll

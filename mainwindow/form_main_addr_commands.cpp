#include "mainwindow/form_main.h"

namespace folkroll {

void TFormMain::AddStreetAddr1Click() {}

void TFormMain::AddPhone1Click() {}

void TFormMain::ChangeType1Click() {}

void TFormMain::AddNew1Click() {}

void TFormMain::DeleteCurrent1Click() {}

}  // namespace folkroll

#pragma once

#include "mainwindow/form_main.h"

namespace folkroll {

// The name of the environment variable that asks the program to say when its window is first on
// screen; the benchmark times a start as the user sees it with it.
inline constexpr char kFirstPaintReportVariable[] = "FOLKROLL_REPORT_FIRST_PAINT";

// When the environment sets kFirstPaintReportVariable, writes one line to standard output as soon
// as the main window has painted its person list for the first time: "shown <rows> <peak kB>",
// the rows the list holds then and the process's peak resident size so far. Does nothing
// otherwise.
void ReportFirstPaint(TFormMain& window);

}  // namespace folkroll

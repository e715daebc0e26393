#pragma once

#include <QStringList>

namespace folkroll {

// The 52 lines of the manual window's text, leading blanks included.
QStringList ManualLines();

}  // namespace folkroll

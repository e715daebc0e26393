#pragma once

#include <QString>
#include <QStringList>

namespace folkroll {

// Turns a filter list of "description|pattern" pairs joined by "|" into file dialog name filters
// "description (patterns)". Patterns separated by ";" become blank-separated, and "*.*" becomes
// "*" so that it also lists files without an extension. A description's own trailing
// "(...)" is replaced by the patterns.
QStringList NameFiltersFromList(const QString& filter);

}  // namespace folkroll

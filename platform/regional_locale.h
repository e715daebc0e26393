#pragma once

#include <QLocale>

#include "book/regional_settings.h"

namespace folkroll {

// The user's short date pattern, separators and clock style, read from a locale.
RegionalSettings RegionalSettingsFromLocale(const QLocale& locale = QLocale());

}  // namespace folkroll

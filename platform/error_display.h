#pragma once

#include <QString>
#include <exception>
#include <utility>

#include "platform/dialogs.h"

namespace folkroll {

// The failure's text with a full stop added, unless it already ends in a character whose code is
// that of "." or lower. An empty text stays empty.
QString WithFullStop(const QString& text);

// Shows a caught failure through the common error display.
void ShowFailure(Dialogs& dialogs, const std::exception& failure);

// Runs an event handler so that no exception reaches Qt's event loop: a failure ends the handler
// and is shown by the common error display.
template <class Handler>
void Guarded(Dialogs& dialogs, Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (const std::exception& failure) {
    ShowFailure(dialogs, failure);
  } catch (...) {
    dialogs.ShowError(QStringLiteral("Unexpected failure."));
  }
}

}  // namespace folkroll

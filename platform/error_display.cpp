#include "platform/error_display.h"

namespace folkroll {

QString WithFullStop(const QString& text) {
  // An empty text stays empty: there is no last character to judge.
  if (text.isEmpty() || text.back().unicode() <= u'.') return text;
  return text + u'.';
}

void ShowFailure(Dialogs& dialogs, const std::exception& failure) {
  // Every failure of ours carries UTF-8 text in what().
  dialogs.ShowError(WithFullStop(QString::fromUtf8(failure.what())));
}

}  // namespace folkroll

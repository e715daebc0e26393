#include "help/manual_text.h"

#include "help/program_info.h"

namespace folkroll {

// A new list is built on each call. After joining, the two trailing empty entries end the text
// with two line feeds after the home page line.
QStringList ManualLines() {
  // The full kHomePage, scheme included, is shown here rather than kHomePageShown. Both constants
  // are read as UTF-8.
  return {
      QStringLiteral("    FOLKROLL"),
      QStringLiteral("     Mini-Manual"),
      QString(),
      QStringLiteral("  Add new person:"),
      QStringLiteral("  1 -> Edit -> Add record"),
      QStringLiteral("  2 -> Right-click List tab -> Add record"),
      QString(),
      QStringLiteral("  Delete person:"),
      QStringLiteral("  1 -> Edit -> Delete record"),
      QStringLiteral("  2 -> List tab -> Right-click -> Delete record"),
      QString(),
      QStringLiteral("  Add another address (for the same person)"),
      QStringLiteral("  -> Address tab -> Type box -> Right-click -> Add new"),
      QString(),
      QStringLiteral("  Double-click = Open Address ( -> Address tab )"),
      QString(),
      QStringLiteral("  Add exra line(s) in address"),
      QStringLiteral("  -> Address tab -> Right-click -> Add Street Addr"),
      QStringLiteral("  -> Address tab -> Right-click -> Add Phone"),
      QString(),
      QStringLiteral("  Send E-mail"),
      QStringLiteral("  -> Address tab -> Right-click -> Send mail"),
      QString(),
      QStringLiteral("  Open WWW (specified URL)"),
      QStringLiteral("  -> Address tab -> Right-click -> Open WWW"),
      QString(),
      QStringLiteral("  Change Folkroll Title"),
      QStringLiteral("  -> Edit -> Change Title"),
      QString(),
      QStringLiteral("  Open additional Folkroll"),
      QStringLiteral("  -> File -> Load"),
      QString(),
      QStringLiteral("  Make Backup"),
      QStringLiteral("  -> File -> Save As"),
      QString(),
      QStringLiteral("  Export ONE address in a text format"),
      QStringLiteral("  -> File -> Export Address"),
      QString(),
      QStringLiteral("  Import an address from a text file"),
      QStringLiteral("  -> File -> Import Address"),
      QString(),
      QString(),
      QStringLiteral("  Remark"),
      QStringLiteral("  The addresses are stored in XML format."),
      QStringLiteral("  Such files can be viewed in Internet Explorer (by double clicking)."),
      QStringLiteral("  They can be modified in IE (go > View > Source code)"),
      QStringLiteral("  or in any text (ASCII) editor (e.g. Notepad)"),
      QString(),
      QStringLiteral("  ") + QString::fromUtf8(kCopyright),
      QStringLiteral("  ") + QString::fromUtf8(kHomePage),
      QString(),
      QString(),
  };
}

}  // namespace folkroll

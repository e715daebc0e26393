#pragma once

#include <QString>
#include <optional>

namespace folkroll {

// What a file dialog starts with. The filter is a list of "description|pattern" pairs joined by
// "|", as in "Folkroll XML (*.xml)|*.xml|All files (*.*)|*.*".
struct FileDialogOptions {
  QString initialFolder;
  QString filter;
  QString defaultExtension;  // without the dot; added when the user types a name without one
};

// The two file dialogs of the main window; each keeps the filter chosen at its previous use.
enum class FileDialogId { Open, Save };

enum class Answer { Yes, No, Cancel };

// Every question, message and file choice the windows make goes through this interface, so tests
// answer them with a script.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A plain message box with an OK button.
  virtual void Message(const QString& text) = 0;
  // "Confirm" box, question icon, Yes and Cancel; true only for Yes (closing the box is Cancel).
  virtual bool Confirm(const QString& text) = 0;
  // "Confirm" box with Yes and No, for a question whose safe answer is No; closing the box is No.
  virtual bool ConfirmYesNo(const QString& text) = 0;
  // "Confirm" box with Yes, No and Cancel; closing the box is Cancel.
  virtual Answer ConfirmYesNoCancel(const QString& text) = 0;
  // Input box with caption, prompt and a preset edit field of at most 255 characters.
  // OK gives the field's text, Cancel gives defaultText.
  virtual QString InputBox(const QString& caption, const QString& prompt,
                           const QString& defaultText) = 0;
  // The same input box for a caller that tells the answers apart: the field's text on OK,
  // nothing on Cancel.
  virtual std::optional<QString> InputQuery(const QString& caption, const QString& prompt,
                                            const QString& defaultText) = 0;
  // The chosen full path, or nothing when the user cancelled.
  virtual std::optional<QString> OpenFile(const FileDialogOptions& options) = 0;
  virtual std::optional<QString> SaveFile(const FileDialogOptions& options) = 0;
  // The filter the user chose at the last SaveFile, counted from 0 in its filter list.
  virtual int ChosenSaveFilter() const = 0;
  // The common error display: error icon, OK button; the text as given (see WithFullStop).
  virtual void ShowError(const QString& text) = 0;
};

}  // namespace folkroll

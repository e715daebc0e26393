/*
 * Implements the Dialogs interface with modal Qt boxes parented to parent_, and opens URLs through
 * the desktop. The yes/no prompts share AskQuestion, which decides what Escape and the close
 * button answer. InputBox falls back to the default text when the user cancels. OpenFile and
 * SaveFile share RunFileDialog, each passing its own remembered filter index. That index is read
 * before the dialog shows and updated only after an accepted choice.
 */
#include "platform/qt_dialogs.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <algorithm>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

#include "platform/file_filter.h"

namespace folkroll {

namespace {

const QString kApplicationTitle = QStringLiteral("Folkroll");
const QString kConfirmTitle = QStringLiteral("Confirm");
constexpr int kInputMaxLength = 255;

// A modal box whose Escape key and close button give the escape button, Cancel unless told.
QMessageBox::StandardButton AskQuestion(QWidget* parent, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton escape = QMessageBox::Cancel) {
  QMessageBox box(QMessageBox::Question, kConfirmTitle, text, buttons, parent);
  // With the default escape of Cancel, Enter gives Yes. Otherwise the escape button is also the
  // default, so in ConfirmYesNo both Enter and Escape give No.
  box.setDefaultButton(escape == QMessageBox::Cancel ? QMessageBox::Yes : escape);
  box.setEscapeButton(escape);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

// A width at which a title bar shows caption whole: the caption in a bold face, as title bars
// often draw it, with room for the window's icon and its buttons.
int CaptionWidth(const QWidget& window, const QString& caption) {
  QFont titleFont = window.font();
  titleFont.setBold(true);
  const QFontMetrics metrics(titleFont);
  // The allowance grows with the font's line height, so larger fonts get a wider margin too.
  return metrics.horizontalAdvance(caption) + 8 * metrics.height();
}

}  // namespace

void QtDialogs::Message(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text, QMessageBox::Ok, parent_);
  box.exec();
}

bool QtDialogs::Confirm(const QString& text) {
  return AskQuestion(parent_, text, QMessageBox::Yes | QMessageBox::Cancel) == QMessageBox::Yes;
}

bool QtDialogs::ConfirmYesNo(const QString& text) {
  return AskQuestion(parent_, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

Answer QtDialogs::ConfirmYesNoCancel(const QString& text) {
  // Escape or the close button gives Cancel, and any result other than Yes or No also maps to
  // Cancel.
  switch (AskQuestion(parent_, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

QString QtDialogs::InputBox(const QString& caption, const QString& prompt,
                            const QString& defaultText) {
  // A cancel returns defaultText, so callers cannot tell it from accepting the text unchanged;
  // InputQuery keeps that difference.
  return InputQuery(caption, prompt, defaultText).value_or(defaultText);
}

std::optional<QString> QtDialogs::InputQuery(const QString& caption, const QString& prompt,
                                             const QString& defaultText) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setInputMode(QInputDialog::TextInput);
  // The line edit is looked up after setInputMode, which puts the dialog in text mode. Because the
  // limit is set before the text, a default longer than 255 characters is cut to fit.
  if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setMaxLength(kInputMaxLength);
  dialog.setTextValue(defaultText);
  // The whole default is selected, so the first keystroke replaces it.
  if (auto* edit = dialog.findChild<QLineEdit*>()) edit->selectAll();
  // The dialog is made at least as wide as the caption needs, so the title bar does not cut the
  // caption short.
  dialog.setMinimumWidth(std::max(dialog.minimumSizeHint().width(), CaptionWidth(dialog, caption)));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

std::optional<QString> QtDialogs::OpenFile(const FileDialogOptions& options) {
  return RunFileDialog(false, options, openFilterIndex_);
}

std::optional<QString> QtDialogs::SaveFile(const FileDialogOptions& options) {
  return RunFileDialog(true, options, saveFilterIndex_);
}

void QtDialogs::ShowError(const QString& text) {
  QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, parent_);
  box.exec();
}

std::optional<QString> QtDialogs::RunFileDialog(bool save, const FileDialogOptions& options,
                                                int& filterIndex) {
  QFileDialog dialog(parent_, save ? QStringLiteral("Save As") : QStringLiteral("Open"),
                     options.initialFolder);
  // Qt's own dialog behaves the same on every desktop.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(options.defaultExtension);

  const QStringList filters = NameFiltersFromList(options.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // A remembered index past the end of this list falls back to the first filter; for example,
    // index 3 with two filters selects filter 0.
    dialog.selectNameFilter(filters.value(filterIndex, filters.first()));
  }
  // A cancelled or empty choice leaves filterIndex as it was.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;

  // The index is stored only when the chosen filter is one of this list's entries.
  if (const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter()); chosen >= 0) {
    filterIndex = static_cast<int>(chosen);
  }
  return dialog.selectedFiles().first();
}

bool QtUrlOpener::Open(const QString& url) {
  // TolerantMode also accepts common slips, such as unescaped spaces.
  return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

}  // namespace folkroll

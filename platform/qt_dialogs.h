#pragma once

#include <QString>
#include <QWidget>

#include "platform/dialogs.h"
#include "platform/url_opener.h"

namespace folkroll {

// The dialogs a user sees: QMessageBox, QInputDialog, QFileDialog. OpenFile and SaveFile are the
// two file dialogs of FileDialogId (Open and Save).
class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  void Message(const QString& text) override;
  bool Confirm(const QString& text) override;
  bool ConfirmYesNo(const QString& text) override;
  Answer ConfirmYesNoCancel(const QString& text) override;
  QString InputBox(const QString& caption, const QString& prompt,
                   const QString& defaultText) override;
  std::optional<QString> InputQuery(const QString& caption, const QString& prompt,
                                    const QString& defaultText) override;
  std::optional<QString> OpenFile(const FileDialogOptions& options) override;
  std::optional<QString> SaveFile(const FileDialogOptions& options) override;
  int ChosenSaveFilter() const override { return saveFilterIndex_; }
  void ShowError(const QString& text) override;

 private:
  // filterIndex is the filter chosen at the dialog's previous use; it takes the one chosen now.
  std::optional<QString> RunFileDialog(bool save, const FileDialogOptions& options,
                                       int& filterIndex);

  QWidget* parent_;
  // Like the filter index of a file dialog component: kept as a number, so it also holds when the
  // next use offers a different filter list.
  int openFilterIndex_ = 0;
  int saveFilterIndex_ = 0;
};

// The desktop's URL handler (QDesktopServices).
class QtUrlOpener : public UrlOpener {
 public:
  bool Open(const QString& url) override;
};

}  // namespace folkroll

#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "platform/dialogs.h"
#include "platform/url_opener.h"

namespace folkroll::test {

// Dialogs answered from a script. Each question takes the next queued answer of its kind; a
// question without a queued answer fails the running test and is answered with Cancel.
class ScriptedDialogs : public Dialogs {
 public:
  struct Call {
    QString kind;  // "Message", "Confirm", "YesNo", "YesNoCancel", "Input", "Open", "Save", "Error"
    QString caption;            // the box's title, or the input box's caption
    QString text;               // the message, the question, or the input box's prompt
    QString defaultText;        // the input box's preset text
    FileDialogOptions options;  // what a file dialog was given
  };

  // Answers Confirm and ConfirmYesNo questions, in order.
  void AnswerConfirm(bool yes) { confirms_.push_back(yes); }
  void AnswerYesNoCancel(Answer answer) { yesNoCancels_.push_back(answer); }
  // nullopt answers Cancel (the input box then gives its default).
  void AnswerInput(std::optional<QString> text) { inputs_.push_back(std::move(text)); }
  // nullopt answers Cancel.
  void AnswerFile(std::optional<QString> path) { files_.push_back(std::move(path)); }

  // True when every queued answer has been used.
  bool AllAnswered() const;

  void Message(const QString& text) override;
  bool Confirm(const QString& text) override;
  bool ConfirmYesNo(const QString& text) override;
  Answer ConfirmYesNoCancel(const QString& text) override;
  QString InputBox(const QString& caption, const QString& prompt,
                   const QString& defaultText) override;
  // Takes the same queued answers as InputBox.
  std::optional<QString> InputQuery(const QString& caption, const QString& prompt,
                                    const QString& defaultText) override;
  std::optional<QString> OpenFile(const FileDialogOptions& options) override;
  std::optional<QString> SaveFile(const FileDialogOptions& options) override;
  int ChosenSaveFilter() const override { return chosenSaveFilter; }
  void ShowError(const QString& text) override;

  // The filter the script "chose" in the save dialog.
  int chosenSaveFilter = 0;
  std::vector<Call> calls;
  QStringList messages;  // texts of Message boxes, in order
  QStringList errors;    // texts shown by the common error display, in order

 private:
  std::deque<bool> confirms_;
  std::deque<Answer> yesNoCancels_;
  std::deque<std::optional<QString>> inputs_;
  std::deque<std::optional<QString>> files_;
};

// A URL opener that records the requests and answers with a set result.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool Open(const QString& url) override {
    opened.push_back(url);
    return result;
  }
  QStringList opened;
  bool result = true;
};

}  // namespace folkroll::test

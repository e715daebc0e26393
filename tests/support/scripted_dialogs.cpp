/*
 * Each dialog method first appends a Call with its kind, caption, text and options, then, if it
 * asks a question, takes the front of the deque for that kind through NextAnswer. Confirm and
 * ConfirmYesNo share one queue, as do InputBox and InputQuery, and OpenFile and SaveFile, so a
 * test queues their answers in the order the window asks. Message and ShowError take no answer and
 * also append their text to messages or errors. AllAnswered tells afterwards whether any queued
 * answer went unused.
 */
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace folkroll::test {

namespace {

// Takes the next queued answer; without one, fails the running test (naming the question, so the
// failure shows which dialog the script did not expect) and gives the Cancel answer.
template <class T>
T NextAnswer(std::deque<T>& queue, const QString& kind, const QString& question, T cancel) {
  // ADD_FAILURE does not stop the test, so the code under test carries on with the Cancel value
  // instead of ending inside a dialog.
  if (queue.empty()) {
    ADD_FAILURE() << "No scripted answer for " << kind.toStdString() << " \""
                  << question.toStdString() << "\"";
    return cancel;
  }
  // The answer is copied before pop_front destroys the front element.
  const T answer = queue.front();
  queue.pop_front();
  return answer;
}

}  // namespace

bool ScriptedDialogs::AllAnswered() const {
  return confirms_.empty() && yesNoCancels_.empty() && inputs_.empty() && files_.empty();
}

void ScriptedDialogs::Message(const QString& text) {
  calls.push_back({QStringLiteral("Message"), QStringLiteral("Folkroll"), text, {}, {}});
  messages.append(text);
}

bool ScriptedDialogs::Confirm(const QString& text) {
  calls.push_back({QStringLiteral("Confirm"), QStringLiteral("Confirm"), text, {}, {}});
  // calls.back().kind is read after the push, so a failure names this call's kind, here "Confirm".
  return NextAnswer(confirms_, calls.back().kind, text, false);
}

bool ScriptedDialogs::ConfirmYesNo(const QString& text) {
  calls.push_back({QStringLiteral("YesNo"), QStringLiteral("Confirm"), text, {}, {}});
  return NextAnswer(confirms_, calls.back().kind, text, false);
}

Answer ScriptedDialogs::ConfirmYesNoCancel(const QString& text) {
  calls.push_back({QStringLiteral("YesNoCancel"), QStringLiteral("Confirm"), text, {}, {}});
  return NextAnswer(yesNoCancels_, calls.back().kind, text, Answer::Cancel);
}

QString ScriptedDialogs::InputBox(const QString& caption, const QString& prompt,
                                  const QString& defaultText) {
  // Cancel gives the default text, as the real input box does.
  return InputQuery(caption, prompt, defaultText).value_or(defaultText);
}

std::optional<QString> ScriptedDialogs::InputQuery(const QString& caption, const QString& prompt,
                                                   const QString& defaultText) {
  calls.push_back({QStringLiteral("Input"), caption, prompt, defaultText, {}});
  // The prompt names the question in a failure; InputBox comes through here too, so its call is
  // also recorded as "Input".
  return NextAnswer<std::optional<QString>>(inputs_, calls.back().kind, prompt, std::nullopt);
}

std::optional<QString> ScriptedDialogs::OpenFile(const FileDialogOptions& options) {
  calls.push_back({QStringLiteral("Open"), {}, {}, {}, options});
  // A file dialog has no question text, so its filter is what names the dialog that went
  // unanswered.
  return NextAnswer<std::optional<QString>>(files_, calls.back().kind, options.filter,
                                            std::nullopt);
}

std::optional<QString> ScriptedDialogs::SaveFile(const FileDialogOptions& options) {
  calls.push_back({QStringLiteral("Save"), {}, {}, {}, options});
  return NextAnswer<std::optional<QString>>(files_, calls.back().kind, options.filter,
                                            std::nullopt);
}

void ScriptedDialogs::ShowError(const QString& text) {
  calls.push_back({QStringLiteral("Error"), QStringLiteral("Folkroll"), text, {}, {}});
  errors.append(text);
}

}  // namespace folkroll::test

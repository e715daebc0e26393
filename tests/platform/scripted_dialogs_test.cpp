/*
 * Checks ScriptedDialogs, which hands out queued answers to Confirm, YesNoCancel, InputBox and the
 * file dialogs in the order they were queued, and records each call with its kind, texts and
 * options. Messages and errors need no answer and are also kept in their own lists. A question
 * with nothing queued fails the test without stopping it, and is answered as a cancel.
 */
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace folkroll::test {
namespace {

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryCall) {
  ScriptedDialogs dialogs;
  dialogs.AnswerConfirm(true);
  dialogs.AnswerConfirm(false);
  dialogs.AnswerYesNoCancel(Answer::No);
  dialogs.AnswerInput("Friends");
  // A null input answer makes InputBox give back its default text, here "Old", as the fifth call
  // shows.
  dialogs.AnswerInput(std::nullopt);
  dialogs.AnswerFile("/tmp/book.xml");
  dialogs.AnswerFile(std::nullopt);

  EXPECT_TRUE(dialogs.Confirm("Save changes?"));
  EXPECT_FALSE(dialogs.Confirm("Delete?"));
  EXPECT_EQ(dialogs.ConfirmYesNoCancel("Add Record?"), Answer::No);
  EXPECT_EQ(dialogs.InputBox("Book Title", "Enter New Title", "Old"), "Friends");
  EXPECT_EQ(dialogs.InputBox("Book Title", "Enter New Title", "Old"), "Old");
  const FileDialogOptions options{"/home", "XML|*.xml", "xml"};
  EXPECT_EQ(dialogs.OpenFile(options), QString("/tmp/book.xml"));
  EXPECT_EQ(dialogs.SaveFile(options), std::nullopt);
  dialogs.Message("Error occurred loading: x");
  dialogs.ShowError("Cannot open file Folkroll.ini.");
  EXPECT_TRUE(dialogs.AllAnswered());

  QStringList kinds;
  // Every call is recorded, answered or not, so Message and Error appear among the nine kinds.
  for (const auto& call : dialogs.calls) kinds.append(call.kind);
  EXPECT_EQ(kinds, (QStringList{"Confirm", "Confirm", "YesNoCancel", "Input", "Input", "Open",
                                "Save", "Message", "Error"}));
  EXPECT_EQ(dialogs.calls[3].caption, "Book Title");
  EXPECT_EQ(dialogs.calls[3].text, "Enter New Title");
  EXPECT_EQ(dialogs.calls[3].defaultText, "Old");
  EXPECT_EQ(dialogs.calls[5].options.initialFolder, "/home");
  EXPECT_EQ(dialogs.messages, QStringList{"Error occurred loading: x"});
  EXPECT_EQ(dialogs.errors, QStringList{"Cannot open file Folkroll.ini."});
}

TEST(ScriptedDialogs, AnUnexpectedQuestionFailsTheTestAndIsCancelled) {
  ScriptedDialogs dialogs;
  bool answer = true;
  // EXPECT_NONFATAL_FAILURE checks the failure text and lets the test go on, so the cancelled
  // answer can be checked afterwards.
  EXPECT_NONFATAL_FAILURE(answer = dialogs.Confirm("Save changes?"),
                          "No scripted answer for Confirm \"Save changes?\"");
  EXPECT_FALSE(answer);
  Answer threeWay = Answer::Yes;
  EXPECT_NONFATAL_FAILURE(threeWay = dialogs.ConfirmYesNoCancel("Add Record?"), "Add Record?");
  EXPECT_EQ(threeWay, Answer::Cancel);
  QString text;
  EXPECT_NONFATAL_FAILURE(text = dialogs.InputBox("Book Title", "Enter New Title", "Old"),
                          "Enter New Title");
  EXPECT_EQ(text, "Old");

  // An answer left unused makes AllAnswered false.
  dialogs.AnswerConfirm(true);
  EXPECT_FALSE(dialogs.AllAnswered());
}

}  // namespace
}  // namespace folkroll::test

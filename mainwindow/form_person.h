#pragma once

#include <QDialog>
#include <QString>

#include "platform/dialogs.h"
#include "platform/value_list_editor.h"

namespace folkroll {

// A person to add, with the type of its first address: what Add Record's entry window gives, and
// what Import takes from an address file naming a person the book does not have.
struct NewPerson {
  QString firstName;
  QString middle;
  QString lastName;
  QString birthday;
  QString addrType;
};

// The person entry window of Add Record: first name, middle name, last name, birthday and the
// first address's type in a five-row grid. It has no buttons; closing it asks "Add Record?".
// Made once; the values typed stay from one use to the next.
class TFormPerson : public QDialog {
  Q_OBJECT

 public:
  explicit TFormPerson(Dialogs& dialogs, QWidget* parent = nullptr);

  // Shows the window modally; returns when it has closed. FAccepted then tells whether a person
  // is to be added with the five values below.
  int ShowModal();

  // Every attempt to close the window comes here. Yes and No let it close, Cancel keeps it open;
  // Yes copies the five values, untrimmed, and accepts when any of them is non-blank.
  void FormCloseQuery(bool& CanClose);
  // The five values as the last Yes copied them.
  NewPerson Entered() const;

  TValueListEditor* PersonEditor;

  QString FMiddle;
  QString FFirstName;
  QString FLastName;
  QString FBirthday;
  bool FAccepted = false;
  QString FAddrType;

 public slots:
  // Escape and the title bar's close button both end here, so neither bypasses the question.
  void reject() override;

 private:
  void FormCreate();

  Dialogs& dialogs_;
};

}  // namespace folkroll

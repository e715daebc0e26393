#include "mainwindow/form_person.h"

#include <QHeaderView>

#include "mainwindow/address_rows.h"
#include "mainwindow/launch_targets.h"

namespace folkroll {

namespace {

// Labels of the grid's rows, in order; the values are read by label.
const QString kFirstName = QString::fromLatin1(kFirstNameLabel);
const QString kMiddle = QString::fromLatin1(kMiddleLabel);
const QString kLastName = QString::fromLatin1(kLastNameLabel);
const QString kBirthday = QString::fromLatin1(kBirthdayLabel);
const QString kAddrType = QString::fromLatin1(kAddrTypeLabel);

// A grid row is this high, its 1-pixel grid line included.
constexpr int kRowHeight = 18 + 1;

}  // namespace

TFormPerson::TFormPerson(Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), PersonEditor(new TValueListEditor(this)), dialogs_(dialogs) {
  setObjectName(QStringLiteral("FormPerson"));
  setWindowTitle(QStringLiteral("FormPerson"));
  // 318 wide with the frame: a client width of 310.
  move(403, 167);
  resize(310, height());

  PersonEditor->setObjectName(QStringLiteral("PersonEditor"));
  PersonEditor->move(0, 8);
  PersonEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  PersonEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  PersonEditor->SetKeyColumnWidth(114);
  for (const QString& label : {kFirstName, kMiddle, kLastName, kBirthday})
    PersonEditor->AddLine(label + QLatin1Char('='));
  PersonEditor->AddLine(kAddrType + QStringLiteral("=Home"));

  FormCreate();
}

void TFormPerson::FormCreate() {
  PersonEditor->SetTitles(QStringLiteral("Field"), QStringLiteral("Value"));
  // The title row and the five rows, each with its grid line, fill the grid without scrolling;
  // a large font must not make the rows taller than that.
  PersonEditor->verticalHeader()->setMinimumSectionSize(1);
  PersonEditor->verticalHeader()->setDefaultSectionSize(kRowHeight);
  for (int row = 0; row < PersonEditor->RowCount(); ++row)
    PersonEditor->setRowHeight(row, kRowHeight);
  PersonEditor->horizontalHeader()->setFixedHeight(kRowHeight);
  const int clientHeight = (PersonEditor->RowCount() + 1) * kRowHeight;
  const int frame = 2 * PersonEditor->frameWidth();
  PersonEditor->resize(PersonEditor->width(), clientHeight + frame);
  resize(width(), PersonEditor->height() + 8);
  PersonEditor->resize(width() - 8, PersonEditor->height());
}

int TFormPerson::ShowModal() {
  // The keyboard starts in the first value, so the user can type the name at once.
  PersonEditor->setCurrentCell(0, 1);
  PersonEditor->setFocus();
  return exec();
}

void TFormPerson::FormCloseQuery(bool& CanClose) {
  const Answer answer = dialogs_.ConfirmYesNoCancel(QStringLiteral("Add Record?"));
  CanClose = answer != Answer::Cancel;
  FAccepted = false;
  if (answer != Answer::Yes) return;

  const QString firstName = PersonEditor->Value(kFirstName);
  const QString middle = PersonEditor->Value(kMiddle);
  const QString lastName = PersonEditor->Value(kLastName);
  const QString birthday = PersonEditor->Value(kBirthday);
  const QString addrType = PersonEditor->Value(kAddrType);
  FAccepted = !IsBlank(firstName) || !IsBlank(middle) || !IsBlank(lastName) || !IsBlank(birthday) ||
              !IsBlank(addrType);
  FFirstName = firstName;
  FMiddle = middle;
  FLastName = lastName;
  FBirthday = birthday;
  FAddrType = addrType;
}

NewPerson TFormPerson::Entered() const {
  return {FFirstName, FMiddle, FLastName, FBirthday, FAddrType};
}

void TFormPerson::reject() {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (canClose) QDialog::reject();
}

}  // namespace folkroll

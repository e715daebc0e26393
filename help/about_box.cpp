/*
 * Builds a fixed-layout About dialog: an aqua panel fills the client area, and labels and a
 * picture are placed on it at set pixel positions. Label5 acts as a link. The dialog filters its
 * mouse events, and a left-button release inside the label calls Label5Click, which asks the
 * UrlOpener to open the home page. opener_ is held by reference, so the opener must outlive the
 * dialog.
 */
#include "help/about_box.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QVBoxLayout>

#include "help/program_info.h"

// The picture's source, an XPM image kept in the repository.
#include "help/about_picture.xpm"

namespace folkroll {

namespace {

const QColor kAqua(0, 255, 255);
const QColor kFuchsia(255, 0, 255);
const QColor kRed(255, 0, 0);

// A label on the panel at left, top, sized to its text.
QLabel* PlaceLabel(QWidget* panel, const char* name, const QString& text, int left, int top,
                   const QColor& color) {
  // Parented to the panel, the label is deleted with it. Every later font change needs another
  // adjustSize, because this one sizes the label to its text in the current font.
  auto* label = new QLabel(text, panel);
  label->setObjectName(QString::fromLatin1(name));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  label->move(left, top);
  label->adjustSize();
  return label;
}

}  // namespace

TAboutBox::TAboutBox(UrlOpener& opener, QWidget* parent)
    : QDialog(parent), Panel1(new QFrame(this)), opener_(opener) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  // 229 by 181 with the frame; the client area is 221 by 154.
  move(550, 157);
  resize(221, 154);

  // The panel fills the client area: aqua, a lowered outer and a raised inner bevel.
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Panel1->setLineWidth(1);
  QPalette panelPalette = Panel1->palette();
  panelPalette.setColor(QPalette::Window, kAqua);
  panelPalette.setColor(QPalette::Light, Qt::white);
  panelPalette.setColor(QPalette::Dark, QColor(128, 128, 128));
  Panel1->setPalette(panelPalette);
  // Without autofill the panel's Window colour is not painted, and the aqua would not show.
  Panel1->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Panel1);

  // The title uses the dialog's own text colour, while the other labels use fixed colours.
  const QColor windowText = palette().color(QPalette::WindowText);
  Label1 = PlaceLabel(Panel1, "Label1", QString::fromUtf8(kProgramName), 80, 8, windowText);
  QFont titleFont = Label1->font();
  titleFont.setBold(true);
  titleFont.setPointSize(10);
  Label1->setFont(titleFont);
  // Sized again because the bold 10-point font makes the text larger.
  Label1->adjustSize();

  Label5 = PlaceLabel(Panel1, "Label5", QString::fromUtf8(kHomePageShown), 80, 32, kFuchsia);
  QFont linkFont = Label5->font();
  linkFont.setUnderline(true);
  Label5->setFont(linkFont);
  Label5->adjustSize();
  Label5->setCursor(Qt::PointingHandCursor);
  // Routes the label's mouse events through eventFilter below, which is what makes the label
  // clickable.
  Label5->installEventFilter(this);

  Image1 = new QLabel(Panel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(QPixmap(about_picture_xpm));
  Image1->move(8, 4);
  Image1->adjustSize();

  Label2 = PlaceLabel(Panel1, "Label2", QStringLiteral("All your people"), 80, 64, kRed);
  Label3 = PlaceLabel(Panel1, "Label3", QStringLiteral("on one roll"), 96, 80, kRed);
  Label6 =
      PlaceLabel(Panel1, "Label6", QStringLiteral("Version ") + QString::fromUtf8(kProgramVersion),
                 96, 104, kRed);
  Label4 = PlaceLabel(Panel1, "Label4", QString::fromUtf8(kCopyrightShort), 64, 128, kRed);
}

int TAboutBox::ShowModal() {
  return exec();
}

void TAboutBox::Label5Click() {
  // The link reports nothing: a page the desktop cannot open is ignored.
  try {
    opener_.Open(QString::fromUtf8(kHomePage));
  } catch (...) {
  }
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  // Only a left release still inside the label counts, so pressing and dragging off the label
  // cancels the click. Returning true consumes the event, and every other event goes on to
  // QDialog.
  if (watched == Label5 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      Label5->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
    Label5Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace folkroll

#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>

#include "platform/url_opener.h"

namespace folkroll {

// The About window: the program's title, picture, home page link, slogan, version and copyright on
// an aqua panel. Made once; every Help, About shows it again.
class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(UrlOpener& opener, QWidget* parent = nullptr);

  // Shows the window modally; returns when the user has closed it.
  int ShowModal();

  // Opens the home page; the window stays open. A page that cannot be opened is ignored.
  void Label5Click();

  QFrame* Panel1;
  QLabel* Label1;
  QLabel* Label5;
  QLabel* Image1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label6;
  QLabel* Label4;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  UrlOpener& opener_;
};

}  // namespace folkroll

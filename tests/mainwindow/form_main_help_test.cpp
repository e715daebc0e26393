// The Help menu: Doc and About show the windows made at start-up, modally, again and again.
#include <QApplication>
#include <QTimer>
#include <functional>

#include "help/about_box.h"
#include "help/form_doc.h"
#include "tests/support/window_fixture.h"

namespace folkroll::test {
namespace {

class HelpMenuTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WriteSettings("x=1\r\n");
    Open();
    // As at start-up, the main window owns them.
    formDoc_ = new TFormDoc(window_.get());
    aboutBox_ = new TAboutBox(urlOpener_, window_.get());
    window_->SetHelpWindows(formDoc_, aboutBox_);
  }

  // Triggers action; while its window is shown, runs whileShown with the modal window and then
  // closes that window as the user does. Returns when the action has returned.
  void ShowAndClose(QAction* action, const std::function<void(QWidget*)>& whileShown) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) {
        // Whatever was shown must not keep the test waiting.
        formDoc_->reject();
        aboutBox_->reject();
        return;
      }
      whileShown(modal);
      ran = true;
      modal->close();
    });
    action->trigger();
    EXPECT_TRUE(ran) << "the window was not shown modally";
  }

  TFormDoc* formDoc_ = nullptr;
  TAboutBox* aboutBox_ = nullptr;
};

TEST_F(HelpMenuTest, DocShowsTheSameManualWindowAgainWithTheUsersEdit) {
  ShowAndClose(window_->Doc1, [this](QWidget* modal) {
    EXPECT_EQ(modal, formDoc_);
    EXPECT_TRUE(modal->isVisible());
    formDoc_->Memo1->appendPlainText("my note");
  });
  EXPECT_FALSE(formDoc_->isVisible());

  ShowAndClose(window_->Doc1, [this](QWidget* modal) {
    EXPECT_EQ(modal, formDoc_);
    EXPECT_TRUE(formDoc_->Memo1->toPlainText().endsWith("\nmy note"));
  });
  EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(HelpMenuTest, AboutShowsTheAboutWindow) {
  ShowAndClose(window_->About1, [this](QWidget* modal) {
    EXPECT_EQ(modal, aboutBox_);
    EXPECT_EQ(modal->windowTitle(), "About");
  });
  EXPECT_FALSE(aboutBox_->isVisible());
}

TEST_F(HelpMenuTest, WithoutHelpWindowsTheCommandsDoNothing) {
  window_->SetHelpWindows(nullptr, nullptr);
  window_->Doc1->trigger();
  window_->About1->trigger();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(dialogs_.calls.empty());
}

}  // namespace
}  // namespace folkroll::test

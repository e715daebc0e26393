// Send e-mail and Open www: the exact request handed to the desktop for each value the grid shows,
// the messages for empty values and for a request the desktop cannot carry out.
#include "tests/support/window_fixture.h"

namespace folkroll::test {
namespace {

enum class Command { SendEmail, OpenWww };

struct LaunchCase {
  const char* name;
  Command command;
  const char* stored;   // the E-mail or URL field of the shown address
  const char* target;   // the request sent, or nullptr for none
  const char* message;  // the message shown, or nullptr for none
};

void PrintTo(const LaunchCase& c, std::ostream* out) {
  *out << c.name;
}

class LaunchTest : public WindowTest {
 protected:
  // The book of friends, showing its first listed person's first address.
  TFormMain& Start() { return StartWith("book_friends.xml"); }

  IXMLAddressType Shown() const { return Address(window_->PersonNo(), window_->AddrNo()); }

  // Stores the field in the book and shows the address again, so the grid shows it.
  void Show(Command command, const char* value) {
    if (command == Command::SendEmail) {
      Shown().SetEmail(value);
    } else {
      Shown().SetURL(value);
    }
    window_->ShowAddress(window_->PersonNo(), window_->AddrNo());
  }

  void Run(Command command) {
    (command == Command::SendEmail ? window_->Sendemail1 : window_->Openwww1)->trigger();
  }
};

class LaunchTargetTest : public LaunchTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchTargetTest, SendsExactlyTheTargetOrShowsTheMessage) {
  const LaunchCase& c = GetParam();
  Start();
  Show(c.command, c.stored);
  const QStringList grid = GridRows();
  const bool edited = window_->Edited();

  Run(c.command);

  EXPECT_EQ(urlOpener_.opened, c.target ? QStringList{c.target} : QStringList{});
  EXPECT_EQ(dialogs_.messages, c.message ? QStringList{c.message} : QStringList{});
  EXPECT_TRUE(dialogs_.errors.isEmpty());
  // Only reads: the sheet stays as it was.
  EXPECT_EQ(GridRows(), grid);
  EXPECT_EQ(window_->Edited(), edited);
}

INSTANTIATE_TEST_SUITE_P(
    Launch, LaunchTargetTest,
    ::testing::Values(
        LaunchCase{"Mail", Command::SendEmail, "ann@example.org", "mailto:ann@example.org",
                   nullptr},
        LaunchCase{"MailKeepsBlanks", Command::SendEmail, " ann@example.org\t",
                   "mailto: ann@example.org\t", nullptr},
        LaunchCase{"MailEncodesHeaderCharacters", Command::SendEmail,
                   "a@b.org?subject=x&attach=/etc/passwd#top%20",
                   "mailto:a@b.org%3Fsubject=x%26attach=/etc/passwd%23top%2520", nullptr},
        LaunchCase{"MailEmpty", Command::SendEmail, "", nullptr, "No e-mail address specified"},
        LaunchCase{"MailBlank", Command::SendEmail, " \t ", nullptr, "No e-mail address specified"},
        LaunchCase{"BareHost", Command::OpenWww, "example.org", "http://example.org", nullptr},
        LaunchCase{"Trimmed", Command::OpenWww, "  example.org/a \r\n", "http://example.org/a",
                   nullptr},
        LaunchCase{"Http", Command::OpenWww, "http://example.org", "http://example.org", nullptr},
        LaunchCase{"HttpsUpperCase", Command::OpenWww, "HTTPS://EXAMPLE.ORG", "HTTPS://EXAMPLE.ORG",
                   nullptr},
        LaunchCase{"HttpMixedCase", Command::OpenWww, "Http://example.org", "Http://example.org",
                   nullptr},
        LaunchCase{"HttpWithoutSlashes", Command::OpenWww, "http:example.org",
                   "http://http:example.org", nullptr},
        LaunchCase{"HttpInThePath", Command::OpenWww, "example.com/http-docs",
                   "http://example.com/http-docs", nullptr},
        LaunchCase{"OtherScheme", Command::OpenWww, "ftp://example.org", "http://ftp://example.org",
                   nullptr},
        LaunchCase{"LocalFile", Command::OpenWww, "file:///usr/bin/xterm?http",
                   "http://file:///usr/bin/xterm?http", nullptr},
        LaunchCase{"UrlEmpty", Command::OpenWww, "", nullptr, "No URL specified"},
        LaunchCase{"UrlBlank", Command::OpenWww, " ", nullptr, "No URL specified"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the user sees is what is sent: a value typed into the grid and not stored yet too.
TEST_F(LaunchTest, TheValueTypedIntoTheGridIsSentBeforeItIsStored) {
  TFormMain& window = Start();
  window.CheckBoxShowAll->setChecked(true);
  Shown().SetEmail("stored@example.org");
  Shown().SetURL("stored.example.org");
  EditValue("E-mail", "typed@example.org");
  EditValue("URL", "typed.example.org");

  window.Sendemail1->trigger();
  window.Openwww1->trigger();

  EXPECT_EQ(urlOpener_.opened,
            (QStringList{"mailto:typed@example.org", "http://typed.example.org"}));
  EXPECT_EQ(FromBook(Shown().Email()), "stored@example.org");
  EXPECT_TRUE(window.Edited());
}

TEST_F(LaunchTest, ARequestTheDesktopCannotCarryOutIsReported) {
  Start();
  Show(Command::SendEmail, "ann@example.org");
  Show(Command::OpenWww, "example.org");
  urlOpener_.result = false;

  Run(Command::SendEmail);
  Run(Command::OpenWww);

  EXPECT_EQ(dialogs_.messages,
            (QStringList{"Error  No application is set up to open this address  occurred at: "
                         "mailto:ann@example.org",
                         "Error  No application is set up to open this address  occurred "
                         "opening: http://example.org"}));
}

TEST_F(LaunchTest, WithoutAnAddressTheValueCountsAsEmpty) {
  WriteSettings("x=1\r\n");
  Open();
  Run(Command::SendEmail);
  Run(Command::OpenWww);
  EXPECT_EQ(dialogs_.messages, (QStringList{"No e-mail address specified", "No URL specified"}));
  EXPECT_TRUE(urlOpener_.opened.isEmpty());
}

}  // namespace
}  // namespace folkroll::test

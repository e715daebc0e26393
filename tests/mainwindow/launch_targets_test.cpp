#include "mainwindow/launch_targets.h"

#include <gtest/gtest.h>

namespace folkroll {
namespace {

struct TargetCase {
  QString input;
  QString expected;
};

// Shows the input, quoted, when a case fails.
void PrintTo(const TargetCase& c, std::ostream* out) {
  *out << '"' << c.input.toStdString() << '"';
}

class MailtoTargetTest : public ::testing::TestWithParam<TargetCase> {};

// For example "a#b%20c" becomes "a%23b%2520c": '#' turns into %23, and the '%' of %20 turns into
// %25, so it is not read as an escape.
TEST_P(MailtoTargetTest, SendsOnlyTheAddress) {
  EXPECT_EQ(MailtoTarget(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MailtoTargetTest,
    ::testing::Values(TargetCase{"ann@example.org", "mailto:ann@example.org"},
                      // As stored: blanks around the address stay.
                      TargetCase{"  ann@example.org ", "mailto:  ann@example.org "},
                      // Nothing can add headers, a subject, a body, an attachment or a fragment.
                      TargetCase{"ann@example.org?subject=hi&body=x",
                                 "mailto:ann@example.org%3Fsubject=hi%26body=x"},
                      TargetCase{"ann@example.org?attach=/etc/passwd",
                                 "mailto:ann@example.org%3Fattach=/etc/passwd"},
                      TargetCase{"a#b%20c", "mailto:a%23b%2520c"},
                      TargetCase{"Ann Lee <ann@example.org>", "mailto:Ann Lee <ann@example.org>"},
                      TargetCase{"ännä@exämple.org", "mailto:ännä@exämple.org"}));

class WebTargetTest : public ::testing::TestWithParam<TargetCase> {};

// "http:example.com" lacks the two slashes after the colon, so it counts as no scheme and gets the
// prefix.
TEST_P(WebTargetTest, OpensOnlyAWebAddress) {
  EXPECT_EQ(WebTarget(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebTargetTest,
    ::testing::Values(TargetCase{"example.com", "http://example.com"},
                      TargetCase{"http://example.com", "http://example.com"},
                      TargetCase{"https://example.com/a?b", "https://example.com/a?b"},
                      // The scheme in any letter case.
                      TargetCase{"HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM"},
                      TargetCase{"Https://example.com", "Https://example.com"},
                      TargetCase{"hTTp://example.com", "hTTp://example.com"},
                      // "http" elsewhere is no scheme.
                      TargetCase{"example.com/http-docs", "http://example.com/http-docs"},
                      TargetCase{"httpbin.org", "http://httpbin.org"},
                      TargetCase{"http:example.com", "http://http:example.com"},
                      // Other schemes never reach the desktop as such.
                      TargetCase{"file:///usr/bin/xterm?http", "http://file:///usr/bin/xterm?http"},
                      TargetCase{"ftp://example.com", "http://ftp://example.com"},
                      TargetCase{"javascript:alert(1)", "http://javascript:alert(1)"}));

// Codes 0 to 32 are cut only at the ends: "  a  b  " keeps its inner two blanks. 0xA0 and 0x7F are
// above 32, so they stay.
TEST(TrimBlanksTest, RemovesCodesUpTo32AtBothEndsOnly) {
  const struct {
    QString text;
    QString trimmed;
  } cases[] = {
      {"", ""},
      {" ", ""},
      {"\t\r\n \x01\x1f", ""},
      {QString(QChar(0)) + "a b" + QChar(0), "a b"},
      {"  a  b  ", "a  b"},
      // Code 160 (no-break space) and other characters above 32 stay.
      {QString(QChar(0xA0)) + "a", QString(QChar(0xA0)) + "a"},
      {"\x7f", "\x7f"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimBlanks(c.text), c.trimmed) << c.text.toStdString();
    // IsBlank must agree with trimming leaving nothing, and every case checks this.
    EXPECT_EQ(IsBlank(c.text), c.trimmed.isEmpty()) << c.text.toStdString();
  }
}

}  // namespace
}  // namespace folkroll

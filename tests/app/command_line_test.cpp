/*
 * Checks how ParseCommandLine turns the program's arguments into a CommandLine: the Run it picks,
 * the book path it resolves and the text it prepares for printing. Each test runs in a fresh
 * temporary folder that holds an empty club.xml and is made the current folder, so relative book
 * names resolve inside it. The parameterized suite feeds wrong argument lists and checks the
 * message and the exit code RunWithoutWindow returns.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/qt_printers.h"

namespace folkroll {
namespace {

using Run = CommandLine::Run;

class CommandLineTest : public ::testing::Test {
 protected:
  // The empty club.xml must exist before the book-argument cases run. The current folder is
  // switched only after that, and the old one is kept so TearDown can restore it for later tests.
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    QFile book(folder_.filePath("club.xml"));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    oldCurrent_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
  }
  void TearDown() override { QDir::setCurrent(oldCurrent_); }

  // The list is taken by value so the program path can be put in front without touching the
  // caller's list. ParseCommandLine treats that first entry as the program itself.
  static CommandLine Parse(QStringList arguments) {
    arguments.prepend(QStringLiteral("/usr/bin/folkroll"));
    return ParseCommandLine(arguments);
  }

  QTemporaryDir folder_;
  QString oldCurrent_;
};

TEST_F(CommandLineTest, NoArgumentsOpenTheWindowOnTheRememberedBook) {
  const CommandLine command = Parse({});
  EXPECT_EQ(command.run, Run::Window);
  EXPECT_TRUE(NeedsWindow(command));
  EXPECT_TRUE(command.bookFile.isEmpty());
}

TEST_F(CommandLineTest, ABookArgumentIsOpenedByItsFullPath) {
  const CommandLine command = Parse({QStringLiteral("club.xml")});
  EXPECT_EQ(command.run, Run::Window);
  // The relative name is resolved against the current folder set in SetUp, so it equals the
  // absolute path inside the temporary folder.
  EXPECT_EQ(command.bookFile, QDir(folder_.path()).absoluteFilePath("club.xml"));
  // "--" ends the options, so a book whose name starts with "-" opens too.
  EXPECT_EQ(Parse({QStringLiteral("--"), QStringLiteral("club.xml")}).bookFile, command.bookFile);
}

TEST_F(CommandLineTest, HelpAndVersionPrintAndNeedNoWindow) {
  for (const QString& option :
       {QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("--help-all")}) {
    const CommandLine help = Parse({option});
    EXPECT_EQ(help.run, Run::Help);
    EXPECT_FALSE(NeedsWindow(help));
    EXPECT_TRUE(help.output.contains(QStringLiteral("[BOOK]"))) << help.output.toStdString();
    EXPECT_TRUE(help.output.contains(QStringLiteral("--version")));
  }
  for (const QString& option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
    const CommandLine version = Parse({option});
    EXPECT_EQ(version.run, Run::Version);
    EXPECT_FALSE(NeedsWindow(version));
    EXPECT_EQ(version.output, QStringLiteral("Folkroll " FOLKROLL_VERSION "\n"));
  }
  EXPECT_EQ(RunWithoutWindow(Parse({QStringLiteral("--version")})), 0);
}

struct MistakeCase {
  const char* name;
  QStringList arguments;
  const char* reason;  // what the first line of the message says after "folkroll: "
};

void PrintTo(const MistakeCase& c, std::ostream* out) {
  *out << c.name;
}

class CommandLineMistakeTest : public CommandLineTest,
                               public ::testing::WithParamInterface<MistakeCase> {};

// Only the text before the first line break is compared with the case's reason, while the hint
// toward --help may appear anywhere in the output.
TEST_P(CommandLineMistakeTest, ExplainsOnStandardErrorAndExitsWithTwo) {
  const CommandLine command = Parse(GetParam().arguments);
  EXPECT_EQ(command.run, Run::Mistake);
  EXPECT_FALSE(NeedsWindow(command));
  EXPECT_EQ(command.output.section(u'\n', 0, 0),
            QStringLiteral("folkroll: ") + QString::fromUtf8(GetParam().reason));
  EXPECT_TRUE(command.output.contains(QStringLiteral("Try 'folkroll --help'")));
  EXPECT_EQ(RunWithoutWindow(command), kCommandLineMistake);
  EXPECT_EQ(kCommandLineMistake, 2);
}

// Test names come from each case's name field. MissingBook relies on other.xml not existing in the
// folder. TwoBooks passes the same existing file twice, so only the count of books is wrong.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineMistakeTest,
    ::testing::Values(
        MistakeCase{"UnknownLongOption", {"--frobnicate"}, "Unknown option 'frobnicate'."},
        MistakeCase{"UnknownShortOption", {"-x", "club.xml"}, "Unknown option 'x'."},
        MistakeCase{"MissingBook", {"other.xml"}, "No such book: other.xml"},
        MistakeCase{"FolderForABook", {"."}, ". is a folder, not a book file"},
        MistakeCase{"TwoBooks", {"club.xml", "club.xml"}, "One book at a time: club.xml club.xml"},
        MistakeCase{"ServerWithoutSync", {"--server", "https://dav.example/", "club.xml"},
                    "--server goes with --sync"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folkroll

// A process saving a large book is killed with SIGKILL at random moments, many times: the book
// file on disk is always whole, either the version before the save or the one after it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "book/folkroll_types.h"
#include "book/xml_document.h"
#include "child_process.h"
#include "large_book.h"
#include "tests/book/book_test_support.h"

namespace folkroll {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 200;
constexpr int kPersons = 2000;

// The bytes Save writes for one version of the large book, and how long that save took.
struct Version {
  std::string bytes;
  Clock::duration saveTime{};
};

Version SaveVersion(const std::string& fileName, char version) {
  TXMLDocument document;
  document.SetFileName(fileName);
  test::MarkVersion(GetFolkroll(document), version);
  const Clock::time_point start = Clock::now();
  document.SaveToFile();
  return {test::ReadBytes(fileName), Clock::now() - start};
}

// Removes what a killed save left beside the book (its temporary file); gives how many.
int RemoveLeftovers(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename() != "book.xml") {
      fs::remove(entry.path());
      ++count;
    }
  }
  return count;
}

TEST(KillDuringSave, TheBookIsAlwaysTheOldOrTheNewVersionWhole) {
  test::TempFolder folder;
  const std::string book = folder.File("book.xml");
  test::WriteBytes(book, test::LargeBookText(kPersons));
  const Version newVersion = SaveVersion(book, 'B');
  const Version oldVersion = SaveVersion(book, 'A');
  ASSERT_NE(oldVersion.bytes, newVersion.bytes);

  const std::random_device::result_type seed = std::random_device()();
  std::mt19937 random(seed);
  // From right after the book was read to a few saves later, so that kills land before, during
  // and after writes, flushes and renames.
  const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(
      3 * std::max(oldVersion.saveTime, newVersion.saveTime));
  std::uniform_int_distribution<long> delay(0, longest.count());

  int oldCount = 0, newCount = 0, lost = 0, leftovers = 0, finished = 0;
  for (int run = 0; run < kRuns; ++run) {
    test::WriteBytes(book, oldVersion.bytes);
    // Saves the new and the old version in turn, as fast as it can, until it is killed.
    test::ChildProcess child([&book](test::ChildProcess& self) {
      TXMLDocument document;
      document.SetFileName(book);
      const IXMLFolkrollType root = GetFolkroll(document);
      self.Report("r");
      for (int save = 0;; ++save) {
        test::MarkVersion(root, save % 2 == 0 ? 'B' : 'A');
        document.SaveToFile();
      }
    });
    ASSERT_TRUE(child.WaitForReport()) << "the child could not read the book";
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    child.Kill();
    child.Wait();
    if (!test::KilledBySigkill(child.Status())) ++finished;

    const std::string onDisk = test::ReadBytes(book);
    if (onDisk == oldVersion.bytes) {
      ++oldCount;
    } else if (onDisk == newVersion.bytes) {
      ++newCount;
    } else {
      ++lost;
      ADD_FAILURE() << "run " << run << ": the book is neither version (" << onDisk.size()
                    << " bytes)";
    }
    leftovers += RemoveLeftovers(folder.Path());
  }
  EXPECT_EQ(finished, 0) << "a child ended by itself";

  // The figures for the README.
  std::printf(
      "[  FIGURES ] kill during save: %d runs (book of %d persons, %zu bytes, save %lld us), "
      "%d books lost; old version %d, new version %d, temporary files left %d; seed %u\n",
      kRuns, kPersons, oldVersion.bytes.size(),
      static_cast<long long>(
          std::chrono::duration_cast<std::chrono::microseconds>(oldVersion.saveTime).count()),
      lost, oldCount, newCount, leftovers, seed);
  EXPECT_EQ(lost, 0);

  // Each version is a book that opens.
  for (const Version* version : {&oldVersion, &newVersion}) {
    test::WriteBytes(book, version->bytes);
    TXMLDocument document;
    document.SetFileName(book);
    EXPECT_EQ(GetFolkroll(document).Person().Count(), kPersons);
  }
}

}  // namespace
}  // namespace folkroll

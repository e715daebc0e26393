// Faults during a save, for real on disk, each in a child process: the file size limit reached
// partway, the book's folder gone, a folder in place of the file. Save Book, the automatic save
// when the book is closed and Save Book As each fail with a clear message and leave the file on
// disk exactly as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "book/book_copy.h"
#include "book/book_error.h"
#include "book/folkroll_types.h"
#include "book/xml_document.h"
#include "child_process.h"
#include "large_book.h"
#include "tests/book/book_test_support.h"

namespace folkroll {
namespace {

namespace fs = std::filesystem;

enum class Fault { kFileSizeLimit, kFolderGone, kFolderInPlaceOfFile };
enum class Route { kSaveBook, kAutomaticSave, kSaveBookAs };

struct FaultCase {
  Fault fault;
  Route route;
};

std::string FaultName(Fault fault) {
  switch (fault) {
    case Fault::kFileSizeLimit:
      return "FileSizeLimit";
    case Fault::kFolderGone:
      return "FolderGone";
    case Fault::kFolderInPlaceOfFile:
      return "FolderInPlaceOfFile";
  }
  return "";
}

std::string RouteName(Route route) {
  switch (route) {
    case Route::kSaveBook:
      return "SaveBook";
    case Route::kAutomaticSave:
      return "AutomaticSave";
    case Route::kSaveBookAs:
      return "SaveBookAs";
  }
  return "";
}

// Names the case in test listings, in place of its bytes.
void PrintTo(const FaultCase& param, std::ostream* out) {
  *out << FaultName(param.fault) << " during " << RouteName(param.route);
}

// The system's reason for each fault, as the save passes it on.
std::string Reason(Fault fault) {
  switch (fault) {
    case Fault::kFileSizeLimit:
      return "File too large";
    case Fault::kFolderGone:
      return "No such file or directory";
    case Fault::kFolderInPlaceOfFile:
      return "Is a directory";
  }
  return "";
}

class SaveFaultTest : public testing::TestWithParam<FaultCase> {
 protected:
  SaveFaultTest() {
    test::WriteBytes(Book(), oldBook_);
    test::WriteBytes(Copy(), kOldCopy);
  }
  ~SaveFaultTest() override {
    std::error_code ignored;
    if (fs::exists(Moved(), ignored)) {
      fs::remove_all(folder_.Path(), ignored);
      fs::rename(Moved(), folder_.Path(), ignored);
    }
  }

  std::string Book() const { return folder_.File("book.xml"); }
  std::string Copy() const { return folder_.File("copy.xml"); }
  std::string Target() const { return GetParam().route == Route::kSaveBookAs ? Copy() : Book(); }
  // Where the folder goes when it is gone.
  fs::path Moved() const { return folder_.Path().string() + "-gone"; }

  // In the child, right before the save.
  void Inflict(Fault fault) const {
    switch (fault) {
      case Fault::kFileSizeLimit: {
        // Well below the book's size, so that the write stops partway; the signal is ignored so
        // that the write fails with EFBIG, as on a full disk, instead of ending the process.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        break;
      }
      case Fault::kFolderGone:
        fs::rename(folder_.Path(), Moved());
        break;
      case Fault::kFolderInPlaceOfFile:
        fs::remove(Target());
        fs::create_directory(Target());
        test::WriteBytes(fs::path(Target()) / "inside.txt", "kept");
        break;
    }
  }

  // Opens the book, changes it, inflicts the fault and saves by the route; gives the failure.
  std::string SaveInChild() const {
    test::ChildProcess child([this](test::ChildProcess& self) {
      auto document = std::make_unique<TXMLDocument>();
      document->SetFileName(Book());
      const IXMLFolkrollType book = GetFolkroll(*document);
      test::MarkVersion(book, 'N');
      Inflict(GetParam().fault);
      try {
        switch (GetParam().route) {
          case Route::kSaveBook:
            document->SaveToFile();
            break;
          case Route::kAutomaticSave:
            document->Close();
            break;
          case Route::kSaveBookAs:
            SaveBookCopy(book, Copy());
            break;
        }
        self.Report("<saved>");
      } catch (const BookError& error) {
        self.Report(error.what());
      }
      // The document's own automatic save would try again as it goes; the test is over.
      document.release();
    });
    const std::string report = child.Wait();
    EXPECT_TRUE(test::EndedNormally(child.Status())) << "status " << child.Status();
    return report;
  }

  const std::string oldBook_ = test::LargeBookText(1000);
  static constexpr const char* kOldCopy = "<Folkroll><Remark>Old copy</Remark></Folkroll>\r\n";
  test::TempFolder folder_;
};

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_P(SaveFaultTest, FailsWithAClearMessageAndLeavesTheFileAsItWas) {
  const FaultCase& param = GetParam();
  const std::string failure = SaveInChild();

  const std::string expected = param.route == Route::kSaveBookAs
                                   ? "Cannot create file " + Copy()
                                   : "Cannot save file " + Book() + ": " + Reason(param.fault);
  EXPECT_EQ(failure, expected);

  // The folder as the fault left it: moved away, or in its place.
  const fs::path folder = param.fault == Fault::kFolderGone ? Moved() : folder_.Path();
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"book.xml", "copy.xml"}))
      << "a temporary file was left behind";
  if (param.fault == Fault::kFolderGone) {
    EXPECT_FALSE(fs::exists(folder_.Path())) << "the save created the folder again";
  }
  const fs::path target = folder / fs::path(Target()).filename();
  if (param.fault == Fault::kFolderInPlaceOfFile) {
    EXPECT_EQ(Names(target), std::vector<std::string>{"inside.txt"});
    EXPECT_EQ(test::ReadBytes(target / "inside.txt"), "kept");
  }
  // Whatever the route, neither the book nor the copy changed.
  if (param.fault != Fault::kFolderInPlaceOfFile || param.route == Route::kSaveBookAs) {
    EXPECT_EQ(test::ReadBytes(folder / "book.xml"), oldBook_);
  }
  if (param.fault != Fault::kFolderInPlaceOfFile || param.route != Route::kSaveBookAs) {
    EXPECT_EQ(test::ReadBytes(folder / "copy.xml"), kOldCopy);
  }
}

std::vector<FaultCase> AllCases() {
  std::vector<FaultCase> cases;
  for (Fault fault : {Fault::kFileSizeLimit, Fault::kFolderGone, Fault::kFolderInPlaceOfFile})
    for (Route route : {Route::kSaveBook, Route::kAutomaticSave, Route::kSaveBookAs})
      cases.push_back({fault, route});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFaultTest, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                           return FaultName(info.param.fault) + "During" +
                                  RouteName(info.param.route);
                         });

}  // namespace
}  // namespace folkroll

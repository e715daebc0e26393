#include "bench/book_benchmark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/first_paint_report.h"
#include "bench/book_generator.h"
#include "bench/floor.h"
#include "bench/fresh_process.h"
#include "bench/memory_probe.h"
#include "bench/timing.h"
#include "bench/window_session.h"
#include "book/atomic_file.h"
#include "book/folkroll_types.h"
#include "book/vcard_book.h"
#include "book/xml_document.h"
#include "platform/text8.h"

namespace folkroll::bench {

namespace {

// The goals of the commands at the goal size.
const Goal kOpenGoal{1.5, {}};
const Goal kOpenInProcessGoal{2.0, {}};
const Goal kSaveGoal{1.3, {}};
const Goal kMemoryGoal{1.3, {}};
const Goal kSaveAsGoal{1.5, {}};
const Goal kExportGoal{1.0, "median of the runs after the first, which also saves the UIDs"};
const Goal kImportGoal{2.0, {}};
const Goal kFrameGoal{16, {}};
const Goal kListGoal{150, {}};
// The list commands that find most lines' keys and their order in the person index.
const Goal kIndexGoal{100, {}};
const Goal kNoSaveNote{0, "the book's folder moved away, so the save fails at once"};
const Goal kNoGoal{};

std::string Local(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

// The files of one book size: the working folder holds the settings file and the address text
// files; the books lie in a folder of their own, which can be moved away to keep a command's save
// from writing.
class BookFolder {
 public:
  explicit BookFolder(int persons) {
    if (!root_.isValid()) throw std::runtime_error("cannot make a temporary folder");
    QDir(root_.path()).mkpath(QStringLiteral("books"));
    WriteBook(Local(Book()), persons, 1);
    WriteBook(Local(SecondBook()), persons, 2);
  }

  QString Working() const { return root_.path(); }
  QString Book() const { return Books() + QStringLiteral("/book.xml"); }
  QString SecondBook() const { return Books() + QStringLiteral("/second.xml"); }
  QString Copy() const { return Books() + QStringLiteral("/copy.xml"); }
  QString FloorFile() const { return Books() + QStringLiteral("/floor.xml"); }
  QString Books() const { return root_.filePath(QStringLiteral("books")); }
  QString TextFile(const QString& name) const { return root_.filePath(name); }

  void MoveBooksAway() const { Rename(Books(), Away()); }
  void BringBooksBack() const { Rename(Away(), Books()); }

 private:
  QString Away() const { return root_.filePath(QStringLiteral("books.away")); }
  static void Rename(const QString& from, const QString& to) {
    if (!QDir().rename(from, to)) throw std::runtime_error("cannot rename " + from.toStdString());
  }

  QTemporaryDir root_;
};

// Measures the floor on the book file as the program leaves it.
void MeasureFloor(const BookFolder& folder, int persons, int runs, ResultTable& table) {
  const std::string book = Local(folder.Book());
  std::unique_ptr<pugi::xml_document> document;
  const double parse = MedianMs(runs,
                                {[&](int) { document = std::make_unique<pugi::xml_document>(); },
                                 [&](int) { BareParse(book, *document); },
                                 {}},
                                "bare parse");
  const double save = MedianMs(
      runs, {{}, [&](int) { BareSave(*document, Local(folder.FloorFile())); }, {}}, "bare save");
  const double copy = MedianMs(
      runs, {{}, [&](int) { PlainCopy(book, Local(folder.FloorFile())); }, {}}, "plain copy");
  QFile::remove(folder.FloorFile());
  table.SetFloor(Floor::kParse, persons, parse);
  table.SetFloor(Floor::kSave, persons, save);
  table.Add("Floor: bare pugixml parse", persons, parse);
  table.Add("Floor: bare pugixml save, fsync", persons, save);
  table.Add("Floor: plain file copy, fsync", persons, copy);
  table.SetFileSize(persons, static_cast<double>(QFileInfo(folder.Book()).size()) / 1e6);
}

// Opening as the user sees it: the program started afresh in the working folder, whose settings
// file names the book, until its window has painted the filled list, paired run by run with a
// fresh process that only parses the book. No window of the benchmark holds the book meanwhile.
void MeasureFreshOpening(const BookFolder& folder, int persons, int runs, ResultTable& table) {
  const int timeoutMs = 60000 + persons / 10;
  const std::string working = Local(folder.Working());
  std::vector<double> programMs, parseMs, programKb, parseKb;
  for (int run = 0; run < runs; ++run) {
    const FirstLine parsed =
        TimeFirstLine(FOLKROLL_BARE_PARSE_PATH, {Local(folder.Book())}, working, {}, timeoutMs);
    if (parsed.words.size() != 3 || parsed.words[0] != "parsed")
      throw std::runtime_error("the bare parse process did not parse the book");
    // The list is sorted as the benchmark's own windows sort it.
    const FirstLine shown = TimeFirstLine(
        FOLKROLL_PROGRAM_PATH, {}, working,
        {std::string(kFirstPaintReportVariable) + "=1", "LC_ALL=en_US.UTF-8"}, timeoutMs);
    if (shown.words.size() != 3 || shown.words[0] != "shown" ||
        std::stoi(shown.words[1]) != persons)
      throw std::runtime_error("the program did not show the book's persons");
    parseMs.push_back(parsed.ms);
    programMs.push_back(shown.ms);
    parseKb.push_back(std::stod(parsed.words[2]));
    programKb.push_back(std::stod(shown.words[2]));
  }
  const double parse = Median(parseMs, "bare parse process");
  table.SetFloor(Floor::kParseProcess, persons, parse);
  table.Add("Floor: a fresh process that parses the book", persons, parse);
  table.Add("Open as the user sees it (the program started until its window shows the list)",
            persons, Median(programMs, "program started"), Floor::kParseProcess, kOpenGoal);
  const double parsePeak = Median(parseKb, "bare parse process, peak kB") / 1024;
  table.SetFloor(Floor::kParseProcessMemory, persons, parsePeak);
  table.Add("Floor: peak memory of the bare parse process", persons, parsePeak, Floor::kNone,
            kNoGoal, "MB");
  table.Add("Peak memory of the program started, until its window shows the list", persons,
            Median(programKb, "program started, peak kB") / 1024, Floor::kParseProcessMemory,
            kMemoryGoal, "MB");
}

void MeasureMemory(const BookFolder& folder, int persons, ResultTable& table) {
  const MemoryUse bare = ProbeMemory(QStringLiteral("parse"), folder.Book());
  const MemoryUse window = ProbeMemory(QStringLiteral("window"), folder.Book());
  table.SetFloor(Floor::kTree, persons, static_cast<double>(bare.peakKb) / 1024);
  table.Add("Peak memory of opening", persons, static_cast<double>(window.peakKb) / 1024,
            Floor::kTree, kMemoryGoal, "MB");
  table.Add("Floor: peak memory of the bare parse", persons,
            static_cast<double>(bare.peakKb) / 1024, Floor::kNone, kNoGoal, "MB");

  // The book as a vCard file, imported into a new book, against opening the book itself.
  const std::string vcf = Local(folder.Copy()) + ".probe.vcf";
  {
    TXMLDocument document;
    document.SetFileName(Local(folder.Book()));
    document.Open();
    detail::ReplaceFileWith(vcf, [&](detail::ByteSink& sink) {
      WriteBookVCards(GetFolkroll(document), VCardVersion::k40, sink);
    });
    document.Discard();
  }
  const MemoryUse import =
      ProbeMemory(QStringLiteral("vcard-import"), QFile::decodeName(vcf.c_str()));
  QFile::remove(QFile::decodeName(vcf.c_str()));
  table.SetFloor(Floor::kBookMemory, persons, static_cast<double>(window.peakKb) / 1024);
  table.Add("Peak memory of importing the book's vCard file into a new book", persons,
            static_cast<double>(import.peakKb) / 1024, Floor::kBookMemory, {1.5, {}}, "MB");
}

// The commands on the open window.
class Commands {
 public:
  Commands(const BookFolder& folder, WindowSession& session, int persons, int runs,
           ResultTable& table)
      : folder_(folder), session_(session), persons_(persons), runs_(runs), table_(table) {}

  void Run() {
    LoadBook();
    SortSwitch();
    Search();
    RowCommands();
    Saves();
    ListCommands();
    Transfer();
  }

 private:
  TFormMain& Window() { return session_.Window(); }

  // Times body on the open window; each run is checked for unexpected questions and errors.
  void Measure(const std::string& command, Floor floor, const Goal& goal,
               const std::function<void(int)>& prepare, const std::function<void(int)>& body,
               bool expectMessage = false, const std::function<void(int)>& after = {}) {
    const double ms = MedianMs(runs_,
                               {prepare,
                                [&](int run) {
                                  body(run);
                                  WindowSession::Settle();
                                },
                                [&](int run) {
                                  if (after) after(run);
                                  session_.Check(command, expectMessage);
                                }},
                               command);
    table_.Add(command, persons_, ms, floor, goal);
  }

  // The row a run works on: one near the middle of the list, another in each run.
  int RunRow(int run) const {
    const int count = session_.Window().ListBox->count();
    return std::min(count / 2 + run, count - 1);
  }

  // Chooses a row of the list and opens its person on the address page, as a double-click does.
  void OpenRow(int row) {
    Window().SetActivePage(Window().TabSheetList);
    Window().ListBox->setCurrentRow(row);
    Window().ListBoxDblClick();
    WindowSession::Settle();
    session_.Check("Double-click on a row");
  }

  void LoadBook() {
    // Each run loads the other book; the open one is saved first, so its automatic save does not
    // count.
    Measure(
        "Load Book (a second book)", Floor::kParse, kNoGoal,
        [&](int run) {
          Window().SaveBook();
          session_.Dialogs().AnswerFile(run % 2 == 0 ? folder_.SecondBook() : folder_.Book());
        },
        [&](int) { Window().Load1Click(); });
    if (runs_ % 2 == 1) {
      Window().SaveBook();
      session_.Dialogs().AnswerFile(folder_.Book());
      Window().Load1Click();
      session_.Check("Load Book");
    }
  }

  void SwitchSortOrder() {
    Window().RadioGroupSort->SetItemIndex(1 - Window().RadioGroupSort->ItemIndex());
    Window().RadioGroupSortClick();
  }

  void SortSwitch() {
    // The first switch after opening sorts every line in the other order; later ones find the
    // other order's keys from before. The user clicks once the window is on screen: what the
    // window does right after its first paint is done by then.
    Measure(
        "Sort switch, the first after opening", Floor::kNone, kIndexGoal,
        [&](int) {
          session_.Close();
          session_.Open();
          session_.Check("Open");
          WindowSession::Settle();
        },
        [&](int) { SwitchSortOrder(); }, false, [&](int) { SwitchSortOrder(); });
    Measure("Sort switch, back and forth", Floor::kNone, kListGoal, {},
            [&](int) { SwitchSortOrder(); });
    if (Window().RadioGroupSort->ItemIndex() != 0) SwitchSortOrder();
  }

  // Types text into the search box after what it holds, as a keystroke does.
  void Type(const QString& text) { Window().EditSearch->insert(text); }

  void Search() {
    // The first search of a book makes the folded texts of every person. As with the sort
    // switch, the user types once the window is on screen.
    Measure(
        "Search: the first keystroke after opening", Floor::kNone, kListGoal,
        [&](int) {
          session_.Close();
          session_.Open();
          session_.Check("Open");
          WindowSession::Settle();
        },
        [&](int) { Type(QStringLiteral("e")); }, false, [&](int) { Window().EditSearch->clear(); });
    // "e" is in nearly every person: the next letter looks through almost the whole book again.
    Measure(
        "Search: a further keystroke", Floor::kNone, kFrameGoal,
        [&](int) {
          Window().EditSearch->setText(QStringLiteral("e"));
          WindowSession::Settle();
        },
        [&](int) { Type(QStringLiteral("r")); });
    Measure(
        "Search: Backspace (a wider query)", Floor::kNone, kFrameGoal,
        [&](int) {
          Window().EditSearch->setText(QStringLiteral("er"));
          WindowSession::Settle();
        },
        [&](int) { Window().EditSearch->backspace(); });
    Measure(
        "Search: clearing the box (the whole list again)", Floor::kNone, kFrameGoal,
        [&](int) {
          Window().EditSearch->setText(QStringLiteral("er"));
          WindowSession::Settle();
        },
        [&](int) { Window().EditSearch->clear(); });
  }

  void RowCommands() {
    Measure(
        "Double-click a row in the middle", Floor::kNone, kFrameGoal,
        [&](int run) {
          Window().SetActivePage(Window().TabSheetList);
          Window().ListBox->setCurrentRow(RunRow(run));
          WindowSession::Settle();
        },
        [&](int) { Window().ListBoxDblClick(); });
    Measure(
        "Change Type", Floor::kNone, kFrameGoal,
        [&](int run) {
          OpenRow(RunRow(run));
          session_.Dialogs().AnswerInput(QStringLiteral("Office"));
        },
        [&](int) { Window().ChangeType1Click(); });
    Measure(
        "Add New (address)", Floor::kNone, kFrameGoal,
        [&](int run) {
          OpenRow(RunRow(run));
          session_.Dialogs().AnswerInput(QStringLiteral("Summer house"));
        },
        [&](int) { Window().AddNew1Click(); });
    Measure(
        "Delete Current (address)", Floor::kNone, kFrameGoal,
        [&](int run) {
          OpenRow(RunRow(run));
          session_.Dialogs().AnswerInput(QStringLiteral("Extra"));
          Window().AddNew1Click();
          WindowSession::Settle();
          session_.Check("Add New");
          session_.Dialogs().AnswerConfirm(true);
        },
        [&](int) { Window().DeleteCurrent1Click(); });
  }

  void Saves() {
    Measure(
        "Store an address (and save the book)", Floor::kSave, kSaveGoal,
        [&](int run) {
          OpenRow(RunRow(run));
          Window().ValueAddrEditor->SetValue(QStringLiteral("Town"),
                                             QStringLiteral("Town %1").arg(run));
        },
        [&](int) { Window().StoreAddress(Window().PersonNo(), Window().AddrNo()); });
    Measure("Save Book", Floor::kSave, kSaveGoal, {}, [&](int) { Window().Save1Click(); });
    Measure(
        "Save Book As", Floor::kSave, kSaveAsGoal,
        [&](int) { session_.Dialogs().AnswerFile(folder_.Copy()); },
        [&](int) { Window().SaveAs1Click(); });
    // The first export gives every person its UID and saves the book; the runs after it write the
    // file alone, which is what the goal is about.
    Measure(
        "Export vCard (the whole book, 4.0)", Floor::kSave, kExportGoal,
        [&](int run) {
          OpenRow(RunRow(run));  // nothing pending in the grid, so nothing is asked
          session_.Dialogs().AnswerFile(folder_.Copy() + ".vcf");
          session_.Dialogs().chosenSaveFilter = 0;
        },
        [&](int) { Window().ExportVCard1Click(); });
    ImportVCard();
  }

  // Imports the export of the whole book into a new book, as a user moving their contacts does;
  // the book goes back to the generated one after each run.
  void ImportVCard() {
    Measure(
        "Import vCard (the export of the whole book, into a new book; and save it)", Floor::kOpen,
        kImportGoal,
        [&](int run) {
          session_.Dialogs().AnswerFile(folder_.Books() + QStringLiteral("/new%1.xml").arg(run));
          session_.Dialogs().AnswerInput(QStringLiteral("Imported"));
          Window().NewBook1Click();
          WindowSession::Settle();
          session_.Check("New Book");
          session_.Dialogs().AnswerFile(folder_.Copy() + ".vcf");
        },
        [&](int) { Window().ImportVCard1Click(); }, true,
        [&](int run) {
          session_.Dialogs().AnswerFile(folder_.Book());
          Window().Load1Click();
          WindowSession::Settle();
          QFile::remove(folder_.Books() + QStringLiteral("/new%1.xml").arg(run));
        });
  }

  void ListCommands() {
    Measure(
        "Add Record", Floor::kNone, kIndexGoal,
        [&](int run) {
          TFormPerson& form = session_.PersonForm();
          form.PersonEditor->SetValue(QString::fromLatin1(kFirstNameLabel), QStringLiteral("Added"));
          form.PersonEditor->SetValue(QString::fromLatin1(kLastNameLabel),
                                      QStringLiteral("Person %1").arg(run));
          session_.Dialogs().AnswerYesNoCancel(Answer::Yes);
          // The user closes the entry window as soon as it is shown.
          QTimer::singleShot(0, &form, [&form] { form.reject(); });
        },
        [&](int) { Window().AddRecord1Click(); });
    Measure(
        "Delete Record", Floor::kNone, kIndexGoal,
        [&](int) {
          Window().SetActivePage(Window().TabSheetList);
          Window().ListBox->setCurrentRow(RunRow(0));
          session_.Dialogs().AnswerConfirm(true);
        },
        [&](int) { Window().DeleteRecord1Click(); });
  }

  // An address text file for the person of row, or for a new person when row is -1.
  QString WriteAddressFile(int row, int run) {
    QString first = QStringLiteral("Importé");
    QString middle;
    // A name no person has yet, also after the imports before.
    QString last = QStringLiteral("Nouveau %1").arg(++imports_);
    if (row >= 0) {
      const auto person = Window().Book()->Person().Items(Window().PersonNoOfRow(row));
      first = FromBook(person.FirstName());
      middle = FromBook(person.Middle());
      last = FromBook(person.LastName());
    }
    const QString path = folder_.TextFile(QStringLiteral("import%1.txt").arg(run));
    WriteTextLines(
        path, {QStringLiteral("Type=Home"), QStringLiteral("First Name=") + first,
               QStringLiteral("Middle=") + middle, QStringLiteral("Last Name=") + last,
               QStringLiteral("Street Addr 1=12 Import Road"),
               QStringLiteral("Street Addr 2=Flat 3 & 4"), QStringLiteral("Town=Åkersberga"),
               QStringLiteral("Phone=+46 555 0101"), QStringLiteral("E-mail=import@example.org")});
    return path;
  }

  void Import(const std::string& command, bool newPerson, bool save) {
    Measure(
        command, save ? Floor::kSave : Floor::kNone,
        save ? kNoGoal : (newPerson ? kListGoal : kNoSaveNote),
        [&, newPerson, save](int run) {
          Window().SetActivePage(Window().TabSheetList);
          session_.Dialogs().AnswerFile(WriteAddressFile(newPerson ? -1 : RunRow(run), run));
          if (!save) folder_.MoveBooksAway();
        },
        [&](int) { Window().Import1Click(); }, !save,
        [&, save](int) {
          if (!save) folder_.BringBooksBack();
        });
  }

  void Transfer() {
    Measure(
        "Export Address", Floor::kNone, kFrameGoal,
        [&](int run) { Window().ListBox->setCurrentRow(RunRow(run)); },
        [&](int) { Window().Export1Click(); });
    Import("Import Address, existing person (and save the book)", false, true);
    Import("Import Address, existing person, without the save", false, false);
    Import("Import Address, new person (and save the book)", true, true);
    Import("Import Address, new person, without the save", true, false);
  }

  const BookFolder& folder_;
  WindowSession& session_;
  int persons_;
  int runs_;
  ResultTable& table_;
  int imports_ = 0;
};

}  // namespace

void BenchmarkBook(int persons, int runs, ResultTable& table) {
  const BookFolder folder(persons);
  WindowSession session(folder.Working(), folder.Book());
  // A first opening writes back what opening a generated book changes (blank fields of the first
  // person), so that every run and the floor work on the same file.
  session.Open();
  session.Check("Open");
  session.Close();

  MeasureFloor(folder, persons, runs, table);
  MeasureFreshOpening(folder, persons, runs, table);
  const double open = MedianMs(runs,
                               {{},
                                [&](int) { session.Open(); },
                                [&](int) {
                                  session.Check("Open");
                                  session.Close();
                                }},
                               "open");
  table.SetFloor(Floor::kOpen, persons, open);
  table.Add("Open from the settings file (list filled and shown, first address shown)", persons,
            open, Floor::kParse, kOpenInProcessGoal);
  MeasureMemory(folder, persons, table);

  session.Open();
  session.Check("Open");
  Commands(folder, session, persons, runs, table).Run();

  table.Add("Automatic save at close (window closed)", persons,
            MedianMs(runs,
                     {[&](int run) {
                        session.Window().Book()->SetRemark("Title " + std::to_string(run));
                      },
                      [&](int) { session.Close(); },
                      [&](int) {
                        session.Check("Close");
                        session.Open();
                      }},
                     "automatic save"),
            Floor::kSave, kSaveGoal);
}

}  // namespace folkroll::bench

#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "book/date_time.h"
#include "book/folkroll_types.h"
#include "book/regional_settings.h"
#include "book/xml_document.h"
#include "mainwindow/address_rows.h"
#include "mainwindow/person_filter.h"
#include "mainwindow/person_index.h"
#include "mainwindow/sync_settings_dialog.h"
#include "platform/book_lock.h"
#include "platform/dialogs.h"
#include "platform/error_display.h"
#include "platform/list_box.h"
#include "platform/radio_group.h"
#include "platform/search_box.h"
#include "platform/url_opener.h"
#include "platform/value_list_editor.h"

namespace folkroll {

// The main window: owner of the open book, its person list and its address sheet. The components
// are public members named as the user's help and the menus refer to them; every handler runs
// inside the common error guard when Qt calls it.
class AddressTextFile;
class TFormPerson;
struct NewPerson;
class SyncSession;
struct SyncOutcome;

class TFormMain : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the components and menus, then runs FormCreate, which opens startBook when it is not
  // empty, else the book the settings file names.
  TFormMain(Dialogs& dialogs, UrlOpener& urlOpener, const RegionalSettings& regional,
            const QString& startBook = QString(), QWidget* parent = nullptr);
  // Runs FormDestroy. The automatic save of the book belongs to closing the window (closeEvent).
  ~TFormMain() override;

  // Closes the window when nobody is there to answer (the process was asked to end): edits typed
  // into the grid are stored, and a book that cannot be saved is written to a recovery file.
  void CloseUnattended();

  // Components.
  QTabWidget* PageControl;
  QWidget* TabSheetList;
  TRadioGroup* RadioGroupSort;
  TSearchBox* EditSearch;
  TListBox* ListBox;
  QWidget* TabSheetAddr;
  QFrame* PanelTop;
  QCheckBox* CheckBoxShowAll;
  QLabel* Label1;
  QComboBox* ComboBoxAddr;
  TValueListEditor* ValueAddrEditor;
  std::unique_ptr<TXMLDocument> XMLDocAddr;

  // Menus.
  QMenuBar* MainMenu1;
  QMenu* File1;
  QAction* NewBook1;
  QAction* Load1;
  QAction* Save1;
  QAction* SaveAs1;
  QAction* N3;
  QAction* Import1;
  QAction* Export1;
  QAction* N4;
  QAction* ImportVCard1;
  QAction* ExportVCard1;
  QAction* N6;
  QAction* SyncSettings1;
  QAction* SyncNow1;
  QAction* Quit1;
  QMenu* Edit1;
  QAction* AddRecord2;
  QAction* DeleteRecord2;
  QAction* N2;
  QAction* ChangeTitle1;
  QMenu* Help1;
  QAction* Doc1;
  QAction* About1;
  // Ctrl+F, anywhere in the window: to the search box.
  QAction* Find1;
  QMenu* PopupMenuPerson;
  QAction* AddRecord1;
  QAction* DeleteRecord1;
  QAction* N5;
  QAction* ExportAsVCard1;
  QMenu* PopupMenuAddr;
  QAction* AddStreetAddr1;
  QAction* AddPhone1;
  QAction* N1;
  QAction* Sendemail1;
  QAction* Openwww1;
  QMenu* PopupMenuNewAddr;
  QAction* ChangeType1;
  QAction* AddNew1;
  QAction* DeleteCurrent1;
  // The status bar's line of a sync under way, and its Cancel.
  QLabel* LabelSync;
  QPushButton* ButtonSyncCancel;

  // Start-up, book files and the title (form_main_files.cpp).
  void FormCreate();
  void FormDestroy();
  // Opens and binds the book file, lists it and shows its first person; reports its own failures.
  // True when the book opened.
  bool LoadBook(const QString& fileName);
  // Writes the book to its own file.
  void SaveBook();
  // SaveBook, with a failure shown as "Error occurred Saving: ..."; false then.
  bool SaveBookReporting();
  void NewBook1Click();
  void Load1Click();
  void Save1Click();
  void SaveAs1Click();
  void ChangeTitle1Click();
  // Closes the window as its title bar's button does, with the automatic save.
  void Quit1Click();

  // The person list and the page switches (form_main_list.cpp).
  void FillPersonList(bool byLastName);
  // Shows the rows of the sorted index with the first one selected.
  void ShowIndexedList();
  // After the list of a newly opened book is on screen: readies the other sort order's keys.
  void ListPainted();
  void RadioGroupSortClick();
  void ListBoxDblClick();
  // Runs before PageControlChange when the user switches pages; pageLeft is the page left. False
  // when the user cancels the switch.
  bool PageControlChanging(QWidget* pageLeft);
  void PageControlChange();
  void DeleteRecord1Click();
  // Makes the person of the selected row current and shows its first address, dropping edits
  // pending in the grid; false when no row is selected.
  bool ShowSelectedPerson();
  // The person number of a list row (a row of the shown list), or -1 for no row.
  int PersonNoOfRow(int row) const;
  // Makes page the active one without raising the page switch handlers.
  void SetActivePage(QWidget* page);

  // The search box and the list it filters (form_main_search.cpp).
  void EditSearchChange();
  void EditSearchDown();
  void Find1Click();
  // Fills the list with the rows of the person index the search shows; nothing is selected.
  void ShowListRows();
  // The row of the shown list that stands for personNo, or -1.
  int RowOfPerson(int personNo) const;

  // The address sheet (form_main_sheet.cpp).
  void ShowAddress(int personNo, int addrNo);
  void StoreAddress(int personNo, int addrNo);
  TDateTime CurrentDate() const;
  void CheckBoxShowAllClick();
  void ComboBoxAddrChange();
  void ValueAddrEditorStringsChange();

  // The windows made after this one at start-up; shown by Add Record, Doc and About.
  void SetFormPerson(TFormPerson* formPerson) { FormPerson = formPerson; }
  void SetHelpWindows(QDialog* formDoc, QDialog* aboutBox) {
    FormDoc = formDoc;
    AboutBox = aboutBox;
  }

  // Adding a person (form_main_person.cpp).
  void AddRecord1Click();
  void AppendPerson(const NewPerson& entered);

  // Street and phone lines, address types, further addresses (form_main_addr_commands.cpp).
  void AddStreetAddr1Click();
  void AddPhone1Click();
  void ChangeType1Click();
  void AddNew1Click();
  void DeleteCurrent1Click();

  // Address text files (form_main_transfer.cpp).
  void Export1Click();
  void Import1Click();
  // The person number of the first listed person whose names joined equal key, or -1.
  int FindPersonByName(const QString& key);

  // vCard files of the whole book or of one person (form_main_vcard.cpp).
  void ImportVCard1Click();
  void ExportVCard1Click();
  void ExportAsVCard1Click();

  // Keeping the book in step with a CardDAV address book (form_main_sync.cpp).
  void SyncSettings1Click();
  void SyncNow1Click();
  void ButtonSyncCancelClick();
  // True while a sync runs; the book is then not open to edits.
  bool Syncing() const { return sync_ != nullptr; }
  // Where Sync Settings asks; the real dialog unless set.
  void SetSyncSettingsAsker(SyncSettingsAsker* asker) { syncAsker_ = asker; }

  // Mail and web (form_main_launch.cpp).
  void Sendemail1Click();
  void Openwww1Click();

  // Help windows (form_main_help.cpp).
  void Doc1Click();
  void About1Click();

  // Read access to the window's state.
  int PersonNo() const { return FPersonNo; }
  int AddrNo() const { return FAddrNo; }
  bool ShowAll() const { return FShowAll; }
  bool Edited() const { return FEdited; }
  const QString& BookFileName() const { return FBookFileName; }
  const PersonIndex& NameIndex() const { return FNameIndex; }
  const std::optional<IXMLFolkrollType>& Book() const { return FBook; }

 protected:
  // The automatic save of the book, after "Save changes?" about edits in the grid; a failing save
  // keeps the window open unless the user agrees to lose the changes.
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreatePages();
  void CreateListPage();
  void CreateAddressPage();
  void CreateMenus();
  void ConnectHandlers();
  // A slot that runs handler inside the common error guard.
  auto Guard(void (TFormMain::*handler)()) {
    return [this, handler] { Guarded(dialogs_, [this, handler] { (this->*handler)(); }); };
  }
  void OnPageSwitched(int index);
  // Switches to the next or the previous page as the user's click on its tab does.
  void UserTurnPage(int step);
  // Shows "<prefix><the failure's text>" in a plain message box.
  void ReportFailure(const QString& prefix, const std::exception& failure);
  // Binds the book of fileName, keeping the open one when the load fails or its save fails;
  // false when the load has to stop at once.
  bool BindBook(const QString& fileName);
  // True while the grid may hold edits not yet stored: the Address page is shown and edited.
  bool GridEdited() const;
  // Asks "Save changes?" about the edits in the grid: Yes stores them, No drops them. Cancel
  // shows the Address page with the edits still in the grid and gives false: the command that
  // asked does not go on.
  bool SettleGridEdits();
  // Writes the grid back into the person and the address; StoreAddress also saves the book. True
  // when the person's names changed.
  bool WriteSheet(int personNo, int addrNo);
  // Closing with someone to answer; false keeps the window open.
  bool CloseBook();
  // Closing with nobody to answer; never keeps the window open.
  void CloseBookUnattended();
  // Writes the cards of persons (every one, or the one of personNo) to a file the user chooses,
  // as vCard 4.0 or 3.0 by the dialog's filter; persons without a UID get one and the book is saved.
  void ExportVCards(int personNo);
  // The menu entries and status bar line of the sync.
  void CreateSyncControls();
  // Starts a sync of the book with its account. asked: the user chose Sync Now (or Sync Settings),
  // so a book without an account and the summary are told in a message box; a sync after opening
  // a book tells its summary in the status bar.
  void StartSync(bool asked);
  void SyncAfterOpening();
  void SyncFinished(const SyncOutcome& outcome, bool asked);
  // While a sync runs, the book is closed to the user's edits: the pages and every command but
  // Quit and the help windows are disabled.
  void CloseBookToEdits(bool closed);
  // Stops a sync under way, leaving the book as it was.
  void CancelSync();
  // Lists the book again after a command changed any of its persons, keeping the person shown.
  void ShowBookAgain();
  // Empties the address sheet: no address is current until the next ShowAddress.
  void ClearSheet();
  // "Folkroll:" and the book title in the window's title bar.
  void ShowCaption();
  // Ticks Show All and, when it was not ticked, runs its handler at once: a failure there ends
  // the command that ticks it.
  void TickShowAll();
  // The index entries of the book's persons in one sort order, unsorted. With readableOnly, the
  // persons whose names only the getters read (creating a missing field) are left out and the
  // book stays unchanged.
  std::vector<PersonIndex::Entry> ListEntries(bool byLastName, bool readableOnly);
  // Person personNo of the book, or an empty handle when there is no book or no such person;
  // AddressAt the same for address addrNo of that person. The commands on the shown person or
  // address do nothing without one, so they never act outside the lists.
  IXMLPersonType PersonAt(int personNo) const;
  IXMLAddressType AddressAt(int personNo, int addrNo) const;
  // Import's steps: adding the file's person, or a further address to the person found; then
  // filling that address and the grid from the file and storing them.
  void AddImportedPerson(const AddressTextFile& file, const QString& type);
  void AddImportedAddress(int personNo, QString type);
  void FillImportedAddress(const AddressTextFile& file);
  // Selects the list row of personNo; the selection stays when it is not listed.
  void SelectPersonRow(int personNo);
  // Where the file dialogs for books start: the open book's folder, else the working folder.
  QString BookFolder() const;
  // Fills the grid rows of one address (or of the person alone when target has no address).
  void ShowRows(const RowTarget& target);
  // Gives a new address its type and a single blank in every other text field and in one Street
  // and one Phone line, with today's date as Modified; Add New and adding a person share it.
  void FillNewAddress(const IXMLAddressType& address, const QString& addrType) const;
  // Add Street Addr and Add Phone: stores the sheet, then appends the input box's answer as a
  // new line of the shown address's list that lines names.
  void AddAddressLine(IXMLString_List (IXMLAddressType::*lines)() const, const QString& caption,
                      const QString& prompt);

  Dialogs& dialogs_;
  UrlOpener& urlOpener_;
  RegionalSettings regional_;
  // Held while the book is open, so that no second program opens it.
  std::unique_ptr<BookLock> bookLock_;
  bool unattended_ = false;
  // The book named on the command line, opened at start instead of the remembered one.
  QString startBook_;
  // True while the program itself switches pages.
  bool programSwitch_ = false;
  int lastPage_ = 0;

  TFormPerson* FormPerson = nullptr;
  QDialog* FormDoc = nullptr;
  QDialog* AboutBox = nullptr;

  int FPersonNo = 0;
  int FAddrNo = 0;
  bool FShowAll = false;
  bool FEdited = false;
  QString FBookFileName;
  PersonIndex FNameIndex;
  // Set when a book was opened: the other sort order's keys are made once the list is shown.
  bool FOtherOrderPending = false;
  PersonFilter FFilter;
  // The rows of FNameIndex the list shows, row for row.
  std::vector<int> FShownRows;
  std::optional<IXMLFolkrollType> FBook;

  // The sync under way (a child of the window), or null.
  SyncSession* sync_ = nullptr;
  SyncSettingsAsker* syncAsker_ = nullptr;
  std::unique_ptr<SyncSettingsAsker> dialogAsker_;
  // Passwords typed into Sync Settings that the keyring would not keep: for this run only.
  std::map<QString, QString> runPasswords_;
};

}  // namespace folkroll

// The main window's components and menus, and the wiring of their events to the handlers.
#include "mainwindow/form_main.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QVBoxLayout>
#include <utility>

#include "platform/text8.h"

namespace folkroll {

namespace {

// Opens menu where the user right-clicks widget. Qt gives the point in the coordinates of origin:
// the widget itself, or the viewport of a scrolled view.
void AttachContextMenu(QWidget* widget, QMenu* menu, QWidget* origin) {
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                   [origin, menu](const QPoint& pos) { menu->popup(origin->mapToGlobal(pos)); });
}

}  // namespace

TFormMain::TFormMain(Dialogs& dialogs, UrlOpener& urlOpener, const RegionalSettings& regional,
                     const QString& startBook, QWidget* parent)
    : QMainWindow(parent),
      XMLDocAddr(std::make_unique<TXMLDocument>(regional)),
      dialogs_(dialogs),
      urlOpener_(urlOpener),
      regional_(regional),
      startBook_(startBook) {
  setWindowTitle(QStringLiteral("Folkroll"));
  move(396, 107);
  resize(301, 383);
  CreatePages();
  CreateMenus();
  ConnectHandlers();
  CreateSyncControls();
  Guarded(dialogs_, [this] { FormCreate(); });
}

// The book was saved when the window closed (closeEvent); one still open here, because the window
// was never closed, is saved by the document itself, quietly: a destructor shows no messages.
TFormMain::~TFormMain() {
  FormDestroy();
}

void TFormMain::CreatePages() {
  PageControl = new QTabWidget(this);
  setCentralWidget(PageControl);
  CreateListPage();
  CreateAddressPage();
  PageControl->setCurrentWidget(TabSheetList);
}

void TFormMain::CreateListPage() {
  TabSheetList = new QWidget;
  PageControl->addTab(TabSheetList, QStringLiteral(" List "));

  RadioGroupSort = new TRadioGroup(QStringLiteral(" Sort by "),
                                   {QStringLiteral("Last Name"), QStringLiteral("First Name")}, 2);
  // As high as its caption and buttons need in the platform's font, and no higher.
  RadioGroupSort->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  RadioGroupSort->setToolTip(QStringLiteral("Change sort order"));
  RadioGroupSort->SetItemIndex(0);

  EditSearch = new TSearchBox;
  EditSearch->setToolTip(QStringLiteral("Show only the persons holding every word (Ctrl+F)"));

  ListBox = new TListBox;
  ListBox->setToolTip(QStringLiteral("Right-click to Add/Delete record"));

  auto* layout = new QVBoxLayout(TabSheetList);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(RadioGroupSort);
  layout->addWidget(EditSearch);
  layout->addWidget(ListBox);
}

void TFormMain::CreateAddressPage() {
  TabSheetAddr = new QWidget;
  PageControl->addTab(TabSheetAddr, QStringLiteral("Address"));

  PanelTop = new QFrame;
  PanelTop->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PanelTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  CheckBoxShowAll = new QCheckBox(QStringLiteral("Show All"));
  CheckBoxShowAll->setToolTip(QStringLiteral("Show Available Fields"));

  Label1 = new QLabel(QStringLiteral("Type:"));

  ComboBoxAddr = new QComboBox;
  ComboBoxAddr->setEditable(true);
  // Text typed into the edit field never becomes an entry: entries stand for addresses.
  ComboBoxAddr->setInsertPolicy(QComboBox::NoInsert);
  ComboBoxAddr->setMinimumWidth(145);
  ComboBoxAddr->setToolTip(QStringLiteral("Select Address, Right-click for more  "));

  // A layout, not fixed places, so that larger fonts and scales widen the panel instead of
  // clipping it; the type box takes the width left.
  auto* panelLayout = new QHBoxLayout(PanelTop);
  panelLayout->setContentsMargins(8, 4, 8, 4);
  panelLayout->addWidget(CheckBoxShowAll);
  panelLayout->addSpacing(4);
  panelLayout->addWidget(Label1);
  panelLayout->addWidget(ComboBoxAddr, 1);

  ValueAddrEditor = new TValueListEditor;
  ValueAddrEditor->SetTitles(QStringLiteral("Key"), QStringLiteral("Value"));
  ValueAddrEditor->SetKeyColumnWidth(97);
  ValueAddrEditor->setToolTip(
      QStringLiteral("Right-click to Add Street/Phone, Send e-mail, Open www"));

  auto* layout = new QVBoxLayout(TabSheetAddr);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PanelTop);
  layout->addWidget(ValueAddrEditor);
}

void TFormMain::CreateMenus() {
  MainMenu1 = menuBar();

  File1 = MainMenu1->addMenu(QStringLiteral("&File"));
  NewBook1 = File1->addAction(QStringLiteral("&New Book"));
  NewBook1->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
  Load1 = File1->addAction(QStringLiteral("&Load Book"));
  Load1->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  Save1 = File1->addAction(QStringLiteral("&Save Book"));
  Save1->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
  SaveAs1 = File1->addAction(QStringLiteral("Save Book As"));
  SaveAs1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  N3 = File1->addSeparator();
  Import1 = File1->addAction(QStringLiteral("Import Address"));
  Export1 = File1->addAction(QStringLiteral("Export Address"));
  N4 = File1->addSeparator();
  ImportVCard1 = File1->addAction(QStringLiteral("Import vCard…"));
  ExportVCard1 = File1->addAction(QStringLiteral("Export vCard…"));
  Quit1 = File1->addAction(QStringLiteral("&Quit"));
  Quit1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));

  Edit1 = MainMenu1->addMenu(QStringLiteral("&Edit"));
  AddRecord2 = Edit1->addAction(QStringLiteral("Add Record"));
  DeleteRecord2 = Edit1->addAction(QStringLiteral("Delete Record"));
  N2 = Edit1->addSeparator();
  ChangeTitle1 = Edit1->addAction(QStringLiteral("Change Title"));

  Help1 = MainMenu1->addMenu(QStringLiteral("&Help"));
  Doc1 = Help1->addAction(QStringLiteral("&Doc"));
  Doc1->setShortcut(QKeySequence(Qt::Key_F1));
  About1 = Help1->addAction(QStringLiteral("&About"));

  Find1 = new QAction(QStringLiteral("Search"), this);
  Find1->setShortcut(QKeySequence::Find);
  addAction(Find1);

  PopupMenuPerson = new QMenu(this);
  AddRecord1 = PopupMenuPerson->addAction(QStringLiteral("Add Record"));
  DeleteRecord1 = PopupMenuPerson->addAction(QStringLiteral("Delete Record"));
  N5 = PopupMenuPerson->addSeparator();
  ExportAsVCard1 = PopupMenuPerson->addAction(QStringLiteral("Export as vCard…"));
  // The Delete key deletes while the list has the keyboard, not while a value is being typed.
  DeleteRecord1->setShortcut(QKeySequence(QKeySequence::Delete));
  DeleteRecord1->setShortcutContext(Qt::WidgetShortcut);
  ListBox->addAction(DeleteRecord1);
  AttachContextMenu(ListBox, PopupMenuPerson, ListBox->viewport());

  PopupMenuAddr = new QMenu(this);
  AddStreetAddr1 = PopupMenuAddr->addAction(QStringLiteral("Add Street Addr"));
  AddPhone1 = PopupMenuAddr->addAction(QStringLiteral("Add Phone"));
  N1 = PopupMenuAddr->addSeparator();
  Sendemail1 = PopupMenuAddr->addAction(QStringLiteral("Send e-mail"));
  Openwww1 = PopupMenuAddr->addAction(QStringLiteral("Open www"));
  AttachContextMenu(ValueAddrEditor, PopupMenuAddr, ValueAddrEditor->viewport());

  PopupMenuNewAddr = new QMenu(this);
  ChangeType1 = PopupMenuNewAddr->addAction(QStringLiteral("Change Type"));
  AddNew1 = PopupMenuNewAddr->addAction(QStringLiteral("Add New"));
  DeleteCurrent1 = PopupMenuNewAddr->addAction(QStringLiteral("Delete Current"));
  AttachContextMenu(ComboBoxAddr, PopupMenuNewAddr, ComboBoxAddr);
  // The edit field would otherwise open its own editing menu instead.
  AttachContextMenu(ComboBoxAddr->lineEdit(), PopupMenuNewAddr, ComboBoxAddr->lineEdit());

  // The pages turn from anywhere in the window, also where a grid would take Ctrl+Tab for
  // itself.
  for (const auto& [keys, step] :
       {std::pair{QStringList{QStringLiteral("Ctrl+Tab"), QStringLiteral("Ctrl+PgDown")}, 1},
        std::pair{QStringList{QStringLiteral("Ctrl+Shift+Tab"), QStringLiteral("Ctrl+Backtab"),
                              QStringLiteral("Ctrl+PgUp")},
                  -1}}) {
    auto* turn = new QAction(this);
    QList<QKeySequence> shortcuts;
    for (const QString& key : keys) shortcuts.append(QKeySequence(key));
    turn->setShortcuts(shortcuts);
    addAction(turn);
    connect(turn, &QAction::triggered, this, [this, step = step] { UserTurnPage(step); });
  }
}

void TFormMain::ConnectHandlers() {
  connect(NewBook1, &QAction::triggered, this, Guard(&TFormMain::NewBook1Click));
  connect(Load1, &QAction::triggered, this, Guard(&TFormMain::Load1Click));
  connect(Quit1, &QAction::triggered, this, Guard(&TFormMain::Quit1Click));
  connect(Save1, &QAction::triggered, this, Guard(&TFormMain::Save1Click));
  connect(SaveAs1, &QAction::triggered, this, Guard(&TFormMain::SaveAs1Click));
  connect(ChangeTitle1, &QAction::triggered, this, Guard(&TFormMain::ChangeTitle1Click));
  connect(DeleteRecord1, &QAction::triggered, this, Guard(&TFormMain::DeleteRecord1Click));
  connect(DeleteRecord2, &QAction::triggered, this, Guard(&TFormMain::DeleteRecord1Click));
  connect(AddRecord1, &QAction::triggered, this, Guard(&TFormMain::AddRecord1Click));
  connect(AddRecord2, &QAction::triggered, this, Guard(&TFormMain::AddRecord1Click));
  connect(AddStreetAddr1, &QAction::triggered, this, Guard(&TFormMain::AddStreetAddr1Click));
  connect(AddPhone1, &QAction::triggered, this, Guard(&TFormMain::AddPhone1Click));
  connect(ChangeType1, &QAction::triggered, this, Guard(&TFormMain::ChangeType1Click));
  connect(AddNew1, &QAction::triggered, this, Guard(&TFormMain::AddNew1Click));
  connect(DeleteCurrent1, &QAction::triggered, this, Guard(&TFormMain::DeleteCurrent1Click));
  connect(Export1, &QAction::triggered, this, Guard(&TFormMain::Export1Click));
  connect(Import1, &QAction::triggered, this, Guard(&TFormMain::Import1Click));
  connect(ImportVCard1, &QAction::triggered, this, Guard(&TFormMain::ImportVCard1Click));
  connect(ExportVCard1, &QAction::triggered, this, Guard(&TFormMain::ExportVCard1Click));
  connect(ExportAsVCard1, &QAction::triggered, this, Guard(&TFormMain::ExportAsVCard1Click));
  connect(Sendemail1, &QAction::triggered, this, Guard(&TFormMain::Sendemail1Click));
  connect(Openwww1, &QAction::triggered, this, Guard(&TFormMain::Openwww1Click));
  connect(Doc1, &QAction::triggered, this, Guard(&TFormMain::Doc1Click));
  connect(About1, &QAction::triggered, this, Guard(&TFormMain::About1Click));
  connect(Find1, &QAction::triggered, this, Guard(&TFormMain::Find1Click));

  connect(RadioGroupSort, &TRadioGroup::clicked, this, Guard(&TFormMain::RadioGroupSortClick));
  connect(ListBox, &TListBox::rowDoubleClicked, this, Guard(&TFormMain::ListBoxDblClick));
  connect(EditSearch, &QLineEdit::textChanged, this, Guard(&TFormMain::EditSearchChange));
  connect(EditSearch, &TSearchBox::downPressed, this, Guard(&TFormMain::EditSearchDown));
  // Enter on the list opens the selected person as a double-click does.
  connect(ListBox, &TListBox::rowEntered, this, Guard(&TFormMain::ListBoxDblClick));
  // Queued: the work waits until the frame the list belongs to is on screen.
  connect(ListBox, &TListBox::painted, this, Guard(&TFormMain::ListPainted), Qt::QueuedConnection);
  connect(PageControl, &QTabWidget::currentChanged, this, &TFormMain::OnPageSwitched);

  // toggled, not clicked: a tick set by the program runs the handler too.
  connect(CheckBoxShowAll, &QCheckBox::toggled, this, Guard(&TFormMain::CheckBoxShowAllClick));
  // activated is the user's choice only; the program's selections raise nothing.
  connect(ComboBoxAddr, &QComboBox::activated, this, Guard(&TFormMain::ComboBoxAddrChange));
  connect(ValueAddrEditor, &TValueListEditor::stringsChange, this,
          Guard(&TFormMain::ValueAddrEditorStringsChange));
}

void TFormMain::OnPageSwitched(int index) {
  const int left = lastPage_;
  lastPage_ = index;
  if (programSwitch_) return;
  // Qt reports a switch only once it is made; the page being left is passed on, and a switch the
  // changing handler refuses is taken back.
  bool allowed = true;
  Guarded(dialogs_,
          [this, left, &allowed] { allowed = PageControlChanging(PageControl->widget(left)); });
  if (!allowed) {
    SetActivePage(PageControl->widget(left));
    return;
  }
  Guarded(dialogs_, [this] { PageControlChange(); });
}

void TFormMain::UserTurnPage(int step) {
  const int count = PageControl->count();
  PageControl->setCurrentIndex((PageControl->currentIndex() + step + count) % count);
}

void TFormMain::SetActivePage(QWidget* page) {
  programSwitch_ = true;
  PageControl->setCurrentWidget(page);
  programSwitch_ = false;
}

void TFormMain::ReportFailure(const QString& prefix, const std::exception& failure) {
  dialogs_.Message(prefix + FromBook(failure.what()));
}

}  // namespace folkroll

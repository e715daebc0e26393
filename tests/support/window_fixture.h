#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "book/date_time.h"
#include "book/folkroll_types.h"
#include "book/xml_document.h"
#include "mainwindow/form_main.h"
#include "platform/text8.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"

namespace folkroll::test {

// A book file read back from disk, to check what the window wrote.
struct DiskBook {
  explicit DiskBook(const QString& path) {
    document.SetFileName(QFile::encodeName(path).toStdString());
    root = GetFolkroll(document);
  }
  IXMLAddressType Address(int personNo, int addrNo) {
    return root.Person().Items(personNo).Address().Items(addrNo);
  }

  TXMLDocument document;
  IXMLFolkrollType root;
};

// Runs the main window in a temporary working folder with scripted dialogs, under a fixed locale
// (United States English), with a config folder of its own, and puts the working folder, the
// locale and the config folder back afterwards.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(config_.isValid());
    oldCurrent_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    oldConfigHome_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
  }

  void TearDown() override {
    window_.reset();
    QDir::setCurrent(oldCurrent_);
    QLocale::setDefault(oldLocale_);
    if (oldConfigHome_.isEmpty()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", oldConfigHome_);
    }
    EXPECT_TRUE(dialogs_.AllAnswered()) << "a scripted answer was not asked for";
  }

  // The settings file in the user's config folder, used while the working folder has none.
  static QString ConfigSettings() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("Folkroll.ini"));
  }

  QString Path(const QString& name) const { return folder_.filePath(name); }

  static QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
  }

  static void WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
  }

  // Copies a fixture of the data folder into the working folder (or to target, relative to it).
  QString CopyFixture(const QString& fixture, const QString& target = {}) {
    const QString path = Path(target.isEmpty() ? fixture : target);
    WriteBytes(path, ReadBytes(QStringLiteral(FOLKROLL_TEST_DATA "/") + fixture));
    return path;
  }

  void WriteSettings(const QByteArray& bytes) { WriteBytes(Path("Folkroll.ini"), bytes); }

  // Starts the window; startBook as a book named on the command line.
  TFormMain& Open(const QString& startBook = {}) {
    window_ = std::make_unique<TFormMain>(dialogs_, urlOpener_, regional_, startBook);
    return *window_;
  }

  // Starts with a settings file naming a copy of the fixture in the working folder.
  TFormMain& StartWith(const QString& fixture) {
    CopyFixture(fixture);
    WriteSettings("FolkrollFile=" + fixture.toUtf8() + "\r\n");
    return Open();
  }

  // Closes the window as the user does, which saves the book, and lets it go.
  void CloseWindow() {
    window_->close();
    window_.reset();
  }

  QStringList GridRows() const { return window_->ValueAddrEditor->Lines(); }

  QStringList ListRows() const {
    QStringList rows;
    for (int row = 0; row < window_->ListBox->count(); ++row) {
      rows.append(window_->ListBox->item(row)->text());
    }
    return rows;
  }

  QStringList TypeEntries() const {
    QStringList entries;
    for (int i = 0; i < window_->ComboBoxAddr->count(); ++i) {
      entries.append(window_->ComboBoxAddr->itemText(i));
    }
    return entries;
  }

  // Edits the value of a grid row as the user does, in the cell.
  void EditValue(const QString& label, const QString& value) {
    TValueListEditor& grid = *window_->ValueAddrEditor;
    for (int row = 0; row < grid.RowCount(); ++row) {
      if (grid.Label(row) == label) {
        grid.item(row, 1)->setText(value);
        return;
      }
    }
    ADD_FAILURE() << "no grid row " << label.toStdString();
  }

  // Selects the list row of personNo as the user does; the person must be listed.
  void SelectPerson(int personNo) {
    for (int row = 0; row < window_->ListBox->count(); ++row) {
      if (window_->PersonNoOfRow(row) == personNo) {
        window_->ListBox->setCurrentRow(row);
        return;
      }
    }
    ADD_FAILURE() << "person " << personNo << " is not listed";
  }

  // Chooses the person in the list and the address in the type box, as the user does.
  void ShowPerson(int personNo, int addrNo = 0) {
    SelectPerson(personNo);
    window_->ListBoxDblClick();
    ASSERT_EQ(window_->PersonNo(), personNo);
    if (addrNo == 0) return;
    window_->ComboBoxAddr->setCurrentIndex(addrNo);
    window_->ComboBoxAddrChange();
    ASSERT_EQ(window_->AddrNo(), addrNo);
  }

  void DoubleClickRow(int row) {
    window_->ListBox->setCurrentRow(row);
    window_->ListBoxDblClick();
  }

  // Switches pages as the user does on the tabs.
  void UserSwitchTo(QWidget* page) { window_->PageControl->setCurrentWidget(page); }

  IXMLAddressType Address(int personNo, int addrNo) const {
    return window_->Book()->Person().Items(personNo).Address().Items(addrNo);
  }

  QString TodayText() const { return FromBook(FormatDateTime(Today(), regional_)); }

  ScriptedDialogs dialogs_;
  RecordingUrlOpener urlOpener_;
  RegionalSettings regional_;  // month/day/year with a 12-hour clock
  QTemporaryDir folder_;
  QTemporaryDir config_;
  std::unique_ptr<TFormMain> window_;

 private:
  QByteArray oldConfigHome_;
  QString oldCurrent_;
  QLocale oldLocale_;
};

}  // namespace folkroll::test

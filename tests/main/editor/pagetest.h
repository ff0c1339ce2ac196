// The model page in an active offscreen window, opened on a copy of a
// fixture, with the small library of the test data.
#ifndef KADON_TESTS_MAIN_EDITOR_PAGETEST_H
#define KADON_TESTS_MAIN_EDITOR_PAGETEST_H

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <string>
#include <vector>

#include "main/editor/frmeModel.h"
#include "main/model/config.h"
#include "main/model/memberlib.h"
#include "main/model/modeldata.h"
#include "main/shell/clsnavi.h"
#include "main/shell/fieldprocs.h"
#include "platform/core/textfile.h"
#include "tests/main/model/modeltest.h"
#include "tests/main/shell/qtapp.h"

namespace kadon::test {

inline const std::string kEditorData = std::string(KADON_TEST_DATA) + "/editor/";

// Fixture that hosts the page alone in a plain 1000 by 800 widget, with its own field procedures
// and navigator instead of the main window's.
class PageTest : public ::testing::Test {
protected:
  void SetUp() override {
    QtApp();
    // The member library is loaded before the page is built, and it is cleared again in TearDown.
    LoadMemberLibrary(kEditorData + "kadon.mtl");
    // The page receives procs and navi by reference, so both are fixture members that stay alive
    // for as long as the page does.
    procs = std::make_unique<FieldProcedures>(ModelHelpTable());
    window = std::make_unique<QWidget>();
    window->resize(1000, 800);
    auto* layout = new QVBoxLayout(window.get());
    page = new frmeModel(*procs, navi, window.get());
    // The hook for hiding other pages only counts its calls, so tests can check how often the page
    // asked for it.
    page->SetHideOtherPages([this] { ++hides; });
    layout->addWidget(page);
    window->show();
    window->activateWindow();
    // Waits until the window is active so that focus changes and clicks reach the page; if it
    // never becomes active, SetUp stops.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  void TearDown() override {
    // The window and the page it parents are destroyed first, so the page is gone before the
    // library is cleared.
    window.reset();
    ClearMemberLibrary();
  }

  // Copies a fixture into the scratch folder and opens the page on it.
  std::string Open(const std::string& fixture) {
    const std::string path = dir / fixture;
    std::filesystem::copy_file(kEditorData + fixture, path,
                               std::filesystem::copy_options::overwrite_existing);
    // The page opens RecentFiles[1], so the copy is placed there before the menu handler runs.
    RecentFiles[1] = path;
    page->mnuModel_Click();
    Settle();
    return path;
  }
  // Writes a model of the given lines (UTF-8 here, CP949 with CR LF in
  // the file) into the scratch folder and opens the page on it.
  std::string OpenLines(const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = dir / name;
    std::string text;
    // Each line is converted and ended with CR LF, so {"A", "B"} is written as "A\r\nB\r\n".
    for (const std::string& line : lines) text += Utf8ToCp949(line) + "\r\n";
    WriteBytes(path, text);
    RecentFiles[1] = path;
    page->mnuModel_Click();
    Settle();
    return path;
  }
  void Settle() { QCoreApplication::processEvents(); }
  void Tab(int index) {
    page->SSTab1->setCurrentIndex(index);
    Settle();
  }
  void ClickRow(QTableWidget* list, int row) {
    // Clicks the centre of the row's first cell, so the selection goes through the list's own
    // mouse handling.
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    Settle();
  }
  void ClickSoilLine(int line) {
    const QRect rect = page->lstSoil->visualItemRect(page->lstSoil->item(line));
    QTest::mouseClick(page->lstSoil->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    Settle();
  }
  void Enter(QWidget* w) {
    // Focus is given and events are processed, so the page's focus handlers run, for example the
    // one that updates the help text.
    w->setFocus(Qt::OtherFocusReason);
    Settle();
  }
  QString Cell(QTableWidget* list, int row, int column) {
    const QTableWidgetItem* item = list->item(row, column);
    // Cells that have no item read as an empty string.
    return item != nullptr ? item->text() : QString();
  }
  QString Help() { return page->txtModelHelp->toPlainText(); }
  static QColor Base(QWidget* w) { return w->palette().color(QPalette::Base); }
  QLineEdit* Box(const char* name) { return page->Box(name); }
  // Returns the indexes of the selected soil lines in ascending order.
  std::vector<int> SelectedSoilLines() {
    std::vector<int> lines;
    for (int i = 0; i < page->lstSoil->count(); ++i) {
      if (page->lstSoil->item(i)->isSelected()) lines.push_back(i);
    }
    return lines;
  }

  MessageLog log;
  ScratchDir dir;
  clsnavi navi;
  std::unique_ptr<FieldProcedures> procs;
  std::unique_ptr<QWidget> window;
  // This pointer does not own the page; window does, through the parent passed at construction.
  frmeModel* page = nullptr;
  int hides = 0;
};

}  // namespace kadon::test

#endif  // KADON_TESTS_MAIN_EDITOR_PAGETEST_H

// The print window under a pinned offscreen screen of 1280 x 1024 pixels,
// driven with QTest: the lists, the boxes, the status-bar help, the close,
// the print command and the print-to-file switch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QGroupBox>
#include <QToolButton>
#include <cstdlib>

#include "platform/core/printerrecord.h"
#include "platform/core/ui.h"
#include "platform/qt/qtplatform.h"
#include "printer/frmkdp.h"
#include "printer/printerport.h"
#include "printer/startup.h"
#include "tests/printer/printtest.h"
#include "tests/support/pinnedapp.h"

namespace kadon::kdp {
namespace {

// Every test shares the one application returned here.
QApplication& App() {
  return kadon::test::PinnedScreenApp("frmkdp_test");
}

class PrintWindowTest : public ::testing::Test {
protected:
  void SetUp() override { App(); }
  // The window is released before the job whose config it was given. The variables set by Open and
  // PrinterDialog are then cleared, and the UI service is reset so the next test reads them
  // afresh.
  void TearDown() override {
    window.reset();
    job.reset();
    for (const char* v : {"KADON_HOME", "KADON_MSGLOG", "KADON_ANSWERS", "KADON_PRINT_TO_FILE"}) unsetenv(v);
    ResetUiServiceForTesting();
  }

  // The order matters: program state is reset, and the job's folders are made. The environment
  // then points home, the message log and the print-to-file pattern at them, and the UI service is
  // reset so it sees those variables. Startup must choose to show the window before the window is
  // built. The short wait lets the shown window process its events; the default job has one step,
  // number 1.
  void Open(const std::vector<test::BlockSpec>& blocks = {test::Step(1, "CUT TO 3M")}) {
    test::ResetProgram();
    job = std::make_unique<test::PrintJob>(blocks);
    setenv("KADON_HOME", job->home.c_str(), 1);
    setenv("KADON_MSGLOG", (job->home + "/messages.log").c_str(), 1);
    setenv("KADON_PRINT_TO_FILE", (job->dir / "out-%d.pdf").c_str(), 1);
    ResetUiServiceForTesting();
    ASSERT_EQ(StartPrintProgram(job->Cfg()), StartOutcome::ShowWindow);
    window = std::make_unique<frmKdp>();
    window->SetConfigPath(job->Cfg());
    window->SetUnloadAction([this] { ++unloads; });
    window->show();
    QTest::qWait(10);
  }
  std::vector<std::string> Messages() const { return test::LogLines(job->home + "/messages.log"); }
  // Counts the files named by the KADON_PRINT_TO_FILE pattern out-%d.pdf; rfind at position 0 is a
  // prefix test.
  int Pdfs() const {
    int n = 0;
    for (const auto& e : job->dir.Entries()) n += e.rfind("out-", 0) == 0;
    return n;
  }
  std::vector<std::string> Items(QListWidget* list) const {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
  }
  std::vector<int> SelectedRows(QListWidget* list) const {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->isSelected()) rows.push_back(i);
    return rows;
  }
  static std::string Text(QLineEdit* box) { return box->text().toStdString(); }

  std::unique_ptr<test::PrintJob> job;
  std::unique_ptr<frmKdp> window;
  // Bumped by the unload action that Open installs, once for each unload of the window.
  int unloads = 0;
};

// Sizes at 15 twips a pixel: 8650 / 15 = 576.7 rounds to 577, and 7000 / 15 = 466.7 rounds to 467.
// An item is the two-digit step number, the name and a trailing space.
TEST_F(PrintWindowTest, AfterLoad) {
  Open();
  EXPECT_EQ(window->windowTitle().toStdString(), "Kadon Graphic File 인쇄");
  EXPECT_EQ(window->width(), 577);   // 8650 twips
  EXPECT_EQ(window->height(), 467);  // 7000 twips
  EXPECT_FLOAT_EQ(ScreenScaleX, 2.0f);
  EXPECT_EQ(Items(window->lstAll), std::vector<std::string>{"01 CUT TO 3M "});
  EXPECT_EQ(SelectedRows(window->lstAll), std::vector<int>{0});
  EXPECT_EQ(Text(window->txtLeft), "10");
  EXPECT_EQ(Text(window->txtTop), "10");
  EXPECT_EQ(Text(window->txtWidth), "1");
  EXPECT_EQ(Text(window->txtHeight), "1");
  EXPECT_TRUE(window->optStep[0]->isChecked());
  EXPECT_TRUE(window->optPrint[0]->isChecked());
  EXPECT_TRUE(window->optColor[0]->isChecked());
  EXPECT_TRUE(window->cmdAdd->isEnabled());
  EXPECT_TRUE(window->cmdAddAll->isEnabled());
  EXPECT_FALSE(window->cmdDelete->isEnabled());
  EXPECT_FALSE(window->cmdDeleteAll->isEnabled());
  EXPECT_FALSE(window->chkFile->isChecked());
  EXPECT_EQ(window->lstAll->font().family().toStdString(), "NanumGothicCoding");
}

// Row i of lstSelected holds step i + 1, while StepTable is indexed by step number; Selected is -1
// for a chosen step and 0 for a free one.
TEST_F(PrintWindowTest, ListCommands) {
  std::vector<test::BlockSpec> blocks;
  for (int k = 1; k <= 12; ++k) blocks.push_back(test::Step(k, "S" + std::to_string(k)));
  Open(blocks);
  // A step added twice is listed once.
  QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
  window->lstAll->clearSelection();
  window->lstAll->item(0)->setSelected(true);
  QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
  EXPECT_EQ(Items(window->lstSelected), std::vector<std::string>{"01 S1 "});
  // The next free step is selected in lstAll.
  EXPECT_EQ(SelectedRows(window->lstAll), std::vector<int>{1});
  EXPECT_TRUE(window->cmdDelete->isEnabled());
  EXPECT_TRUE(window->cmdAdd->isEnabled());

  QTest::mouseClick(window->cmdAddAll, Qt::LeftButton);
  const std::vector<std::string> all = Items(window->lstSelected);
  ASSERT_EQ(all.size(), 12u);
  EXPECT_EQ(all[0], "01 S1 ");
  EXPECT_EQ(all[8], "09 S9 ");
  EXPECT_EQ(all[11], "12 S12 ");
  EXPECT_FALSE(window->cmdAdd->isEnabled());
  EXPECT_FALSE(window->cmdAddAll->isEnabled());
  EXPECT_TRUE(SelectedRows(window->lstAll).empty());
  // After Add all, every step from 1 to 12 is marked chosen.
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(StepTable[static_cast<size_t>(k)].Selected, -1);

  // Delete items 3-4 and 7: item 4 (the last of the first run) is then
  // selected.
  window->lstSelected->clearSelection();
  // Rows 3, 4 and 7 hold steps 4, 5 and 8, so those entries go back to 0 and step 9 stays chosen.
  for (int row : {3, 4, 7}) window->lstSelected->item(row)->setSelected(true);
  QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
  EXPECT_EQ(window->lstSelected->count(), 9);
  EXPECT_EQ(SelectedRows(window->lstSelected), std::vector<int>{4});
  EXPECT_EQ(StepTable[4].Selected, 0);
  EXPECT_EQ(StepTable[8].Selected, 0);
  EXPECT_EQ(StepTable[9].Selected, -1);
  // The list shorter than the remembered position: item 0.
  window->lstSelected->clearSelection();
  // Leaves only row 0, so the remembered row 4 is past the end and the selection falls back to row
  // 0.
  for (int row = 1; row < 9; ++row) window->lstSelected->item(row)->setSelected(true);
  QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
  EXPECT_EQ(SelectedRows(window->lstSelected), std::vector<int>{0});

  QTest::mouseClick(window->cmdDeleteAll, Qt::LeftButton);
  EXPECT_EQ(window->lstSelected->count(), 0);
  EXPECT_EQ(SelectedRows(window->lstAll), std::vector<int>{0});
  EXPECT_FALSE(window->cmdDelete->isEnabled());
}

// A step numbered 0 is never listed, so the add buttons stay enabled with nothing to add, and
// printing makes no file. The wait cursor is still balanced, back to depth 0.
TEST_F(PrintWindowTest, NoPositiveStep) {
  Open({test::Step(0, "ZERO")});
  EXPECT_EQ(window->lstAll->count(), 0);
  EXPECT_TRUE(window->cmdAdd->isEnabled());
  EXPECT_TRUE(window->cmdAddAll->isEnabled());
  EXPECT_FALSE(window->cmdDelete->isEnabled());
  QTest::mouseClick(window->cmdAddAll, Qt::LeftButton);
  QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
  EXPECT_EQ(window->lstSelected->count(), 0);
  QTest::mouseClick(window->cmdPrintStart, Qt::LeftButton);
  EXPECT_EQ(Pdfs(), 0);
  EXPECT_EQ(WaitCursorDepth(), 0);
}

// Left and top move in steps of 0.5 and width and height in steps of 0.1. "12mm" is read as 12,
// giving 12.5, and ten steps down from 1 end at "0", not "0.0".
TEST_F(PrintWindowTest, UpDownSteps) {
  Open();
  window->txtLeft->setText("0.2");
  QTest::mouseClick(window->UpDownL->Down, Qt::LeftButton);
  EXPECT_EQ(Text(window->txtLeft), "-0.3");
  window->txtTop->setText("12mm");
  QTest::mouseClick(window->UpDownT->Up, Qt::LeftButton);
  EXPECT_EQ(Text(window->txtTop), "12.5");
  const char* expected[] = {"0.9", "0.8", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.1", "0"};
  for (const char* e : expected) {
    QTest::mouseClick(window->UpDownW->Down, Qt::LeftButton);
    EXPECT_EQ(Text(window->txtWidth), e);
  }
  QTest::mouseClick(window->UpDownH->Up, Qt::LeftButton);
  EXPECT_EQ(Text(window->txtHeight), "1.1");
}

TEST_F(PrintWindowTest, CloseSavesLinesSevenAndEightOnly) {
  for (bool exitButton : {false, true}) {
    Open();
    window->txtLeft->setText("12.5");
    window->txtTop->setText("-3");
    window->txtWidth->setText("1");
    window->txtHeight->setText("0.9");
    // The main program changes the recent files while kdp is open.
    std::vector<std::string> lines = job->CfgLines();
    lines[8] = "/new/current.dat";
    lines.insert(lines.end(), {"", "after an empty line"});
    test::WriteCp949Lines(job->Cfg(), lines);
    if (exitButton) QTest::mouseClick(window->cmdExit, Qt::LeftButton);
    else window->close();
    EXPECT_EQ(unloads, 1);
    lines[6] = "인쇄   12.5     -3";
    lines[7] = "확대   1      .9";
    EXPECT_EQ(test::ReadUtf8Lines(job->Cfg()), lines) << exitButton;
    unloads = 0;
  }
  Open();
  // With the config gone, closing does not create it again and logs exactly one message. The \r\n
  // in the log appears as literal escaped text.
  std::filesystem::remove(job->Cfg());
  window->close();
  EXPECT_FALSE(std::filesystem::exists(job->Cfg()));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("CFG파일 에러\\r\\n" + job->Cfg() + ": No such file or directory"), std::string::npos)
      << Messages()[0];
}

// The lists are hovered through their viewports, where their mouse events arrive; Frame2 clears
// the status text.
TEST_F(PrintWindowTest, StatusBarHelp) {
  Open();
  struct Case {
    QWidget* w;
    const char* text;
  } cases[] = {
      {window->lstAll->viewport(), "선택할 수 있는 Step 리스트"},
      {window->lstSelected->viewport(), "선택된 Step 리스트"},
      {window->cmdAdd, "선택 가능한 목록에서 선택된 Step들이 선택된 목록으로 추가됨"},
      {window->cmdAddAll, "선택 가능한 목록의 모든 Step들이 선택된 목록으로 추가됨"},
      {window->txtLeft, "왼쪽여백"},
      {window->txtHeight, "높이 축소및 확대(%)"},
      {window->optStep[1], "한 Page에 여러 Step 인쇄"},
      {window->optPrint[0], "가로로 인쇄"},
      {window->optColor[1], "칼라로 인쇄"},
      {window->chkFile, "그래프가 ??.prn 파일로 저장됩니다"},
      {window->cmdPrinter, "출력할 프린터를 선택"},
      {window->cmdPreview, "선택된 Step(들)을 화면으로 미리보기"},
      {window->cmdPrintStart, "선택된 Step(들)을 범위와 용지방향에 맞추어 프린터로 출력"},
      {window->cmdExit, "출력을 종료하고 Main Program으로 복귀"},
      {window->Frame2, ""},
  };
  for (const Case& c : cases) {
    QTest::mouseMove(c.w, QPoint(3, 3));
    // A mouse-move event is also delivered straight to the widget, whatever QTest's own move
    // produced.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), c.w->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(c.w, &move);
    EXPECT_EQ(window->StatusText(), c.text);
  }
}

// With nothing selected, printing does nothing and logs nothing. With a selection but the kd2 file
// removed, one message naming the file is logged, the window stays open and the wait cursor is
// balanced.
TEST_F(PrintWindowTest, PrintWithoutStepOrFile) {
  Open();
  QTest::mouseClick(window->cmdPrintStart, Qt::LeftButton);
  EXPECT_EQ(Pdfs(), 0);
  EXPECT_EQ(WaitCursorDepth(), 0);
  EXPECT_TRUE(Messages().empty());

  QTest::mouseClick(window->cmdAddAll, Qt::LeftButton);
  std::filesystem::remove(job->kd2);
  QTest::mouseClick(window->cmdPrintStart, Qt::LeftButton);
  EXPECT_EQ(Pdfs(), 0);
  EXPECT_EQ(WaitCursorDepth(), 0);
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find(job->kd2), std::string::npos);
  EXPECT_FALSE(window->chkFile->isChecked());
}

// The printer record keeps each printer's port. Ticking the box switches the port to FILE:, and
// printing restores LPT1: with a success message and unticks the box.
TEST_F(PrintWindowTest, PrintToFileSwitch) {
  Open();
  const std::string printer = CurrentPrinterName("");
  // A tick puts FILE: into the record; printing puts the port back.
  QTest::mouseClick(window->chkFile, Qt::LeftButton);
  EXPECT_TRUE(window->chkFile->isChecked());
  EXPECT_EQ(PrinterPort(printer), "FILE:");
  // A new start ticks the box at load, without a switch or a message.
  {
    // Built while the port is FILE:, so it reads the box as ticked at load, and it goes out of
    // scope at the closing brace.
    frmKdp again;
    EXPECT_TRUE(again.chkFile->isChecked());
    again.SetUnloadAction([] {});
    again.SetConfigPath(job->Cfg());
  }
  EXPECT_TRUE(Messages().empty());
  QTest::mouseClick(window->cmdPrintStart, Qt::LeftButton);
  EXPECT_EQ(PrinterPort(printer), "LPT1:");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("성공적으로 프린터 포트가 복원되었습니다"), std::string::npos);
  EXPECT_FALSE(window->chkFile->isChecked());

  // Tick, untick, print: no restore.
  QTest::mouseClick(window->chkFile, Qt::LeftButton);
  QTest::mouseClick(window->chkFile, Qt::LeftButton);
  EXPECT_EQ(PrinterPort(printer), "LPT1:");
  QTest::mouseClick(window->cmdPrintStart, Qt::LeftButton);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_FALSE(window->chkFile->isChecked());

  // A port of another length: no per-call message, then the final one.
  ASSERT_TRUE(SetPrinterPort(printer, "LPT1:", "USB01"));
  std::vector<unsigned char> block(printer.begin(), printer.end());
  block.push_back(0);
  for (char c : std::string("USB001")) block.push_back(static_cast<unsigned char>(c));
  block.push_back(0);
  ASSERT_EQ(WritePrinterRecordBlock(printer, block), PrinterRecordStatus::Ok);
  window->SyncPortBox();
  QTest::mouseClick(window->chkFile, Qt::LeftButton);
  EXPECT_EQ(PrinterPort(printer), "USB001");
  EXPECT_FALSE(window->chkFile->isChecked());
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_NE(Messages()[1].find("인쇄를 할 수 없습니다\\r\\n프린터 설정 부분에서 옵션을 직접 바꾸신 후 인쇄를 하십시오"),
            std::string::npos)
      << Messages()[1];

  // The record's path is a folder: three failed opens, then the message.
  std::filesystem::remove(PrinterRecordPath());
  std::filesystem::create_directory(PrinterRecordPath());
  QTest::mouseClick(window->chkFile, Qt::LeftButton);
  EXPECT_FALSE(window->chkFile->isChecked());
  const std::vector<std::string> m = Messages();
  ASSERT_EQ(m.size(), 6u);
  for (int i = 2; i < 5; ++i) EXPECT_NE(m[static_cast<size_t>(i)].find("프린터 열기 실패"), std::string::npos);
  EXPECT_NE(m[5].find("인쇄를 할 수 없습니다"), std::string::npos);
  std::filesystem::remove(PrinterRecordPath());
}

// The answers pick the printer "other", whose port is FILE:, so the box ticks. The second dialog
// is cancelled, leaving both the printer and the box unchanged.
TEST_F(PrintWindowTest, PrinterDialog) {
  Open();
  setenv("KADON_ANSWERS", "other,cancel", 1);
  ResetUiServiceForTesting();
  ASSERT_TRUE(SetCurrentPrinterName("first"));
  ASSERT_TRUE(SetPrinterPort("other", "LPT1:", "FILE:"));
  QTest::mouseClick(window->cmdPrinter, Qt::LeftButton);
  EXPECT_EQ(CurrentPrinterName(""), "other");
  EXPECT_TRUE(window->chkFile->isChecked());
  QTest::mouseClick(window->cmdPrinter, Qt::LeftButton);
  EXPECT_EQ(CurrentPrinterName(""), "other");
  EXPECT_TRUE(window->chkFile->isChecked());
}

}  // namespace
}  // namespace kadon::kdp

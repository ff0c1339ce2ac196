// The preview view of the print window under a pinned 4:3 offscreen screen
// of 1280 x 960 pixels (screen scales 1280 * 15 / 9600 = 2 and
// 960 * 15 / 7200 = 2): pictures, zoom, step choice, tool bar and bitmap
// saving. Sizes are worked out from the layout rules in twips (15 a pixel)
// and the status bar's real height.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <cstdlib>

#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/qtplatform.h"
#include "printer/frmkdp.h"
#include "printer/startup.h"
#include "tests/printer/pdftools.h"
#include "tests/printer/printtest.h"
#include "tests/support/pinnedapp.h"

namespace kadon::kdp {
namespace {

// Every test calls this from SetUp, so each window is laid out against the 1280 x 960 screen
// described by the JSON file rather than the machine's real screen.
QApplication& App() {
  return kadon::test::PinnedScreenApp("kdp", KADON_TEST_DATA "/printer/screen-1280x960.json");
}

// Each test opens exactly one job through Open. TearDown then drops the window, clears the
// environment variables and resets the UI service, so the next test's settings start from nothing.
class PreviewTest : public ::testing::Test {
protected:
  void SetUp() override { App(); }
  void TearDown() override {
    // KDP_KEEP_SNAPSHOTS=<folder> keeps the pictures for a look.
    if (const char* keep = std::getenv("KDP_KEEP_SNAPSHOTS"); keep != nullptr && !snapshots.empty() &&
                                                              std::filesystem::exists(snapshots))
      std::filesystem::copy(snapshots, keep,
                            std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    // The window goes first, while the job's folders and environment still exist.
    window.reset();
    // KADON_ANSWERS is cleared here too, even though only some tests set it, so answers never leak
    // into the next test.
    for (const char* v : {"KADON_HOME", "KADON_MSGLOG", "KADON_ANSWERS", "KADON_SNAPSHOT_DIR"}) unsetenv(v);
    ResetUiServiceForTesting();
  }
  // The order matters: the environment is set and the UI service reset before StartPrintProgram.
  // That way messages land in this job's log and answers come from KADON_ANSWERS. An empty answers
  // string leaves the variable unset.
  void Open(const std::vector<test::BlockSpec>& blocks, const std::string& answers = "") {
    test::ResetProgram();
    job = std::make_unique<test::PrintJob>(blocks);
    // The window writes one PNG per redraw into this folder, named kdp-<picture>-NNNN.png, and
    // Snapshots counts them.
    snapshots = job->dir / "snapshots";
    out = job->dir / "out";
    // Save tests write under this folder, which exists; a path through out/no/such stays missing.
    std::filesystem::create_directories(out);
    setenv("KADON_HOME", job->home.c_str(), 1);
    setenv("KADON_MSGLOG", (job->home + "/messages.log").c_str(), 1);
    setenv("KADON_SNAPSHOT_DIR", snapshots.c_str(), 1);
    if (!answers.empty()) setenv("KADON_ANSWERS", answers.c_str(), 1);
    ResetUiServiceForTesting();
    ASSERT_EQ(StartPrintProgram(job->Cfg()), StartOutcome::ShowWindow);
    window = std::make_unique<frmKdp>();
    window->SetConfigPath(job->Cfg());
    // Counts unloads, so the exit button can be checked to unload exactly once.
    window->SetUnloadAction([this] { ++unloads; });
    window->show();
  }
  // Steps are 1-based, so step s is list item s - 1. Clearing the selection before each click
  // makes every click add only that step, and the clicks fix the chosen order.
  void Choose(const std::vector<int>& steps) {
    for (int s : steps) {
      window->lstAll->clearSelection();
      window->lstAll->item(s - 1)->setSelected(true);
      QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
    }
  }
  // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the window's
  // zoom handler just as a user's pick would.
  void ZoomTo(int entry) {
    window->Combo2->setCurrentIndex(entry);
    Q_EMIT window->Combo2->activated(entry);
  }
  // Returns an empty list when no picture was ever drawn. Sorting puts the zero-padded numbers in
  // drawing order (0001, 0002, ...), and the count of names is the count of redraws.
  std::vector<std::string> Snapshots(const std::string& picture) const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(snapshots)) return names;
    for (const auto& e : std::filesystem::directory_iterator(snapshots)) {
      const std::string n = e.path().filename().string();
      if (n.rfind("kdp-" + picture + "-", 0) == 0) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Beeps, message boxes and dialogs each leave one line in this log, in the order they happened.
  std::vector<std::string> Messages() const { return test::LogLines(job->home + "/messages.log"); }
  // The page frame's size in pixels, from the layout rules in twips.
  QSize FrameSize(bool landscape) const {
    // Worked example: with a 20-pixel status bar, sbar is 300 twips and h = 14400 - 420 - 600 -
    // 300 = 13080 twips, which is 872 px. Landscape width is then 13080 * 297 / 210 = 18498.9
    // twips, rounding to 1233 px. Portrait width is 9248.5 twips, rounding to 617 px. Tests allow
    // 1 px for the rounding.
    const double sbar = window->statusBar()->sizeHint().height() * 15.0;
    const double h = 960 * 15.0 - 420 - 2 * sbar - 300;
    const double w = landscape ? h * 297 / 210 : h * 210 / 297;
    return QSize(static_cast<int>(std::lround(w / 15)), static_cast<int>(std::lround(h / 15)));
  }
  // Indexes ToolButtons directly. The tests use 1 to 4 for moving between steps, 6 for back, 7 for
  // save and 9 for exit.
  bool Enabled(int button) const { return window->ToolButtons[static_cast<size_t>(button)]->isEnabled(); }

  // Owns the job's temporary folders; it is replaced on each Open.
  std::unique_ptr<test::PrintJob> job;
  std::unique_ptr<frmKdp> window;
  std::string snapshots, out;
  int unloads = 0;
};

// With nothing chosen, the preview beeps, shows one message and stays on the settings view.
TEST_F(PreviewTest, NoStepChosen) {
  Open({test::Step(1, "CUT TO 3M")});
  QTest::mouseClick(window->cmdPreview, Qt::LeftButton);
  const std::vector<std::string> m = Messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NE(m[0].find("beep"), std::string::npos);
  EXPECT_NE(m[1].find("Step을 먼저 선택하십시오"), std::string::npos);
  EXPECT_TRUE(window->frmePreview->isHidden());
  EXPECT_FALSE(window->frmeList->isHidden());
}

TEST_F(PreviewTest, OneLandscapeStepFitsItsFrame) {
  // A single step with no zoom yet: only the first picture is drawn. It fills its frame exactly,
  // so both scroll bars stay hidden. With one step there is nowhere to move, so buttons 1 to 4 are
  // disabled, and the wait cursor must be fully released.
  Open({test::Step(1, "CUT TO 3M")});
  QTest::mouseClick(window->cmdAddAll, Qt::LeftButton);
  QTest::mouseClick(window->cmdPreview, Qt::LeftButton);
  EXPECT_EQ(Snapshots("pctShow1"), std::vector<std::string>{"kdp-pctShow1-0001.png"});
  EXPECT_TRUE(Snapshots("pctShow2").empty());
  EXPECT_FALSE(window->frmePreview->isHidden());
  EXPECT_TRUE(window->frmeList->isHidden());
  const QSize frame = FrameSize(true);
  EXPECT_NEAR(window->frmeShow1->width(), frame.width(), 1);
  EXPECT_NEAR(window->frmeShow1->height(), frame.height(), 1);
  EXPECT_EQ(window->pctShow1->size(), window->frmeShow1->size());
  EXPECT_NEAR(window->pctShow1->width(), window->pctShow1->height() * 297.0 / 210, 1);
  for (QScrollBar* bar : {window->HScr1, window->VScr1}) EXPECT_TRUE(bar->isHidden());
  EXPECT_TRUE(window->frmeShow2->isHidden());
  for (int b = 1; b <= 4; ++b) EXPECT_FALSE(Enabled(b)) << b;
  EXPECT_EQ(WaitCursorDepth(), 0);

  // "100%": the picture is its frame / 0.48 each way, both bars shown with
  // the picture's excess as their maximum; a bar's value slides it.
  ZoomTo(2);
  // Zoom entry 2 divides the landscape frame by 0.48. A 1233 px frame becomes a picture of about
  // 2569 px, so the horizontal bar's maximum is 2569 - 1233 = 1336.
  const QSize pic = window->pctShow1->size();
  EXPECT_NEAR(pic.width(), window->frmeShow1->width() / 0.48, 1);
  EXPECT_NEAR(pic.height(), window->frmeShow1->height() / 0.48, 1);
  EXPECT_FALSE(window->HScr1->isHidden());
  EXPECT_FALSE(window->VScr1->isHidden());
  EXPECT_EQ(window->HScr1->maximum(), pic.width() - window->frmeShow1->width());
  EXPECT_EQ(window->VScr1->maximum(), pic.height() - window->frmeShow1->height());
  // The bar's value is the picture's negative offset inside its frame.
  window->HScr1->setValue(100);
  EXPECT_EQ(window->pctShow1->x(), -100);
  // The zoom redrew the picture once, adding a second snapshot.
  EXPECT_EQ(Snapshots("pctShow1").size(), 2u);

  // Tool-bar button 6: back to the settings view; 9: the window's exit.
  QTest::mouseClick(window->ToolButtons[6], Qt::LeftButton);
  EXPECT_TRUE(window->frmePreview->isHidden());
  EXPECT_FALSE(window->frmeList->isHidden());
  // Leaving the preview restores the settings window's size of 577 x 467.
  EXPECT_EQ(window->size(), QSize(577, 467));
  QTest::mouseClick(window->cmdPreview, Qt::LeftButton);
  // Reopens the preview first, so the exit is taken from the preview's tool bar.
  QTest::mouseClick(window->ToolButtons[9], Qt::LeftButton);
  EXPECT_EQ(unloads, 1);
}

TEST_F(PreviewTest, StepChoiceAndToolButtons) {
  // With steps 1, 3 and 5 chosen, the step list holds three entries. Showing the first one
  // disables buttons 1 and 2 but leaves 3 and 4 enabled.
  Open(test::ExcSteps(6));
  Choose({1, 3, 5});
  QTest::mouseClick(window->cmdPreview, Qt::LeftButton);
  EXPECT_EQ(window->Combo1->count(), 3);
  EXPECT_FALSE(Enabled(1));
  EXPECT_FALSE(Enabled(2));
  EXPECT_TRUE(Enabled(3));
  EXPECT_TRUE(Enabled(4));
  ZoomTo(2);
  EXPECT_FALSE(window->HScr1->isHidden());
  // Button 3 moves one step on, to index 1. The zoom falls back to entry 6, where the picture
  // equals its frame and the bars hide again. In the middle step all four buttons are enabled.
  QTest::mouseClick(window->ToolButtons[3], Qt::LeftButton);
  EXPECT_EQ(window->Combo1->currentIndex(), 1);
  EXPECT_EQ(window->Combo2->currentIndex(), 6);
  EXPECT_TRUE(window->HScr1->isHidden());
  EXPECT_EQ(window->pctShow1->size(), window->frmeShow1->size());
  for (int b = 1; b <= 4; ++b) EXPECT_TRUE(Enabled(b)) << b;
  // Three snapshots so far: the first preview, the zoom, and the step change.
  EXPECT_EQ(Snapshots("pctShow1").size(), 3u);
  // Button 4 jumps to the last step, which enables button 1 and disables 3 and 4.
  QTest::mouseClick(window->ToolButtons[4], Qt::LeftButton);
  EXPECT_TRUE(Enabled(1));
  EXPECT_FALSE(Enabled(3));
  EXPECT_FALSE(Enabled(4));

  // Several steps on a page: no step choice; the zoom still redraws.
  QTest::mouseClick(window->ToolButtons[6], Qt::LeftButton);
  // optStep[1] puts several steps on one page, so the step list and buttons 1 to 4 are disabled. A
  // zoom still adds exactly one snapshot.
  window->optStep[1]->setChecked(true);
  QTest::mouseClick(window->cmdPreview, Qt::LeftButton);
  EXPECT_FALSE(window->Combo1->isEnabled());
  for (int b = 1; b <= 4; ++b) EXPECT_FALSE(Enabled(b)) << b;
  const size_t before = Snapshots("pctShow1").size();
  ZoomTo(4);
  EXPECT_EQ(Snapshots("pctShow1").size(), before + 1);
}

TEST_F(PreviewTest, PortraitPagesSideBySide) {
  Open({test::Step(1, "CUT TO 3M")});
  QTest::mouseClick(window->cmdAddAll, Qt::LeftButton);
  // optPrint[1] selects portrait pages and optColor[1] selects colour. Together they give two
  // pictures side by side, with the second frame starting right of the first.
  window->optPrint[1]->setChecked(true);
  window->optColor[1]->setChecked(true);
  QTest::mouseClick(window->cmdPreview, Qt::LeftButton);
  EXPECT_EQ(Snapshots("pctShow1").size(), 1u);
  EXPECT_EQ(Snapshots("pctShow2").size(), 1u);
  EXPECT_FALSE(window->frmeShow2->isHidden());
  const QSize frame = FrameSize(false);
  EXPECT_NEAR(window->frmeShow1->width(), frame.width(), 1);
  EXPECT_GT(window->frmeShow2->x(), window->frmeShow1->x() + window->frmeShow1->width());
  const test::HueCounts colour = test::CountHues(window->pctShow1->Target().Image());
  EXPECT_GT(colour.red, 0);
  EXPECT_GT(colour.magenta, 0);
  EXPECT_GT(colour.blue, 0);

  ZoomTo(2);
  // Portrait pictures use 0.35 where landscape pages use 0.48.
  EXPECT_NEAR(window->pctShow2->width(), window->frmeShow2->width() / 0.35, 1);
  EXPECT_NEAR(window->pctShow2->height(), window->frmeShow2->height() / 0.35, 1);
  EXPECT_FALSE(window->HScr2->isHidden());
  EXPECT_FALSE(window->VScr2->isHidden());

  // Several steps on two portrait pages: the same two pictures.
  QTest::mouseClick(window->ToolButtons[6], Qt::LeftButton);
  // A new preview in monochrome redraws the second picture, making its third snapshot after the
  // first preview and the zoom. No coloured pixel is left in either picture.
  window->optStep[1]->setChecked(true);
  window->optColor[0]->setChecked(true);
  QTest::mouseClick(window->cmdPreview, Qt::LeftButton);
  EXPECT_EQ(Snapshots("pctShow2").size(), 3u);
  EXPECT_EQ(test::CountHues(window->pctShow1->Target().Image()).coloured, 0);
  EXPECT_EQ(test::CountHues(window->pctShow2->Target().Image()).coloured, 0);
}

TEST_F(PreviewTest, SavingBitmaps) {
  Open({test::Step(1, "CUT TO 3M")});
  QTest::mouseClick(window->cmdAddAll, Qt::LeftButton);
  QTest::mouseClick(window->cmdPreview, Qt::LeftButton);
  ZoomTo(2);
  // KADON_ANSWERS feeds the UI service its replies in order: a file name for the save dialog, then
  // yes or no for any question. The service is reset after each setenv so it reads the new list.
  const std::string a = out + "/a.bmp";
  const std::string status = window->StatusText();
  setenv("KADON_ANSWERS", a.c_str(), 1);
  ResetUiServiceForTesting();
  QTest::mouseClick(window->ToolButtons[7], Qt::LeftButton);
  QImage saved(QString::fromStdString(a));
  ASSERT_FALSE(saved.isNull());
  // With one picture, saving leaves the status text unchanged.
  EXPECT_EQ(saved.size(), window->pctShow1->size());  // the whole picture, not its visible part
  EXPECT_EQ(window->StatusText(), status);

  // An existing file: asked; no shows the dialog again (then cancelled),
  // yes replaces it.
  kadon::test::WriteBytes(a, "old");
  // Answering no brings the dialog back. With the answers used up it is cancelled, so the file
  // keeps its "old" bytes. The second-to-last log line is the overwrite question and the last is
  // the dialog.
  setenv("KADON_ANSWERS", (a + ",no").c_str(), 1);
  ResetUiServiceForTesting();
  QTest::mouseClick(window->ToolButtons[7], Qt::LeftButton);
  EXPECT_EQ(kadon::test::ReadBytes(a), "old");
  std::vector<std::string> m = Messages();
  ASSERT_GE(m.size(), 3u);
  EXPECT_NE(m[m.size() - 2].find("파일 " + a + " 이 이미 있습니다.\\r\\n덮어쓰시겠습니까?"), std::string::npos)
      << m[m.size() - 2];
  EXPECT_NE(m.back().find("save"), std::string::npos);  // the dialog again
  // A write that fails after the yes leaves the old file as it was, and
  // says so.
  setenv("KADON_ANSWERS", (a + ",yes").c_str(), 1);
  ResetUiServiceForTesting();
  // Makes the next commit fail after the yes: the old bytes survive and the message names the
  // file.
  AtomicTextFile::FailNextCommitForTesting();
  QTest::mouseClick(window->ToolButtons[7], Qt::LeftButton);
  EXPECT_EQ(kadon::test::ReadBytes(a), "old");
  EXPECT_NE(Messages().back().find(a), std::string::npos);
  setenv("KADON_ANSWERS", (a + ",yes").c_str(), 1);
  ResetUiServiceForTesting();
  QTest::mouseClick(window->ToolButtons[7], Qt::LeftButton);
  EXPECT_FALSE(QImage(QString::fromStdString(a)).isNull());

  // Cancel: nothing written, no message; a folder that is missing: one
  // message naming the file.
  const size_t count = Messages().size();
  setenv("KADON_ANSWERS", "cancel", 1);
  ResetUiServiceForTesting();
  QTest::mouseClick(window->ToolButtons[7], Qt::LeftButton);
  EXPECT_EQ(Messages().size(), count + 1);  // the dialog's own line
  const std::string missing = out + "/no/such/c.bmp";
  setenv("KADON_ANSWERS", missing.c_str(), 1);
  ResetUiServiceForTesting();
  QTest::mouseClick(window->ToolButtons[7], Qt::LeftButton);
  m = Messages();
  EXPECT_NE(m.back().find(missing), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(PreviewTest, SavingPortraitPages) {
  // A portrait preview has two pictures, so saving writes two files. The second name puts "(2)"
  // before the extension, so b.bmp gives b(2).bmp.
  Open({test::Step(1, "CUT TO 3M")});
  QTest::mouseClick(window->cmdAddAll, Qt::LeftButton);
  window->optPrint[1]->setChecked(true);
  QTest::mouseClick(window->cmdPreview, Qt::LeftButton);
  const std::string b = out + "/b.bmp", b2 = out + "/b(2).bmp";
  // Only the second name exists: asked about it; no writes nothing.
  kadon::test::WriteBytes(b2, "old");
  // Only b(2).bmp exists, yet after no even b.bmp is not written, so both names are checked before
  // anything is written.
  setenv("KADON_ANSWERS", (b + ",no").c_str(), 1);
  ResetUiServiceForTesting();
  QTest::mouseClick(window->ToolButtons[7], Qt::LeftButton);
  EXPECT_FALSE(std::filesystem::exists(b));
  EXPECT_EQ(kadon::test::ReadBytes(b2), "old");
  EXPECT_NE(Messages()[Messages().size() - 2].find("파일 " + b2 + " 이 이미 있습니다."), std::string::npos);

  setenv("KADON_ANSWERS", (b + ",yes").c_str(), 1);
  ResetUiServiceForTesting();
  QTest::mouseClick(window->ToolButtons[7], Qt::LeftButton);
  EXPECT_EQ(QImage(QString::fromStdString(b)).size(), window->pctShow1->size());
  EXPECT_EQ(QImage(QString::fromStdString(b2)).size(), window->pctShow2->size());
  // The status line tells where the right-hand picture went.
  EXPECT_EQ(window->StatusText(), "오른쪽 그림은 " + b2 + "으로 저장됩니다");

  // A name without a ".": the second name is p + "(2).".
  const std::string c = out + "/c";
  // With no "." in the name, c gives the files c and c(2). with a trailing dot.
  setenv("KADON_ANSWERS", c.c_str(), 1);
  ResetUiServiceForTesting();
  QTest::mouseClick(window->ToolButtons[7], Qt::LeftButton);
  EXPECT_TRUE(std::filesystem::exists(c));
  EXPECT_TRUE(std::filesystem::exists(c + "(2)."));
}

TEST_F(PreviewTest, ChosenStepMissingFromTheFile) {
  // The file is rewritten with two steps after a preview of steps 1 and 3. Button 4 then asks for
  // step 3, which is gone. One message names the file and the step, and the preview stays open
  // with the wait cursor released.
  Open(test::ExcSteps(3));
  Choose({1, 3});
  QTest::mouseClick(window->cmdPreview, Qt::LeftButton);
  job->WriteKd2(test::ExcSteps(2));
  QTest::mouseClick(window->ToolButtons[4], Qt::LeftButton);
  const std::vector<std::string> m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NE(m[0].find(job->kd2), std::string::npos);
  EXPECT_NE(m[0].find("Step 3 EXC 3"), std::string::npos) << m[0];
  EXPECT_FALSE(window->frmePreview->isHidden());
  EXPECT_EQ(WaitCursorDepth(), 0);
}

// The preview finds a step's block as the print command does: a block
// renamed by a new run since the list was made is not shown for the listed
// step, and the box names it; a title with blanks in its first characters
// is shown.
TEST_F(PreviewTest, ShowsTheStepsThatThePrintCommandPrints) {
  // A first title with blanks in its first characters still passes: no message, and one picture.
  std::vector<test::BlockSpec> blocks = test::ExcSteps(3);
  blocks[0].name = "1 단계 굴착 GL-2.0m";
  Open(blocks);
  Choose({1, 2});
  QTest::mouseClick(window->cmdPreview, Qt::LeftButton);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Snapshots("pctShow1").size(), 1u);

  // Renaming step 2 in the file makes it fail the match. One message, and no new snapshot.
  std::vector<test::BlockSpec> renamed = blocks;
  renamed[1].name = "DIG 2";
  job->WriteKd2(renamed);
  QTest::mouseClick(window->ToolButtons[4], Qt::LeftButton);  // the last chosen: step 2
  const std::vector<std::string> m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NE(m[0].find("Step 2 EXC 2"), std::string::npos) << m[0];
  EXPECT_EQ(Snapshots("pctShow1").size(), 1u);  // nothing drawn for it
}

}  // namespace
}  // namespace kadon::kdp

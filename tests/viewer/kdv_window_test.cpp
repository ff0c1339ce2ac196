// The viewer in the step-result window, in this process under the pinned
// offscreen screen: the texts and buttons of the step shown, and where each
// button leads. The commands are handed to the viewer one at a time, as
// the window's buttons set them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "platform/qt/qtplatform.h"
#include "tests/viewer/viewertest.h"
#include "viewer/kdv/viewwindow.h"
#include "viewer/stepviewer.h"
#include "tests/support/pinnedapp.h"

namespace kadon {
namespace {

using test::ReadBytes;
using test::ReplaceOnce;
using test::ScratchDir;
using test::T1BlockBody;
using test::T1ModelPart;
using test::ViewerFixture;
using test::WriteBytes;

QApplication& App() {
  return kadon::test::PinnedScreenApp("kdv_window_test");
}

std::string StepsFile(int blocks) {
  std::string kd2 = T1ModelPart();
  for (int k = 1; k <= blocks; ++k) kd2 += "STEP   " + std::to_string(k) + " \r\n" + T1BlockBody();
  return kd2 + "STEP   -1000\r\n";
}

// The t1 model with `blocks` blocks, in the window.
class ViewerTest : public ::testing::Test {
 protected:
  void Open(int blocks, const std::string& dat = ViewerFixture("t1.dat")) {
    App();
    WriteBytes(dir / "t1.dat", dat);
    WriteBytes(dir / "t1.kd2", StepsFile(blocks));
    start.DataFilePath = dir / "t1.dat";
    ASSERT_TRUE(ReadUnitSystem(start.DataFilePath, start.UnitSystem));
    window = std::make_unique<ViewWindow>(command);
    window->Window().SetUnloadAction([] {});
    viewer = std::make_unique<StepViewer>(*window, start, measurements, blocks + 1);
    std::string failure;
    ASSERT_TRUE(viewer->Prepare(failure)) << failure;
    ASSERT_EQ(viewer->StepBound(), blocks);
    command = 0;
    ASSERT_TRUE(viewer->Begin(failure)) << failure;
  }
  // Clicks a button and hands its command to the viewer.
  void Click(QPushButton* button) {
    command = 0;
    button->click();
    Act(command);
  }
  void Act(int16_t code) {
    std::string failure;
    ASSERT_TRUE(viewer->Act(code, failure)) << failure;
  }
  frmkdr& W() { return window->Window(); }
  std::string StepNo() { return W().txtStepNo->text().toStdString(); }
  std::vector<bool> Navigation() {
    return {W().cmdFirst->isEnabled(), W().cmdPrev->isEnabled(), W().cmdNext->isEnabled(),
            W().cmdLast->isEnabled()};
  }

  ScratchDir dir;
  ViewerStart start;
  Measurements measurements;
  int16_t command = 0;
  std::unique_ptr<ViewWindow> window;
  std::unique_ptr<StepViewer> viewer;
};

TEST_F(ViewerTest, TextsOfTheFirstStep) {
  Open(1);
  EXPECT_EQ(W().windowTitle().toStdString(), "Kadon Graphic 보기");
  EXPECT_EQ(W().txtFile->toPlainText().toStdString(), start.DataFilePath);  // in its own case
  EXPECT_EQ(W().txtproj->toPlainText().toStdString(), "TEST WALL");
  EXPECT_EQ(StepNo(), "1");
  EXPECT_EQ(W().txtStepName->toPlainText().toStdString(), "CUT TO 3M");
  EXPECT_EQ(W().txtIter->text().toStdString(), "3");
  EXPECT_EQ(W().txtError->text().toStdString(), "0.005");
  EXPECT_TRUE(W().isVisible());
  EXPECT_TRUE(W().frme1->isVisible());
  EXPECT_FALSE(W().cmdStop->isEnabled());
  EXPECT_FALSE(W().cmdConti->isEnabled());
  EXPECT_TRUE(W().cmdEnd->isEnabled());
}

TEST_F(ViewerTest, NavigationButtonsOfThreeBlocks) {
  Open(3);
  EXPECT_EQ(Navigation(), (std::vector<bool>{false, false, true, true}));
  Click(W().cmdNext);
  EXPECT_EQ(StepNo(), "2");
  EXPECT_EQ(Navigation(), (std::vector<bool>{true, true, true, true}));
  Click(W().cmdNext);
  EXPECT_EQ(StepNo(), "3");
  EXPECT_EQ(Navigation(), (std::vector<bool>{true, true, false, false}));
  EXPECT_FALSE(W().cmdStop->isEnabled());
  EXPECT_FALSE(W().cmdConti->isEnabled());
}

TEST_F(ViewerTest, LastPreviousAndFirst) {
  Open(3);
  Click(W().cmdLast);
  EXPECT_EQ(viewer->CurrentStep(), 3);
  EXPECT_EQ(StepNo(), "3");
  Click(W().cmdPrev);
  EXPECT_EQ(viewer->CurrentStep(), 2);
  EXPECT_TRUE(ReadBytes(dir / "t1.kdx2").starts_with("STEP   2 \r\n"));

  // The first step reads the model section from the file again.
  WriteBytes(dir / "t1.kd2",
             ReplaceOnce(ReadBytes(dir / "t1.kd2"), "TEST WALL\r\n", "OTHER TITLE\r\n"));
  Click(W().cmdFirst);
  EXPECT_EQ(viewer->CurrentStep(), 1);
  EXPECT_EQ(W().txtproj->toPlainText().toStdString(), "OTHER TITLE");
}

TEST_F(ViewerTest, OneBlock) {
  Open(1);
  EXPECT_EQ(Navigation(), (std::vector<bool>{false, false, true, true}));
  // Next passes over the model section again and shows step 1.
  WriteBytes(dir / "t1.kd2", ReplaceOnce(ReadBytes(dir / "t1.kd2"), "TEST WALL\r\n", "AGAIN\r\n"));
  Click(W().cmdNext);
  EXPECT_EQ(viewer->CurrentStep(), 1);
  EXPECT_EQ(W().txtproj->toPlainText().toStdString(), "AGAIN");
  // Last shows it again directly, without a pass.
  WriteBytes(dir / "t1.kd2", ReplaceOnce(ReadBytes(dir / "t1.kd2"), "AGAIN\r\n", "NOT READ\r\n"));
  Click(W().cmdLast);
  EXPECT_EQ(viewer->CurrentStep(), 1);
  EXPECT_EQ(W().txtproj->toPlainText().toStdString(), "AGAIN");
}

TEST_F(ViewerTest, ContinueActsAsNextAndStopChangesNothing) {
  Open(3);
  Act(kViewContinue);
  EXPECT_EQ(viewer->CurrentStep(), 2);
  Act(kViewStop);
  Act(0);
  EXPECT_EQ(viewer->CurrentStep(), 2);
  EXPECT_EQ(StepNo(), "2");
}

TEST_F(ViewerTest, FirstProfileLayerBelowAVoid) {
  Open(1);
  EXPECT_EQ(viewer->Screen().Section.FirstLayer, 1);
  viewer.reset();
  window.reset();
  Open(1, ViewerFixture("t1.dat") + "VOID 1\r\n");
  EXPECT_EQ(viewer->Screen().Section.FirstLayer, 2);
  EXPECT_TRUE(viewer->Screen().Section.Struts.at(1).InPlace);
  EXPECT_EQ(viewer->Screen().Measured.LastStep, 100);
  EXPECT_EQ(viewer->Screen().Measured.MaxPoints, 200);
  EXPECT_EQ(viewer->Screen().ForceLabel, "(kN");  // UNIT SI of t1
}

// Ending the viewer from its window, in a child process: the user's Esc
// and the closing of the window end the program with status 0.
enum class Ending { Escape, CloseWindow };

[[noreturn]] void ViewAndEnd(const std::string& folder, Ending ending) {
  unsetenv("KADON_UNATTENDED");  // the user, not the unattended one, ends it
  App();
  WriteBytes(folder + "/t1.dat", ViewerFixture("t1.dat"));
  WriteBytes(folder + "/t1.kd2", StepsFile(3));
  ViewerStart start;
  start.DataFilePath = folder + "/t1.dat";
  static int16_t command = 0;
  static Measurements measurements;
  static ViewWindow window(command);
  static StepViewer viewer(window, start, measurements, 3);
  std::string failure;
  if (!viewer.Prepare(failure)) std::exit(3);
  QTimer::singleShot(200, [ending] {
    if (ending == Ending::Escape) {
      QTest::keyClick(&window.Window(), Qt::Key_Escape);
    } else {
      window.Window().close();
    }
  });
  ViewSteps(viewer, command);
}

class EndFromTheWindow : public ::testing::TestWithParam<Ending> {};

TEST_P(EndFromTheWindow, EndsWithStatus0) {
  ScratchDir dir;
  EXPECT_EXIT(ViewAndEnd(dir.path(), GetParam()), ::testing::ExitedWithCode(0), "");
  // Only the first step was shown.
  EXPECT_TRUE(ReadBytes(dir / "t1.kdx2").starts_with("STEP   1 \r\n"));
}

INSTANTIATE_TEST_SUITE_P(Kdv, EndFromTheWindow,
                         ::testing::Values(Ending::Escape, Ending::CloseWindow));

}  // namespace
}  // namespace kadon

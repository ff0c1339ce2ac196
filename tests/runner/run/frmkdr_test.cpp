// The step-result window under a pinned offscreen screen of 1280 x 1024
// pixels: scales 1280 * 15 / 9600 = 2.0 and 1024 * 15 / 7200 = 2.1333.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/qt/qtplatform.h"
#include "runner/engine/iterate.h"
#include "screen/frmkdr.h"
#include "tests/support/pinnedapp.h"

namespace kadon {
namespace {

// The window's scales, and so every pixel figure below, rest on the pinned 1280 x 1024 screen of
// the app this returns.
QApplication& App() {
  return kadon::test::PinnedScreenApp("frmkdr_test");
}

class WindowTest : public ::testing::Test {
protected:
  // The app must exist before any widget is made; the window is given command, which later tests
  // read back after clicks, and each unload it reports is counted.
  void SetUp() override {
    App();
    command = 0;
    window = std::make_unique<frmkdr>(command);
    window->SetUnloadAction([this] { ++unloads; });
  }
  int16_t command = 0;
  int unloads = 0;
  std::unique_ptr<frmkdr> window;
};

TEST_F(WindowTest, AfterLoad) {
  window->SetCaption("Kadon 실행");
  window->DisableNavigation();
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Kadon 실행"));
  for (QPushButton* b : {window->cmdFirst, window->cmdPrev, window->cmdNext, window->cmdLast}) {
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  }
  EXPECT_TRUE(window->frme1->isHidden());
  // After load the run command stands at 1, the code the first-step button also gives.
  EXPECT_EQ(command, 1);
  window->ShowRun();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->frme1->isHidden());
  // A maximised window fills the pinned screen.
  QTest::qWait(20);
  // The qWait lets the maximised window take its size before it is read.
  EXPECT_EQ(window->width(), 1280);
  EXPECT_EQ(window->height(), 1024);
}

TEST_F(WindowTest, ControlsSitAtTheirTwipsTimesTheScreenScale) {
  EXPECT_DOUBLE_EQ(window->HorizontalScale(), 2.0);
  EXPECT_NEAR(window->VerticalScale(), 2.13333, 1e-5);
  struct Place {
    QWidget* w;
    int left, top, width, height;  // twips
  };
  const Place places[] = {
      {window->pctPlot, 4050, 15, 5500, 6934}, {window->frme1, 90, 45, 3945, 6750},
      {window->txtFile, 0, 1800, 3870, 420},   {window->txtStepNo, 585, 3015, 495, 300},
      {window->txtIter, 1515, 3840, 615, 300}, {window->txtMsg, 0, 4710, 3870, 810},
      {window->cmdStop, 0, 5595, 1920, 345},   {window->cmdLast, 2955, 5970, 930, 345},
      {window->cmdEnd, 0, 6345, 3885, 345},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.w->objectName().toStdString());
    const QRect g = p.w->geometry();
    // Each place becomes pixels as twips x scale / 15, within one pixel for rounding: cmdStop's
    // top 5595 gives 5595 x 2.13333 / 15 = 795.7.
    EXPECT_NEAR(g.left(), p.left * 2.0 / 15, 1);
    EXPECT_NEAR(g.top(), p.top * 2.13333 / 15, 1);
    EXPECT_NEAR(g.width(), p.width * 2.0 / 15, 1);
    EXPECT_NEAR(g.height(), p.height * 2.13333 / 15, 1);
  }
  // The picture: left 540, top 2, 733 x 986 pixels.
  const QRect pic = window->pctPlot->geometry();
  // From the table: 4050 x 2 / 15 = 540, 15 x 2.13333 / 15 = 2.1, 5500 x 2 / 15 = 733.3 and 6934 x
  // 2.13333 / 15 = 986.2.
  EXPECT_NEAR(pic.left(), 540, 1);
  EXPECT_NEAR(pic.top(), 2, 1);
  EXPECT_NEAR(pic.width(), 733, 1);
  EXPECT_NEAR(pic.height(), 986, 1);
}

TEST_F(WindowTest, TextBoxesAreReadOnlyAndTheRunTextsRed) {
  for (QPlainTextEdit* t : {window->txtFile, window->txtproj, window->txtStepName, window->txtMsg}) {
    EXPECT_TRUE(t->isReadOnly());
  }
  for (QLineEdit* t : {window->txtStepNo, window->txtIter, window->txtError}) {
    EXPECT_TRUE(t->isReadOnly());
  }
  // The three texts that change as the run goes on show in red, and the others keep their palette
  // colour.
  EXPECT_EQ(window->txtIter->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_EQ(window->txtError->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_EQ(window->txtMsg->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(WindowTest, TextsShowWhatTheRunGives) {
  window->SetIterationTexts("1", "1000");
  EXPECT_EQ(window->txtIter->text(), "1");
  EXPECT_EQ(window->txtError->text(), "1000");
  // The run's CR LF pairs show as single line breaks in the box.
  const std::string messages = "\r\nWARNING : RANGE OF PARAMETER IN SOIL DATA\r\nsecond";
  window->SetMessageText(messages);
  EXPECT_EQ(window->txtMsg->toPlainText(),
            QString::fromUtf8("\nWARNING : RANGE OF PARAMETER IN SOIL DATA\nsecond"));
  // Messages added one by one show as the whole text set at once, from an
  // empty box, after a whole text, and after the box was emptied.
  const std::vector<std::string> added = {"\r\nWARNING : UNKNOWN STEP COMMAND 현장 A", "\r\n",
                                          "\r\nthird"};
  // Each start is set as a whole, the three pieces are appended, and the result must match setting
  // the joined text at once, so appending neither drops nor doubles breaks.
  for (const std::string& start : {std::string(), messages, std::string()}) {
    window->SetMessageText(start);
    std::string whole = start;
    for (const std::string& a : added) {
      window->AppendMessageText(a);
      whole += a;
    }
    const QString shown = window->txtMsg->toPlainText();
    window->SetMessageText(whole);
    EXPECT_EQ(shown, window->txtMsg->toPlainText()) << start;
    // characterCount includes the document's closing separator, so minus one puts the cursor at
    // the very end of the text.
    EXPECT_EQ(window->txtMsg->textCursor().position(), window->txtMsg->document()->characterCount() - 1);
  }
}

TEST_F(WindowTest, ButtonsSetTheRunCommand) {
  struct Click {
    QPushButton* button;
    int16_t code;
  };
  // Each button writes its own code into the window's command: stop 3, continue 4, end 5, first 1,
  // next 2, previous 9, last 10.
  const Click clicks[] = {{window->cmdStop, 3}, {window->cmdConti, 4}, {window->cmdEnd, 5},
                          {window->cmdFirst, 1}, {window->cmdNext, 2},  {window->cmdPrev, 9},
                          {window->cmdLast, 10}};
  window->ShowRun();
  for (const Click& c : clicks) {
    command = 0;
    QTest::mouseClick(c.button, Qt::LeftButton);
    EXPECT_EQ(command, c.code) << c.button->objectName().toStdString();
  }
  command = 0;
  // Escape acts as the end button and gives 5.
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_EQ(command, 5);
}

TEST_F(WindowTest, ClosingTheWindowUnloads) {
  window->ShowRun();
  // Closing the shown window runs the unload action exactly once.
  window->close();
  EXPECT_EQ(unloads, 1);
}

TEST_F(WindowTest, APauseHoldsUntilTheContinueButton) {
  // The engine's wait reads the process's run command: the window of this
  // test sets that one.
  auto shared = std::make_unique<frmkdr>(RunCommand());
  shared->SetUnloadAction([] {});
  shared->ShowRun();
  // 3 is the stop code, so the wait below holds.
  RunCommand() = 3;
  bool released = false;
  // After 150 ms the timer clicks continue (code 4); released shows that the wait lasted until the
  // timer fired.
  QTimer::singleShot(150, shared.get(), [&] {
    released = true;
    QTest::mouseClick(shared->cmdConti, Qt::LeftButton);
  });
  WaitWhilePaused();
  EXPECT_TRUE(released);
  EXPECT_EQ(RunCommand(), 4);
  // Stop and continue before the next check leave no pause.
  QTest::mouseClick(shared->cmdStop, Qt::LeftButton);
  QTest::mouseClick(shared->cmdConti, Qt::LeftButton);
  WaitWhilePaused();
  EXPECT_EQ(RunCommand(), 4);
}

TEST_F(WindowTest, ThePictureIsBlackAndTheCaptionFontKorean) {
  const QImage& img = window->pctPlot->Target().Image();
  ASSERT_FALSE(img.isNull());
  // A fresh picture is filled black.
  EXPECT_EQ(img.pixelColor(10, 10), QColor(0, 0, 0));
  // Drawing Korean text selects the caption font that is checked next.
  window->Plot().ptext("현재STEP : 1", 40, 60, 8);
  const QFontInfo info(window->pctPlot->Target().CurrentFont());
  EXPECT_EQ(info.family(), QString("NanumGothicCoding"));
}

}  // namespace
}  // namespace kadon

// The back-analysis progress window under the pinned offscreen screen of
// 1280 x 1024 pixels; places in twips x 1.3 / 15 pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "platform/core/events.h"
#include "platform/qt/qtplatform.h"
#include "runner/back/frmkdrBack.h"
#include "tests/support/pinnedapp.h"

namespace kadon {
namespace {

QApplication& App() {
  return kadon::test::PinnedScreenApp("frmkdrBack_test");
}

class BackWindow : public ::testing::Test {
protected:
  void SetUp() override {
    App();
    window = std::make_unique<frmkdrBack>(command);
    window->SetUnloadAction([this] { ++unloads; });
  }
  int16_t command = 0;
  int unloads = 0;
  std::unique_ptr<frmkdrBack> window;
};

int Px(double twips) { return static_cast<int>(std::lround(twips * 1.3 / 15)); }

TEST_F(BackWindow, LoadCaptionPlacesAndFonts) {
  EXPECT_EQ(command, 1);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Kadon 역해석 과정 보기"));
  window->show();
  QTest::qWait(20);
  EXPECT_TRUE(window->isMaximized());
  EXPECT_EQ(window->width(), 1280);

  struct Place {
    QWidget* w;
    int left, top, width, height;
  };
  const Place places[] = {
      {window->frmeBack, 20, 20, 11505, 8250},   {window->txtProj, 120, 195, 4455, 750},
      {window->txtBack, 120, 915, 1725, 4785},   {window->txtDesign, 1785, 915, 2820, 4800},
      {window->pctDisp, 4650, 195, 6765, 5520},  {window->pctObj, 150, 5685, 11265, 2100},
      {window->cmdEach, 2265, 7845, 1050, 315},  {window->cmdEnd, 9855, 7845, 1050, 315},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.w->objectName().toStdString());
    const QRect g = p.w->geometry();
    EXPECT_NEAR(g.x(), Px(p.left), 1);
    EXPECT_NEAR(g.y(), Px(p.top), 1);
    EXPECT_NEAR(g.width(), Px(p.width), 1);
    EXPECT_NEAR(g.height(), Px(p.height), 1);
  }
  EXPECT_NEAR(window->pctObj->width(), 976, 1);
  EXPECT_NEAR(window->pctObj->height(), 182, 1);
  EXPECT_NEAR(window->pctDisp->width(), 586, 1);
  EXPECT_NEAR(window->pctDisp->height(), 478, 1);

  EXPECT_EQ(window->txtDesign->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(QFontInfo(window->txtProj->font()).family(), QString("NanumGothicCoding"));
  EXPECT_EQ(QFontInfo(window->cmdNext->font()).family(), QString("NanumGothic"));
  EXPECT_EQ(QFontInfo(window->font()).family(), QString("NanumMyeongjo"));
}

TEST_F(BackWindow, ButtonsSetTheRunCommand) {
  const std::pair<QPushButton*, int> buttons[] = {
      {window->cmdEach, 6}, {window->cmdInterval, 7}, {window->cmdRedraw, 8}, {window->cmdStop, 3},
      {window->cmdConti, 4}, {window->cmdNext, 2},    {window->cmdEnd, 5}};
  for (const auto& [button, code] : buttons) {
    command = 0;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(command, code) << button->objectName().toStdString();
  }
  window->close();
  EXPECT_EQ(unloads, 1);
}

TEST_F(BackWindow, TextsShowOneLineAPerCrLf) {
  BackProgressWindow& progress = window->ProgressWindow();
  ASSERT_TRUE(progress.SetText);
  const BackStatus texts{"Project =A\r\nFile    =b.dat\r\nStep    = 3   S", "x\r\ny\r\n", "d"};
  progress.SetText(texts, 1);
  progress.SetText(texts, 2);
  EXPECT_EQ(window->txtProj->toPlainText(),
            QString::fromUtf8("Project =A\nFile    =b.dat\nStep    = 3   S"));
  EXPECT_EQ(window->txtProj->document()->blockCount(), 3);
  EXPECT_EQ(window->txtBack->toPlainText(), QString("x\ny\n"));
  EXPECT_NE(progress.Disp, nullptr);
  EXPECT_NE(progress.Obj, nullptr);
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The window's own event handling during a search, on an injected clock:
// each drawing yields several times, but the window hands on its events
// (repaints, button presses) at most every 100 ms, and what a skipped yield
// left is handed on at the flush. Texts are set all the same.
class BackWindowOnAClock : public BackWindow {
protected:
  void SetUp() override {
    BackWindow::SetUp();
    SetEventHooks(
        [this] {
          ++handled;
          QCoreApplication::processEvents();
        },
        [] {});
    SetEventClock([this] { return now; });
  }
  void TearDown() override {
    SetEventClock({});
    InitQtPlatform("frmkdrBack_test");
  }
  double now = 100;
  int handled = 0;
};

TEST_F(BackWindowOnAClock, EventsAreHandedOnAtMostEveryHundredMillisecondsAndAtTheFlush) {
  BackProgressWindow& progress = window->ProgressWindow();
  ASSERT_TRUE(progress.Yield);
  ASSERT_TRUE(progress.Flush);
  progress.Yield();
  EXPECT_EQ(handled, 1) << "the first yield hands them on";
  // A press of 일시중단 waits in the queue while less than 100 ms pass.
  QTimer::singleShot(0, window.get(), [this] { window->cmdStop->click(); });
  for (int i = 1; i <= 9; ++i) {
    now += 0.01;
    progress.Yield();
    const std::string text = "Project =" + std::to_string(i);
    progress.SetText(BackStatus{text, "", ""}, 1);
    EXPECT_EQ(window->txtProj->toPlainText(), QString::fromStdString(text));
  }
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(command, 1);
  now += 0.015;  // 105 ms since the first
  progress.Yield();
  EXPECT_EQ(handled, 2);
  EXPECT_EQ(command, 3) << "the press is seen within 100 ms";
  // A skipped yield is handed on at the flush, once; a flush with nothing
  // skipped does nothing.
  QTimer::singleShot(0, window.get(), [this] { window->cmdConti->click(); });
  progress.Yield();
  EXPECT_EQ(command, 3);
  progress.Flush();
  EXPECT_EQ(handled, 3);
  EXPECT_EQ(command, 4);
  progress.Flush();
  EXPECT_EQ(handled, 3);
}

// Shown for a search, the window is painted at once, before the search;
// its drawings then wait the interval, so that a short search paints it
// once more, with its last state, at the flush; a long one at its first
// due yield.
TEST_F(BackWindowOnAClock, AShownWindowIsPaintedAtOnceAndAgainAtTheIntervalOrTheFlush) {
  BackProgressWindow& progress = window->ProgressWindow();
  ASSERT_TRUE(progress.SetVisible);
  ASSERT_TRUE(progress.RepaintDue);
  PaintCounter paints(window.get());
  progress.SetVisible(true);
  EXPECT_EQ(handled, 1);
  EXPECT_GE(paints.paints, 1) << "painted as it is shown";
  EXPECT_FALSE(progress.RepaintDue()) << "just shown: drawings are recorded, not made";
  now += 0.05;
  progress.Yield();
  EXPECT_EQ(handled, 1);
  progress.Flush();
  EXPECT_EQ(handled, 2) << "the flush shows the last state";
  progress.SetVisible(false);
  progress.SetVisible(true);
  EXPECT_EQ(handled, 3);
  now += 0.101;
  EXPECT_TRUE(progress.RepaintDue());
  progress.Yield();
  EXPECT_EQ(handled, 4) << "a long search shows it at its first due yield";
  progress.SetVisible(false);
}

// Setting the design text empties the box and fills it again; its scroll
// bar, whose groove is slow to paint, is repainted only when it no longer
// looks the same: more lines than the box holds, fewer again, or a user's
// scrolling. The box shows each text from its top.
TEST_F(BackWindow, TheDesignScrollBarIsRepaintedOnlyWhenItChanges) {
  window->show();
  QTest::qWait(20);
  QScrollBar* bar = window->txtDesign->verticalScrollBar();
  PaintCounter counter(bar);
  auto design = [](int lines, int value) {
    std::string text;
    for (int i = 1; i <= lines; ++i) {
      text.append("X").append(std::to_string(i)).append(" = ");
      text.append(std::to_string(value)).append("\r\n");
    }
    return BackStatus{"", "", text};
  };
  auto set = [&](int lines, int value) {
    window->ProgressWindow().SetText(design(lines, value), 3);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  };
  set(3, 0);
  const int before = counter.paints;
  for (int value = 1; value <= 5; ++value) set(3, value);
  EXPECT_EQ(counter.paints, before) << "same lines, same bar";
  EXPECT_EQ(window->txtDesign->toPlainText().split('\n').at(0), QString("X1 = 5"));
  set(200, 1);
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(counter.paints, before + 1) << "a longer text gives the bar a range";
  bar->setValue(bar->maximum());
  QCoreApplication::processEvents();
  const int scrolled = counter.paints;
  EXPECT_GT(scrolled, before + 1);
  set(200, 2);
  EXPECT_EQ(bar->value(), 0) << "each text is shown from its top";
  EXPECT_EQ(counter.paints, scrolled + 1);
  // The same text again after the user scrolled is shown from its top too.
  bar->setValue(bar->maximum());
  QCoreApplication::processEvents();
  set(200, 2);
  EXPECT_EQ(bar->value(), 0) << "the same text, scrolled: shown from its top";
  const int again = counter.paints;
  set(200, 2);
  EXPECT_EQ(counter.paints, again) << "the same text at its top: nothing to repaint";
  set(3, 1);
  EXPECT_EQ(bar->maximum(), 0);
  EXPECT_EQ(counter.paints, again + 1);
}

}  // namespace
}  // namespace kadon

// The run window during a back analysis, on an injected event clock: every
// step screen and every iteration's texts are still drawn, but the window
// repaints and handles its events at most every 100 ms, and always once
// more at the end of a run of steps so that its last state shows. An
// analysis run keeps handing them on at every iteration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/genSub.h"
#include "platform/core/events.h"
#include "platform/core/ui.h"
#include "runner/back/backdriver.h"
#include "runner/run/runanalysis.h"
#include "tests/runner/rundriver.h"
#include "tests/runner/run/runtest.h"

namespace kadon::testing {
namespace {

// What the window had been given when its events were handled.
struct Shown {
  int drawings;
  size_t iterations;
};

// The window that also notes how many iterations it had shown at each
// finished step screen.
class Window : public kdrtest::WindowStandIn {
public:
  void DrawingFinished() override {
    WindowStandIn::DrawingFinished();
    iterationsAtDrawing.push_back(iterations.size());
  }
  std::vector<size_t> iterationsAtDrawing;
};

class RepaintOnAClock : public ::testing::Test {
protected:
  void SetUp() override {
    SetEventHooks([this] { shown.push_back({window.drawings, window.iterations.size()}); }, [] {});
    SetEventClock([this] {
      now += step;
      return now;
    });
  }
  void TearDown() override {
    SetEventHooks({}, {});
    SetEventClock({});
  }

  // Run mode 2 without groups on the two-step cantilever: the initial run
  // and the final run draw both steps.
  void RunBackAnalysis() {
    RunDriver d = RunDriver::FromFixture("back/replay-cantilever.dat");
    const std::string base = StripExtension(d.InputPath());
    std::ofstream(base + ".back", std::ios::binary) << Cp949Text({"RES", "END", ""});
    std::ofstream(base + ".mea", std::ios::binary) << Cp949Text({""});
    setenv("KADON_MSGLOG", (d.Folder() + "/messages.log").c_str(), 1);
    ResetUiServiceForTesting();
    RunContext ctx;
    bool refused = true;
    {
      InFolder here(d.Folder());
      refused = RunBackAnalysisOptimizer(ctx, &window, d.InputPath()).Refused;
    }
    ASSERT_FALSE(refused);
    ASSERT_EQ(window.drawings, 4) << "every step screen is drawn";
  }

  Window window;
  std::vector<Shown> shown;
  double now = 0;
  double step = 0;  // the clock's advance at every reading
};

TEST_F(RepaintOnAClock, ABackAnalysisHandsOnItsEventsAtMostEveryHundredMilliseconds) {
  step = 0;  // no time passes
  RunBackAnalysis();
  const size_t iterations = window.iterations.size();
  ASSERT_GT(iterations, 4u);
  ASSERT_EQ(shown.size(), 3u);
  // The first iteration, then the end of the initial run with both its
  // screens and all its iterations, then the end of the final run.
  EXPECT_EQ(shown[0].drawings, 0);
  EXPECT_EQ(shown[0].iterations, 1u);
  EXPECT_EQ(shown[1].drawings, 2);
  EXPECT_EQ(shown[1].iterations, window.iterationsAtDrawing[1]);
  EXPECT_EQ(shown[2].drawings, 4);
  EXPECT_EQ(shown[2].iterations, iterations);
}

TEST_F(RepaintOnAClock, ASlowBackAnalysisHandsOnEveryIterationAndStep) {
  step = 1;
  RunBackAnalysis();
  // Every iteration, and every step of the final run after its screen;
  // nothing is left to show at the ends.
  EXPECT_EQ(shown.size(), window.iterations.size() + 2);
  EXPECT_EQ(shown.back().drawings, 4);
}

TEST_F(RepaintOnAClock, AnAnalysisRunHandsOnEveryIterationWhateverTheClock) {
  step = 0;
  RunDriver d = RunDriver::FromFixture("back/replay-cantilever.dat");
  RunContext ctx;
  ASSERT_FALSE(RunAnalysisOn(ctx, &window, d.InputPath()).Refused);
  ASSERT_EQ(window.drawings, 2);
  EXPECT_EQ(shown.size(), window.iterations.size() + 2);
}

}  // namespace
}  // namespace kadon::testing

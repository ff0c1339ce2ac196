// The engine inside the runner's whole analysis run: every step analysed
// in the run's own order, the pass of the initial strut loads included,
// with the physical checks made right after every iteration of a step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/ui.h"
#include "runner/run/runanalysis.h"
#include "tests/runner/engine/stepchecks.h"
#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

using testing::At;
using testing::CheckConvergedStep;
using testing::RunDriver;

// What the test keeps of each iteration of a step (or of the pass).
struct IteratedStep {
  float step;            // negative for the pass of the initial strut loads
  bool converged;
  int strutState;        // of strut 1 while the step was iterated
  float strutNodeDisp;   // displacement of strut 1's node
};

TEST(WholeRun, PreloadedStrutIsCompletedByItsPass) {
  RunDriver d = RunDriver::FromBytes(
      testing::ReadBytes(std::string(KADON_TEST_DATA) + "/engine/strut-preload.dat"));
  ::setenv("KADON_MSGLOG", (d.Folder() + "/messages.log").c_str(), 1);
  ResetUiServiceForTesting();
  std::vector<IteratedStep> steps;
  RunOptions options;
  options.AdjustCalls = [&](StepCalls& calls) {
    const RunCall iterate = calls.IterateStep;
    calls.IterateStep = [&steps, iterate](AnalysisRun& run) {
      iterate(run);
      const RunContext& ctx = run.Ctx;
      const bool converged = std::fabs(run.IterationError) <= ctx.Iteration.Tolerance;
      const StrutSupport& strut = ctx.StrutSupports[1];
      steps.push_back({ctx.Counts.CurrentStep, converged, strut.State,
                       ctx.WallNodes[At(strut.Node)].Disp});
      SCOPED_TRACE(ctx.Counts.CurrentStep);
      EXPECT_TRUE(converged);
      if (converged) CheckConvergedStep(ctx, run.Work.Arrays);
    };
  };
  ASSERT_FALSE(RunAnalysisOn(d.Ctx(), nullptr, d.InputPath(), options).Refused);

  // Step 1, the pass (under step -2, at the excavation of step 1, the strut
  // pushing with its pre-load), step 2 and step 3.
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].step, 1.0f);
  EXPECT_EQ(steps[1].step, -2.0f);
  EXPECT_EQ(steps[1].strutState, 2);
  EXPECT_EQ(steps[2].step, 2.0f);
  EXPECT_EQ(steps[2].strutState, 1);
  EXPECT_EQ(steps[3].step, 3.0f);
  // The pre-load pushes the wall back towards the retained side at its node.
  EXPECT_GT(steps[1].strutNodeDisp, steps[0].strutNodeDisp);
  // The strut takes its installation displacement from the pass.
  const StrutSupport& strut = d.Ctx().StrutSupports[1];
  EXPECT_EQ(strut.State, 1);
  EXPECT_FLOAT_EQ(strut.Dini, steps[1].strutNodeDisp);
  EXPECT_NEAR(strut.Ptotal, 0.9f * strut.Pini + strut.Spring * strut.Dini, 1e-4f * strut.Pini);
}

}  // namespace
}  // namespace kadon

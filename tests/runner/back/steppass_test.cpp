// The step pass of the back analysis on whole models: the fitted path
// replays the analysis run, the recording run fills the tables silently,
// the report of a finished group, the pass of the initial strut loads and
// the creep of a support in the engine.
#include "runner/back/steppass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/genSub.h"
#include "platform/core/ui.h"
#include "runner/back/backrun.h"
#include "runner/back/groups.h"
#include "runner/state/listing.h"
#include "tests/runner/rundriver.h"

namespace kadon::testing {
namespace {

// Displacement and final pressure of every node after a step.
struct StepResult {
  double step = 0;
  std::vector<float> disp;
  std::vector<float> pressure;
};

StepResult ResultOf(const RunContext& c) {
  StepResult r;
  r.step = c.Counts.CurrentStep;
  for (int i = 1; i <= c.Counts.NodeCount; ++i) {
    r.disp.push_back(c.WallNodes[static_cast<size_t>(i)].Disp);
    r.pressure.push_back(c.ActiveSideNodes[static_cast<size_t>(i)].FinalPressure);
  }
  return r;
}

void LogMessagesIn(const RunDriver& d) {
  setenv("KADON_MSGLOG", (d.Folder() + "/messages.log").c_str(), 1);
  ResetUiServiceForTesting();
}

std::vector<StepResult> AnalysisRunOf(const std::string& fixture) {
  RunDriver d = RunDriver::FromFixture(fixture);
  LogMessagesIn(d);
  std::vector<StepResult> out;
  RunContext ctx;
  RunOptions o;
  o.AfterStep = [&out](RunContext& c) { out.push_back(ResultOf(c)); };
  EXPECT_FALSE(RunAnalysisOn(ctx, nullptr, d.InputPath(), o).Refused);
  return out;
}

// A back analysis's recording run and then the replay of every step with
// the recorded values.
class Replay {
public:
  explicit Replay(const std::string& fixture) : d(RunDriver::FromFixture(fixture)) {
    LogMessagesIn(d);
    ok = StartBackRun(b, d.InputPath());
    if (ok) SaveModelSnapshot(ctx, b.Snapshot);
  }
  ~Replay() {
    b.Run.Files.Close();
    CloseRunFiles(ctx);
  }
  std::vector<StepResult> Run() {
    std::vector<StepResult> out;
    EXPECT_TRUE(RecordAllSteps(b));
    EXPECT_TRUE(ReplayAllSteps(b, [&out](BackRun& r) { out.push_back(ResultOf(r.Ctx)); }));
    return out;
  }
  RunDriver d;
  RunContext ctx;
  BackRun b{ctx, nullptr};
  bool ok = false;
};

double LargestDifference(const std::vector<StepResult>& a, const std::vector<StepResult>& b,
                         bool pressures) {
  EXPECT_EQ(a.size(), b.size());
  double worst = 0;
  for (size_t s = 0; s < a.size() && s < b.size(); ++s) {
    EXPECT_EQ(a[s].step, b[s].step);
    const auto& x = pressures ? a[s].pressure : a[s].disp;
    const auto& y = pressures ? b[s].pressure : b[s].disp;
    EXPECT_EQ(x.size(), y.size());
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
      worst = std::max(worst, std::fabs(static_cast<double>(x[i]) - y[i]));
    }
  }
  return worst;
}

// With the recorded values every fitted factor is 1, so the fitted path
// must give the analysis run's results, cohesive soil included.
TEST(BackStepPass, ReplayReproducesTheAnalysisRun) {
  for (const char* fixture :
       {"back/replay-strut.dat", "back/replay-cantilever.dat", "back/replay-clay.dat"}) {
    SCOPED_TRACE(fixture);
    const auto analysis = AnalysisRunOf(fixture);
    Replay r(fixture);
    ASSERT_TRUE(r.ok);
    const auto replay = r.Run();
    ASSERT_FALSE(analysis.empty());
    EXPECT_LT(LargestDifference(analysis, replay, false), 1e-5);  // 0.01 mm
    EXPECT_LT(LargestDifference(analysis, replay, true), 0.01);
  }
}

TEST(BackStepPass, RecordingIsSilentAndFillsTheTables) {
  Replay r("back/replay-strut.dat");
  ASSERT_TRUE(r.ok);
  r.b.Run.Files.Graphic.Flush();
  r.ctx.Listing.Flush();
  const std::string kd2 = StripExtension(r.d.InputPath()) + ".kd2";
  const std::string graphicBefore = ReadBytes(kd2);
  const std::string listingBefore = r.d.ListingBytes();
  ASSERT_TRUE(RecordAllSteps(r.b));
  r.b.Run.Files.Graphic.Flush();
  r.ctx.Listing.Flush();
  EXPECT_EQ(ReadBytes(kd2), graphicBefore);
  EXPECT_EQ(r.d.ListingBytes(), listingBefore);
  EXPECT_EQ(ReadBytes(StripExtension(r.d.InputPath()) + ".kd1"), "");

  // Sand of 30 degrees, Rankine: Ka = 1/3, K0 = 1 - sin 30 = 0.5, Kp = 3.
  for (int k = 1; k <= 4; ++k) {
    const LayerParam& p = r.b.Layers->At(k, 1);
    EXPECT_NEAR(p.KaOrg, 1.0 / 3, 1e-6) << k;
    EXPECT_NEAR(p.Ka, 1.0 / 3, 1e-6) << k;
    EXPECT_NEAR(p.KaMax, 0.5, 1e-6) << k;
    EXPECT_NEAR(p.KpOrg, 3.0, 1e-5) << k;
  }
  // The strut: not built at step 1, built at step 2 (marked 2), in place
  // at step 3.
  EXPECT_EQ(r.b.Supports->At(1, 1).Live, 0);
  EXPECT_EQ(r.b.Supports->At(2, 1).Live, 2);
  EXPECT_EQ(r.b.Supports->At(3, 1).Live, 1);
  // The model is back as it was read.
  EXPECT_EQ(r.ctx.Excavation.ExcavationDepth, 0);
}

TEST(BackStepPass, ReportOfAFinishedGroup) {
  Replay r("back/replay-cantilever.dat");
  ASSERT_TRUE(r.ok);
  ASSERT_TRUE(RecordAllSteps(r.b));
  ASSERT_TRUE(SeekInputStep(r.ctx, 1));
  std::vector<double> reports;
  r.b.Pass.GroupFinished = true;
  r.b.Pass.PrintReport = [&reports](AnalysisRun& run) {
    reports.push_back(run.Ctx.Counts.CurrentStep);
    run.Ctx.Listing.WriteLine("REPORT");
  };
  // Step 1 as step 0: no report; step 2: the report and the resultants,
  // although the output level is -1.
  ASSERT_TRUE(BackStep(r.b, true, [](BackRun& b) { b.Ctx.Counts.CurrentStep = 0; }));
  ASSERT_TRUE(BackStep(r.b, true));
  ASSERT_EQ(reports, std::vector<double>{2});
  r.ctx.Listing.Flush();
  const auto lines = r.d.ListingLines();
  const auto report = std::find(lines.begin(), lines.end(), "REPORT");
  ASSERT_NE(report, lines.end());
  // The resultants table follows the report.
  bool resultants = false;
  for (auto it = report; it != lines.end(); ++it) {
    if (it->find("Step No.") != std::string::npos || it->find("RESULT") != std::string::npos) {
      resultants = true;
    }
  }
  EXPECT_TRUE(resultants);
}

TEST(BackStepPass, InitialStrutPassRestoresTheStepState) {
  Replay r("back/replay-strut.dat");
  ASSERT_TRUE(r.ok);
  ASSERT_TRUE(RecordAllSteps(r.b));
  ASSERT_TRUE(SeekInputStep(r.ctx, 1));
  ASSERT_TRUE(BackStep(r.b, true));
  // Step 2 builds the pre-loaded strut and excavates.
  ASSERT_TRUE(ReadNextStep(r.b.Run));
  r.ctx.OutputOption = -1;
  ASSERT_EQ(r.ctx.InitialStrutLoadFlag, 1);
  const ExcavationState before = r.ctx.Excavation;
  const GroundWater water = r.ctx.Gwl;
  const std::string name = r.ctx.StepName;
  const float step = r.ctx.Counts.CurrentStep;
  const LayerParamTable layers = *r.b.Layers;
  ASSERT_TRUE(BackInitialStrutPass(r.b.Run, r.b.Pass));
  EXPECT_EQ(r.ctx.Excavation.ExcavationDepth, before.ExcavationDepth);
  EXPECT_EQ(r.ctx.Excavation.PreviousExcavationDepth, before.PreviousExcavationDepth);
  EXPECT_EQ(r.ctx.Excavation.EarlierExcavationDepth, before.EarlierExcavationDepth);
  EXPECT_EQ(r.ctx.Gwl.WallSideLevel, water.WallSideLevel);
  EXPECT_EQ(r.ctx.Gwl.ExcavationSideLevel, water.ExcavationSideLevel);
  EXPECT_EQ(r.ctx.StepName, name);
  EXPECT_EQ(r.ctx.Counts.CurrentStep, step);
  EXPECT_EQ(r.ctx.InitialStrutLoadFlag, 0);
  EXPECT_EQ(r.ctx.StrutSupports[1].State, 1);
  EXPECT_TRUE(*r.b.Layers == layers);  // nothing recorded
}

// A creep of 0.01 m and a force difference of 5 for the strut: the strut's
// force per metre follows Spring (0.01 - D) + Ptotal, and the wall moves.
TEST(BackStepPass, CreepReachesTheEngine) {
  auto strutForceAfterStep3 = [](float creep, float& disp, float& force, std::string& listing) {
    Replay r("back/replay-strut.dat");
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(RecordAllSteps(r.b));
    const int n = r.ctx.Counts.StepCount;
    for (int k = 1; k <= n; ++k) {
      r.b.Supports->At(k, 1).Creep = creep;
      r.b.Supports->At(k, 1).dP = 5;
    }
    r.b.SavedOutput = 0;
    EXPECT_TRUE(ReplayAllSteps(r.b));
    const StrutSupport& s = r.ctx.StrutSupports[1];
    disp = r.ctx.WallNodes[static_cast<size_t>(s.Node)].Disp;
    force = s.Force;
    EXPECT_NEAR(s.Force, s.Spring * (creep - disp) + s.Ptotal, 1e-3 * std::fabs(s.Force) + 1e-4);
    EXPECT_FLOAT_EQ(s.ForceExtra, 5);
    r.ctx.Listing.Flush();
    listing = r.d.ListingBytes();
  };
  float d0 = 0, f0 = 0, d1 = 0, f1 = 0;
  std::string l0, l1;
  strutForceAfterStep3(0, d0, f0, l0);
  strutForceAfterStep3(0.01f, d1, f1, l1);
  EXPECT_GT(std::fabs(d1 - d0), 1e-4);
  EXPECT_GT(f1, f0);
  EXPECT_NE(l0, l1);
}

}  // namespace
}  // namespace kadon::testing

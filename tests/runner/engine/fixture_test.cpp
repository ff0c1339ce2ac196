// Whole construction steps of model files: the runner's start and step
// reader, then for every step the engine's part of the step analysis (the
// set-up and pressures, the iteration, the net pressure, the pause point
// and the carried plastic state), with physical checks read from the
// tables after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/numtext.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "runner/engine/iterate.h"
#include "runner/engine/stepsetup.h"
#include "tests/runner/engine/enginerun.h"
#include "tests/runner/engine/stepchecks.h"
#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

using testing::At;
using testing::CheckConvergedStep;
using testing::ProgramEnded;
using testing::RunDriver;

// What a test sees of a step after its analysis.
struct StepView {
  const RunContext& ctx;
  const EngineWork& work;
  const StepIterationResult& result;
};

// Runs a model through its steps; `afterStep` sees each analysed step.
struct EngineDriver {
  explicit EngineDriver(RunDriver d) : driver(std::move(d)) {}

  bool Run(const std::function<void(const StepView&)>& afterStep = {}) {
    return driver.RunSteps([&](RunContext& ctx) {
      ASSERT_TRUE(PrepareStep(ctx));
      const StepIterationResult r = IterateStep(ctx, work, ctx.Counts.CurrentStep, converged);
      ComputeNetPressure(ctx);
      WaitAfterStep();
      if (afterStep) afterStep(StepView{ctx, work, r});
      if (ctx.SolutionOption == 1) CarryPlasticState(ctx, work.Notices);
    });
  }

  RunDriver driver;
  EngineWork work;
  bool converged = true;
};

std::string FixtureBytes(const std::string& name) {
  return testing::ReadBytes(std::string(KADON_TEST_DATA) + "/engine/" + name);
}

double LargestMoment(const RunModel& m) {
  double largest = 0;
  for (int k = 1; k < m.Counts.NodeCount; ++k) {
    largest = std::max({largest, std::fabs(static_cast<double>(m.ElementResults[At(k)].MomentTop)),
                        std::fabs(static_cast<double>(m.ElementResults[At(k)].MomentBottom))});
  }
  return largest;
}

// The displayed net pressure at and above the excavation level lies within
// the retained side's limits, plus the water and other pressures.
void CheckDisplayedPressure(const RunModel& m) {
  for (int i = 1; i <= m.Counts.NodeCount; ++i) {
    if (m.WallNodes[At(i)].Depth > m.Excavation.ExcavationDepth) continue;
    const ActiveSideNode& a = m.ActiveSideNodes[At(i)];
    const PassiveSideNode& p = m.PassiveSideNodes[At(i)];
    const float extra = a.Water + a.Other - p.Water - p.Other;
    EXPECT_GE(a.FinalPressure, a.PaLimit + extra - 1e-4f) << i;
    EXPECT_LE(a.FinalPressure, a.Pp + extra + 1e-4f) << i;
  }
}

TEST(ModelSteps, CantileverInSandExcavatedInTwoSteps) {
  for (const bool carry : {false, true}) {
    SCOPED_TRACE(carry ? "SOLUTION 1" : "SOLUTION 0");
    std::string bytes = FixtureBytes("cantilever-sand.dat");
    if (carry) {
      const size_t at = bytes.find("Solution    0");
      ASSERT_NE(at, std::string::npos);
      bytes[at + 12] = '1';
    }
    EngineDriver run(RunDriver::FromBytes(bytes));
    std::vector<double> top, moment;
    bool plasticCarried = false;
    ASSERT_TRUE(run.Run([&](const StepView& s) {
      EXPECT_TRUE(s.result.Converged);
      EXPECT_GT(s.result.IterationCount, 1);  // the soil did yield
      CheckConvergedStep(s.ctx, s.work.Arrays);
      CheckDisplayedPressure(s.ctx);
      top.push_back(s.ctx.WallNodes[1].Disp);
      moment.push_back(LargestMoment(s.ctx));
      for (int i = 1; i <= s.ctx.Counts.NodeCount; ++i) {
        plasticCarried |= s.ctx.ActiveSideNodes[At(i)].PlasticDisp != 0;
      }
    }));
    ASSERT_EQ(top.size(), 2u);
    EXPECT_TRUE(run.converged);
    EXPECT_LT(top[0], 0.0);  // towards the excavation
    EXPECT_LT(top[1], top[0]);
    EXPECT_GT(moment[1], moment[0]);
    // The second step starts from the plastic displacements of the first
    // only with SOLUTION 1.
    EXPECT_EQ(plasticCarried, carry);
  }
}

TEST(ModelSteps, ALowYieldMomentFormsAHinge) {
  EngineDriver run(RunDriver::FromBytes(FixtureBytes("hinge.dat")));
  bool softened = false;
  ASSERT_TRUE(run.Run([&](const StepView& s) {
    for (int k = 1; k < s.ctx.Counts.NodeCount; ++k) {
      const ElementResult& e = s.ctx.ElementResults[At(k)];
      softened |= e.Inertia < e.Inertia0;
      // Softening follows the moment: no element stays far above its
      // yield moment with its full inertia.
      if (e.Inertia == e.Inertia0) {
        EXPECT_LE(std::max(std::fabs(e.MomentTop), std::fabs(e.MomentBottom)), e.YieldMoment * 1.5f) << k;
      }
    }
    if (s.result.Converged) CheckConvergedStep(s.ctx, s.work.Arrays);
  }));
  EXPECT_TRUE(softened);
}

// A soldier-pile wall with two struts at the default division of 0.1 m:
// diagonal entries near 1e8 beside the springs of yielded soil (about 1
// per node). The run needs no false bad pivot, and the displacements agree
// with those of coarser divisions, as the discretisation error is small
// for this wall.
TEST(ModelSteps, FineDivisionAgreesWithCoarserOnes) {
  SetEndProgramHookForTesting([](int status) { throw ProgramEnded{status}; });
  std::vector<std::vector<double>> tops;
  for (const std::string division : {".1", ".25", ".5"}) {
    SCOPED_TRACE(division);
    std::string bytes = FixtureBytes("strutted-fine.dat");
    const std::string line = "Division    .1";
    bytes.replace(bytes.find(line), line.size(), "Division    " + division);
    EngineDriver run(RunDriver::FromBytes(bytes));
    std::vector<double> top;
    EXPECT_NO_THROW(run.Run([&](const StepView& s) {
      top.push_back(s.ctx.WallNodes[1].Disp);
      if (s.result.Converged) CheckConvergedStep(s.ctx, s.work.Arrays);
    }));
    ASSERT_EQ(top.size(), 3u);
    tops.push_back(top);
  }
  SetEndProgramHookForTesting({});
  for (size_t step = 0; step < 3; ++step) {
    EXPECT_LT(tops[0][step], 0.0);
    EXPECT_NEAR(tops[1][step], tops[0][step], 0.05 * std::fabs(tops[0][step])) << step;
    EXPECT_NEAR(tops[2][step], tops[0][step], 0.05 * std::fabs(tops[0][step])) << step;
  }
}

// A Peck step and an earth-table step: the excavation side starts those
// unloaded, and the wall is in equilibrium in every step all the same.
TEST(ModelSteps, PeckAndEarthTableStepsAreInEquilibrium) {
  EngineDriver run(RunDriver::FromBytes(testing::ReadBytes(std::string(KADON_TEST_DATA) + "/pressure/onesand.dat")));
  int checked = 0, withoutRankine = 0;
  ASSERT_TRUE(run.Run([&](const StepView& s) {
    ASSERT_TRUE(s.result.Converged);
    CheckConvergedStep(s.ctx, s.work.Arrays);
    ++checked;
    if (s.ctx.Pressure.InForce != 1) ++withoutRankine;
  }));
  EXPECT_EQ(checked, 4);
  EXPECT_EQ(withoutRankine, 2);
}

// A strut of short negative length (kept by its reader with the range
// warning) built in the first step: its negative spring outweighs the
// wall's stiffness at its node.
TEST(ModelSteps, NegativeStrutEndsTheRunWithListingAndTraceOnDisk) {
  EngineDriver run(RunDriver::FromBytes(FixtureBytes("negative-strut.dat")));
  SetEndProgramHookForTesting([](int status) { throw ProgramEnded{status}; });
  int status = -1;
  try {
    run.Run();
  } catch (const ProgramEnded& e) {
    status = e.status;
  }
  SetEndProgramHookForTesting({});
  // A failed run: a caller must not take it for a success.
  EXPECT_EQ(status, 1);
  const std::vector<std::string> l = run.driver.ListingLines();
  const auto bad = std::find(l.begin(), l.end(),
                             " Error, Zero or Negative Diagonal Encountered in Matrix Solution");
  ASSERT_NE(bad, l.end());
  ASSERT_NE(bad + 1, l.end());
  const int node = run.driver.Ctx().StrutSupports[1].Node;
  EXPECT_EQ((bad + 1)->rfind(" Equation no. = " + FmtN(2 * node - 1, 4, 0) + "  Value = -", 0), 0u)
      << *(bad + 1);
  const std::vector<std::string> log = run.driver.MessageLog();
  // One box for the fault, naming the strut.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) {
              return line.find("Zero or Negative Diagonal") != std::string::npos &&
                     line.find("STRUT 1 : SPRING = -") != std::string::npos;
            }),
            1);
  std::vector<std::string> trace;
  ASSERT_TRUE(ReadAllLines(run.driver.TracePath(), trace));
  ASSERT_FALSE(trace.empty());  // output level 0, yet the record is there
  EXPECT_EQ(trace.front(), "START");
  EXPECT_NE(std::find(trace.begin(), trace.end(), " STIFFNESS MATRIX"), trace.end());
}

// A cantilever without soil, toe fixed, under a direct pressure q over its
// whole height: elementary beam theory, v = -q (x^4 - 4 H^3 x + 3 H^4) /
// (24 EI), |shear| = q x, |moment| = q x^2 / 2, to the small movement the
// toe penalty allows.
TEST(ModelSteps, CantileverWithoutSoilAgreesWithBeamTheory) {
  EngineDriver run(RunDriver::FromBytes(FixtureBytes("no-soil-cantilever.dat")));
  ASSERT_TRUE(run.Run([&](const StepView& s) {
    const RunModel& m = s.ctx;
    EXPECT_EQ(m.BottomCondition, 2);
    const double q = 4, hh = 8, ei = 2.1e7 * 0.0005;
    const double tip = q * std::pow(hh, 4) / (8 * ei);
    const double toeTurn = q * hh * hh / 2 / 1e8;
    for (int i = 1; i <= m.Counts.NodeCount; ++i) {
      const double x = m.WallNodes[At(i)].Depth;
      const double v = -q * (std::pow(x, 4) - 4 * std::pow(hh, 3) * x + 3 * std::pow(hh, 4)) / (24 * ei);
      EXPECT_NEAR(m.WallNodes[At(i)].Disp, v, 1e-4 * tip + toeTurn * hh) << i;
    }
    for (int k = 1; k < m.Counts.NodeCount; ++k) {
      const ElementResult& r = m.ElementResults[At(k)];
      const double x1 = m.WallNodes[At(k)].Depth, x2 = m.WallNodes[At(k + 1)].Depth;
      EXPECT_NEAR(std::fabs(r.ShearTop), q * x1, 1e-4 * q * hh) << k;
      EXPECT_NEAR(std::fabs(r.MomentBottom), q * x2 * x2 / 2, 1e-4 * q * hh * hh / 2) << k;
    }
  }));
}

// The same stiff soil on both sides and no excavation: the earth pressures
// cancel and no spring can yield. A pressure over the whole wall
// translates it by q / (k_retained + k_excavation) away from its ends, and
// the iteration stops after its first update.
TEST(ModelSteps, ElasticBeamOnSpringsTranslatesUnderAUniformPressure) {
  EngineDriver run(RunDriver::FromBytes(FixtureBytes("elastic-springs.dat")));
  ASSERT_TRUE(run.Run([&](const StepView& s) {
    EXPECT_EQ(s.result.IterationCount, 1);
    EXPECT_EQ(s.result.IterationError, 0.0f);
    for (int i = 1; i <= s.ctx.Counts.NodeCount; ++i) {
      const double z = s.ctx.WallNodes[At(i)].Depth;
      if (z < 4 || z > 11) continue;  // the ends' disturbance dies out within 4 m
      EXPECT_NEAR(s.ctx.WallNodes[At(i)].Disp, -2.0 / 40000, 1e-3 * 2.0 / 40000) << z;
    }
  }));
}

// The same wall loaded over a short band at its top, the band one node
// spacing deep: against the semi-infinite beam on an elastic foundation
// under an end load of the band's resultant,
// y(x) = (2 P beta / k) e^(-beta x) cos(beta x); the difference shrinks
// with the division.
double NearTopBandError(const std::string& division) {
  std::string bytes = FixtureBytes("elastic-springs.dat");
  const std::string divisionLine = "Division    .25";
  bytes.replace(bytes.find(divisionLine), divisionLine.size(), "Division    " + division);
  const std::string pressure = "PRESSURE -1 2 15 2";
  bytes.replace(bytes.find(pressure), pressure.size(), "PRESSURE -1 20 " + division + " 20");
  EngineDriver run(RunDriver::FromBytes(bytes));
  double worst = -1;
  EXPECT_TRUE(run.Run([&](const StepView& s) {
    const RunModel& m = s.ctx;
    const double l = m.WallNodes[2].Depth - m.WallNodes[1].Depth;
    const double w = 20;
    const double p = w * l + w * l / 2;  // a block over the first element, a triangle over the second
    const double k = 40000, ei = 2.1e7 * 0.000204;
    const double beta = std::pow(k / (4 * ei), 0.25);
    const double y0 = 2 * p * beta / k;
    worst = 0;
    for (int i = 1; i <= m.Counts.NodeCount; ++i) {
      const double x = m.WallNodes[At(i)].Depth;
      const double y = -y0 * std::exp(-beta * x) * std::cos(beta * x);
      worst = std::max(worst, std::fabs(m.WallNodes[At(i)].Disp - y) / y0);
    }
  }));
  return worst;
}

TEST(ModelSteps, ElasticBeamOnSpringsUnderABandNearItsTop) {
  const double coarse = NearTopBandError(".2");
  const double fine = NearTopBandError(".1");
  EXPECT_LT(fine, 0.15);
  EXPECT_LT(fine, 0.7 * coarse);
}

}  // namespace
}  // namespace kadon

// The engine inside the runner's whole analysis run: every step analysed
// in the run's own order, the pass of the initial strut loads included,
// with the physical checks made right after every iteration of a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/run/runanalysis.h"
#include "tests/runner/engine/enginerun.h"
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


// Two clays over a dense sand with three pre-loaded anchors, excavated to
// 11 m: near the toe's failure the wall of step 4 kicks its toe back and
// forth during the iteration. A stronger sand (soil 3, both sides) must
// never push the wall further: the springs resist more and reach limits
// that grow with the friction angle. Where a step is reported converged,
// its final state satisfies every spring's law and the beam's equilibrium.
TEST(WholeRun, StrongerSandNeverPushesTheWallFurther) {
  const std::string model =
      testing::ReadBytes(std::string(KADON_TEST_DATA) + "/engine/two-clays-dense-sand.dat");
  const std::string sand = "0       37     8000        0         37     8000";
  ASSERT_NE(model.find(sand), std::string::npos);
  struct Row {
    float phi;
    bool converged;   // step 4
    double largest;   // step 4's largest displacement magnitude, mm
    double toe;       // its toe displacement, mm
  };
  std::vector<Row> rows;
  for (int tenths = 362; tenths <= 368; ++tenths) {
    const std::string phi = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    std::string text = model;
    const std::string line = "0       " + phi + "   8000        0         " + phi + "   8000";
    text.replace(text.find(sand), sand.size(), line);
    RunDriver d = RunDriver::FromBytes(text);
    ::setenv("KADON_MSGLOG", (d.Folder() + "/messages.log").c_str(), 1);
    ResetUiServiceForTesting();
    Row row{tenths / 10.0f, false, 0, 0};
    RunOptions options;
    options.AdjustCalls = [&row](StepCalls& calls) {
      const RunCall iterate = calls.IterateStep;
      calls.IterateStep = [&row, iterate](AnalysisRun& run) {
        const size_t before = run.Ctx.NotConvergedSteps.size();
        iterate(run);
        const RunContext& ctx = run.Ctx;
        const bool converged = ctx.NotConvergedSteps.size() == before;
        SCOPED_TRACE("phi " + std::to_string(row.phi) + " step " + std::to_string(ctx.Counts.CurrentStep));
        if (converged) CheckConvergedStep(ctx, run.Work.Arrays);
        if (ctx.Counts.CurrentStep != 4) return;
        row.converged = converged;
        for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
          row.largest = std::max(row.largest, 1000.0 * std::fabs(ctx.WallNodes[At(i)].Disp));
        }
        row.toe = 1000.0 * ctx.WallNodes[At(ctx.Counts.NodeCount)].Disp;
      };
    };
    ASSERT_FALSE(RunAnalysisOn(d.Ctx(), nullptr, d.InputPath(), options).Refused) << phi;
    rows.push_back(row);
  }
  for (size_t k = 0; k + 1 < rows.size(); ++k) {
    SCOPED_TRACE("phi " + std::to_string(rows[k].phi));
    if (!rows[k].converged || !rows[k + 1].converged) continue;
    EXPECT_LE(rows[k + 1].largest, rows[k].largest);
  }
  // The toe stays put: it was reported converged 103 to 106 mm out at 36.5
  // and 36.6 degrees, where 36.3 held it at about 1 mm.
  for (const Row& r : rows) {
    SCOPED_TRACE("phi " + std::to_string(r.phi));
    EXPECT_TRUE(r.converged);
    EXPECT_LT(std::fabs(r.toe), 5.0);
  }
}

// With relaxation each solution moves the wall only part of the way, so an
// iteration whose springs no longer change can still be short of the
// solution: the bundled strutted wall relaxed by half was reported
// converged in step 2 with 43.6 mm towards the soil and a strut force of
// 78.8 t, where the solution has 2.8 mm and 28.5 t. A step reported
// converged is now in equilibrium; one that is not by its limit is reported.
TEST(WholeRun, RelaxedStepIsInEquilibriumOrReportedNotConverged) {
  std::string model =
      testing::ReadBytes(std::string(KADON_TEST_DATA) + "/../../examples/strutted-wall.dat");
  const size_t step1 = model.find("\r\nSTEP  1");
  ASSERT_NE(step1, std::string::npos);
  model.insert(model.find("\r\n", step1 + 2) + 2, "      ITERATION 20 0.01 0.5\r\n");
  RunDriver d = RunDriver::FromBytes(model);
  ::setenv("KADON_MSGLOG", (d.Folder() + "/messages.log").c_str(), 1);
  ResetUiServiceForTesting();
  int converged = 0;
  RunOptions options;
  options.AdjustCalls = [&converged](StepCalls& calls) {
    const RunCall iterate = calls.IterateStep;
    calls.IterateStep = [&converged, iterate](AnalysisRun& run) {
      const size_t before = run.Ctx.NotConvergedSteps.size();
      iterate(run);
      const RunContext& ctx = run.Ctx;
      EXPECT_EQ(ctx.Iteration.Relaxation, 0.5f);
      SCOPED_TRACE(ctx.Counts.CurrentStep);
      if (ctx.NotConvergedSteps.size() != before) {
        EXPECT_GT(std::fabs(run.IterationError), ctx.Iteration.Tolerance);
        return;
      }
      ++converged;
      CheckConvergedStep(ctx, run.Work.Arrays, true);
    };
  };
  ASSERT_FALSE(RunAnalysisOn(d.Ctx(), nullptr, d.InputPath(), options).Refused);
  // Relaxation is no failure in itself: steps whose iteration reaches the
  // solution in time converge.
  EXPECT_GE(converged, 1);
}

// The 16 m model with soil 3's friction angle a little off its own 35
// degrees: the iteration's update cycles in step 4 (the toe swinging
// between its active limit and its elastic branch), and the continuation
// must reach the solution. The step 4 displacements are those of an
// independent solver (Newton's method on the same piecewise-linear springs
// with a backtracking line search, to a residual below 1e-9 t/m2).
TEST(WholeRun, SixteenMetreModelIsSolvedNearItsFrictionAngle) {
  const std::string model = testing::ReadBytes(std::string(KADON_TEST_DATA) + "/model/sixteen.dat");
  const std::string soil = "2.0      1       1       35     6000        1         35     6000";
  ASSERT_NE(model.find(soil), std::string::npos);
  struct Case {
    const char* phi;
    double step4;  // largest displacement magnitude of step 4, mm
  };
  const Case cases[] = {{"34.6", 32.45}, {"35.0", 30.38}, {"35.2", 29.26}, {"35.4", 28.18}, {"35.6", 27.15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("phi ") + c.phi);
    std::string text = model;
    const std::string phi = std::string(c.phi) + "   6000";
    text.replace(text.find(soil), soil.size(),
                 "2.0      1       1       " + phi + "        1         " + phi);
    RunDriver d = RunDriver::FromBytes(text);
    ::setenv("KADON_MSGLOG", (d.Folder() + "/messages.log").c_str(), 1);
    ResetUiServiceForTesting();
    double step4 = 0;
    int steps = 0;
    RunOptions options;
    options.AdjustCalls = [&](StepCalls& calls) {
      const RunCall iterate = calls.IterateStep;
      calls.IterateStep = [&, iterate](AnalysisRun& run) {
        iterate(run);
        const RunContext& ctx = run.Ctx;
        SCOPED_TRACE(ctx.Counts.CurrentStep);
        ++steps;
        EXPECT_LE(std::fabs(run.IterationError), ctx.Iteration.Tolerance);
        CheckConvergedStep(ctx, run.Work.Arrays);
        if (ctx.Counts.CurrentStep != 4) return;
        for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
          step4 = std::max(step4, 1000.0 * std::fabs(ctx.WallNodes[At(i)].Disp));
        }
      };
    };
    ASSERT_FALSE(RunAnalysisOn(d.Ctx(), nullptr, d.InputPath(), options).Refused);
    EXPECT_EQ(steps, 9);  // eight steps and the pass before step 2
    EXPECT_TRUE(d.Ctx().NotConvergedSteps.empty());
    EXPECT_NEAR(step4, c.step4, 0.01 * c.step4);
  }
}

// Relaxation changes the path of the iteration, never its answer: the
// bundled strutted wall relaxed by 0.3, 0.5 and 0.8 converges in every step
// (the pass of the pre-load included) to the unrelaxed results. Relaxed,
// step 3 was reported converged 0.56 mm from the solution (0.3), the pass
// failed and left strut 1 a wrong installation displacement (0.5), and the
// wall ran 2.5 m out (0.8).
TEST(WholeRun, RelaxationChangesThePathNotTheAnswer) {
  struct StepResult {
    float step;
    double largest;  // mm
    std::vector<double> struts;  // per member, t
  };
  const auto run = [](const std::string& relaxation) {
    std::string model =
        testing::ReadBytes(std::string(KADON_TEST_DATA) + "/../../examples/strutted-wall.dat");
    const size_t step1 = model.find("\r\nSTEP  1");
    EXPECT_NE(step1, std::string::npos);
    const size_t excavation = model.find("      EXCAVATION 2", step1);
    EXPECT_NE(excavation, std::string::npos);
    model.insert(excavation, "      ITERATION 20 0.01 " + relaxation + "\r\n");
    RunDriver d = RunDriver::FromBytes(model);
    ::setenv("KADON_MSGLOG", (d.Folder() + "/messages.log").c_str(), 1);
    ResetUiServiceForTesting();
    std::vector<StepResult> steps;
    RunOptions options;
    options.AdjustCalls = [&steps](StepCalls& calls) {
      const RunCall iterate = calls.IterateStep;
      calls.IterateStep = [&steps, iterate](AnalysisRun& run) {
        iterate(run);
        const RunContext& ctx = run.Ctx;
        SCOPED_TRACE(ctx.Counts.CurrentStep);
        EXPECT_LE(std::fabs(run.IterationError), ctx.Iteration.Tolerance);
        CheckConvergedStep(ctx, run.Work.Arrays);
        StepResult r{ctx.Counts.CurrentStep, 0, {}};
        for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
          r.largest = std::max(r.largest, 1000.0 * std::fabs(ctx.WallNodes[At(i)].Disp));
        }
        for (int s = 1; s <= ctx.Counts.StrutCount; ++s) {
          const StrutSupport& st = ctx.StrutSupports[At(s)];
          r.struts.push_back(st.State == 1 ? static_cast<double>(st.Force) * st.Space : 0.0);
        }
        steps.push_back(r);
      };
    };
    EXPECT_FALSE(RunAnalysisOn(d.Ctx(), nullptr, d.InputPath(), options).Refused);
    EXPECT_TRUE(d.Ctx().NotConvergedSteps.empty()) << relaxation;
    return steps;
  };
  const std::vector<StepResult> plain = run("1");
  // Step 1, the pass, steps 2 and 3; the unrelaxed run's step 2 and 3.
  ASSERT_EQ(plain.size(), 4u);
  EXPECT_EQ(plain[1].step, -2.0f);
  EXPECT_NEAR(plain[2].largest, 2.77, 0.005);
  EXPECT_NEAR(plain[2].struts[0], 28.544, 0.0005);
  EXPECT_NEAR(plain[3].largest, 21.43, 0.005);
  EXPECT_NEAR(plain[3].struts[0], 25.572, 0.0005);
  EXPECT_NEAR(plain[3].struts[1], 19.527, 0.0005);
  for (const char* relaxation : {"0.3", "0.5", "0.8"}) {
    SCOPED_TRACE(std::string("relaxation ") + relaxation);
    const std::vector<StepResult> relaxed = run(relaxation);
    ASSERT_EQ(relaxed.size(), plain.size());
    for (size_t k = 0; k < plain.size(); ++k) {
      SCOPED_TRACE(plain[k].step);
      EXPECT_EQ(relaxed[k].step, plain[k].step);
      EXPECT_NEAR(relaxed[k].largest, plain[k].largest, 0.05);
      ASSERT_EQ(relaxed[k].struts.size(), plain[k].struts.size());
      for (size_t s = 0; s < plain[k].struts.size(); ++s) {
        EXPECT_NEAR(relaxed[k].struts[s], plain[k].struts[s], 0.05) << "strut " << s + 1;
      }
    }
  }
}

// A strut and an anchor at one depth, built in one step: the wall between
// them as the whole run analyses it.
struct SharedNodeModel {
  std::string strut2;  // the STRUT line of strut 2, after its number
  std::string anchor;  // the ANCHOR line, after its number; empty: none
};

std::vector<std::string> SharedNodeLines(const SharedNodeModel& m) {
  std::vector<std::string> lines = {
      "PROJECT    Strut and anchor at one depth",
      "UNIT  M",
      "SOIL   1   Sand",
      "           1.8      1       0       30     2000        0         30     2000",
      "       2   Weathered soil",
      "           1.9      1       2       28     4000        2         28     4000",
      "PROFILE   1    4         1      1",
      "          2    15        2      2",
      "VWALL   1    10      .01198           .000204        2.1E+07     1.5      .3     1.5   0",
      "STRUT   1    1.5     .01198           20             3       0      0       0",
      "        2    " + m.strut2,
  };
  if (!m.anchor.empty()) lines.push_back("ANCHOR  1    " + m.anchor);
  const std::vector<std::string> rest = {
      "",
      "Division    .5",
      "Solution    0",
      "Output      1",
      "",
      "STEP  1  Excavation to 2 m",
      "      ITERATION 40 0.01 1",
      "      EXCAVATION 2",
      "",
      "STEP  2  Strut 1, excavation to 3.5 m",
      "      CONSTRUCTION STRUT 1",
      "      EXCAVATION 3.5",
      "",
      "STEP  3  Strut 2 and the anchor at 3 m, excavation to 5 m",
      "      CONSTRUCTION STRUT 2",
  };
  lines.insert(lines.end(), rest.begin(), rest.end());
  if (!m.anchor.empty()) lines.push_back("      CONSTRUCTION ANCHOR 1");
  const std::vector<std::string> last = {
      "      EXCAVATION 5", "", "STEP  4  Excavation to 7 m", "      EXCAVATION 7", "", "END",
  };
  lines.insert(lines.end(), last.begin(), last.end());
  return lines;
}

// What the test keeps of a step: the wall's displacements and the forces
// of strut 2 and the anchor.
struct SharedNodeStep {
  std::vector<float> disp;
  float strut2 = 0, anchor = 0;
};

std::vector<SharedNodeStep> RunSharedNodeModel(const SharedNodeModel& m, std::vector<std::string>* listing,
                                               int* strut2Node) {
  RunDriver d = RunDriver::FromLines(SharedNodeLines(m));
  ::setenv("KADON_MSGLOG", (d.Folder() + "/messages.log").c_str(), 1);
  ResetUiServiceForTesting();
  std::vector<SharedNodeStep> steps;
  RunOptions options;
  options.AdjustCalls = [&](StepCalls& calls) {
    const RunCall iterate = calls.IterateStep;
    calls.IterateStep = [&steps, iterate](AnalysisRun& run) {
      iterate(run);
      const RunContext& ctx = run.Ctx;
      SCOPED_TRACE(ctx.Counts.CurrentStep);
      const bool converged = std::fabs(run.IterationError) <= ctx.Iteration.Tolerance;
      EXPECT_TRUE(converged);
      // Force and moment equilibrium of the wall with every support force.
      if (converged) CheckConvergedStep(ctx, run.Work.Arrays);
      // Each support reports its own spring times its node's displacement.
      auto ownForce = [&](float spring, float ptotal, int node) {
        return ptotal - spring * static_cast<double>(ctx.WallNodes[At(node)].Disp);
      };
      for (int s = 1; s <= ctx.Counts.StrutCount; ++s) {
        const StrutSupport& st = ctx.StrutSupports[At(s)];
        if (st.State != 1) continue;
        EXPECT_NEAR(st.Force, ownForce(st.Spring, st.Ptotal, st.Node), 1e-5 * (1 + std::fabs(st.Force))) << s;
      }
      for (int s = 1; s <= ctx.Counts.AnchorCount; ++s) {
        const AnchorSupport& an = ctx.AnchorSupports[At(s)];
        if (an.State != 1) continue;
        EXPECT_NEAR(an.Force, ownForce(an.Spring, an.Ptotal, an.Node), 1e-5 * (1 + std::fabs(an.Force))) << s;
      }
      SharedNodeStep step;
      for (int i = 1; i <= ctx.Counts.NodeCount; ++i) step.disp.push_back(ctx.WallNodes[At(i)].Disp);
      step.strut2 = ctx.StrutSupports[2].Force;
      if (ctx.Counts.AnchorCount >= 1) step.anchor = ctx.AnchorSupports[1].Force;
      steps.push_back(step);
    };
  };
  EXPECT_FALSE(RunAnalysisOn(d.Ctx(), nullptr, d.InputPath(), options).Refused);
  if (listing) *listing = d.ListingLines();
  if (strut2Node) *strut2Node = d.Ctx().StrutSupports[2].Node;
  return steps;
}

// Strut 2 and an anchor at 3 m hold the wall together: their springs add
// at the node. The hand check: an anchor laid flat (angle 0) has the
// spring E A / (space x length) of a strut, so strut and anchor together
// hold the wall as one strut of their springs added up (area 2A for equal
// members; A_strut + A_anchor x 60 / 30 for the softer anchor), at every
// node and in every step; their forces add up to that strut's force.
// Counting the anchor's spring alone let the wall run towards the
// excavation under the strut while the strut reported a force computed
// from its own spring.
TEST(WholeRun, StrutAndAnchorAtOneDepthHoldTheWallTogether) {
  struct Case {
    const char* name;
    SharedNodeModel shared;
    std::string equivalentStrut;  // one strut in their place; empty: none
    double strutShare;            // of the pair's force, strut 2's part
  };
  const std::string strut = "3.0     .01198           20             3       0      0       0";
  const Case cases[] = {
      {"equal springs", {strut, "3.0     .01198   0     20             3       0      0       0"},
       "3.0     .02396           20             3       0      0       0", 0.5},
      {"stiff strut, soft anchor", {strut, "3.0     .0005    0     15             2       0      0       0"},
       "3.0     .01298           20             3       0      0       0", 0.01198 / 0.01298},
      {"pre-stressed inclined anchor", {strut, "3.0     .0005    30    15             2       40     0       0"}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> listing;
    int node = 0;
    const std::vector<SharedNodeStep> shared = RunSharedNodeModel(c.shared, &listing, &node);
    ASSERT_EQ(shared.size(), 4u);
    // The echo of the model notes the shared node.
    EXPECT_EQ(std::count(listing.begin(), listing.end(),
                         "Note) Strut 2 and Anchor 1 share node " + std::to_string(node) +
                             " (3.00 m): acting together, their springs add"),
              1);
    if (c.equivalentStrut.empty()) continue;
    const std::vector<SharedNodeStep> single = RunSharedNodeModel({c.equivalentStrut, ""}, nullptr, nullptr);
    ASSERT_EQ(single.size(), shared.size());
    for (size_t k = 0; k < shared.size(); ++k) {
      SCOPED_TRACE("step " + std::to_string(k + 1));
      ASSERT_EQ(shared[k].disp.size(), single[k].disp.size());
      float largest = 0;
      for (float v : single[k].disp) largest = std::max(largest, std::fabs(v));
      // The wall top moves towards the excavation, as under the one strut
      // (with the anchor's spring alone it moved back into the soil).
      EXPECT_LT(single[k].disp[0], 0.0f);
      EXPECT_LT(shared[k].disp[0], 0.0f);
      for (size_t i = 0; i < shared[k].disp.size(); ++i) {
        EXPECT_NEAR(shared[k].disp[i], single[k].disp[i], 1e-3 * largest) << "node " << i + 1;
      }
      const double pair = static_cast<double>(shared[k].strut2) + shared[k].anchor;
      EXPECT_NEAR(pair, single[k].strut2, 1e-3 * (0.1 + std::fabs(single[k].strut2)));
      EXPECT_NEAR(shared[k].strut2, c.strutShare * pair, 1e-3 * (0.1 + std::fabs(pair)));
    }
  }
}


// A model that gives no soil leaves the wall to its toe and its supports.
// Where they cannot hold it (neither a fixed toe nor two held points), the
// run is refused before the step's first solution with a box that names
// the missing group, instead of meeting a singular matrix; a wall they do
// hold is analysed.
TEST(WholeRun, AWallWithoutSoilIsRefusedUnlessItsToeOrSupportsHoldIt) {
  const std::string soil[] = {"SOIL   1   Sand",
                              "           1.8      1       0       30     2000        0         30     2000"};
  const std::string layerSoil[] = {"SOIL   1   Sand",
                                   "           20     1.8      1       0       30     2000        0         30"};
  const std::string profile = "PROFILE   1    20        1      1";
  const std::string strut = "STRUT   1    2.0     .01198           20             3       0      0       0";
  struct Case {
    const char* name;
    std::vector<std::string> groups;  // the model's groups besides the wall
    std::vector<std::string> step1, step2;
    const char* box;  // the refusal; null: the run is analysed
    float refusedStep;
  };
  const std::string noGroups = "SOIL AND PROFILE DATA : THE MODEL HAS NO SOIL LINES AND NO PROFILE GROUP";
  const std::string noProfile = "PROFILE DATA : THE MODEL HAS NO PROFILE GROUP";
  const std::string noSoil = "SOIL DATA : THE MODEL HAS NO SOIL LINES";
  const Case cases[] = {
      {"neither group, free toe", {}, {}, {}, noGroups.c_str(), 1},
      {"soil lines, no profile", {soil[0], soil[1]}, {}, {}, noProfile.c_str(), 1},
      {"a profile, no soil lines", {profile}, {}, {}, noSoil.c_str(), 1},
      {"hinged toe alone", {}, {"      BOTTOM HINGED"}, {}, noGroups.c_str(), 1},
      {"one strut alone", {strut}, {"      CONSTRUCTION STRUT 1"}, {}, noGroups.c_str(), 1},
      {"toe freed in step 2", {}, {"      BOTTOM FIXED"}, {"      BOTTOM FREE"}, noGroups.c_str(), 2},
      {"fixed toe", {}, {"      BOTTOM FIXED"}, {}, nullptr, 0},
      {"hinged toe and a strut", {strut}, {"      BOTTOM HINGED", "      CONSTRUCTION STRUT 1"}, {}, nullptr, 0},
      {"soil lines in layer form, no profile group", {layerSoil[0], layerSoil[1]}, {}, {}, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = {"PROJECT    Wall without soil", "UNIT  M", ""};
    lines.insert(lines.end(), c.groups.begin(), c.groups.end());
    const std::vector<std::string> wall = {
        "VWALL   1    8       .01198           .0005          2.1E+07     1      1      1     0",
        "", "Division    .5", "Solution    0", "Output      1", "", "STEP  1  Pressure"};
    lines.insert(lines.end(), wall.begin(), wall.end());
    lines.insert(lines.end(), c.step1.begin(), c.step1.end());
    lines.push_back("      PRESSURE -1 4 8 4");
    lines.push_back("");
    lines.push_back("STEP  2  The same pressure");
    lines.insert(lines.end(), c.step2.begin(), c.step2.end());
    lines.push_back("");
    lines.push_back("END");
    RunDriver d = RunDriver::FromLines(lines);
    ::setenv("KADON_MSGLOG", (d.Folder() + "/messages.log").c_str(), 1);
    ResetUiServiceForTesting();
    std::vector<float> solved;  // the steps that reached their iteration
    RunOptions options;
    options.AdjustCalls = [&](StepCalls& calls) {
      const RunCall iterate = calls.IterateStep;
      calls.IterateStep = [&solved, iterate](AnalysisRun& run) {
        iterate(run);
        solved.push_back(run.Ctx.Counts.CurrentStep);
        if (std::fabs(run.IterationError) <= run.Ctx.Iteration.Tolerance) {
          CheckConvergedStep(run.Ctx, run.Work.Arrays);
        }
      };
    };
    // A singular matrix would end the program; here it ends the case.
    SetEndProgramHookForTesting([](int status) { throw testing::ProgramEnded{status}; });
    bool refused = false;
    try {
      refused = RunAnalysisOn(d.Ctx(), nullptr, d.InputPath(), options).Refused;
    } catch (const testing::ProgramEnded&) {
      ADD_FAILURE() << "the run met a solution it could not make";
    }
    SetEndProgramHookForTesting({});
    const std::vector<std::string> log = d.MessageLog();
    for (const std::string& line : log) EXPECT_EQ(line.find("Zero or Negative Diagonal"), std::string::npos) << line;
    if (c.box == nullptr) {
      EXPECT_FALSE(refused);
      EXPECT_EQ(solved.size(), 2u);
      continue;
    }
    EXPECT_TRUE(refused);
    const std::string box = std::string(c.box) + ", SO NO SOIL HOLDS THE WALL, AND IN STEP " +
                            std::to_string(static_cast<int>(c.refusedStep)) +
                            " NEITHER A FIXED TOE NOR TWO HELD POINTS (STRUT, ANCHOR, SLAB OR HINGED TOE) DO";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("critical"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(box), std::string::npos) << log[0];
    const std::vector<std::string> listing = d.ListingLines();
    EXPECT_NE(std::find(listing.begin(), listing.end(), " ***** ERROR IN " + box), listing.end());
    // No solution of the refused step.
    EXPECT_EQ(solved.size(), static_cast<size_t>(c.refusedStep) - 1);
  }
}

}  // namespace
}  // namespace kadon

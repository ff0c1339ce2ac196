// The steps of an analysis run with stand-in calls: the shear finishing,
// the model summary, the initial strut results, the pass of the initial
// strut loads and the gating of a step's calls. Expected values are worked
// out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/numtext.h"
#include "runner/state/listing.h"
#include "runner/run/runanalysis.h"
#include "runner/run/testcalls.h"
#include "tests/runner/run/runtest.h"

namespace kadon {
namespace {

using kdrtest::ListingRun;

// Node and element tables of n nodes, all zero.
void SizeWall(RunModel& m, int n) {
  // Rows are indexed from 1, so each table gets n + 1 value-initialized entries and row 0 is never
  // read; a RunContext is passed here as well, which binds as a RunModel.
  m.Counts.NodeCount = n;
  m.WallNodes.assign(static_cast<size_t>(n) + 1, WallNode{});
  m.ActiveSideNodes.assign(static_cast<size_t>(n) + 1, ActiveSideNode{});
  m.PassiveSideNodes.assign(static_cast<size_t>(n) + 1, PassiveSideNode{});
  m.ElementResults.assign(static_cast<size_t>(n) + 1, ElementResult{});
  // Nodes sit 1 m apart from depth 0: with n = 4, node 1 is at 0 and node 4 at 3, so the strut at
  // depth 2 in StrutModel stands on node 3.
  for (int i = 1; i <= n; ++i) m.WallNodes[static_cast<size_t>(i)].Depth = static_cast<float>(i - 1);
}

TEST(ShearFinishing, TwoNodesChangeOnlyElementOneAndAveragingNothing) {
  RunModel m;
  SizeWall(m, 2);
  // Active plus passive reaction totals 3 at node 1 and 3 at node 2; the expectations take half of
  // the top node's total off the top shear and add half of the bottom node's total to the bottom
  // shear.
  m.ActiveSideNodes[1].SpringReaction = 2;
  m.PassiveSideNodes[1].SpringReaction = 1;
  m.ActiveSideNodes[2].SpringReaction = 4;
  m.PassiveSideNodes[2].SpringReaction = -1;
  m.ElementResults[1] = ElementResult{};
  m.ElementResults[1].ShearTop = 10;
  m.ElementResults[1].ShearBottom = -5;
  m.ElementResults[1].MomentTop = 7;
  AdjustElementShear(m);
  EXPECT_FLOAT_EQ(m.ElementResults[1].ShearTop, 8.5f);      // 10 - (2 + 1) / 2
  EXPECT_FLOAT_EQ(m.ElementResults[1].ShearBottom, -3.5f);  // -5 + (4 - 1) / 2
  EXPECT_FLOAT_EQ(m.ElementResults[2].ShearTop, 0);         // the last node's row is no element
  // Kept to show that averaging changes nothing here: with one element there is no inner node
  // whose two shears could be averaged.
  const ElementResult before = m.ElementResults[1];
  AverageElementShear(m);
  EXPECT_FLOAT_EQ(m.ElementResults[1].ShearTop, before.ShearTop);
  EXPECT_FLOAT_EQ(m.ElementResults[1].ShearBottom, before.ShearBottom);
  // Neither pass touches the moment.
  EXPECT_FLOAT_EQ(m.ElementResults[1].MomentTop, 7);
}

TEST(ShearFinishing, FourNodes) {
  RunModel m;
  SizeWall(m, 4);
  // Index 0 is padding so that ra[i] and rp[i] belong to node i; the node totals are 1, 2, 4 and
  // 5, the figures the hand-worked comment below halves.
  const float ra[] = {0, 1, 2, 3, 4}, rp[] = {0, 0, 0, 1, 1};
  for (int i = 1; i <= 4; ++i) {
    m.ActiveSideNodes[static_cast<size_t>(i)].SpringReaction = ra[i];
    m.PassiveSideNodes[static_cast<size_t>(i)].SpringReaction = rp[i];
  }
  // Four nodes make three elements; MomentBottom gets 101 to 103 so the test can see that neither
  // pass writes over moments.
  const float shears[][2] = {{0, 0}, {5, 6}, {7, 8}, {9, 10}};
  for (int i = 1; i <= 3; ++i) {
    m.ElementResults[static_cast<size_t>(i)].ShearTop = shears[i][0];
    m.ElementResults[static_cast<size_t>(i)].ShearBottom = shears[i][1];
    m.ElementResults[static_cast<size_t>(i)].MomentBottom = 100.0f + i;
  }
  AdjustElementShear(m);
  // e1: 5 - 1/2, 6 + 2/2; e2: 7 - 2/2, 8 + 4/2; e3: 9 - 4/2, 10 + 5/2
  const float adjusted[][2] = {{0, 0}, {4.5f, 7}, {6, 10}, {7, 12.5f}};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(m.ElementResults[static_cast<size_t>(i)].ShearTop, adjusted[i][0]) << i;
    EXPECT_FLOAT_EQ(m.ElementResults[static_cast<size_t>(i)].ShearBottom, adjusted[i][1]) << i;
  }
  // Averaging works on the inner nodes 2 and 3, where one element's bottom meets the next one's
  // top; the outer ends keep 4.5 and 12.5.
  AverageElementShear(m);
  // node 2: (6 + 7) / 2 = 6.5; node 3: (7 + 10) / 2 = 8.5
  const float averaged[][2] = {{0, 0}, {4.5f, 6.5f}, {6.5f, 8.5f}, {8.5f, 12.5f}};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(m.ElementResults[static_cast<size_t>(i)].ShearTop, averaged[i][0]) << i;
    EXPECT_FLOAT_EQ(m.ElementResults[static_cast<size_t>(i)].ShearBottom, averaged[i][1]) << i;
    EXPECT_FLOAT_EQ(m.ElementResults[static_cast<size_t>(i)].MomentBottom, 100.0f + i);
  }
}

TEST(ModelSummary, RaisesTheCountsAndWarnsOnce) {
  struct Case {
    int soils, layers, sections;
    int wantSoils, wantLayers, wantSections;
    bool warning;
  };
  // The last case needs no raising, so its counts come back as given and nothing is warned.
  const Case cases[] = {
      {0, 0, 1, 1, 1, 1, true},    // no soils: one soil and one layer
      {3, 0, 1, 3, 3, 1, false},   // soils without layers: a layer per soil
      {2, 2, 0, 2, 2, 1, true},    // no wall section
      {2, 4, 3, 2, 4, 3, false},
  };
  // A fresh ListingRun per case keeps one case's listing and MessageText out of the next.
  for (const Case& c : cases) {
    ListingRun run;
    RunContext& ctx = *run.ctx;
    ctx.Counts.SoilCount = c.soils;
    ctx.Counts.ProfileCount = c.layers;
    ctx.Counts.SectionCount = c.sections;
    PrintModelSummary(ctx);
    EXPECT_EQ(ctx.Counts.SoilCount, c.wantSoils);
    EXPECT_EQ(ctx.Counts.ProfileCount, c.wantLayers);
    EXPECT_EQ(ctx.Counts.SectionCount, c.wantSections);
    // Counting the exact line shows that the first case, which raises both soils and layers, still
    // writes the warning only once.
    int warnings = 0;
    for (const std::string& l : run.Listing()) {
      warnings += l == " ***** WARNING IN SOIL, VWALL OR PROFILE DATA" ? 1 : 0;
    }
    EXPECT_EQ(warnings, c.warning ? 1 : 0);
    // The warning reaches MessageText after a CRLF, the same leading break the non-finite message
    // below carries.
    EXPECT_EQ(ctx.MessageText, c.warning ? "\r\nSOIL, VWALL OR PROFILE DATA" : "");
  }
}

// Three struts at nodes 2, 3 and 4 of a wall whose node 3 moved -4 mm.
void StrutModel(RunContext& ctx) {
  SizeWall(ctx, 4);
  ctx.WallNodes[3].Disp = -0.004f;
  ctx.Counts.StrutCount = 3;
  ctx.StrutSupports.assign(4, StrutSupport{});
  StrutSupport& s1 = ctx.StrutSupports[1];
  s1.Depth = 2;
  s1.Node = 3;
  s1.Spring = 1000;
  s1.Pini = 10;
  // State 2 marks a strut that PrintInitialStrutResults completes and sets to 1; strut 3, already
  // at 1, is left as it is.
  s1.State = 2;
  StrutSupport& s2 = ctx.StrutSupports[2];
  s2.Depth = 1;
  s2.Node = 2;  // a node that has not moved
  s2.Spring = 500;
  s2.Pini = 20;
  // A 10 % loss, so strut 2's initial load comes out as 0.9 x 20 = 18.
  s2.Loss = 0.1f;
  s2.State = 2;
  StrutSupport& s3 = ctx.StrutSupports[3];  // in place already
  s3.Depth = 3;
  s3.Node = 4;
  s3.Spring = 700;
  s3.Pini = 5;
  s3.Dini = -0.001f;
  s3.State = 1;
}

TEST(InitialStrutResults, CompletesTheStrutsAndListsThem) {
  ListingRun run;
  RunContext& ctx = *run.ctx;
  StrutModel(ctx);
  // OutputOption 1 lists a block per completed strut; the level-0 test below shows the same
  // completion without a listing.
  ctx.OutputOption = 1;
  PrintInitialStrutResults(ctx);
  const StrutSupport& s1 = ctx.StrutSupports[1];
  EXPECT_EQ(s1.State, 1);
  // Strut 1 takes its node 3's displacement, -0.004, as Dini; then Pdisp = Spring x Dini and
  // Ptotal = (1 - Loss) x Pini + Pdisp.
  EXPECT_FLOAT_EQ(s1.Dini, -0.004f);
  EXPECT_FLOAT_EQ(s1.Pdisp, -4.0f);   // 1000 x -0.004
  EXPECT_FLOAT_EQ(s1.Ptotal, 6.0f);   // (1 - 0) x 10 - 4
  const StrutSupport& s2 = ctx.StrutSupports[2];
  EXPECT_EQ(s2.State, 1);
  EXPECT_FLOAT_EQ(s2.Dini, 0);
  EXPECT_FLOAT_EQ(s2.Pdisp, 0);
  EXPECT_FLOAT_EQ(s2.Ptotal, 18.0f);  // (1 - 0.1) x 20
  // Strut 3 was not at State 2, so nothing is worked out for it and its load fields stay zero.
  const StrutSupport& s3 = ctx.StrutSupports[3];
  EXPECT_EQ(s3.State, 1);
  EXPECT_FLOAT_EQ(s3.Dini, -0.001f);  // untouched
  EXPECT_FLOAT_EQ(s3.Pdisp, 0);
  EXPECT_FLOAT_EQ(s3.Ptotal, 0);

  // There is no block for strut 3, and strut 1, with no loss, gets no line saying its load
  // changed; the displacement is printed in mm, -0.004 m as -4.00.
  const std::vector<std::string> want = {
      "",
      ">> CALCULATION RESULTS DUE TO INITIAL STRUT LOADS <<",
      "",
      " STRUT NO.   1,  INITIAL LOAD =   10.00  AT DEPTH =   2.0",
      " DISPLACEMENT DUE TO LOAD =  -4.00 mm, P(disp) =    -4.00 ton",
      "",
      "",
      ">> CALCULATION RESULTS DUE TO INITIAL STRUT LOADS <<",
      "",
      " STRUT NO.   2,  INITIAL LOAD =   20.00  AT DEPTH =   1.0",
      " DISPLACEMENT DUE TO LOAD =   0.00 mm, P(disp) =     0.00 ton",
      " INITIAL LOAD IS CHANGED TO   18.00 t",
      "",
  };
  EXPECT_EQ(run.Listing(), want);
}

TEST(InitialStrutResults, OutputLevelZeroCompletesWithoutListing) {
  ListingRun run;
  RunContext& ctx = *run.ctx;
  StrutModel(ctx);
  ctx.OutputOption = 0;
  PrintInitialStrutResults(ctx);
  EXPECT_EQ(ctx.StrutSupports[1].State, 1);
  EXPECT_FLOAT_EQ(ctx.StrutSupports[1].Ptotal, 6.0f);
  EXPECT_FLOAT_EQ(ctx.StrutSupports[2].Ptotal, 18.0f);
  // At level 0 nothing at all is written to the listing.
  EXPECT_TRUE(run.Listing().empty());
}

// Records the order of the calls of a step.
struct Recorder {
  std::vector<std::string> calls;
  // Each call appends its own name, so the vector shows which calls a step made and in what order.
  StepCalls Calls() {
    StepCalls k;
    auto rec = [this](const char* name) {
      return [this, name](AnalysisRun&) { calls.push_back(name); };
    };
    // PrepareStep is the one call that returns a value; returning true lets the step go on to
    // iterating.
    k.PrepareStep = [this](AnalysisRun&) {
      calls.push_back("PrepareStep");
      return true;
    };
    k.IterateStep = rec("IterateStep");
    k.ComputeNetPressure = rec("ComputeNetPressure");
    k.PrintPressureTables = rec("PrintPressureTables");
    k.PrintResultants = rec("PrintResultants");
    k.WriteStepExtremes = rec("WriteStepExtremes");
    k.WriteGraphicStep = rec("WriteGraphicStep");
    k.PrintSettlement = rec("PrintSettlement");
    k.CheckWallDepth = rec("CheckWallDepth");
    k.DrawStepScreen = rec("DrawStepScreen");
    k.ProcessEvents = rec("ProcessEvents");
    k.WaitAfterStep = rec("WaitAfterStep");
    k.CarryPlasticState = rec("CarryPlasticState");
    return k;
  }
};

TEST(AnalyseStep, CallsByOutputLevelStepAndFlags) {
  struct Case {
    const char* name;
    float output;
    float step;
    int settlement, depthCheck;
    float solution;
    std::vector<std::string> want;
  };
  // Every case begins with these three calls and, except the plastic-state case, ends with these
  // three.
  const std::vector<std::string> head = {"PrepareStep", "IterateStep", "ComputeNetPressure"};
  const std::vector<std::string> tail = {"DrawStepScreen", "ProcessEvents", "WaitAfterStep"};
  auto join = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const std::vector<std::string> outputs = {"PrintResultants", "WriteStepExtremes",
                                            "WriteGraphicStep"};
  // The level -1 case sets both the settlement and depth-check flags, yet neither call appears, so
  // that level drops them with the other step outputs; a depth check also needs a positive step
  // number, and CarryPlasticState follows the screen calls only when SolutionOption is 1.
  const std::vector<Case> cases = {
      {"level 0", 0, 2, 0, 0, 0, join({head, outputs, tail})},
      {"level -1 suppresses the step outputs", -1, 2, 1, 1, 0, join({head, tail})},
      {"level 2 adds the pressure tables", 2, 2, 0, 0, 0,
       join({head, {"PrintPressureTables"}, outputs, tail})},
      {"settlement and depth check", 1, 3, 1, 1, 0,
       join({head, outputs, {"PrintSettlement", "CheckWallDepth"}, tail})},
      {"no depth check under a negative step number", 1, -3, 1, 1, 0,
       join({head, outputs, {"PrintSettlement"}, tail})},
      {"the plastic state is carried when SOL is 1", 0, 2, 0, 0, 1,
       join({head, outputs, tail, {"CarryPlasticState"}})},
      {"and not for other SOL values", 0, 2, 0, 0, 2, join({head, outputs, tail})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunContext ctx;
    SizeWall(ctx, 3);
    ctx.OutputOption = c.output;
    ctx.Counts.CurrentStep = c.step;
    ctx.GroundSettlementFlag = c.settlement;
    ctx.WallDepthCheckFlag = c.depthCheck;
    ctx.SolutionOption = c.solution;
    Recorder r;
    AnalysisRun run(ctx, nullptr);
    run.Calls = r.Calls();
    // AnalyseStep returns true because nothing in these cases is refused.
    EXPECT_TRUE(AnalyseStep(run));
    EXPECT_EQ(r.calls, c.want);
  }
}

// A displacement, force or pressure of the solution that is not a finite
// number ends the step before anything of it is written (a NaN would be
// listed as 0): the run is refused, naming the step.
TEST(AnalyseStep, ASolutionThatIsNotFiniteIsRefusedBeforeAnyOutput) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::function<void(RunContext&)> plant;
  };
  const Case cases[] = {
      {"displacement", [&](RunContext& c) { c.WallNodes[2].Disp = nan; }},
      {"rotation", [&](RunContext& c) { c.WallNodes[3].Rotation = -inf; }},
      {"net pressure", [&](RunContext& c) { c.ActiveSideNodes[3].FinalPressure = inf; }},
      {"retained-side pressure", [&](RunContext& c) { c.ActiveSideNodes[1].Pacted = nan; }},
      {"excavation-side pressure", [&](RunContext& c) { c.PassiveSideNodes[2].Pacted = -inf; }},
      {"spring reaction", [&](RunContext& c) { c.PassiveSideNodes[3].SpringReaction = nan; }},
      {"shear", [&](RunContext& c) { c.ElementResults[2].ShearTop = inf; }},
      {"moment", [&](RunContext& c) { c.ElementResults[1].MomentBottom = nan; }},
      {"strut force", [&](RunContext& c) { c.StrutSupports[1].Force = inf; }},
      {"anchor force", [&](RunContext& c) { c.AnchorSupports[1].Force = nan; }},
      {"slab force", [&](RunContext& c) { c.SlabSupports[1].Force = -inf; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunContext ctx;
    SizeWall(ctx, 3);
    // One support of each kind, with row 1 present, so the strut, anchor and slab cases have a row
    // to spoil.
    ctx.Counts.StrutCount = ctx.Counts.AnchorCount = ctx.Counts.SlabCount = 1;
    ctx.StrutSupports.assign(2, StrutSupport{});
    ctx.AnchorSupports.assign(2, AnchorSupport{});
    ctx.SlabSupports.assign(2, SlabSupport{});
    ctx.Counts.CurrentStep = -2;  // the pass of an initial strut load
    Recorder r;
    AnalysisRun run(ctx, nullptr);
    run.Calls = r.Calls();
    // IterateStep is replaced so the bad value appears where the solution would, and it is no
    // longer recorded; ComputeNetPressure still runs, so the check comes after the net pressure
    // and before any table or listing call.
    run.Calls.IterateStep = [&c](AnalysisRun& a) { c.plant(a.Ctx); };
    EXPECT_FALSE(AnalyseStep(run));
    EXPECT_TRUE(ctx.Refused);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"PrepareStep", "ComputeNetPressure"}));
    // The message is a CRLF and then the text for step -2, which names the step in the form the
    // next check looks for.
    EXPECT_EQ(ctx.MessageText, std::string("\r\n") + NonFiniteSolutionText(-2));
    EXPECT_NE(ctx.MessageText.find("STEP  -2 : "), std::string::npos) << ctx.MessageText;
  }
}

// With the flag at 1, inner node 2's shears, 2 and 4, both become their mean 3; at 0 they stay,
// and the averaging comes from AnalyseStep itself, since the StepCalls here is a default one.
TEST(AnalyseStep, AveragesTheShearsWhileTheFlagIsSet) {
  for (int flag : {0, 1}) {
    RunContext ctx;
    SizeWall(ctx, 3);
    ctx.ElementResults[1].ShearBottom = 2;
    ctx.ElementResults[2].ShearTop = 4;
    ctx.ShearAveragingFlag = flag;
    AnalysisRun run(ctx, nullptr);
    run.Calls = StepCalls{};
    AnalyseStep(run);
    EXPECT_FLOAT_EQ(ctx.ElementResults[1].ShearBottom, flag == 1 ? 3.0f : 2.0f);
    EXPECT_FLOAT_EQ(ctx.ElementResults[2].ShearTop, flag == 1 ? 3.0f : 4.0f);
  }
}

TEST(InitialStrutPass, RunsInThePreviousStateAndRestoresEverything) {
  ListingRun lr;
  RunContext& ctx = *lr.ctx;
  StrutModel(ctx);
  ctx.OutputOption = 1;
  ctx.ProjectTitle = "SITE ";
  ctx.Counts.CurrentStep = 2;
  ctx.StepName = "SECOND ";
  // The flag the pass clears when it ends.
  ctx.InitialStrutLoadFlag = 1;
  // Depths 5, 2 and 1: during the pass each moves back a step, giving 2, 1 and 1.
  ctx.Excavation.ExcavationDepth = 5;
  ctx.Excavation.PreviousExcavationDepth = 2;
  ctx.Excavation.EarlierExcavationDepth = 1;
  ctx.Excavation.ExcavatedFlag = 1;
  ctx.ArchingActiveRatio = 0.3f;
  ctx.ArchingResidualRatio = 0.4f;
  // The previous arching ratios and water levels are the ones the pass must run with.
  ctx.PreviousArchingActiveRatio = 0.1f;
  ctx.PreviousArchingResidualRatio = 0.2f;
  ctx.WaterLevelChanged = 1;
  ctx.Gwl.WallSideLevel = 3;
  // The excavation-side level is a multiple of kGivenLevelMark; the pass uses the previous level 4
  // and afterwards restores this one.
  ctx.Gwl.ExcavationSideLevel = 6 * kGivenLevelMark;
  ctx.PreviousWallSideLevel = 2.5f;
  ctx.PreviousExcavationSideLevel = 4;
  // A RunModel copy of the whole state, to compare field by field once the pass is over.
  const RunModel before = ctx;

  struct Seen {
    float step, depth, previous, earlier, active, residual, wall, excavationSide;
    std::string name;
  } seen{};
  AnalysisRun run(ctx, nullptr);
  run.Calls = StepCalls{};
  // PrepareStep runs inside the pass, so copying the context here records what the pass set up.
  run.Calls.PrepareStep = [&seen](AnalysisRun& r) {
    const RunContext& c = r.Ctx;
    seen = {c.Counts.CurrentStep, c.Excavation.ExcavationDepth,
            c.Excavation.PreviousExcavationDepth, c.Excavation.EarlierExcavationDepth,
            c.ArchingActiveRatio, c.ArchingResidualRatio, c.Gwl.WallSideLevel,
            c.Gwl.ExcavationSideLevel, c.StepName};
    return true;
  };
  ASSERT_TRUE(InitialStrutPass(run));

  // During the pass: the negated step, the previous step's excavation,
  // arching and water.
  EXPECT_FLOAT_EQ(seen.step, -2);
  // The step name is replaced for the pass and restored to "SECOND " after it.
  EXPECT_EQ(seen.name, "DISPLACEMENT CALCULATION DUE TO INITIAL STRUT LOADS");
  EXPECT_FLOAT_EQ(seen.depth, 2);
  EXPECT_FLOAT_EQ(seen.previous, 1);
  EXPECT_FLOAT_EQ(seen.earlier, 1);
  EXPECT_FLOAT_EQ(seen.active, 0.1f);
  EXPECT_FLOAT_EQ(seen.residual, 0.2f);
  EXPECT_FLOAT_EQ(seen.wall, 2.5f);
  EXPECT_FLOAT_EQ(seen.excavationSide, 4);

  // Afterwards every value is as before, the flag cleared, the strut done.
  EXPECT_FLOAT_EQ(ctx.Counts.CurrentStep, 2);
  EXPECT_EQ(ctx.StepName, "SECOND ");
  EXPECT_EQ(ctx.InitialStrutLoadFlag, 0);
  EXPECT_FLOAT_EQ(ctx.Excavation.ExcavationDepth, before.Excavation.ExcavationDepth);
  EXPECT_FLOAT_EQ(ctx.Excavation.PreviousExcavationDepth, before.Excavation.PreviousExcavationDepth);
  EXPECT_FLOAT_EQ(ctx.Excavation.EarlierExcavationDepth, before.Excavation.EarlierExcavationDepth);
  EXPECT_FLOAT_EQ(ctx.ArchingActiveRatio, before.ArchingActiveRatio);
  EXPECT_FLOAT_EQ(ctx.ArchingResidualRatio, before.ArchingResidualRatio);
  EXPECT_FLOAT_EQ(ctx.PreviousArchingActiveRatio, before.PreviousArchingActiveRatio);
  EXPECT_FLOAT_EQ(ctx.PreviousArchingResidualRatio, before.PreviousArchingResidualRatio);
  EXPECT_FLOAT_EQ(ctx.Gwl.WallSideLevel, before.Gwl.WallSideLevel);
  EXPECT_FLOAT_EQ(ctx.Gwl.ExcavationSideLevel, before.Gwl.ExcavationSideLevel);
  EXPECT_FLOAT_EQ(ctx.PreviousWallSideLevel, before.PreviousWallSideLevel);
  EXPECT_FLOAT_EQ(ctx.PreviousExcavationSideLevel, before.PreviousExcavationSideLevel);
  // Strut 1 started at State 2; the pass completes it to 1, as PrintInitialStrutResults does.
  EXPECT_EQ(ctx.StrutSupports[1].State, 1);

  // The listing: a header for step -2 with the pass's name, then the block.
  const std::vector<std::string> listing = lr.Listing();
  // The pass writes an ordinary step header for step -2, and its strut block heading follows two
  // lines later.
  bool header = false;
  for (size_t i = 0; i < listing.size(); ++i) {
    if (listing[i] == "Step No.  -2   << DISPLACEMENT CALCULATION DUE TO INITIAL STRUT LOADS >>") {
      header = true;
      ASSERT_LT(i + 2, listing.size());
      EXPECT_EQ(listing[i + 2], ">> CALCULATION RESULTS DUE TO INITIAL STRUT LOADS <<");
    }
  }
  EXPECT_TRUE(header);
}

// With ExcavatedFlag 0 no depth is moved back: the pass sees 5, and both depths are unchanged
// afterwards.
TEST(InitialStrutPass, WithoutExcavationTheCurrentDepthStays) {
  RunContext ctx;
  StrutModel(ctx);
  ctx.Counts.CurrentStep = 4;
  ctx.Excavation.ExcavationDepth = 5;
  ctx.Excavation.PreviousExcavationDepth = 2;
  ctx.Excavation.ExcavatedFlag = 0;
  float depth = -1;
  AnalysisRun run(ctx, nullptr);
  run.Calls = StepCalls{};
  run.Calls.PrepareStep = [&depth](AnalysisRun& r) {
    depth = r.Ctx.Excavation.ExcavationDepth;
    return true;
  };
  InitialStrutPass(run);
  EXPECT_FLOAT_EQ(depth, 5);
  EXPECT_FLOAT_EQ(ctx.Excavation.ExcavationDepth, 5);
  EXPECT_FLOAT_EQ(ctx.Excavation.PreviousExcavationDepth, 2);
}

TEST(RunFiles, NamedFromTheInputWithoutItsExtension) {
  struct Case {
    const char* input;
    const char* base;
  };
  // A Windows path, and a name with two dots: only the last extension goes, so wall.v2 keeps its
  // .v2.
  const Case cases[] = {
      {"site/wall.dat", "site/wall"},
      {"d:\\work\\wall.dat", "d:\\work\\wall"},
      {"/data/my site/wall.v2.dat", "/data/my site/wall.v2"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> names = RunFilePaths(c.input);
    const std::string b = c.base;
    // Six names in this fixed order, .plt among them.
    EXPECT_EQ(names, (std::vector<std::string>{b + ".out", b + ".plt", b + ".dbg", b + ".kd1",
                                               b + ".kd2", b + ".kd3"}))
        << c.input;
  }
}


// A whole run of a fixture with the stand-in window, the real input and
// engine, and the given changes to its calls.
struct FixtureRun {
  kdrtest::Folder folder;
  kdrtest::WindowStandIn window;
  std::string input;
  RunOutcome outcome;

  // The fixture is copied into a fresh folder, so the listing and the other run files land beside
  // the copy.
  explicit FixtureRun(const std::string& fixture) {
    input = folder / fixture;
    std::filesystem::copy_file(std::string(KADON_TEST_DATA) + "/kdr/" + fixture, input);
  }
  void Run(const RunOptions& options) { outcome = RunAnalysis(window, input, options); }
  std::vector<std::string> Listing() const {
    return kdrtest::ReadLines(StripExtension(input) + ".out");
  }
};

TEST(RunAnalysis, TablesOfAbsentSupportsHaveOneRowAndTheEarthTableOnePoint) {
  FixtureRun run("small.dat");
  RunOptions o;
  bool seen = false;
  o.Finished = [&seen](const RunContext& c) {
    seen = true;
    EXPECT_EQ(c.Counts.AnchorCount, 0);
    EXPECT_EQ(c.Counts.SlabCount, 0);
    EXPECT_EQ(c.Counts.InnerWallCount, 0);
    // A count of zero still leaves row 1 after the unused row 0, hence a size of 2.
    EXPECT_EQ(c.AnchorSupports.size(), 2u);  // row 1 (and the unused row 0)
    EXPECT_EQ(c.SlabSupports.size(), 2u);
    EXPECT_EQ(c.InnerWalls.size(), 2u);
    EXPECT_EQ(c.Counts.StrutCount, 1);
    EXPECT_EQ(c.Counts.EarthPointCount, 1);
  };
  run.Run(o);
  EXPECT_FALSE(run.outcome.Refused);
  EXPECT_TRUE(seen);
}

TEST(RunAnalysis, SolutionTimeAcrossMidnight) {
  FixtureRun run("small.dat");
  RunOptions o;
  int calls = 0;
  // The first clock reading is 86390 s, ten seconds before the 86400-second day ends, and the next
  // is 20 s past midnight: 10 + 20 gives the 30.00 s the listing must show, not a negative time.
  o.Clock = [&calls] { return calls++ == 0 ? 86390.0 : 20.0; };
  run.Run(o);
  const std::vector<std::string> lines = run.Listing();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], " TOTAL SOLUTION TIME =   30.00 SEC");
  // The listing closes with a form feed after the time line.
  EXPECT_EQ(lines.back(), "\f");
}

TEST(RunAnalysis, EveryStepIsDrawnAndWaitedForAndTheWindowFollows) {
  FixtureRun run("innerwall.dat");
  RunOptions o;
  std::vector<std::string> seen;
  // Only the three screen calls are replaced; the input and engine do everything else.
  o.AdjustCalls = [&seen](StepCalls& k) {
    k.DrawStepScreen = [&seen](AnalysisRun& r) {
      seen.push_back("draw " + StepNumberText(r.Ctx.Counts.CurrentStep) + " averaging " +
                     std::to_string(r.Ctx.ShearAveragingFlag));
    };
    k.ProcessEvents = [&seen](AnalysisRun&) { seen.push_back("events"); };
    k.WaitAfterStep = [&seen](AnalysisRun&) { seen.push_back("wait"); };
  };
  run.Run(o);
  ASSERT_FALSE(run.outcome.Refused);
  // The inner wall built in step 2 keeps the shears averaged in step 3.
  EXPECT_EQ(seen, (std::vector<std::string>{"draw 1 averaging 0", "events", "wait",
                                            "draw 2 averaging 1", "events", "wait",
                                            "draw 3 averaging 1", "events", "wait"}));
  // The window is shown once for the whole run, and each step number reaches it in turn.
  EXPECT_EQ(run.window.shown, 1);
  EXPECT_EQ(run.window.steps, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(run.window.texts["file"], run.input);  // the path in its own case
  // The title is shown before the model is read; the step screen shows it.
  EXPECT_EQ(run.window.texts["project"], "");
  // Every step's first iteration shows 1 and the starting change 1000.
  ASSERT_FALSE(run.window.iterations.empty());
  EXPECT_EQ(run.window.iterations.front(), "1 1000");
}

TEST(RunAnalysis, TheStepScreenOfEveryAnalysedStepIsFinished) {
  FixtureRun run("small.dat");
  run.Run(RunOptions{});
  ASSERT_FALSE(run.outcome.Refused);
  // Two drawings, one for each of small.dat's two steps.
  EXPECT_EQ(run.window.drawings, 2);
  // The last drawing is step 2's: its caption in the picture's log.
  bool caption = false;
  for (const std::string& l : run.window.picture.Log()) {
    caption = caption || l.find("Print \"현재STEP : 2\"") == 0;
  }
  EXPECT_TRUE(caption);
  // After the run the window holds the title, uppercased with its trailing space, and step 2's
  // number and name.
  EXPECT_EQ(run.window.texts["project"], "SMALL STRUTTED WALL ");
  EXPECT_EQ(run.window.texts["step"], "2");
  EXPECT_EQ(run.window.texts["name"], "STRUT 1 AND EXCAVATION TO 4 M ");
}

TEST(RunAnalysis, AVeryLongTitleIsShownAsWideAsTheListingHeaderGivesIt) {
  FixtureRun run("small.dat");
  std::ifstream in(run.input, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // The first line, up to its CRLF, becomes a PROJECT line whose title runs to 80000 letters.
  bytes.replace(0, bytes.find("\r\n"), "PROJECT    Long " + std::string(80000, 'a'));
  std::ofstream(run.input, std::ios::binary) << bytes;
  // The run must still go through; the shown text then counts 5 for "LONG " and 44 letters, the 49
  // columns the header leaves.
  run.Run(RunOptions{});
  ASSERT_FALSE(run.outcome.Refused);
  // The listing's header leaves the title 49 columns before "Time :".
  EXPECT_EQ(run.window.texts["project"], "LONG " + std::string(44, 'A'));
}

// Each told line costs the same however many came before it: each message
// crosses to the window once (the bytes handed over are the message text's
// own, where sending the whole text anew would hand over about n^2 / 2
// lines), and each warning is counted once, in its step.
TEST(RunAnalysis, ThousandsOfToldLinesCrossToTheWindowOnceEach) {
  const int told = 20000;
  FixtureRun run("small.dat");
  std::ifstream in(run.input, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::string notes;
  // Each note is an unknown step command, so each becomes one warning and one told line.
  for (int n = 1; n <= told; ++n) notes += "      * note " + std::to_string(n) + "\r\n";
  const size_t at = bytes.find("      EXCAVATION 4");
  ASSERT_NE(at, std::string::npos);
  bytes.insert(at, notes);
  std::ofstream(run.input, std::ios::binary) << bytes;
  run.Run(RunOptions{});
  ASSERT_FALSE(run.outcome.Refused);
  const std::string& messages = run.outcome.MessageText;
  // The window's text equals the whole message text and the bytes it received equal its length, so
  // no message was handed over twice.
  EXPECT_EQ(run.window.texts["messages"], messages);
  EXPECT_EQ(run.window.messageBytes, messages.size());
  ASSERT_EQ(run.outcome.Warnings.size(), static_cast<size_t>(told));
  // small.dat's step 2 command EXCAVATION 4 stood on line 24.
  EXPECT_EQ(run.outcome.Warnings.front(), "WARNING : UNKNOWN STEP COMMAND IN STEP 2, LINE 24 : * note 1 (THE LINE IS SKIPPED)");
  EXPECT_EQ(run.outcome.Warnings.back(),
            "WARNING : UNKNOWN STEP COMMAND IN STEP 2, LINE 20023 : * note 20000 (THE LINE IS SKIPPED)");
  size_t lines = 0;
  // Counting CRLFs must give exactly one per note.
  for (size_t p = messages.find("\r\n"); p != std::string::npos; p = messages.find("\r\n", p + 2)) ++lines;
  EXPECT_EQ(lines, static_cast<size_t>(told));
}

// The labels of the slab heads and of the initial-strut pass follow the
// model's unit, by ForceUnitLabel's rule. One section in metric and in SI:
// the SI model is the metric one with every force ten times (unit weights,
// cohesion, subgrade reactions, moduli, pre-load and yield moment), so its
// displacements are the same and the figures under the labels ten times.
TEST(UnitLabels, SlabHeadsAndTheInitialStrutPassInEitherUnit) {
  struct Case {
    const char* unit;
    int factor;
    const char* slabUnits;
    const char* pdispUnit;
    const char* changedUnit;
  } cases[] = {
      {"M", 1, "  No    (m)      (m)     (m)     (mm)    (t/m)   (t/m)", " ton", " t"},
      {"S", 10, "  No    (m)      (m)     (m)     (mm)   (kN/m)  (kN/m)", " kN/m", " kN/m"},
  };
  // The figure before `unit` at the end of the line that begins with `head`.
  const auto figure = [](const std::vector<std::string>& lines, const std::string& head,
                         const std::string& unit, std::string& line) -> double {
    // Only the first line starting with head is looked at, and NaN comes back if it does not end
    // in unit; for " DISPLACEMENT DUE TO LOAD =  -4.00 mm, P(disp) =    -4.00 ton" with " ton",
    // the text after the last space before the unit, -4.00, is parsed.
    for (const std::string& l : lines) {
      if (l.rfind(head, 0) != 0) continue;
      line = l;
      if (l.size() < unit.size() || l.compare(l.size() - unit.size(), unit.size(), unit) != 0) return NAN;
      const size_t end = l.size() - unit.size();
      const size_t start = l.find_last_of(' ', end - 1) + 1;
      return std::stod(l.substr(start, end - start));
    }
    return NAN;
  };
  double pdisp[2] = {0, 0};
  double changed[2] = {0, 0};
  for (size_t i = 0; i < 2; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.unit);
    // Every force-bearing figure of the model goes through times, so the SI model is the metric
    // one scaled by ten.
    const auto times = [&c](double v) { return CStr(v * c.factor); };
    kdrtest::Folder folder;
    kdrtest::WindowStandIn window;
    // A non-ASCII file name with a space, so such a path is carried through the whole run.
    const std::string input = folder / "단위 labels.dat";
    kdrtest::WriteLines(input, {
        "PROJECT    Unit labels 현장 A",
        std::string("UNIT ") + c.unit,
        "",
        "SOIL   1   Sandy clay",
        "           " + times(1.8) + "  " + times(1) + "  " + times(1) + "  28  " + times(2000) + "  " +
            times(1) + "  28  " + times(2000),
        "",
        "PROFILE   1    20        1      1",
        "",
        "VWALL   1    10   .01198   .000204   " + times(2.1e7) + "   1.5   .3   1.5   " + times(32.64),
        "",
        "STRUT   1    1.5   .01198   20   3   " + times(30) + "   5   0   0",
        "",
        "SLAB   1    3.5   .25   10   0",
        "",
        "Division    .5",
        "Output      1",
        "",
        "STEP  1  Excavation to 2 m",
        "      EXCAVATION 2",
        "",
        "STEP  2  Strut 1, slab 1 and excavation to 5 m",
        "      CONSTRUCTION STRUT 1",
        "      EXCAVATION 4",
        "      CONSTRUCTION SLAB 1",
        "      EXCAVATION 5",
        "",
        "END",
    });
    const RunOutcome outcome = RunAnalysis(window, input, RunOptions{});
    ASSERT_FALSE(outcome.Refused);
    const std::vector<std::string> lines = kdrtest::ReadLines(StripExtension(input) + ".out");
    // The slab table's heading, then its units line, whose labels must follow the unit.
    const auto slab = std::find(lines.begin(), lines.end(), "SLAB   Depth  Thkness  Length    Dini    Pdisp   Spring");
    ASSERT_NE(slab, lines.end());
    ASSERT_NE(slab + 1, lines.end());
    EXPECT_EQ(*(slab + 1), c.slabUnits);
    std::string line;
    // figure also stores the matched line, shown when the check fails.
    pdisp[i] = figure(lines, " DISPLACEMENT DUE TO LOAD =", c.pdispUnit, line);
    EXPECT_FALSE(std::isnan(pdisp[i])) << line;
    changed[i] = figure(lines, " INITIAL LOAD IS CHANGED TO", c.changedUnit, line);
    EXPECT_FALSE(std::isnan(changed[i])) << line;
  }
  // 30 per strut at 3 m, 5 % off: 9.5 t/m, 95 kN/m.
  EXPECT_DOUBLE_EQ(changed[0], 9.5);
  EXPECT_DOUBLE_EQ(changed[1], 95);
  // A zero displacement force would let the tenfold check below pass trivially.
  EXPECT_NE(pdisp[0], 0);
  // Within 0.1, since both figures are compared as printed, rounded.
  EXPECT_NEAR(pdisp[1], 10 * pdisp[0], 0.1);
}

}  // namespace
}  // namespace kadon

// The support readers and the assignment of sections, profiles and soils
// to the wall's nodes, with values worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runner/input/assign.h"
#include "runner/input/modelreader.h"
#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

using testing::RunDriver;
using Lines = std::vector<std::string>;

// The wall record used by most tests; the refusal messages below give its bottom as 10.00 m, and
// its modulus 2.1E+07 is the 21000000 in the worked spring values.
const char* kWall10 = "VWALL  1  10.0  .01  .0001  2.1E+07  1  1  1  0";

// A run of the model lines, with a soil and a profile in front unless the
// lines bring their own, one step after them.
RunDriver RunModelLines(Lines model, RunStage until = RunStage::Complete) {
  // A line counts as a soil record only if it starts with "SOIL" (rfind at position 0 is a prefix
  // test). When the model brings a soil, no profile is added either, so such a model must carry
  // its own PROFILE line.
  const bool hasSoil = std::any_of(model.begin(), model.end(),
                                   [](const std::string& l) { return l.rfind("SOIL", 0) == 0; });
  if (!hasSoil) {
    // Inserted at the front, so the soil and profile records come before the supports and the wall
    // that refer to them.
    model.insert(model.begin(), {"SOIL 1 SAND", "1.8 1 0 30 3000 0 0 3000", "", "PROFILE 1 30 1 1", ""});
  }
  // One step with a single excavation, so a run to Complete has a step to analyse.
  model.insert(model.end(), {"", "STEP 1 A", "      EXCAVATION 1.0", "END"});
  auto run = RunDriver::FromLines(model);
  // EXPECT rather than ASSERT: a failed run still hands back the driver, so the caller's checks
  // report what went wrong.
  EXPECT_TRUE(run.Run(until));
  return run;
}

long CountLines(const Lines& lines, const std::string& text) {
  // Counts whole lines equal to the text, so the listing's leading " ***** " or " ******* " must
  // be part of it.
  return std::count(lines.begin(), lines.end(), text);
}

// Returns 0 when no node has the depth; real node indices run from 1 to NodeCount.
int NodeAt(const RunContext& ctx, float depth) {
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) {
    // Exact float equality, so the expected depth must be the node's stored depth, such as 2.1
    // rather than the 2.07 that was read.
    if (ctx.WallNodes[static_cast<size_t>(i)].Depth == depth) return i;
  }
  return 0;
}

TEST(ReadStrutGroup, DefaultsConversionsAndNode) {
  struct Case {
    const char* what;
    Lines lines;
    float depth, length, space, spring, pini, loss, dini;
  } cases[] = {
      // 21000000 x 0.01 / (10 x 1)
      {"defaults", {"STRUT 1 2.0 0.01 0 0 20 5 10"}, 2.0f, 10, 1, 21000, 20, 0.05f, -0.01f},
      {"loss as a fraction", {"STRUT 1 2.0 0.01 0 0 20 0.05 10"}, 2.0f, 10, 1, 21000, 20, 0.05f, -0.01f},
      {"loss of exactly 1 is a percentage", {"STRUT 1 2.0 0.01 0 0 20 1 10"}, 2.0f, 10, 1, 21000, 20, 0.01f, -0.01f},
      // The soils of an SI model are checked in kN, wherever its UNIT line
      // stands: the sand of the other cases is 18 kN/m3 here.
      {"SI units: ten times the spring",
       {"UNIT SI", "SOIL 1 SAND", "18 10 0 30 30000 0 0 30000", "", "PROFILE 1 30 1 1", "",
        "STRUT 1 2.0 0.01 0 0 20 5 10"},
       2.0f, 10, 1, 210000, 20, 0.05f, -0.01f},
      // 21000000 x 0.02 / (12 x 2); 30 / 2 per metre
      {"spacing and length", {"STRUT 1 2.07 0.02 12 2 30 0 0 45"}, 2.1f, 12, 2, 17500, 15, 0, 0},
  };
  // Each case appends the 10 m wall after its strut lines and runs the whole model.
  for (const Case& c : cases) {
    Lines model = c.lines;
    model.push_back(kWall10);
    auto run = RunModelLines(model);
    const RunContext& ctx = run.Ctx();
    const StrutSupport& s = ctx.StrutSupports[1];
    EXPECT_FLOAT_EQ(s.Depth, c.depth) << c.what;
    EXPECT_FLOAT_EQ(s.Length, c.length) << c.what;
    EXPECT_FLOAT_EQ(s.Space, c.space) << c.what;
    EXPECT_FLOAT_EQ(s.Spring, c.spring) << c.what;
    EXPECT_FLOAT_EQ(s.Pini, c.pini) << c.what;
    EXPECT_FLOAT_EQ(s.Loss, c.loss) << c.what;
    EXPECT_FLOAT_EQ(s.Dini, c.dini) << c.what;
    // The strut's depth is moved to a node: 2.07 lands on the node at 2.1, and the node found at
    // that depth must be the one stored.
    EXPECT_EQ(s.Node, NodeAt(ctx, c.depth)) << c.what;
    EXPECT_FLOAT_EQ(ctx.WallNodes[static_cast<size_t>(s.Node)].Depth, c.depth) << c.what;
    // A freshly read strut starts inactive, with no extra displacement or force.
    EXPECT_EQ(s.State, 0);
    EXPECT_EQ(s.RefDispExtra, 0);
    EXPECT_EQ(s.ForceExtra, 0);
    // An empty message text means the reader raised neither a warning nor an error for the case.
    EXPECT_EQ(ctx.MessageText, "") << c.what;
  }
}

TEST(ReadAnchorGroup, HorizontalSpringAndPreload) {
  // Angle 30, length 8, spacing 2, preload 50, loss 10 and initial value 4. These give loss 0.1
  // and Dini -0.004, the same conversions as the struts.
  auto run = RunModelLines({"ANCHOR  1  3.0  .0005  30  8  2  50  10  4", kWall10});
  const AnchorSupport& a = run.Ctx().AnchorSupports[1];
  // Preload and spring are both reduced to horizontal components per metre of wall: 50 x 0.866 / 2
  // = 21.65.
  EXPECT_NEAR(a.Pini, 21.65, 0.005);               // 50 cos 30 / 2
  EXPECT_NEAR(a.Spring, 568.329, 0.001);           // 21000000 x .0005 cos 30 / (2 x 8)
  EXPECT_FLOAT_EQ(a.Loss, 0.1f);
  EXPECT_FLOAT_EQ(a.Dini, -0.004f);
  EXPECT_FLOAT_EQ(a.Angle, 30);
  EXPECT_FLOAT_EQ(a.Length, 8);
  EXPECT_EQ(a.Node, NodeAt(run.Ctx(), 3.0f));
  // With zeros, length defaults to 10 and spacing to 1. Angle 0 leaves the preload at its full 50.
  auto defaults = RunModelLines({"ANCHOR  1  3.0  .0005  0  0  0  50  0  0", kWall10});
  EXPECT_FLOAT_EQ(defaults.Ctx().AnchorSupports[1].Length, 10);
  EXPECT_FLOAT_EQ(defaults.Ctx().AnchorSupports[1].Space, 1);
  EXPECT_FLOAT_EQ(defaults.Ctx().AnchorSupports[1].Pini, 50);
}

TEST(ReadSlabAndInnerWallGroups, ReadTheirFields) {
  // Slab 1 has length 0, so the default 10 applies. The inner walls are given as 8 3 and -2 -4 and
  // are stored as 3 to 8 and 2 to 4: signs are dropped and the smaller value becomes the top.
  auto run = RunModelLines({"SLAB  1  5.0  .25  0  7", "      2  6.04  .3  12  7", "WALL  1  8  3  .3  0",
                            "      2  -2  -4", kWall10});
  const RunContext& ctx = run.Ctx();
  EXPECT_FLOAT_EQ(ctx.SlabSupports[1].Length, 10);
  EXPECT_FLOAT_EQ(ctx.SlabSupports[1].Thickness, 0.25f);
  // Slab 2's depth of 6.04 is moved to the node at 6.0, as strut depths are.
  EXPECT_FLOAT_EQ(ctx.SlabSupports[2].Depth, 6.0f);
  EXPECT_FLOAT_EQ(ctx.SlabSupports[2].Length, 12);
  EXPECT_EQ(ctx.SlabSupports[2].Node, NodeAt(ctx, 6.0f));
  EXPECT_FLOAT_EQ(ctx.InnerWalls[1].Top, 3);
  EXPECT_FLOAT_EQ(ctx.InnerWalls[1].Bottom, 8);
  EXPECT_FLOAT_EQ(ctx.InnerWalls[2].Top, 2);
  EXPECT_FLOAT_EQ(ctx.InnerWalls[2].Bottom, 4);
  EXPECT_EQ(ctx.MessageText, "");
}

// Each case raises one warning line per support group, however many values are out of range.
TEST(SupportReaders, OneRangeWarningPerGroupAndValuesKept) {
  struct Case {
    Lines lines;
    const char* warning;
  } cases[] = {
      // The warning names the first value out of range, its record and its
      // bounds, and counts the others.
      {{"STRUT 1 2.0 .01 -5 -2 20 5 0", "      2 3.0 2 10 1 20 5 0"},
       "WARNING : RANGE OF PARAMETER IN STRUT DATA : STRUT 1 LENGTH = -5 (0 TO 100) AND 2 MORE"},
      {{"ANCHOR 1 3.0 .0005 75 8 2 50 10 0", "       2 4.0 .0005 80 8 2 50 10 0"},
       "WARNING : RANGE OF PARAMETER IN ANCHOR DATA : ANCHOR 1 ANGLE = 75 (-70 TO 70) AND 1 MORE"},
      {{"SLAB 1 1200 .25 10"}, "WARNING : RANGE OF PARAMETER IN SLAB DATA : SLAB 1 DEPTH = 1200 (0 TO 1000)"},
      {{"WALL 1 3 1200"}, "WARNING : RANGE OF PARAMETER IN WALL DATA : WALL 1 BOTTOM = 1200 (0 TO 1000)"},
  };
  for (const Case& c : cases) {
    Lines model = c.lines;
    // The slab case's depth of 1200 would be refused as lying below a 10 m wall. A 1300 m wall is
    // used instead, so only the range warning is raised.
    if (c.lines[0].rfind("SLAB", 0) == 0) {
      model.insert(model.end(), {"DIVISION 100", "VWALL 1 1300 .01 .0001 2.1E+07 1 1 1 0"});
    } else {
      model.push_back(kWall10);
    }
    // The step has no actions, since the run stops once the model is read.
    model.insert(model.end(), {"", "STEP 1 A", "END"});
    auto run = RunDriver::FromLines(model);
    ASSERT_TRUE(run.Run(RunStage::ModelRead)) << c.warning;
    EXPECT_EQ(CountLines(run.ListingLines(), std::string(" ***** ") + c.warning), 1) << c.warning;
    // In the message text, each warning follows a CRLF.
    EXPECT_NE(run.Ctx().MessageText.find(std::string("\r\n") + c.warning), std::string::npos);
  }
  auto run = RunModelLines({"STRUT 1 2.0 .01 -5 -2 20 5 0", kWall10}, RunStage::ModelRead);
  const StrutSupport& s = run.Ctx().StrutSupports[1];
  EXPECT_FLOAT_EQ(s.Length, -5);  // kept, only zeros take defaults
  EXPECT_FLOAT_EQ(s.Space, -2);
  // The kept negatives still enter the spring: 21000000 x 0.01 / (-5 x -2) = 21000000 x 0.01 / 10.
  EXPECT_FLOAT_EQ(s.Spring, 21000000 * 0.01f / 10);
}

// A support deeper than the wall bottom stops the run before any step is read, with one error in
// the listing and one box message.
TEST(SupportReaders, RefuseASupportBelowTheWall) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"STRUT  1  11.0  .01  10  1  0  0  0", "STRUT DATA : STRUT 1 AT 11.00 M LIES BELOW THE WALL BOTTOM AT 10.00 M"},
      {"ANCHOR  1  12.5  .0005  30  8  2  50  10  0", "ANCHOR DATA : ANCHOR 1 AT 12.50 M LIES BELOW THE WALL BOTTOM AT 10.00 M"},
      {"SLAB  1  10.5  .25  0", "SLAB DATA : SLAB 1 AT 10.50 M LIES BELOW THE WALL BOTTOM AT 10.00 M"},
  };
  for (const Case& c : cases) {
    // The wall line comes first here and no soil is added, because FromLines is called directly.
    auto run = RunDriver::FromLines({kWall10, c.line, "", "STEP 1 A", "END"});
    EXPECT_FALSE(run.Run());
    EXPECT_TRUE(run.Ctx().Refused);
    EXPECT_EQ(run.Ctx().StepCursor, 0);  // no step read
    // The error is the listing's last line, so nothing is written after the refusal.
    EXPECT_EQ(run.ListingLines().back(), std::string(" ***** ERROR IN ") + c.message);
    ASSERT_EQ(run.MessageLog().size(), 1u);
    EXPECT_NE(run.MessageLog()[0].find(c.message), std::string::npos);
  }
}

// The echo fixture: soils 1 (phi 30) and 2 (phi 0), layers to 3 and 6 m,
// sections to 4 m (spacing 1.8, widths .3) and 6 m (spacing 2, width .4),
// nodes 0 .5 1 1.5 1.7 2.3 3 3.2 3.3 3.5 3.7 3.9 4 4.5 5 5.2 5.5 6.
TEST(AssignToNodes, SectionsProfilesAndTributaryLengths) {
  auto run = RunDriver::FromFixture("echo.dat");
  ASSERT_TRUE(run.Run());
  const RunContext& ctx = run.Ctx();
  ASSERT_EQ(ctx.Counts.NodeCount, 18);
  // The assignment leaves RebuildStiffness set to 1.
  EXPECT_EQ(ctx.RebuildStiffness, 1);
  struct NodeCase {
    int node;
    float trib, activeWidth, springArea;
    int profile;
    float depthInLayer;
    int outputFlag;
  } nodes[] = {
      {1, 0.25f, 0.3f / 1.8f, 0.25f * (0.3f / 1.8f), 1, 0, 1},
      {2, 0.5f, 0.3f / 1.8f, 0.5f * (0.3f / 1.8f), 1, 0.5f, 1},
      {4, 0.35f, 0.3f / 1.8f, 0.35f * (0.3f / 1.8f), 1, 1.5f, 1},   // (1.7 - 1.0) / 2
      {5, 0.4f, 0.3f / 1.8f, 0.4f * (0.3f / 1.8f), 1, 1.7f, 0},     // (2.3 - 1.5) / 2
      {7, 0.45f, 0.3f / 1.8f, 0.45f * (0.3f / 1.8f), 2, 0, 1},      // on the boundary: lower layer
      {13, 0.3f, 0.3f / 1.8f, 0.3f * (0.3f / 1.8f), 2, 1.0f, 1},    // 4.0: the upper section's width
      {14, 0.5f, 0.2f, 0.1f, 2, 1.5f, 1},                           // 4.5: the lower section
      {18, 0.25f, 0.2f, 0.05f, 2, 3.0f, 1},
  };
  for (const NodeCase& c : nodes) {
    const WallNode& n = ctx.WallNodes[static_cast<size_t>(c.node)];
    // TribLength is half the distance between a node's neighbours: node 1 at 0 gets (0.5 - 0) / 2
    // = 0.25. SpringArea is TribLength times ActiveWidth, which is the section width over its
    // spacing: 0.3 / 1.8, or 0.4 / 2 = 0.2 below 4 m.
    EXPECT_NEAR(n.TribLength, c.trib, 1e-6) << "node " << c.node;
    EXPECT_NEAR(n.ActiveWidth, c.activeWidth, 1e-6) << "node " << c.node;
    EXPECT_NEAR(n.WidthRatio, 1, 1e-6) << "node " << c.node;
    EXPECT_NEAR(n.SpringArea, c.springArea, 1e-6) << "node " << c.node;
    EXPECT_EQ(n.Profile, c.profile) << "node " << c.node;
    // A node on a layer boundary belongs to the lower layer, so node 7 at 3.0 has DepthInLayer 0.
    EXPECT_NEAR(n.DepthInLayer, c.depthInLayer, 1e-6) << "node " << c.node;
    EXPECT_EQ(n.OutputFlag, c.outputFlag) << "node " << c.node;
  }
  // Elements take the section at their upper node: element 13 (4.0 - 4.5)
  // the lower one, per metre of wall.
  const ElementResult& e12 = ctx.ElementResults[12];
  // Element 12 runs from 3.9 to 4.0 m and takes the upper section, each value divided by its
  // spacing of 1.8.
  EXPECT_FLOAT_EQ(e12.Area, 0.0119f / 1.8f);
  EXPECT_FLOAT_EQ(e12.Inertia, 0.000398f / 1.8f);
  EXPECT_FLOAT_EQ(e12.Inertia0, 0.000398f / 1.8f);
  EXPECT_FLOAT_EQ(e12.YieldMoment, 12.5f / 1.8f);
  const ElementResult& e13 = ctx.ElementResults[13];
  EXPECT_FLOAT_EQ(e13.Area, 0.01f);
  EXPECT_FLOAT_EQ(e13.Inertia, 0.00025f);
  EXPECT_FLOAT_EQ(e13.Modulus, 2.1e7f);
  // The soils: phi 30 above 3 m gives Rankine's 1/3, 3 and 0.5 on both
  // sides; the node at 3.0 takes the top values of the clay below.
  for (const auto* side : {&ctx.ActiveSideNodes[2].Ka, &ctx.PassiveSideNodes[2].Ka}) {
    // With phi 30, sin phi is 0.5. Ka = (1 - 0.5) / (1 + 0.5) = 1/3, Kp = 3 and K0 = 1 - 0.5 =
    // 0.5.
    EXPECT_NEAR(*side, 1.0 / 3, 1e-6);
  }
  EXPECT_NEAR(ctx.ActiveSideNodes[2].Kp, 3.0, 1e-5);
  EXPECT_NEAR(ctx.PassiveSideNodes[2].Kp, 3.0, 1e-5);
  EXPECT_NEAR(ctx.ActiveSideNodes[2].K0, 0.5, 1e-6);
  EXPECT_NEAR(ctx.PassiveSideNodes[2].K0, 0.5, 1e-6);
  EXPECT_FLOAT_EQ(ctx.ActiveSideNodes[7].Cohesion, 2.5f);
  EXPECT_FLOAT_EQ(ctx.ActiveSideNodes[7].SpringInit, 1500);
  EXPECT_FLOAT_EQ(ctx.ActiveSideNodes[7].Spring, 1500);
  // Node 15 at 5.0 m, 2 m into the clay layer (3 m thick): cohesion 2.5 to
  // 4, subgrade reaction 1500 to 2500 over the layer.
  EXPECT_NEAR(ctx.PassiveSideNodes[15].Cohesion, 2.5 + 1.5 * 2 / 3, 1e-5);
  // Cohesion and subgrade reaction are interpolated linearly through the layer: 2 m of 3 gives 2.5
  // + 1.5 x 2/3 = 3.5 and 1500 + 1000 x 2/3 ≈ 2166.7.
  EXPECT_NEAR(ctx.PassiveSideNodes[15].SpringInit, 1500 + 1000.0 * 2 / 3, 1e-3);
  EXPECT_EQ(ctx.Depths.KeyDepths.size(), 0u);  // the depth lists are discarded
}

TEST(AssignToNodes, SpacingHalvesThePerMetreValues) {
  // Spacing 2 halves each per-metre value: area .02 to .01, inertia .0005 to .00025, yield moment
  // 10 to 5.
  auto run = RunModelLines({"VWALL  1  6  .02  .0005  2.1E+07  2  .4  .6  10"});
  const ElementResult& e = run.Ctx().ElementResults[1];
  EXPECT_FLOAT_EQ(e.Area, 0.01f);
  EXPECT_FLOAT_EQ(e.Inertia, 0.00025f);
  EXPECT_FLOAT_EQ(e.YieldMoment, 5);
  // The widths .4 and .6, each over spacing 2, give 0.2 / 0.3.
  EXPECT_NEAR(run.Ctx().WallNodes[1].WidthRatio, 0.2 / 0.3, 1e-6);
}

TEST(AssignToNodes, AllPointsFlagsEveryNode) {
  // POINT PLUS ALL sets the output flag on every node from 1 to NodeCount.
  auto run = RunModelLines({kWall10, "POINT PLUS ALL"});
  const RunContext& ctx = run.Ctx();
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) EXPECT_EQ(ctx.WallNodes[static_cast<size_t>(i)].OutputFlag, 1);
}

TEST(AssignSoilsToNodes, WallFrictionGivesCoulombCoefficients) {
  auto run = RunDriver::FromFixture("echo.dat");
  ASSERT_TRUE(run.Run());
  RunContext& ctx = run.Ctx();
  // The friction is changed after a full run, and the soils are assigned again to the same
  // context.
  ctx.Pressure.WallFriction = 0.5f;  // delta = 15 degrees on phi 30
  ASSERT_TRUE(AssignSoilsToNodes(ctx));
  const ActiveSideNode& a = ctx.ActiveSideNodes[2];
  const PassiveSideNode& p = ctx.PassiveSideNodes[2];
  EXPECT_NEAR(p.Ka, 0.301417, 2e-6);
  EXPECT_NEAR(a.Ka, 0.291146, 2e-6);
  // The active-side coefficients are the passive side's times cos 15: 0.301417 x 0.9659 =
  // 0.291146, and 4.97650 x 0.9659 ≈ 4.8069.
  EXPECT_NEAR(a.Ka, p.Ka * std::cos(15 * 3.14159265358979 / 180), 1e-6);
  EXPECT_NEAR(p.Kp, 4.97650, 2e-4);
  EXPECT_NEAR(a.Kp, 4.80693, 2e-4);
  // A wall friction equal to phi 45 leaves no finite passive coefficient.
  auto rock = RunModelLines({"SOIL 1 ROCK", "2.0 1.0 0 45 3000 0 0 3000", "PROFILE 1 10 1 1", kWall10});
  RunContext& r = rock.Ctx();
  r.Pressure.WallFriction = 1;
  // The direct call writes its refusal to the listing, so the listing is opened for appending to
  // keep the run's earlier lines.
  ASSERT_TRUE(r.Listing.Open(rock.ListingPath(), TextWriter::Mode::Append));
  EXPECT_FALSE(AssignSoilsToNodes(r));
  EXPECT_TRUE(r.Refused);
  EXPECT_NE(r.MessageText.find("NO EARTH-PRESSURE COEFFICIENTS FOR FRICTION ANGLE 45.0"), std::string::npos);
}

TEST(ExtendLowestSoil, ExtendsTheLastLayerToTheWallBottom) {
  // The profile ends at 12 m above a 15 m wall. The model has its own soil, so RunModelLines adds
  // none.
  auto run = RunModelLines({"SOIL 1 SAND", "1.8 1 0 30 3000 0 0 3000", "PROFILE 1 12 1 1",
                            "VWALL  1  15.0  .01  .0001  2.1E+07  1  1  1  0"});
  const RunContext& ctx = run.Ctx();
  EXPECT_FLOAT_EQ(ctx.ProfileLayers[1].Bottom, 15);
  const Lines listing = run.ListingLines();
  EXPECT_EQ(CountLines(listing, " ******* WARNING, LOWEST SOIL BOTTOM IS EXTENDED TO BOTTOM OF PILE"), 1);
  // The box gets the listing's reason, with both depths.
  const std::string text = "PROFILE OR SOIL DATA : LOWEST SOIL BOTTOM AT 12.00 M IS EXTENDED TO BOTTOM OF PILE AT 15.00 M";
  EXPECT_EQ(CountLines(listing, " ***** WARNING IN " + text), 1);
  EXPECT_EQ(ctx.MessageText, "\r\n" + text);
  // Nodes below 12 m were assigned before the extension: their layer is the
  // last one, their depth in it beyond its old thickness.
  const int last = ctx.Counts.NodeCount;
  EXPECT_EQ(ctx.WallNodes[static_cast<size_t>(last)].Profile, 1);
  // The last node, at 15 m, lies in layer 1 at depth 15, beyond the layer's original 12 m.
  EXPECT_FLOAT_EQ(ctx.WallNodes[static_cast<size_t>(last)].DepthInLayer, 15);
  EXPECT_FLOAT_EQ(ctx.ActiveSideNodes[static_cast<size_t>(last)].Phi, 30);
}

// Each model is refused before its step is read: an unknown soil number, or a friction angle
// outside 0 up to but not including 90.
TEST(AssignSoilsToNodes, RefusesSoilsItCannotUse) {
  struct Case {
    const char* what;
    Lines model;
    const char* message;
  } cases[] = {
      {"a profile layer naming soil 7 of 3",
       {"SOIL 1 A", "1.8 1 0 30 3000 0 0 3000", "     2 B", "1.8 1 0 30 3000 0 0 3000", "     3 C",
        "1.8 1 0 30 3000 0 0 3000", "", "PROFILE 1 10 7 1", kWall10},
       "SOIL DATA : THE RETAINED SIDE OF NODE 1 AT 0.00 M NAMES SOIL 7, BUT THE MODEL HAS 3 SOILS"},
      {"a friction angle of 95", {"SOIL 1 A", "1.8 1 0 95 3000 0 0 3000", "PROFILE 1 10 1 1", kWall10},
       "SOIL DATA : FRICTION ANGLE 95.0 OF SOIL 1 AT NODE 1 (0.00 M) MUST BE AT LEAST 0 AND BELOW 90 DEGREES"},
      {"a friction angle of exactly 90", {"SOIL 1 A", "1.8 1 0 90 3000 0 0 3000", "PROFILE 1 10 1 1", kWall10},
       "SOIL DATA : FRICTION ANGLE 90.0 OF SOIL 1 AT NODE 1 (0.00 M) MUST BE AT LEAST 0 AND BELOW 90 DEGREES"},
      {"a negative friction angle below",
       {"SOIL 1 A", "1.8 1 0 30 3000 0 -10 3000", "PROFILE 1 5 1 1", kWall10},
       "MUST BE AT LEAST 0 AND BELOW 90 DEGREES"},
  };
  for (const Case& c : cases) {
    Lines model = c.model;
    model.insert(model.end(), {"", "STEP 1 A", "END"});
    auto run = RunDriver::FromLines(model);
    EXPECT_FALSE(run.Run()) << c.what;
    EXPECT_TRUE(run.Ctx().Refused) << c.what;
    EXPECT_EQ(run.Ctx().StepCursor, 0) << c.what;
    const Lines listing = run.ListingLines();
    // Only the error prefix and the message body are matched, since the whole line is not fixed
    // for every case.
    EXPECT_EQ(listing.back().rfind(" ***** ERROR IN ", 0), 0u) << c.what;
    EXPECT_NE(listing.back().find(c.message), std::string::npos) << c.what << ": " << listing.back();
    ASSERT_EQ(run.MessageLog().size(), 1u) << c.what;
  }
}

}  // namespace
}  // namespace kadon

// The first pass over the input file and the node list: key depths, output
// points, counts and node depths, against depths worked by hand from the
// rules (offsets 0.2 and 0.4 around levels, midpoints between supports,
// points every 0.5 m below the deepest excavation, filling nodes at the
// division interval cut to the centimetre).
#include "platform/core/gccwarnings.h"
#include "runner/input/keydepths.h"

#include <gtest/gtest.h>

#include "runner/state/listing.h"
#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

using testing::RunDriver;
using Lines = std::vector<std::string>;
using Depths = std::vector<double>;

// Entries 1..count of a 1-based list.
Depths Used(const std::vector<double>& list, int count) {
  return Depths(list.begin() + 1, list.begin() + 1 + count);
}

Depths NodeDepths(RunContext& ctx) {
  Depths out;
  for (int i = 1; i <= ctx.Counts.NodeCount; ++i) out.push_back(ctx.WallNodes[static_cast<size_t>(i)].Depth);
  return out;
}

void ExpectDepths(const Depths& actual, const Depths& expected, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], 1e-6) << what << " entry " << i + 1;
  }
}

// The filtered key depths (the input of the node list) and the output
// points after the first pass.
struct PassResult {
  Depths keys;
  Depths outputs;
};
PassResult FirstPass(const Lines& model) {
  auto run = RunDriver::FromLines(model);
  EXPECT_TRUE(run.Run(RunStage::NodesBuilt));
  const DepthLists& d = run.Ctx().Depths;
  return {Used(d.SupportDepths, d.SupportDepthCount), Used(d.OutputPoints, d.OutputPointCount)};
}

TEST(CollectKeyDepths, TheSiteModel) {
  auto run = RunDriver::FromFixture("site1.dat");
  ASSERT_TRUE(run.Run(RunStage::ModelRead));
  RunContext& ctx = run.Ctx();
  const ModelCounts& n = ctx.Counts;
  EXPECT_EQ(n.SoilCount, 3);
  EXPECT_EQ(n.ProfileCount, 3);
  EXPECT_EQ(n.SectionCount, 2);
  EXPECT_EQ(n.StrutCount, 2);
  EXPECT_EQ(n.AnchorCount, 1);
  EXPECT_EQ(n.SlabCount, 1);
  EXPECT_EQ(n.InnerWallCount, 1);
  EXPECT_EQ(n.EarthPointCount, 0);
  EXPECT_EQ(n.StepCount, 3);
  EXPECT_DOUBLE_EQ(ctx.DivisionInterval, 0.5);
  EXPECT_DOUBLE_EQ(ctx.Depths.WallBottom, 15);
  EXPECT_DOUBLE_EQ(ctx.Depths.DeepestExcavation, 8);
  // Key depths: layers 3, 8, 15; wall 0.5, 10, 15; supports 2, 5, 7, 9 and
  // 0.2 m below; inner wall 11, 14; excavations 2.5, 5.5, 8.0 with -0.2,
  // +0.2, +0.4; 8.5..13 below the deepest excavation; midpoint 3.5 (6.0 and
  // 8.0 have key depths within 0.3 m).
  ExpectDepths(Used(ctx.Depths.SupportDepths, ctx.Depths.SupportDepthCount),
               {0, 0.5, 2.0, 2.2, 2.3, 2.5, 2.7, 2.9, 3.0, 3.5, 5.0, 5.2, 5.3, 5.5, 5.7, 5.9, 7.0, 7.2,
                7.8, 8.0, 8.2, 8.4, 8.5, 9.0, 9.2, 9.5, 10, 10.5, 11, 11.5, 12, 12.5, 13, 14, 15},
               "key depths");
  // Output points: 6.0 joins them though a key depth lies within 0.3 m.
  ExpectDepths(Used(ctx.Depths.OutputPoints, ctx.Depths.OutputPointCount),
               {0, 0.5, 2.0, 2.5, 3.0, 3.5, 5.0, 5.5, 6.0, 7.0, 8.0, 8.0, 8.5, 9.0, 9.0, 9.5,
                10, 10, 10.5, 11, 11, 11.5, 12, 12.5, 13, 14, 15, 15},
               "output points");
  // Nodes at interval 0.5 between the key depths: 1.0 and 1.5 above 2.0,
  // 4.0 and 4.5 above 5.0, 6.4 (gap 1.1 below 5.9), 13.5 and 14.5.
  ExpectDepths(NodeDepths(ctx),
               {0, 0.5, 1.0, 1.5, 2.0, 2.2, 2.3, 2.5, 2.7, 2.9, 3.0, 3.5, 4.0, 4.5, 5.0, 5.2, 5.3,
                5.5, 5.7, 5.9, 6.4, 7.0, 7.2, 7.8, 8.0, 8.2, 8.4, 8.5, 9.0, 9.2, 9.5, 10, 10.5, 11,
                11.5, 12, 12.5, 13, 13.5, 14, 14.5, 15},
               "node depths");
  EXPECT_EQ(n.NodeCount, 42);
  EXPECT_EQ(ctx.WallNodes.size(), 43u);
  EXPECT_EQ(ctx.ElementResults.size(), 43u);
}

const char* kWall8 = "VWALL  1  8.0  .01  .0001  2.1E+07  1  1  1  0";

TEST(CollectKeyDepths, StrutsAddTheirDepthsAndTheMidpoint) {
  const auto r = FirstPass({kWall8, "STRUT  1  2.0  .01  10  1  0  0  0", "       2  5.0  .01  10  1  0  0  0",
                            "STEP 1 A", "      EXCAVATION 7.0", "END"});
  ExpectDepths(r.keys, {0, 0.5, 2.0, 2.2, 3.5, 5.0, 5.2, 6.8, 7.0, 7.2, 7.4, 7.5, 8.0}, "keys");
  ExpectDepths(r.outputs, {0, 0.5, 2.0, 3.5, 5.0, 7.0, 7.5, 8.0}, "outputs");
}

TEST(CollectKeyDepths, AnExcavationInAnyStepAndThePointsBelowIt) {
  const auto r = FirstPass({kWall8, "STEP 1 A", "      SURCHARGE 1 0", "", "STEP 2 B",
                            "      EXCAVATION 4.0", "END"});
  ExpectDepths(r.keys,
               {0, 0.5, 3.8, 4.0, 4.2, 4.4, 4.5, 5.0, 5.5, 6.0, 6.5, 7.0, 7.5, 8.0}, "keys");
  ExpectDepths(r.outputs, {0, 0.5, 4.0, 4.5, 5.0, 5.5, 6.0, 6.5, 7.0, 7.5, 8.0}, "outputs");
}

TEST(CollectKeyDepths, FillLevelsOnEitherSide) {
  // The retained-side fill top 1.0 (soil 3) and the excavation-side top 6.0
  // (soil 2); a fill with soil 0 on a side adds nothing there.
  const auto r = FirstPass({kWall8, "STEP 1 A", "      EXCAVATION 7.5", "      FILL 1.0 3 6.0 2",
                            "      FILL 3.0 0 4.0 0", "END"});
  ExpectDepths(r.keys, {0, 0.5, 0.8, 1.0, 1.2, 1.4, 5.8, 6.0, 6.2, 6.4, 7.3, 7.5, 7.7, 7.9, 8.0},
               "keys");
  ExpectDepths(r.outputs, {0, 0.5, 1.0, 6.0, 7.5, 8.0}, "outputs");
}

TEST(CollectKeyDepths, PointsPlusMinusAndAll) {
  const Lines base = {"VWALL  1  6.0  .01  .0001  2.1E+07  1  1  1  0",
                      "STRUT  1  2.0  .01  10  1  0  0  0",
                      "Point Plus      1.0 2.0",
                      "Point Minus     2.0"};
  const Lines steps = {"STEP 1 A", "      EXCAVATION 5.5", "END"};
  Lines model = base;
  model.insert(model.end(), steps.begin(), steps.end());
  const auto r = FirstPass(model);
  // Every key depth 2.0 goes, the strut's included; 2.2 stays.
  ExpectDepths(r.keys, {0, 0.5, 1.0, 2.2, 5.3, 5.5, 5.7, 5.9, 6.0}, "keys");
  ExpectDepths(r.outputs, {0, 0, 0.5, 1.0, 0, 0, 5.5, 6.0}, "outputs");

  Lines all = base;
  all[2] = "Point Plus      ALL 1.0 2.0";
  all.insert(all.end(), steps.begin(), steps.end());
  const auto a = FirstPass(all);
  ExpectDepths(a.keys, {0, 0.5, 1.0, 2.2, 5.3, 5.5, 5.7, 5.9, 6.0}, "keys with ALL");
  ExpectDepths(a.outputs, {-2.0, 0, 0.5, 1.0, 2.0, 2.0, 5.5, 6.0}, "outputs with ALL");
}

TEST(CollectKeyDepths, EarthTableProfileDepthAndDivision) {
  auto run = RunDriver::FromLines({"DIVISION 0.25", "PROFILE  1  4.96  1  1",
                                   "VWALL  1  12.0  .01  .0001  2.1E+07  1  1  1  0", "STEP 1 A",
                                   "      EXCAVATION 11.0", "      EARTH PRESSURE 0 0 5 3 10 6",
                                   "      EARTH 3.0005 1", "      POINT PLUS 3.0", "END"});
  ASSERT_TRUE(run.Run(RunStage::NodesBuilt));
  RunContext& ctx = run.Ctx();
  EXPECT_DOUBLE_EQ(ctx.DivisionInterval, 0.3);
  EXPECT_EQ(ctx.Counts.EarthPointCount, 3);
  EXPECT_EQ(ctx.Counts.ProfileCount, 1);
  // Earth-table depths unrounded; 3.0 and 3.0005 give one key depth, the
  // deeper; the profile depth 4.96 becomes 5.0, as does the earth point 5.
  ExpectDepths(Used(ctx.Depths.SupportDepths, ctx.Depths.SupportDepthCount),
               {0, 0.5, 3.0005f, 5.0, 10.0, 10.8, 11.0, 11.2, 11.4, 11.5, 12.0}, "keys");
}

// The first pass reads a step's PROFILE CHANGE line like a profile keyword
// line: its layer number becomes a key depth and an output point.
// A profile change names layers whose boundaries have their nodes
// already: it adds none, however it is spelt (its numbers are no depths).
TEST(CollectKeyDepths, AProfileChangeAddsNoNode) {
  for (const char* change : {"PROFILE CHANGE 2 5", "PROFILE 2 5", "PROF 2 5", "PRO 2 5"}) {
    SCOPED_TRACE(change);
    auto run = RunDriver::FromLines({"PROFILE  1  8.0  1  1", kWall8, "STEP 1 A",
                                     "      EXCAVATION 7.5", std::string("      ") + change, "END"});
    ASSERT_TRUE(run.Run(RunStage::NodesBuilt));
    const DepthLists& d = run.Ctx().Depths;
    EXPECT_EQ(run.Ctx().Counts.ProfileCount, 1);
    ExpectDepths(Used(d.SupportDepths, d.SupportDepthCount), {0, 0.5, 7.3, 7.5, 7.7, 7.9, 8.0}, "keys");
    ExpectDepths(Used(d.OutputPoints, d.OutputPointCount), {0, 0.5, 7.5, 8.0, 8.0}, "outputs");
  }
}

TEST(CollectKeyDepths, DivisionDefaultsToATenth) {
  auto run = RunDriver::FromLines({kWall8, "STEP 1 A", "      EXCAVATION 7.5", "END"});
  ASSERT_TRUE(run.Run(RunStage::NodesBuilt));
  EXPECT_DOUBLE_EQ(run.Ctx().DivisionInterval, 0.1);
  EXPECT_EQ(run.Ctx().Counts.NodeCount, 81);  // 0.0, 0.1, ..., 8.0
}

TEST(CollectKeyDepths, DepthsBelowTheWallBottomGetNoNode) {
  auto run = RunDriver::FromLines({"DIVISION 1", kWall8, "POINT PLUS 9.0 9.2", "STEP 1 A",
                                   "      EXCAVATION 7.5", "END"});
  ASSERT_TRUE(run.Run(RunStage::ModelRead));
  ExpectDepths(NodeDepths(run.Ctx()),
               {0, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.3, 7.5, 7.7, 7.9, 8.0}, "nodes");
}

// The node list from given filtered key depths, worked by hand: from each
// key depth nodes follow at the interval, each cut to the centimetre after a
// nudge of 0.0001, while the gap exceeds 1.4999999 intervals.
TEST(BuildNodeList, FillsGapsAtTheDivisionInterval) {
  struct Case {
    const char* what;
    Depths keys;  // filtered key depths, the first 0
    double wallBottom, interval;
    Depths nodes;
  } cases[] = {
      {"0, 0.5, 2.0 at 0.5", {0, 0.5, 2.0}, 2.0, 0.5, {0, 0.5, 1.0, 1.5, 2.0}},
      {"a gap of 1.2 m", {0, 1.2}, 1.2, 0.5, {0, 0.5, 1.2}},
      {"just above 1.5 intervals", {0, 0.35}, 1.0, 0.1, {0, 0.1, 0.2, 0.3, 0.35}},
      {"just below 1.5 intervals", {0, 0.1449}, 1.0, 0.1, {0, 0.1449}},
      {"cut to the centimetre", {0, 0.3333, 0.8}, 1.0, 0.1, {0, 0.1, 0.2, 0.3333, 0.43, 0.53, 0.63, 0.73, 0.8}},
      {"deeper key depths are dropped", {0, 1.0, 3.0}, 2.0, 0.5, {0, 0.5, 1.0}},
  };
  for (const Case& c : cases) {
    RunContext ctx;
    ctx.Depths.SupportDepths = {0.0};
    ctx.Depths.SupportDepths.insert(ctx.Depths.SupportDepths.end(), c.keys.begin(), c.keys.end());
    ctx.Depths.SupportDepthCount = static_cast<int>(c.keys.size());
    ctx.Depths.WallBottom = c.wallBottom;
    ctx.DivisionInterval = c.interval;
    ASSERT_TRUE(BuildNodeList(ctx)) << c.what;
    ExpectDepths(Used(ctx.Depths.KeyDepths, ctx.Counts.NodeCount), c.nodes, c.what);
  }
}

TEST(SortDepths, SortsTheUsedEntriesOnly) {
  std::vector<double> list = {99, 3, 1, 2, 1, -1, 7};
  SortDepths(list, 5);
  EXPECT_EQ(list, (std::vector<double>{99, -1, 1, 1, 2, 3, 7}));
}

// Models the runner cannot divide are refused before any table is made.
TEST(CollectKeyDepths, RefusesWhatCannotBeDivided) {
  Lines manyPoints = {kWall8};
  for (int line = 0; line < 60; ++line) {
    std::string points = "POINT PLUS";
    KADON_GCC12_RESTRICT_OFF  // a false positive of GCC 12 (gccwarnings.h)
    for (int i = 1; i <= 17; ++i) points += " " + std::to_string(line * 17 + i) ;
    KADON_GCC12_RESTRICT_ON
    manyPoints.push_back(points);
  }
  manyPoints.insert(manyPoints.end(), {"STEP 1 A", "END"});
  struct Case {
    const char* what;
    Lines model;
    const char* message;
  } cases[] = {
      {"1001 key depths", manyPoints, "MORE THAN 1000 KEY DEPTHS"},
      {"1000 nodes",
       {"VWALL  1  99.9  .01  .0001  2.1E+07  1  1  1  0", "STEP 1 A", "      EXCAVATION 99", "END"},
       "MORE THAN 999 NODES"},
      {"one node", {"SOIL 1 SAND", "1.8 1 0 30 3000 0 0 3000", "STEP 1 A", "END"}, "FEWER THAN 2 NODES"},
      {"division 0.04", {"DIVISION 0.04", kWall8, "STEP 1 A", "END"}, "DIVISION INTERVAL"},
  };
  for (const Case& c : cases) {
    auto run = RunDriver::FromLines(c.model);
    EXPECT_FALSE(run.Run(RunStage::Complete)) << c.what;
    EXPECT_TRUE(run.Ctx().Refused) << c.what;
    EXPECT_TRUE(run.Ctx().WallNodes.empty()) << c.what;
    const Lines listing = run.ListingLines();
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(listing.back().rfind(" ***** ERROR IN ", 0), 0u) << c.what;
    EXPECT_NE(listing.back().find(c.message), std::string::npos) << c.what << ": " << listing.back();
    const auto log = run.MessageLog();
    ASSERT_EQ(log.size(), 1u) << c.what;
    EXPECT_NE(log[0].find(c.message), std::string::npos) << c.what;
  }
  // 999 nodes are accepted.
  auto run = RunDriver::FromLines(
      {"VWALL  1  99.8  .01  .0001  2.1E+07  1  1  1  0", "STEP 1 A", "      EXCAVATION 99", "END"});
  ASSERT_TRUE(run.Run(RunStage::NodesBuilt));
  EXPECT_EQ(run.Ctx().Counts.NodeCount, 999);
}

// Every value of the model and its steps is single precision: a number
// beyond its range is refused on the first pass, naming its line; numbers
// in free text (title, step names, soil names, the design block) are text.
TEST(CollectKeyDepths, RefusesANumberBeyondSinglePrecisionNamingItsLine) {
  struct Case {
    const char* what;
    Lines model;
    const char* message;  // "" when the model is accepted
  } cases[] = {
      {"unit weight", {"SOIL 1 SAND", "1E+39 1 0 30 3000 0 30 3000", kWall8, "STEP 1 A", "END"},
       "LINE 2, THE NUMBER 1E+39 LIES BEYOND"},
      {"negative depth of a second soil",
       {"SOIL 1 SAND", "1.8 1 0 30 3000 0 30 3000", "2 CLAY", "1.8 1 0 30 -4E+40 0 30 3000", kWall8,
        "STEP 1 A", "END"},
       "LINE 4, THE NUMBER -4E+40 LIES BEYOND"},
      {"wall section", {"VWALL  1  8  .01  1E+999  2.1E+07  1  1  1  0", "STEP 1 A", "END"},
       "LINE 1, THE NUMBER 1E+999 LIES BEYOND"},
      {"step command", {kWall8, "STEP 1 A", "      EXCAVATION 2", "      SURCHARGE 5E+38", "END"},
       "LINE 4, THE NUMBER 5E+38 LIES BEYOND"},
      {"largest single and text that looks like numbers",
       {"PROJECT 1E+999 FLOORS", "SOIL 1 1E+99", "1.8 1 0 30 3.4E+38 0 30 3000", "2 5E+50 CLAY",
        "1.8 1 0 30 3000 0 30 3000", kWall8, "STEP 1 1E+99 DEEP", "      EXCAVATION 2", "DESIGN",
        "1E+99", "END"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = RunDriver::FromLines(c.model);
    const bool refused = *c.message != '\0';
    EXPECT_EQ(run.Run(RunStage::NodesBuilt), !refused);
    EXPECT_EQ(run.Ctx().Refused, refused);
    if (!refused) continue;
    const std::string text = std::string("INPUT DATA : ") + c.message;
    EXPECT_EQ(run.ListingLines().back().rfind(" ***** ERROR IN " + text, 0), 0u) << run.ListingLines().back();
    const auto log = run.MessageLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(text), std::string::npos) << log[0];
  }
}

}  // namespace
}  // namespace kadon

// CONSTRUCTION, REMOVE and SLIP through the step loop, with the wall's
// displacements set between steps as a solution would set them; listing
// blocks against lines worked out from the fixed columns (numbers formatted
// independently in single precision).
#include "runner/input/supportcommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

using testing::RunDriver;
using Lines = std::vector<std::string>;

// supports.dat at output level 1: struts at 2 m (pre-load 40 per strut at
// spacing 2, loss 5 %), 4 m (no pre-load) and 6 m (Dini 5 mm in the model);
// anchors at 5 m (30 degrees, tension 50, spacing 2, loss 10 %) and 7 m
// (20 degrees, Dini 3 mm); a slab at 3 m (.25 thick, 10 long); an inner wall
// written from 8 to 3. Step 2 builds them all after the wall moved
// -0.002 x depth, step 3 builds anchor 1 again and slips anchor 2 by 10 mm,
// step 4 removes, step 5 names records that do not exist.
const Lines kStrutBlock = {
    "CONSTRUCTION STRUT 1",
    ">> STRUT DATA <<",
    "                                               *1      *2  ",
    "Strut  Depth     Area  Length  Space   Pini   Dini    Pdisp   Ptotal  Spring",
    "  No    (m)      (m2)    (m)    (m)   (t/m)   (mm)    (t/m)   (t/m2)   (t/m)",
    "",
    "   1   2.00   0.010000  10.0    2.0    40.0   -4.0    -84.0   -23.00   10500",
    "            ( 0.005000                 20.0           -42.0",
    "",
    "Note 1) Dini is ininitial displacement of strut location in last step",
    "     2) Pdisp is equivalent initial displacement load and calculated",
    "        as Pdisp=Dini * A * E / L",
    "     3) Ptotal is sum of Pini and Pdisp as Ptotal = Pini + Pdisp",
    "        and will be loaded as initial load ",
    ""};
const Lines kAnchorBlock = {
    "CONSTRUCTION ANCHOR 1",
    ">> ANCHOR DATA <<",
    "                                                            *1       *2  ",
    "Anchor  Depth      Area    Angle   Length  Space    Pini   Dini    Pdisp  Spring",
    "  No     (m)       (m2)    (deg)      (m)    (m)   (t/m)   (mm)    (t/m)   (t/m)",
    "",
    "   1     5.00   0.0005000   30.0     8.0    2.0     50.0  -10.0   -13.1     568",
    "              ( 0.0002165                           21.7           -5.7)",
    "Note 1) Dini is ininitial displacement of anchor location in last step",
    "     2) Pdisp is eqivalent initial displacement load and calculated as",
    "        Pdisp=Dini * A * E * COS(ang) / L",
    "     3) Ptotal is sum of Pini and Pdisp as Ptotal = Pini * COS(ang) + Pdisp",
    "        and will be loaded as initial load ",
    ""};
const Lines kSlabBlock = {
    "CONSTRUCTION SLAB 1",
    ">> SLAB DATA <<",
    "                                  *1       *2 ",
    "SLAB   Depth  Thkness  Length    Dini    Pdisp   Spring",
    "  No    (m)      (m)     (m)     (mm)    (t/m)   (t/m)",
    "   1    3.00    0.250    10.0   -6.00  -315.00   52500",
    "",
    "Note 1) Dini is ininitial displacement of anchor location in last step",
    "     2) Pdisp is eqivalent initial displacement load and calculated as",
    "        Pdisp=Dini * A * E / L  and will be loaded as initial load ",
    ""};
const Lines kWallBlock = {
    "CONSTRUCTION WALL 1",
    ">> WALL DATA <<",
    "                                 ",
    "WALL    Dtop    Dbot   ",
    "  No    (m)      (m)   ",
    "   1    3.00     8.0",
    "",
    "",
    ""};
const Lines kSlipBlock = {
    "SLIP 2 10",
    ">> ANCHOR SLIP DATA, ANCHOR NO. =   2 <<",
    "",
    "Displacement before slip =     -3.000 mm",
    "Slip distance            =    -10.000 mm",
    "Displacement after  slip =    -13.000 mm",
    "                                                            *1     *2  ",
    "Anchor  Depth      Area    Angle   Length  Space    Pini   Dini   Pdisp  Spring",
    "  No     (m)       (m2)    (deg)      (m)    (m)    (t/m)   (mm)    (t/m)   (t/m)",
    "",
    "   2     7.00   0.0005000   20.0    10.0    2.0",
    "     40.0-13.0  -13.7    493.3",
    "              ( 0.0002349",
    "         18.8           -6.4)",
    "Note 1) Dini is ininitial displacement plus slip distance",
    "     2) Pdisp is eqivalent initial displacement load and calculated as",
    "        Pdisp=Dini * A * E * COS(ang) / L",
    "     3) Ptotal is sum of Pini and Pdisp as Ptotal = Pini * COS(ang) + Pdisp",
    "        and will be loaded as initial load ",
    ""};
const Lines kRemoveBlock = {
    "REMOVE STRUT 1",
    ">> REMOVED STRUT DATA <<",
    "                *1 ",
    "Strut  Depth    Plast",
    "  No    (m)      (t/m)",
    "   1    2.00     70.0",
    "Note 1) Plast is axial force of strut in last step ",
    "",
    "",
    "",
    "REMOVE ANCHOR 1",
    ">> REMOVED ANCHOR DATA <<",
    "                *1 ",
    "Anchor Depth    Plast",
    "  No    (m)      (t/m)",
    "   1    5.00     46.2",
    "Note 1) Plast is axial force of anchor in last step",
    "",
    "",
    "",
    "REMOVE SLAB 1",
    ">> REMOVED SLAB  DATA <<",
    "                *1 ",
    "Slab   Depth   ",
    "  No    (m)    ",
    "   1    3.00",
    "",
    "",
    "",
    "REMOVE WALL 1",
    "",
    ">> REMOVED WALL  DATA <<",
    "                *1 ",
    "Wall   DTop      DBot   ",
    "  No    (m)       (m)",
    "   1    3.00    8.00",
    "",
    "",
    ""};

struct SupportsRun {
  RunDriver run = RunDriver::FromFixture("supports.dat");
  bool ok = false;
  std::vector<RunModel> after;

  SupportsRun() {
    ok = run.RunSteps([&](RunContext& ctx) {
      after.push_back(ctx);
      const float step = ctx.Counts.CurrentStep;
      // The solution of each step: the wall moves towards the excavation.
      const float rate = step == 1 ? -0.002f : -0.003f;
      for (WallNode& n : ctx.WallNodes) n.Disp = rate * n.Depth;
      if (step == 3) {
        ctx.StrutSupports[1].Force = 35;
        ctx.AnchorSupports[1].Force = 20;
      }
    });
  }
};

int NodeAt(const RunModel& m, float depth) {
  for (int i = 1; i <= m.Counts.NodeCount; ++i) {
    if (m.WallNodes[static_cast<size_t>(i)].Depth == depth) return i;
  }
  return 0;
}

void ExpectBlock(const Lines& listing, const Lines& block) {
  const auto at = std::search(listing.begin(), listing.end(), block.begin(), block.begin() + 2);
  ASSERT_NE(at, listing.end()) << block[0];
  ASSERT_GE(listing.end() - at, static_cast<long>(block.size()));
  EXPECT_EQ(Lines(at, at + static_cast<long>(block.size())), block);
}

TEST(ConstructionCommand, StrutsAnchorsSlabsAndInnerWalls) {
  SupportsRun s;
  ASSERT_TRUE(s.ok);
  ASSERT_EQ(s.after.size(), 5u);
  const RunModel& built = s.after[1];
  // Strut 1: pre-load and no installation displacement: state 2, the
  // initial-strut-load pass is asked for, Dini from the wall at 2 m.
  const StrutSupport& s1 = built.StrutSupports[1];
  EXPECT_EQ(s1.State, 2);
  EXPECT_EQ(built.InitialStrutLoadFlag, 1);
  EXPECT_FLOAT_EQ(s1.Dini, -0.004f);
  EXPECT_FLOAT_EQ(s1.Spring, 10500);  // 21000000 x .01 / (10 x 2)
  EXPECT_NEAR(s1.Pdisp, 10500 * -0.004, 1e-4);
  EXPECT_NEAR(s1.Ptotal, 0.95 * 20 - 42, 1e-4);
  // Strut 2: no pre-load: state 1.
  EXPECT_EQ(built.StrutSupports[2].State, 1);
  EXPECT_FLOAT_EQ(built.StrutSupports[2].Dini, -0.008f);
  EXPECT_NEAR(built.StrutSupports[2].Pdisp, 8750 * -0.008, 1e-3);
  // Strut 3: the model's Dini of 5 mm stays, state 1 despite its pre-load.
  EXPECT_EQ(built.StrutSupports[3].State, 1);
  EXPECT_FLOAT_EQ(built.StrutSupports[3].Dini, -0.005f);
  EXPECT_NEAR(built.StrutSupports[3].Ptotal, 30 - 42000 * 0.005, 1e-3);
  // Anchor 1 keeps the Dini of its first construction.
  EXPECT_EQ(built.AnchorSupports[1].State, 1);
  EXPECT_FLOAT_EQ(built.AnchorSupports[1].Dini, -0.01f);
  EXPECT_FLOAT_EQ(s.after[2].AnchorSupports[1].Dini, -0.01f);
  EXPECT_NEAR(built.AnchorSupports[1].Ptotal, 0.9 * 21.6506 + 568.329 * -0.01, 1e-3);
  // The slab at the default gap: its own stiffness 2100000 x .25 / 10.
  const WallNode& slabNode = built.WallNodes[static_cast<size_t>(NodeAt(built, 3.0f))];
  EXPECT_EQ(built.SlabSupports[1].Installed, 1);
  EXPECT_EQ(slabNode.SlabFlag, 1);
  EXPECT_FLOAT_EQ(slabNode.SlabSpring, 52500);
  EXPECT_FLOAT_EQ(slabNode.RefDisp, -0.006f);
  EXPECT_FLOAT_EQ(slabNode.SlabPreload, 52500 * -0.006f);
  // The inner wall holds every node from 3 to 8 m; the slab's node keeps
  // the slab's reference displacement.
  EXPECT_EQ(built.InnerWalls[1].Installed, 1);
  for (int i = 1; i <= built.Counts.NodeCount; ++i) {
    const WallNode& n = built.WallNodes[static_cast<size_t>(i)];
    EXPECT_EQ(n.SlabFlag, n.Depth >= 3 && n.Depth <= 8 ? 1 : 0) << n.Depth;
    if (n.Depth > 3 && n.Depth <= 8) {
      EXPECT_FLOAT_EQ(n.RefDisp, -0.002f * n.Depth) << n.Depth;
    }
  }
  EXPECT_EQ(built.RebuildStiffness, 1);
  EXPECT_EQ(built.ShearAveragingFlag, 1);
  EXPECT_EQ(s.after[2].InitialStrutLoadFlag, 0);  // a step flag
  const Lines listing = s.run.ListingLines();
  ExpectBlock(listing, kStrutBlock);
  ExpectBlock(listing, kAnchorBlock);
  ExpectBlock(listing, kSlabBlock);
  ExpectBlock(listing, kWallBlock);
}

TEST(SlipCommand, AddsTheSlipToTheInstallationDisplacement) {
  SupportsRun s;
  ASSERT_TRUE(s.ok);
  // Anchor 2, built with its own installation displacement of 3 mm,
  // slips 10 mm more.
  const AnchorSupport& a = s.after[2].AnchorSupports[2];
  EXPECT_FLOAT_EQ(a.Dini, -0.013f);
  EXPECT_NEAR(a.Pdisp, a.Spring * -0.013, 1e-4);
  EXPECT_EQ(a.State, 1);
  ExpectBlock(s.run.ListingLines(), kSlipBlock);
}

// The slip of an anchor not in place (not built yet, or removed) would
// change the displacement a later construction starts from: it has no
// effect, is warned, and no slip block is listed.
TEST(SlipCommand, AnAnchorNotInPlaceDoesNotSlip) {
  auto run = RunDriver::FromLines({"SOIL 1 A", "1.8 1 0 30 3000 0 0 3000", "", "PROFILE 1 20 1 1", "",
                                   "VWALL 1 10 .01 .0001 2.1E+07 1 1 1 0", "", "ANCHOR 1 2 .0005 30 8 2 50 0 0",
                                   "STEP 1 A", "EXCAVATION 5", "SLIP 1 10", "STEP 2 B", "CONSTRUCTION ANCHOR 1",
                                   "REMOVE ANCHOR 1", "SLIP 1 10", "END"});
  std::vector<RunModel> after;
  ASSERT_TRUE(run.RunSteps([&](RunContext& ctx) {
    for (WallNode& n : ctx.WallNodes) n.Disp = -0.002f * n.Depth;
    after.push_back(ctx);
  }));
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].AnchorSupports[1].Dini, 0);
  EXPECT_EQ(after[0].AnchorSupports[1].State, 0);
  EXPECT_FLOAT_EQ(after[1].AnchorSupports[1].Dini, -0.004f);  // the wall at 2 m when removed
  EXPECT_EQ(after[1].AnchorSupports[1].State, 3);
  const Lines expected = {
      "WARNING : SLIP OF AN ANCHOR NOT IN PLACE IN STEP 1, LINE 11 : SLIP 1 10 (ANCHOR 1 IS NOT BUILT YET; THE SLIP "
      "HAS NO EFFECT)",
      "WARNING : SLIP OF AN ANCHOR NOT IN PLACE IN STEP 2, LINE 15 : SLIP 1 10 (ANCHOR 1 IS ALREADY REMOVED; THE "
      "SLIP HAS NO EFFECT)"};
  std::string all;
  for (const std::string& line : expected) all += "\r\n" + line;
  EXPECT_EQ(run.Ctx().MessageText, all);
}

TEST(RemoveCommand, ReleasesSupportsAndNodes) {
  SupportsRun s;
  ASSERT_TRUE(s.ok);
  const RunModel& removed = s.after[3];
  const StrutSupport& s1 = removed.StrutSupports[1];
  EXPECT_EQ(s1.State, 3);
  EXPECT_FLOAT_EQ(s1.Dini, -0.006f);  // the wall at 2 m when removed
  EXPECT_EQ(s1.Pdisp, 0);
  EXPECT_EQ(removed.AnchorSupports[1].State, 3);
  EXPECT_EQ(removed.SlabSupports[1].Installed, 3);
  EXPECT_EQ(removed.InnerWalls[1].Installed, 3);
  // Every node the inner wall held is released, down to the one at 8 m.
  for (int i = 1; i <= removed.Counts.NodeCount; ++i) {
    const WallNode& n = removed.WallNodes[static_cast<size_t>(i)];
    EXPECT_EQ(n.SlabFlag, n.Depth >= 3 && n.Depth <= 8 ? 3 : 0) << n.Depth;
    if (n.Depth >= 3 && n.Depth <= 8) {
      EXPECT_FLOAT_EQ(n.RefDisp, -0.003f * n.Depth) << n.Depth;
    }
  }
  ExpectBlock(s.run.ListingLines(), kRemoveBlock);
}

TEST(SupportCommands, NumbersThatNameNoRecordWarnAndChangeNothing) {
  SupportsRun s;
  ASSERT_TRUE(s.ok);
  const RunModel& before = s.after[3];
  const RunModel& last = s.after[4];
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(last.StrutSupports[static_cast<size_t>(i)].State, before.StrutSupports[static_cast<size_t>(i)].State);
    EXPECT_EQ(last.StrutSupports[static_cast<size_t>(i)].Dini, before.StrutSupports[static_cast<size_t>(i)].Dini);
  }
  EXPECT_EQ(last.AnchorSupports[1].State, 3);
  // 2.4 with two anchors warns and still builds anchor 2 (removed in
  // step 4, at the wall's displacement there).
  EXPECT_EQ(before.AnchorSupports[2].State, 3);
  EXPECT_EQ(last.AnchorSupports[2].State, 1);
  EXPECT_FLOAT_EQ(last.AnchorSupports[2].Dini, -0.021f);
  const std::string& text = s.run.Ctx().MessageText;
  // Each warning names the step, the file line and its text; an unknown
  // kind (BEAM) changes nothing and is warned too.
  const Lines expected = {
      "WARNING : RANGE OF PARAMETER CONSTRUCTION DATA IN STEP 5, LINE 48 : CONSTRUCTION STRUT 0 (THE MODEL HAS 3 STRUTS)",
      "WARNING : RANGE OF PARAMETER REMOVE DATA IN STEP 5, LINE 49 : REMOVE ANCHOR 7 (THE MODEL HAS 2 ANCHORS)",
      "WARNING : RANGE OF PARAMETER SLIP DATA IN STEP 5, LINE 50 : SLIP 9 5 (ANCHOR 9 DOES NOT EXIST; THE SLIP HAS NO "
      "EFFECT)",
      "WARNING : UNKNOWN KIND OF CONSTRUCTION (STRUT, ANCHOR, SLAB OR WALL) IN STEP 5, LINE 51 : CONSTRUCTION BEAM 1 "
      "(THE LINE IS SKIPPED)",
      "WARNING : RANGE OF PARAMETER CONSTRUCTION DATA IN STEP 5, LINE 52 : CONSTRUCTION ANCHOR 2.4 (THE MODEL HAS 2 "
      "ANCHORS)"};
  std::string all;
  for (const std::string& line : expected) all += "\r\n" + line;
  EXPECT_EQ(text, all);
}

// A REMOVE of a support that is not in place at its step (never built, not
// built yet, or removed already) is one warning naming it; the removal is
// carried out as before. A removal of a built support, a strut waiting for
// its pre-load pass included, is not warned.
TEST(RemoveCommand, ASupportNotInPlaceIsWarned) {
  auto run = RunDriver::FromLines({"SOIL 1 A", "1.8 1 0 30 3000 0 0 3000", "", "PROFILE 1 20 1 1", "",
                                   "VWALL 1 10 .01 .0001 2.1E+07 1 1 1 0", "", "STRUT 1 2 .01 10 1 20 0 0",
                                   "      2 4 .01 10 1 0 0 0", "", "SLAB 1 3 .25 10", "STEP 1 A", "EXCAVATION 5",
                                   "REMOVE STRUT 1", "CONSTRUCTION STRUT 1", "REMOVE STRUT 1", "REMOVE STRUT 1",
                                   "REMOVE SLAB 1", "STEP 2 B", "CONSTRUCTION STRUT 2", "REMOVE STRUT 2", "END"});
  std::vector<RunModel> after;
  ASSERT_TRUE(run.RunSteps([&](RunContext& ctx) { after.push_back(ctx); }));
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].StrutSupports[1].State, 3);
  EXPECT_EQ(after[0].SlabSupports[1].Installed, 3);
  EXPECT_EQ(after[1].StrutSupports[2].State, 3);
  const Lines expected = {
      "WARNING : REMOVE OF A SUPPORT NOT IN PLACE IN STEP 1, LINE 14 : REMOVE STRUT 1 (STRUT 1 IS NOT BUILT YET)",
      "WARNING : REMOVE OF A SUPPORT NOT IN PLACE IN STEP 1, LINE 17 : REMOVE STRUT 1 (STRUT 1 IS ALREADY REMOVED)",
      "WARNING : REMOVE OF A SUPPORT NOT IN PLACE IN STEP 1, LINE 18 : REMOVE SLAB 1 (SLAB 1 IS NOT BUILT YET)"};
  std::string all;
  for (const std::string& line : expected) all += "\r\n" + line;
  EXPECT_EQ(run.Ctx().MessageText, all);
}

TEST(ConstructionCommand, SlabSpringOfARefilledGap) {
  struct Case {
    const char* unit;
    const char* gap;
    bool refill;
    float ownStiffness;
  } cases[] = {{"UNIT M", "GAP 0.05", false, 52500}, {"UNIT SI", "GAP 0.05", false, 525000},
               {"UNIT M", "GAP 0.1", true, 0}};
  for (const Case& c : cases) {
    auto run = RunDriver::FromLines({c.unit, "SOIL 1 SAND", "1.8 1 0 30 3000 0 0 3000", "PROFILE 1 20 1 1",
                                     "VWALL 1 10 .01 .0001 2.1E+07 1 1 1 0", "SLAB 1 3.0 .25 10", "DIVISION 1",
                                     "STEP 1 A", c.gap, "EGAP 1000", "STEP 2 B", "CONSTRUCTION SLAB 1", "END"});
    ASSERT_TRUE(run.RunSteps());
    const RunContext& ctx = run.Ctx();
    const WallNode& n = ctx.WallNodes[static_cast<size_t>(NodeAt(ctx, 3.0f))];
    if (c.refill) {
      EXPECT_NEAR(n.SlabSpring, 10000 * n.TribLength, 1e-2) << c.gap;  // 1000 / 0.1 per m
      EXPECT_GT(n.TribLength, 0);
    } else {
      EXPECT_FLOAT_EQ(n.SlabSpring, c.ownStiffness) << c.unit;
    }
  }
}

TEST(ConstructionCommand, AnInnerWallHoldsTheNodesBetweenItsEnds) {
  auto run = RunDriver::FromLines({"SOIL 1 SAND", "1.8 1 0 30 3000 0 0 3000", "PROFILE 1 20 1 1",
                                   "VWALL 1 10 .01 .0001 2.1E+07 1 1 1 0", "WALL 1 8 3", "DIVISION 1",
                                   "STEP 1 A", "EXCAVATION 9.5", "CONSTRUCTION WALL 1", "STEP 2 B",
                                   "REMOVE WALL 1", "END"});
  std::vector<RunModel> after;
  ASSERT_TRUE(run.RunSteps([&](RunContext& ctx) { after.push_back(ctx); }));
  std::vector<float> held, released;
  for (int i = 1; i <= after[0].Counts.NodeCount; ++i) {
    if (after[0].WallNodes[static_cast<size_t>(i)].SlabFlag == 1) held.push_back(after[0].WallNodes[static_cast<size_t>(i)].Depth);
    if (after[1].WallNodes[static_cast<size_t>(i)].SlabFlag == 3) released.push_back(after[1].WallNodes[static_cast<size_t>(i)].Depth);
  }
  EXPECT_EQ(held, (std::vector<float>{3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(released, held);
}

}  // namespace
}  // namespace kadon

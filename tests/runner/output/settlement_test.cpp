// The ground settlement of the listing: a small wall worked by hand, the
// width of the excavation, which nodes count, the signs and the guard.
#include "runner/output/settlement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/runner/output/listingtest.h"

namespace kadon {
namespace {

using testing::Append;
using testing::ListingRun;
using testing::RunningHeader;

// Five nodes 0.5 m apart, moving towards the excavation; friction angle 30
// down to 1 m, 34 below. Two struts of 6 and 3 m.
void SmallWall(ListingRun& run, float dispSign = 1) {
  RunContext& c = run.ctx;
  c.ProjectTitle = "Deep cut ";
  run.Size(5, 2);
  const float tribs[] = {0, 0.25f, 0.5f, 0.5f, 0.5f, 0.25f};
  const float disps[] = {0, -0.004f, -0.006f, -0.008f, -0.01f, -0.012f};
  const float phis[] = {0, 30, 30, 30, 34, 34};
  for (int i = 1; i <= 5; ++i) {
    c.WallNodes[i] = {.TribLength = tribs[i], .Depth = 0.5f * (i - 1), .Disp = dispSign * disps[i]};
    c.ActiveSideNodes[i].Phi = phis[i];
  }
  c.StrutSupports[1] = {.Length = 6, .State = 1};
  c.StrutSupports[2] = {.Length = 3, .State = 1};
}

const std::vector<std::string> kTitles = {"", "Ground Settlement by Caspe(1966) method",
                                          "       (see FOUNDATION ANALYSIS AND DESIGN 4th ed. p659)"};

// Excavated to 1 m: nodes at 0, 0.5 and 1 m count (the last exactly at the
// excavation depth). S = 0.25 x -0.004 + 0.5 x -0.006 + 0.5 x -0.008 =
// -0.008, phi = 30, B = 12; Hp = 6 tan 60 = 10.392, Ht = 11.392,
// D = Ht tan 30 = 6.577 (both angles with pi taken as 3.14159),
// Sw = 4000 x -0.008 / D = -4.865 mm.
TEST(Settlement, LinesOfASmallWall) {
  ListingRun run;
  SmallWall(run);
  PrintSettlement(run.ctx, 1.0f, 4, "EXCAVATION 1M");
  std::vector<std::string> e = RunningHeader("  4", "EXCAVATION 1M", "Deep cut ");
  Append(e, kTitles);
  Append(e, {"",
             "Excavation Depth   (HW)   =   1.00 m ",
             "Average Phi to ex. depth  =  30.00 Deg",
             "Width of Excavation (B)   =  12.00 m",
             "Hp = (0.5 B tan(45+PHI/2) =  10.39 m",
             "Ht = (Hw+Hp)              =  11.39 m",
             "Distance of Influnce D=Ht*tan(45-PHI/2)) =   6.58 m",
             "",
             "Volume of deflection (Vs) =    0.00800 m3",
             "Settlement at wall Sw = 4 Vs/D = -0.00487 m =   -4.87 mm ",
             "",
             "Distance         0.0*D   0.1*D   0.2*D   0.3*D   0.5*D   1.0*D ",
             "  ( m )            0.0     0.7     1.3     2.0     3.3     6.6",
             "",
             "Settlement(mm)   -4.87   -3.94   -3.11   -2.38   -1.22    0.00",
             "",
             "Note. The results shown are approximation recommended by Caspe."});
  EXPECT_EQ(run.Lines(), e);
}

std::string LineStarting(const std::vector<std::string>& lines, const std::string& head) {
  for (const auto& l : lines) {
    if (l.rfind(head, 0) == 0) return l;
  }
  return "(none)";
}

TEST(Settlement, WidthNodesAndSigns) {
  const struct {
    const char* what;
    float excavation;
    float dispSign;
    float length1, length2;
    int16_t state1, state2;
    std::vector<std::pair<std::string, std::string>> lines;  // head, whole line
  } cases[] = {
      {"no strut length: B = 10", 1, 1, 0, 0, 1, 1,
       {{"Width", "Width of Excavation (B)   =  10.00 m"}, {"Hp", "Hp = (0.5 B tan(45+PHI/2) =   8.66 m"}}},
      {"unbuilt and removed struts count", 1, 1, 6, 3, 0, 3,
       {{"Width", "Width of Excavation (B)   =  12.00 m"}}},
      {"negative lengths: B = 10", 1, 1, -6, -3, 1, 1, {{"Width", "Width of Excavation (B)   =  10.00 m"}}},
      // All five nodes: S = -0.016, phi = (3 x 30 + 2 x 34) / 5 = 31.6.
      {"all nodes above the excavation", 5, 1, 6, 3, 1, 1,
       {{"Average", "Average Phi to ex. depth  =  31.60 Deg"},
        {"Volume", "Volume of deflection (Vs) =    0.01600 m3"},
        {"Settlement at", "Settlement at wall Sw = 4 Vs/D = -0.00728 m =   -7.28 mm "}}},
      // Excavated to 0.99 m, the node at 1 m no longer counts: S = -0.004.
      {"node just below the excavation", 0.99f, 1, 6, 3, 1, 1,
       {{"Volume", "Volume of deflection (Vs) =    0.00400 m3"}}},
      {"positive volume: negative Vs, positive Sw", 1, -1, 6, 3, 1, 1,
       {{"Volume", "Volume of deflection (Vs) =   -0.00800 m3"},
        {"Settlement at", "Settlement at wall Sw = 4 Vs/D = 0.00487 m =    4.87 mm "},
        {"Settlement(mm)", "Settlement(mm)    4.87    3.94    3.11    2.38    1.22    0.00"}}},
  };
  for (const auto& c : cases) {
    ListingRun run;
    SmallWall(run, c.dispSign);
    run.ctx.StrutSupports[1].Length = c.length1;
    run.ctx.StrutSupports[2].Length = c.length2;
    run.ctx.StrutSupports[1].State = c.state1;
    run.ctx.StrutSupports[2].State = c.state2;
    PrintSettlement(run.ctx, c.excavation, 4, "S");
    const auto lines = run.Lines();
    for (const auto& [head, line] : c.lines) EXPECT_EQ(LineStarting(lines, head), line) << c.what;
  }
}

TEST(Settlement, NotComputedWithoutNodesOrDistance) {
  const struct {
    const char* what;
    float excavation;
    float phi;
  } cases[] = {
      {"no node at or above the excavation", -1, 30},
      {"friction angle 90: no distance of influence", 1, 90},
  };
  for (const auto& c : cases) {
    ListingRun run;
    SmallWall(run);
    for (int i = 1; i <= 5; ++i) run.ctx.ActiveSideNodes[i].Phi = c.phi;
    PrintSettlement(run.ctx, c.excavation, -3, "DISPLACEMENT CALCULATION DUE TO INITIAL STRUT LOADS");
    std::vector<std::string> e =
        RunningHeader(" -3", "DISPLACEMENT CALCULATION DUE TO INITIAL STRUT LOADS", "Deep cut ");
    Append(e, kTitles);
    e.push_back(" ***** WARNING IN GROUND SETTLEMENT: NOT COMPUTED");
    EXPECT_EQ(run.Lines(), e) << c.what;
    EXPECT_EQ(run.ctx.MessageText, "\r\nGROUND SETTLEMENT: NOT COMPUTED") << c.what;
  }
}

}  // namespace
}  // namespace kadon

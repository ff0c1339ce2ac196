// The earth pressure and spring tables of the listing: a small hand-built
// wall whose rows are worked out column by column, and the paging.
#include "runner/output/pressuretables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/runner/output/listingtest.h"

namespace kadon {
namespace {

using testing::Append;
using testing::Cols;
using testing::ListingRun;
using testing::RunningHeader;

// Four nodes at 0, 1, 2 and 3 m, the excavation at 2 m. Node 2 is not an
// output node; node 3 lies exactly at the excavation depth; node 4 has no
// spring area.
void SmallWall(ListingRun& run) {
  // Every table here is indexed by node number from 1, so each array below keeps a placeholder at
  // entry 0 to match the extra entry Size allocates.
  RunContext& c = run.ctx;
  c.ProjectTitle = "Deep cut ";
  run.Size(4);
  const float depths[] = {0, 0, 1, 2, 3};
  // Node 2 alone has flag 0, so it never appears in the expected tables.
  const int16_t flags[] = {0, 1, 0, 1, 1};
  const float areas[] = {0, 0.5f, 1, 1, 0};
  for (int i = 1; i <= 4; ++i) {
    c.WallNodes[i].Depth = depths[i];
    c.WallNodes[i].OutputFlag = flags[i];
    c.WallNodes[i].SpringArea = areas[i];
  }
  c.ActiveSideNodes[1] = {.Surcharge = 1, .Overburden = 0, .Cohesion = 0.5f, .Phi = 30, .SpringInit = 2000,
                          .Spring = 2000, .Po = 0.5f, .Pp = 3, .PaLimit = 0.333f, .Pacted = 0.45f,
                          .Water = 0, .Other = 0.25f, .FinalPressure = 0.7f, .SpringReaction = -0.1f};
  c.PassiveSideNodes[1] = {.Spring = 0.01f};
  // Node 2's 99s would show up at once in any table that wrongly listed a non-output node.
  c.ActiveSideNodes[2] = {.Surcharge = 99, .Overburden = 99, .Po = 99};
  c.PassiveSideNodes[2] = {.Surcharge = 99, .Po = 99};
  c.ActiveSideNodes[3] = {.Surcharge = 1, .Overburden = 3.6f, .Cohesion = 0, .Phi = 32.5f, .SpringInit = 2500,
                          .Spring = 1250, .Po = 2.3f, .Pp = 11.25f, .PaLimit = 1.2f, .Pacted = 2.1f,
                          .Water = 1.5f, .Other = 0, .FinalPressure = 1.9f, .SpringReaction = -0.2f};
  c.PassiveSideNodes[3] = {.Surcharge = 0, .Overburden = 0.4f, .SpringInit = 2500, .Spring = 2500, .Pa = 0.1f,
                           .Po = 0.3f, .Pp = 1.6f, .Pacted = 0.2f, .Water = 0.5f, .Other = 0,
                           .SpringReaction = 0.6f};
  // Surcharge 1.125, cohesion 1.25 and Pp 123.456 are chosen to land on rounding boundaries: they
  // print as 1.13, 1.3 and 123.46.
  c.ActiveSideNodes[4] = {.Surcharge = 1.125f, .Overburden = 5.4f, .Cohesion = 1.25f, .Phi = 35,
                          .SpringInit = 3000, .Spring = 3000, .Po = 3.1f, .Pp = 123.456f, .PaLimit = -0.5f,
                          .Pacted = 3, .Water = 2, .Other = -0.75f, .FinalPressure = 3.75f,
                          .SpringReaction = -0.3f};
  c.PassiveSideNodes[4] = {.Surcharge = 0, .Overburden = 1.2f, .SpringInit = 3000, .Spring = 3000, .Pa = 0.4f,
                           .Po = 0.9f, .Pp = 4.8f, .Pacted = 1, .Water = 0, .Other = 0.125f,
                           .SpringReaction = 0.5f};
}

std::vector<std::string> ExpectedTables(const std::string& unit) {
  // Step number "  3" is right-aligned to three places. The project keeps its trailing blank, and
  // RunningHeader pads it to 49 columns.
  std::vector<std::string> e = RunningHeader("  3", "EXCAVATION 2M", "Deep cut ");
  // The unit text is " (t" or "(kN"; both are three characters, so the heading keeps its width
  // under either system.
  Append(e, {"", "EARTH PRESSURE AND SPRING CONSTANTS AT EACH DEPTH,  EXCAVATION DEPTH =   2.00", "",
             "ACTIVE SIDE ",
             "                                                                *2",
             "Node Depth   --Earth Pressure Caculation--   Init. Water Other  Total   Phi    C  ",
             " No.   (m) Srchg Ovrbdn  Palim Prest    Ppas Earth Press Press  Init. (deg)" + unit + "/m2)",
             "            Load  Press                      Press              Loads             ", ""});
  // Total = other + water + at-rest; 1.125 and 1.25 round away from zero.
  Append(e, {Cols({"   1", "  0.00", "  1.00", "   0.00", "  0.33", "   0.50", "    3.00", "  0.50", "  0.00",
                   "  0.25", "   0.75", "   30.0", "  0.5"}),
             Cols({"   3", "  2.00", "  1.00", "   3.60", "  1.20", "   2.30", "   11.25", "  2.30", "  1.50",
                   "  0.00", "   3.80", "   32.5", "  0.0"}),
             Cols({"   4", "  3.00", "  1.13", "   5.40", " -0.50", "   3.10", "  123.46", "  3.10", "  2.00",
                   " -0.75", "   4.35", "   35.0", "  1.3"}),
             "Note 2) Total press. = (Init. pressure) + (Water pressure) + (Other pressure)"});

  // Passive totals, node 3: Po 0.3 + water 0.5 + other 0 = 0.80. Node 1 has only a spring of 0.01,
  // which prints as 0.0 at one decimal. Node 4 shows spring area 0.00.
  Append(e, RunningHeader("  3", "EXCAVATION 2M", "Deep cut "));
  Append(e, {"", "PASSIVE SIDE ",
             "                                                              *1",
             "Node Depth   ---Earth_Pressure_Calculation---     Water Other  Total   Spring   Spring  Spring",
             " No.  (m)    Srchg Ovrbdn    Pa   Prest    Ppas   Press Press  Init. Constant  Constant   Area",
             "              Load  Press                                      Press   Active   passive", ""});
  // Node 4: 0.9 + 0.125 in single precision is just below 1.025.
  Append(e, {Cols({"   1", "  0.00", "    0.00", "   0.00", "   0.00", "   0.00", "    0.00", "    0.00",
                   "  0.00", "   0.00", "   2000.0", "      0.0", "    0.50"}),
             Cols({"   3", "  2.00", "    0.00", "   0.40", "   0.10", "   0.30", "    1.60", "    0.50",
                   "  0.00", "   0.80", "   2500.0", "   2500.0", "    1.00"}),
             Cols({"   4", "  3.00", "    0.00", "   1.20", "   0.40", "   0.90", "    4.80", "    0.00",
                   "  0.13", "   1.02", "   3000.0", "   3000.0", "    0.00"}),
             "", "Note 1) Total press. = (Pinitial)+(Water pressure)+(Other pressure)"});

  // Initial, water and other are active less passive: node 3 gives 2.3 - 0.3 = 2.00 and 1.5 - 0.5
  // = 1.00. Node 4 gives 3.1 - 0.9 = 2.20 and -0.75 - 0.125 = -0.875, printed as -0.88. Net is
  // revised less reaction: node 1 is 0.45 - (-0.20) = 0.65.
  Append(e, RunningHeader("  3", "EXCAVATION 2M", "Deep cut "));
  Append(e, {"", "REVISED EARTHPRESSURE,FINAL LOAD AND REVISED SPRING CONSTANT ",
             "                   *1               *2                            *3",
             "Node Depth Init. Revised   Soil   Net     (Limit)    Water Other  Final  Revised  Revised ",
             " No.  (m)  Earth  Earth  spring  Earth   Min.  Max.  Press Press  Press   Spring   Spring",
             "           Press  Press   React  Press   pres  Pres                       Active  Passive", ""});
  // Node 1 is above the excavation: the retained side alone, limits Palim
  // and Pp; reaction -0.1 / 0.5. Node 3 at the excavation depth counts as
  // below: 2.1 - 0.2, limits -1.6 and 11.25, reaction (-0.2 + 0.6) / 1.
  // Node 4 has no spring area: no reaction.
  Append(e, {Cols({"   1", "  0.00", "  0.50", "   0.45", "  -0.20", "   0.65", "    0.33", "   3.00", "  0.00",
                   "  0.25", "   0.70", "   2000.0", "      0.0"}),
             Cols({"   3", "  2.00", "  2.00", "   1.90", "   0.40", "   1.50", "   -1.60", "  11.25", "  1.00",
                   "  0.00", "   1.90", "   1250.0", "   2500.0"}),
             Cols({"   4", "  3.00", "  2.20", "   2.00", "   0.00", "   2.00", "   -4.80", " 123.46", "  2.00",
                   " -0.88", "   3.75", "   3000.0", "   3000.0"}),
             "Note 1) Sign of soil spring reaction is (+) when excavation side deflection",
             "     2) Net earth pressure = Revised earth pressure - soil spring reaction",
             "     3) Final Press include earth press,water press and other press on both side"});
  return e;
}

// The rows are the same under both unit systems; only the unit text in the headings differs.
TEST(PressureTables, RowsHeadingsAndNotesOfASmallWall) {
  for (const char* units : {"M", "S"}) {
    ListingRun run;
    SmallWall(run);
    run.ctx.UnitSystem = units;
    // The excavation depth is 2.0 m, which puts node 1 above it and nodes 3 and 4 at or below it;
    // 3 is the step number.
    PrintPressureTables(run.ctx, 2.0f, 3, "EXCAVATION 2M");
    // Any unit string starting with 'M' expects " (t"; every other one expects "(kN".
    EXPECT_EQ(run.Lines(), ExpectedTables(units[0] == 'M' ? " (t" : "(kN")) << units;
  }
}

TEST(PressureTables, NoOutputNodeGivesHeadingsAndNotesOnly) {
  ListingRun run;
  SmallWall(run);
  // With no node flagged 1, each table keeps its headings, blank lines and notes but has no rows.
  for (int i = 1; i <= 4; ++i) run.ctx.WallNodes[i].OutputFlag = 0;
  run.ctx.WallNodes[2].OutputFlag = 2;  // only 1 marks an output node
  // A negative step number is still printed; -100 fills the whole three-place field.
  PrintPressureTables(run.ctx, 2.0f, -100, "DISPLACEMENT CALCULATION DUE TO INITIAL STRUT LOADS");
  const auto lines = run.Lines();
  std::vector<std::string> expected = ExpectedTables(" (t");
  // Drop the rows (the three lines after each table's last heading line).
  for (const char* last : {"            Load  Press                      Press              Loads             ",
                           "              Load  Press                                      Press   Active   passive",
                           "           Press  Press   React  Press   pres  Pres                       Active  Passive"}) {
    // Each marker is the last heading line of one table; each must be present, or the erase below
    // would run off the vector.
    auto at = std::find(expected.begin(), expected.end(), std::string(last));
    ASSERT_NE(at, expected.end());
    // at + 1 is the blank line after the headings; the three rows sit at at + 2 to at + 4. In the
    // passive table this leaves the blank line before its note in place.
    expected.erase(at + 2, at + 5);
  }
  for (auto& l : expected) {
    // All three running headers carry the step line, so each one is rewritten.
    if (l.rfind("Step No. ", 0) == 0) l = "Step No. -100   << DISPLACEMENT CALCULATION DUE TO INITIAL STRUT LOADS >>";
  }
  EXPECT_EQ(lines, expected);
}

// 48 output nodes: the counter is 14 after the headings and reaches 60
// before row 47, where each table pages once.
TEST(PressureTables, EachTablePagesBeforeTheRowAtSixty) {
  // No per-side values are set, so only the paging and the node and depth columns matter here.
  ListingRun run;
  run.ctx.ProjectTitle = "P";
  run.Size(48);
  for (int i = 1; i <= 48; ++i) {
    // Node depths run from 0.5 to 24 m, which is why rows 46, 47 and 48 start with 23.00, 23.50
    // and 24.00.
    run.ctx.WallNodes[i] = {.SpringArea = 1, .Depth = 0.5f * i, .OutputFlag = 1};
  }
  // An excavation depth of 100 m lies below every node.
  PrintPressureTables(run.ctx, 100, 5, "S");
  const auto lines = run.Lines();
  std::vector<int> breaks;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    // A form feed right after row 46 marks a break inside a table, not one between tables. The i >
    // 0 check guards the look-back at lines[i - 1].
    if (lines[i] == "\f" && i > 0 && lines[i - 1].rfind("  46", 0) == 0) breaks.push_back(i);
  }
  ASSERT_EQ(breaks.size(), 3u);
  for (int b : breaks) {
    // A break inside a table is a form feed and three blank lines, with no running header or
    // column headings after it.
    EXPECT_EQ(lines[b + 1] + lines[b + 2] + lines[b + 3], "");
    EXPECT_EQ(lines[b + 4].substr(0, 10), "  47 23.50");
    EXPECT_EQ(lines[b + 5].substr(0, 10), "  48 24.00");
  }
  // Three running headers, no repeated column headings.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("K A D O N ")), 3);
  // Six form feeds: three from the running headers of the tables and three from the page breaks
  // inside them.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("\f")), 6);
}

}  // namespace
}  // namespace kadon

namespace kadon {
namespace {

// A wall of uneven values on both sides: in every row of the revised table
// the net pressure is the revised pressure less the spring reaction, to
// print precision.
TEST(PressureTables, NetIsRevisedLessReactionInEveryRow) {
  ListingRun run;
  // With 40 nodes, no table reaches the page break at 60.
  run.Size(40);
  for (int i = 1; i <= 40; ++i) {
    const float x = static_cast<float>(i);
    // Spring areas grow from 0.26 to 0.65, so the reaction, taken from each side's spring reaction
    // and the area, differs row by row.
    run.ctx.WallNodes[i] = {.SpringArea = 0.25f + 0.01f * x, .Depth = 0.3f * x, .OutputFlag = 1};
    // The sines and cosines give reactions and pressures of both signs, which also tests the signs
    // of the subtraction.
    run.ctx.ActiveSideNodes[i] = {.PaLimit = 0.5f, .Pacted = 3 * std::sin(x), .SpringReaction = std::cos(x * 0.7f)};
    run.ctx.PassiveSideNodes[i] = {.Pp = 9, .Pacted = std::sin(x * 1.3f), .SpringReaction = -0.4f * std::sin(x)};
  }
  // Nodes lie from 0.3 to 12 m, so an excavation at 6 m leaves rows both above and below it.
  PrintPressureTables(run.ctx, 6.0f, 2, "S");
  const auto lines = run.Lines();
  const auto start = std::find(lines.begin(), lines.end(),
                               std::string("REVISED EARTHPRESSURE,FINAL LOAD AND REVISED SPRING CONSTANT "));
  ASSERT_NE(start, lines.end());
  int rows = 0;
  for (auto l = start; l != lines.end(); ++l) {
    int node = 0;
    double depth, initial, revised, reaction, net;
    // Only node rows start with six numbers. Headings, notes and running header lines fail at the
    // first %d and are skipped.
    if (std::sscanf(l->c_str(), "%d %lf %lf %lf %lf %lf", &node, &depth, &initial, &revised, &reaction, &net) != 6) {
      continue;
    }
    ++rows;
    // Each printed value is rounded to 0.005, so their difference can be off by up to 0.01. The
    // tolerance adds a little slack to that.
    EXPECT_NEAR(net, revised - reaction, 0.0101) << *l;
  }
  // Exactly one row per node, so no node is dropped or repeated.
  EXPECT_EQ(rows, 40);
}

}  // namespace
}  // namespace kadon

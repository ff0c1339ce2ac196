// The wall depth check of the listing: both forms worked by hand, the
// pivot, the minimum active pressure, the factor lines and the paging.
#include "runner/output/walldepth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/runner/output/listingtest.h"

namespace kadon {
namespace {

using testing::Append;
using testing::Cols;
using testing::ListingRun;
using testing::RunningHeader;

// Five nodes at 0 to 4 m, the excavation at 2 m (node 3 exactly). A strut
// at 1 m (node 2) and a slab at the same depth whose node, 4, must not be
// taken. Minimum active pressure 0.3.
void SmallWall(ListingRun& run) {
  RunContext& c = run.ctx;
  c.ProjectTitle = "Deep cut ";
  c.MinActiveFactor = 0.3f;
  run.Size(5, 1, 0, 1);
  const float areas[] = {0, 0.5f, 1, 1, 1, 0.5f};
  const float pa[] = {0, 0, -0.5f, 2, 3, 4};
  const float water[] = {0, 0, 0, 1, 2, 3};
  const float other[] = {0, 0, 0, 0, 0.5f, 0};
  const float pp[] = {0, 7, 7, 5, 10, 15};
  const float pWater[] = {0, 0, 0, 0, 1, 0};
  const float pOther[] = {0, 0, 0, 0, 0, 0.25f};
  for (int i = 1; i <= 5; ++i) {
    c.WallNodes[i] = {.SpringArea = areas[i], .Depth = static_cast<float>(i - 1)};
    c.ActiveSideNodes[i] = {.Pa = pa[i], .Water = water[i], .Other = other[i]};
    c.PassiveSideNodes[i] = {.Pp = pp[i], .Water = pWater[i], .Other = pOther[i]};
  }
  c.StrutSupports[1] = {.Depth = 1, .Node = 2, .State = 1};
  c.SlabSupports[1] = {.Depth = 1, .Node = 4, .Installed = 1};
}

std::vector<std::string> Columns(const std::string& L) {
  return {" Node  Depth   Active    Other   Active  Passive    Other   Passive",
          " No.            Press    Press   Moment    Press    Press    Moment",
          "        (m)   " + L + "/m2)  " + L + "/m2)    " + L + "m)  " + L + "/m2)  " + L + "/m2)     " + L + "m)"};
}

// About the strut at 1 m, from node 2 (arm 0). Node 2's active pressure
// -0.5 is raised to 0.3. Moments arm x area x pressure: node 3 1 x 1 x 3
// and 1 x 1 x 5; node 4 2 x 1 x 5.5 and 2 x 1 x 11; node 5 3 x 0.5 x 7 and
// 3 x 0.5 x 15.25. Ma = 24.5, Mp = 49.875, FS = 2.04.
TEST(WallDepth, SupportedFormOfASmallWall) {
  for (const char* units : {"M", "S"}) {
    ListingRun run;
    SmallWall(run);
    run.ctx.UnitSystem = units;
    CheckWallDepth(run.ctx, 2.0f, 5, "EXCAVATION 2M");
    std::vector<std::string> e = RunningHeader("  5", "EXCAVATION 2M", "Deep cut ");
    Append(e, {"", "WALL DEPTH CHECK ", "", "Lowest Support Depth =   1.00, Node No. =   2"});
    Append(e, Columns(units[0] == 'M' ? " (t" : "(kN"));
    Append(e, {Cols({"   2", "    1.00", "     0.30", "     0.00", "     0.00"}),
               Cols({"   3", "    2.00", "     2.00", "     1.00", "     3.00", "    -5.00", "     0.00", "    -5.00"}),
               Cols({"   4", "    3.00", "     3.00", "     2.50", "    11.00", "   -10.00", "    -1.00", "   -22.00"}),
               Cols({"   5", "    4.00", "     4.00", "     3.00", "    10.50", "   -15.00", "    -0.25", "   -22.88"}),
               "",
               Cols({"            ", "     9.30", "     6.50", "    24.50", "   -30.00", "    -1.25", "   -49.88"}),
               "",
               " Total Active  Moment (Ma) =     24.50",
               " Total Passive Moment (Mp) =    -49.88",
               " Factor Of Safety  (Mp/Ma) =     2.04",
               "",
               " 1.2 is recommended for Minimum Factor of Safety"});
    EXPECT_EQ(run.Lines(), e) << units;
  }
}

// No support in place: about the wall bottom (4 m), from node 1.
// Moments: node 1 4 x 0.5 x 0.3; node 2 3 x 1 x 0.3; node 3 2 x 1 x 3 and
// 2 x 1 x 5; node 4 1 x 1 x 5.5 and 1 x 1 x 11; node 5 arm 0.
// Ma = 13, Mp = 21, FS = 1.62.
TEST(WallDepth, CantileverFormOfASmallWall) {
  ListingRun run;
  SmallWall(run);
  run.ctx.StrutSupports[1].State = 3;
  run.ctx.SlabSupports[1].Installed = 3;
  CheckWallDepth(run.ctx, 2.0f, 5, "EXCAVATION 2M");
  std::vector<std::string> e = RunningHeader("  5", "EXCAVATION 2M", "Deep cut ");
  Append(e, {"", "WALL DEPTH CHECK - Cantilever Wall, FS = Mp/Ma at bottom of the wall", "", ""});
  Append(e, Columns(" (t"));
  Append(e, {Cols({"   1", "    0.00", "     0.30", "     0.00", "     0.60"}),
             Cols({"   2", "    1.00", "     0.30", "     0.00", "     0.90"}),
             Cols({"   3", "    2.00", "     2.00", "     1.00", "     6.00", "    -5.00", "     0.00", "   -10.00"}),
             Cols({"   4", "    3.00", "     3.00", "     2.50", "     5.50", "   -10.00", "    -1.00", "   -11.00"}),
             Cols({"   5", "    4.00", "     4.00", "     3.00", "     0.00", "   -15.00", "    -0.25", "     0.00"}),
             "",
             Cols({"            ", "     9.60", "     6.50", "    13.00", "   -30.00", "    -1.25", "   -21.00"}),
             "",
             " Total Active  Moment (Ma) =     13.00",
             " Total Passive Moment (Mp) =    -21.00",
             " Factor Of Safety  (Mp/Ma) =     1.62",
             "",
             " 1.3 is recommended for Minimum Factor of Safety"});
  EXPECT_EQ(run.Lines(), e);
}

std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& head, int n) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(head, 0) == 0) {
      return std::vector<std::string>(lines.begin() + i, lines.begin() + std::min(lines.size(), i + n));
    }
  }
  return {};
}

TEST(WallDepth, PivotAndFactorCases) {
  struct Case {
    const char* what;
    void (*change)(RunContext&);
    std::string firstLine;                  // the line after the title's empty line
    std::vector<std::string> factorLines;   // from " Total Active"
  };
  const Case cases[] = {
      {"only supports at depth 0: cantilever",
       [](RunContext& c) {
         c.StrutSupports[1].Depth = 0;
         c.SlabSupports[1].Depth = 0;
       },
       "WALL DEPTH CHECK - Cantilever Wall, FS = Mp/Ma at bottom of the wall", {}},
      {"a deeper removed strut does not count",
       [](RunContext& c) {
         c.StrutSupports[1] = {.Depth = 3, .Node = 4, .State = 3};
       },
       "WALL DEPTH CHECK ", {}},
      {"a strut in place deeper than the slab",
       [](RunContext& c) { c.StrutSupports[1] = {.Depth = 3, .Node = 4, .State = 1}; },
       "WALL DEPTH CHECK ", {}},
      {"no active moment", [](RunContext& c) {
         c.MinActiveFactor = 0;
         for (auto& a : c.ActiveSideNodes) a = {};
       },
       "WALL DEPTH CHECK ",
       {" Total Active  Moment (Ma) =      0.00", " Total Passive Moment (Mp) =    -49.88",
        " Factor Of Safety  (Mp/Ma) >   100.00 ( Infinite )"}},
      {"negative active moment", [](RunContext& c) {
         c.MinActiveFactor = 0;
         for (auto& a : c.ActiveSideNodes) a = {.Water = -1};
       },
       "WALL DEPTH CHECK ",
       // -1 x (0 + 1 x 1 + 2 x 1 + 3 x 0.5)
       {" Total Active  Moment (Ma) =     -4.50 ( No Meaning ... Active Moment is less then 0.0 )",
        " Total Passive Moment (Mp) =    -49.88", " Factor Of Safety  (Mp/Ma) >   100.00 ( Infinite )"}},
  };
  for (const auto& c : cases) {
    ListingRun run;
    SmallWall(run);
    c.change(run.ctx);
    CheckWallDepth(run.ctx, 2.0f, 5, "S");
    const auto lines = run.Lines();
    EXPECT_EQ(lines[13], c.firstLine) << c.what;
    if (!c.factorLines.empty()) {
      EXPECT_EQ(After(lines, " Total Active", 3), c.factorLines) << c.what;
    }
  }

  // The strut deeper than the slab gives the pivot: 3 m, node 4, first row
  // node 4 with zero moments.
  ListingRun run;
  SmallWall(run);
  run.ctx.StrutSupports[1] = {.Depth = 3, .Node = 4, .State = 1};
  CheckWallDepth(run.ctx, 2.0f, 5, "S");
  const auto lines = run.Lines();
  EXPECT_EQ(lines[15], "Lowest Support Depth =   3.00, Node No. =   4");
  EXPECT_EQ(lines[19], Cols({"   4", "    3.00", "     3.00", "     2.50", "     0.00", "   -10.00", "    -1.00",
                             "     0.00"}));
}

// A cantilever of many nodes. The counter is 14 after the headings, rises
// by one after each row and pages after the row that brings it to 60: row
// 46. The totals add 2: with 45 rows (59) they bring it to 61, and the page
// breaks before the moment lines.
TEST(WallDepth, PagingAfterRowsAndAfterTheTotals) {
  for (const int nodes : {45, 47}) {
    ListingRun run;
    run.Size(nodes);
    for (int i = 1; i <= nodes; ++i) {
      run.ctx.WallNodes[i] = {.SpringArea = 1, .Depth = 0.5f * (i - 1)};
      run.ctx.ActiveSideNodes[i].Pa = 1;
    }
    CheckWallDepth(run.ctx, 100, 2, "S");
    const auto lines = run.Lines();
    std::vector<int> ff;
    for (int i = 1; i < static_cast<int>(lines.size()); ++i) {
      if (lines[i] == "\f") ff.push_back(i);
    }
    ASSERT_EQ(ff.size(), 1u) << nodes;
    const int at = ff[0];
    EXPECT_EQ(lines[at + 1] + lines[at + 2] + lines[at + 3], "") << nodes;
    if (nodes == 45) {
      EXPECT_EQ(lines[at - 1], "") << nodes;  // after the totals and their empty line
      EXPECT_EQ(lines[at - 2].substr(0, 12), std::string(12, ' ')) << nodes;
      EXPECT_EQ(lines[at + 4].rfind(" Total Active  Moment (Ma) =", 0), 0u) << nodes;
    } else {
      EXPECT_EQ(lines[at - 1].substr(0, 4), "  46") << nodes;
      EXPECT_EQ(lines[at + 4].substr(0, 4), "  47") << nodes;
    }
  }
}

}  // namespace
}  // namespace kadon

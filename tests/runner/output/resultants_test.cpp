// The resultants table of the listing: a small hand-built wall with its
// supports, the choice of shear and moment at a node, the last row and the
// paging.
#include "runner/output/resultants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "runner/output/resultfiles.h"
#include "tests/runner/output/listingtest.h"

namespace kadon {
namespace {

using testing::Append;
using testing::Cols;
using testing::ListingRun;
using testing::RunningHeader;

std::vector<std::string> Headings(const std::string& L) {
  return {"",
          "RESULTANTS OF PRESSURE, DISPLACEMENT, ROTATION, SHEAR, MOMENT etc.",
          "EXCAVATION DEPTH =   2.00",
          "              *1                                            *2         *3",
          "Node Depth  Final     Wall  Rotation   Shear   Bending   Strt/Anchr  Strt/Anchr",
          " No.        Press     Disp.   Angle    Force    Moment   Slab Pinit  Slab React",
          "      (m)  " + L + "/m2)    (mm)    (deg)   " + L + "/m)  " + L + "-m/m)     " + L + "/ea)     " + L +
              "/ea) ",
          ""};
}

std::vector<std::string> Notes(const std::string& L) {
  return {"Note 1) Final pressure shown are resultant one including earth press., water ",
          "        press. and other press. both side of wall. (+) when pushes to exca. side",
          "     2) Sign of support force is (+) when it pushes to wall side",
          "     3) Pressure, Shear and Moment is per m",
          "     4) Support Force is " + L + "/ea). For Anchor, inclination was included in the",
          "        Calculation ",
          "노트 1) Final Pressure는 주동측 및 수동측 양측의 토압, 수압 기타 압력을",
          "        모두 고려한 합력이다",
          "        굴착측으로 작용할때 (+) 이다",
          "     2) 지보공의 반력은 배면측으로 밀때 (+) 이다",
          "     3) 압력, 전단력 및 모멘트는 벽체폭 1m 당이다",
          "     4) 지보공의 축력은 1개당의 값이며, 앵커의 경우, 경사로 인하여",
          "        증가된 값이 포함 되어있다"};
}

// Four nodes at 0, 1, 2 and 3 m; nodes 1 and 2 are output nodes. At 1 m a
// strut, an anchor and a slab in place, a strut 1 mm lower, a strut
// waiting for its displacement and a removed slab.
void SmallWall(ListingRun& run) {
  RunContext& c = run.ctx;
  c.ProjectTitle = "Deep cut ";
  run.Size(4, 3, 1, 2);
  const float depths[] = {0, 0, 1, 2, 3};
  const float disps[] = {0, -0.0123f, 0.0005f, 0.0007f, 0.002f};
  const float rotations[] = {0, 0.001f, -0.0025f, 0.004f, 0};
  const float finals[] = {0, 0.7f, -1.25f, 5, 3.125f};
  for (int i = 1; i <= 4; ++i) {
    c.WallNodes[i] = {.Depth = depths[i], .Disp = disps[i], .Rotation = rotations[i],
                      .OutputFlag = static_cast<int16_t>(i <= 2)};
    c.ActiveSideNodes[i].FinalPressure = finals[i];
  }
  c.ElementResults[1] = {.ShearTop = -2, .ShearBottom = -7, .MomentTop = -5, .MomentBottom = 9};
  c.ElementResults[2] = {.ShearTop = 3, .ShearBottom = 4.5f, .MomentTop = 0, .MomentBottom = 6};
  c.ElementResults[3] = {.ShearTop = 1, .ShearBottom = -8.25f, .MomentTop = 2, .MomentBottom = -10.5f};
  c.StrutSupports[1] = {.Depth = 1, .Space = 2, .Pini = 5, .Loss = 0.1f, .Force = 6.25f, .State = 1};
  c.StrutSupports[2] = {.Depth = 1.001f, .Space = 1, .Pini = 5, .Force = 5, .State = 1};
  c.StrutSupports[3] = {.Depth = 1, .Space = 1, .Pini = 5, .Force = 5, .State = 2};
  c.AnchorSupports[1] = {.Depth = 1, .Angle = 30, .Space = 2, .Pini = 10, .Loss = 0, .Force = 4,
                         .ForceExtra = 0.5f, .State = 1};
  c.SlabSupports[1] = {.Depth = 1, .Force = 3.5f, .Installed = 1};
  c.SlabSupports[2] = {.Depth = 1, .Force = 9, .Installed = 3};
}

TEST(Resultants, RowsSupportsAndNotesOfASmallWall) {
  for (const char* units : {"M", "S"}) {
    ListingRun run;
    SmallWall(run);
    run.ctx.UnitSystem = units;
    PrintResultants(run.ctx, 2.0f, 3, "EXCAVATION 2M");
    const std::string L = units[0] == 'M' ? " (t" : "(kN";
    std::vector<std::string> e = RunningHeader("  3", "EXCAVATION 2M", "Deep cut ");
    Append(e, Headings(L));
    // Node 1: the first element's own shear and moment. Rotation 0.001 rad
    // is 0.18 / 3.14159 = 0.0573 degrees.
    e.push_back(Cols({"   1", "  0.00", "   0.70", "   -12.30", "    0.057", "    -2.00", "    -5.00"}));
    // Node 2: the larger shear above (-7) with its sign; the moment below
    // is 0, so 0. Strut: 0.9 x 5 x 2 and 2 x 6.25. Anchor per anchor along
    // its axis: 20 / cos 30 and 8 / cos 30 + 0.5. Slab: 15 blanks first.
    e.push_back(Cols({"   2", "  1.00", "  -1.25", "     0.50", "   -0.143", "    -7.00", "     0.00",
                      "       9.000", "     12.500", "(ST 1)", "      23.094", "      9.738", "(AN 1)",
                      "               ", "   3.500", "(SL 1)"}));
    // Node 4, the wall bottom, from the lower end of element 3.
    e.push_back(Cols({"   4", "  3.00", "   3.13", "     2.00", "    0.000", "    -8.25", "   -10.50"}));
    Append(e, Notes(L));
    EXPECT_EQ(run.Lines(), e) << units;
  }
}

TEST(Resultants, ShearAndMomentChosenAtANode) {
  const struct {
    const char* what;
    ElementResult above, below;
    std::string shearAndMoment;  // columns of node 2
  } cases[] = {
      {"larger shear above, own sign", {.ShearBottom = -7, .MomentBottom = 1}, {.ShearTop = 3, .MomentTop = 2},
       "    -7.00     2.00"},
      {"equal shears: the one below", {.ShearBottom = 3, .MomentBottom = 0}, {.ShearTop = -3, .MomentTop = 1},
       "    -3.00     1.00"},
      {"smaller shear above", {.ShearBottom = 2}, {.ShearTop = -5, .MomentTop = 1}, "    -5.00     1.00"},
      {"larger moment above, sign of the one below", {.MomentBottom = -9}, {.MomentTop = 2},
       "     0.00     9.00"},
      {"larger moment above, negative below", {.MomentBottom = 4}, {.MomentTop = -1}, "     0.00    -4.00"},
      {"moment below exactly 0", {.MomentBottom = 9}, {.MomentTop = 0}, "     0.00     0.00"},
      {"larger moment below", {.MomentBottom = 2}, {.MomentTop = -6}, "     0.00    -6.00"},
  };
  for (const auto& c : cases) {
    ListingRun run;
    run.Size(3);
    for (int i = 1; i <= 3; ++i) run.ctx.WallNodes[i] = {.Depth = 1.0f * i, .OutputFlag = 1};
    run.ctx.ElementResults[1] = c.above;
    run.ctx.ElementResults[2] = c.below;
    PrintResultants(run.ctx, 0, 1, "S");
    const auto lines = run.Lines();
    const auto row = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.rfind("   2  2.00", 0) == 0; });
    ASSERT_NE(row, lines.end()) << c.what;
    EXPECT_EQ(row->substr(35), c.shearAndMoment) << c.what;
    // An output last node is listed once.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("   3  3.00", 0) == 0; }),
              1)
        << c.what;
  }
}

// All nodes output: the counter is 14 after the headings and the break
// comes before the node row written at 60, row 47. With 47 nodes rows 1 to
// 46 bring it to 60 and the last row follows without a break; with 48
// nodes row 47 starts a page.
TEST(Resultants, PagingBeforeNodeRowsButNeverBeforeTheLast) {
  for (const int nodes : {47, 48}) {
    ListingRun run;
    run.Size(nodes);
    for (int i = 1; i <= nodes; ++i) run.ctx.WallNodes[i] = {.Depth = 0.5f * i, .OutputFlag = 1};
    PrintResultants(run.ctx, 0, 1, "S");
    const auto lines = run.Lines();
    const auto ff = static_cast<int>(std::count(lines.begin(), lines.end(), std::string("\f")));
    if (nodes == 47) {
      EXPECT_EQ(ff, 1);  // the running header's only
      continue;
    }
    ASSERT_EQ(ff, 2);
    const auto at = std::find(lines.rbegin(), lines.rend(), std::string("\f")).base() - 1;
    EXPECT_EQ(at[-1].substr(0, 10), "  46 23.00");
    EXPECT_EQ(at[1] + at[2] + at[3], "");
    EXPECT_EQ(at[4].substr(0, 10), "  47 23.50");
    EXPECT_EQ(at[5].substr(0, 10), "  48 24.00");
  }
}

TEST(Resultants, KoreanNotesInCp949) {
  ListingRun run;
  SmallWall(run);
  PrintResultants(run.ctx, 2.0f, 3, "EXCAVATION 2M");
  // "노트" in CP949, then CR LF after "당이다".
  const std::string bytes = run.Bytes();
  EXPECT_NE(bytes.find("\xb3\xeb\xc6\xae 1)"), std::string::npos);
  EXPECT_NE(bytes.find("1m \xb4\xe7\xc0\xcc\xb4\xd9\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kadon

namespace kadon {
namespace {

// The resultants of a wall and the graphic result block of the same state:
// per node the final pressure, the displacement in mm and the shear and
// moment chosen from the element lines agree within print rounding.
TEST(Resultants, AgreeWithTheGraphicResultBlock) {
  ListingRun run;
  const int n = 25;
  run.Size(n);
  for (int i = 1; i <= n; ++i) {
    const float x = static_cast<float>(i);
    run.ctx.WallNodes[i] = {.Depth = 0.4f * x, .Disp = 0.01f * std::sin(x * 0.3f), .OutputFlag = 1};
    run.ctx.ActiveSideNodes[i].FinalPressure = 4 * std::cos(x * 0.45f);
    run.ctx.ElementResults[i] = {.ShearTop = 5 * std::sin(x), .ShearBottom = 5 * std::cos(x * 1.1f),
                                 .MomentTop = 8 * std::sin(x * 0.2f), .MomentBottom = 8 * std::sin(x * 0.2f + 0.1f)};
  }
  PrintResultants(run.ctx, 3, 1, "S");
  const auto listing = run.Lines();
  const std::string kd2 = run.folder.File("model.kd2");
  TextWriter w;
  w.Open(kd2);
  GraphicStepHead head;
  head.StepNumber = 1;
  WriteGraphicStep(w, run.ctx, head, 1, 0, "");
  w.Close();
  const auto block = testing::FileLines(kd2);

  std::vector<double> disp(n + 1), final(n + 1);
  std::vector<std::array<double, 4>> element(n + 1);
  for (int i = 1; i <= n; ++i) {
    int k = 0;
    ASSERT_EQ(std::sscanf(block[2 + i].c_str(), "%d %lf %lf", &k, &disp[i], &final[i]), 3);
    if (i < n) {
      auto& e = element[i];
      ASSERT_EQ(std::sscanf(block[2 + n + i].c_str(), "%d %lf %lf %lf %lf", &k, &e[0], &e[1], &e[2], &e[3]), 5);
    }
  }
  int rows = 0;
  for (const auto& l : listing) {
    int i = 0;
    double depth, p, mm, rotation, shear, moment;
    if (std::sscanf(l.c_str(), "%d %lf %lf %lf %lf %lf %lf", &i, &depth, &p, &mm, &rotation, &shear, &moment) != 7 ||
        i < 1 || i > n) {
      continue;
    }
    ++rows;
    EXPECT_NEAR(p, final[i], 0.005001) << l;
    EXPECT_NEAR(mm, disp[i] * 1000, 0.005001) << l;
    double s, m;
    if (i == n) {
      s = element[n - 1][1];
      m = element[n - 1][3];
    } else {
      s = element[i][0];
      if (i > 1 && std::fabs(element[i - 1][1]) > std::fabs(s)) s = element[i - 1][1];
      m = std::fabs(element[i][2]);
      if (i > 1) m = std::max(m, std::fabs(element[i - 1][3]));
      m = element[i][2] < 0 ? -m : (element[i][2] > 0 ? m : 0);
    }
    EXPECT_NEAR(shear, s, 0.005001) << l;
    EXPECT_NEAR(moment, m, 0.005001) << l;
  }
  EXPECT_EQ(rows, n);
}

}  // namespace
}  // namespace kadon

// Which readings a back analysis compares, on a hand-built wall: the
// tally the warnings tell and the readings the objective and the report
// walk.
#include "runner/back/comparedreadings.h"

#include <gtest/gtest.h>

#include <vector>

namespace kadon {
namespace {

// A wall of nodes every metre from 0 to 12 m, one strut and one anchor.
RunModel TwelveMetreWall() {
  RunModel m;
  m.Counts.StepCount = 3;
  m.Counts.NodeCount = 13;
  m.Counts.StrutCount = 1;
  m.Counts.AnchorCount = 1;
  m.WallNodes.assign(14, {});
  for (int i = 1; i <= 13; ++i) m.WallNodes[static_cast<size_t>(i)].Depth = static_cast<float>(i - 1);
  return m;
}

// Step 1's readings at these depths, as the measurement reader marks them.
MeasuredDisplacementTable Readings(const std::vector<float>& depths) {
  MeasuredDisplacementTable t = EmptyMeasuredDisplacements();
  for (size_t j = 0; j < depths.size(); ++j) {
    MeasuredPoint& p = t[1][j + 1];
    p.Depth = depths[j];
    p.Value = -0.001f;
    p.Read = true;
  }
  return t;
}

TEST(ComparedReadings, TallyAndTheUnitOfTheDepths) {
  struct Case {
    const char* name;
    std::vector<float> depths;
    int readings, onWall, below, atTop;
    bool beyond;  // told as depths not in m
  };
  const Case cases[] = {
      {"metres, top down", {0, 0.5f, 1, 6, 11.5f}, 5, 5, 0, 1, false},
      {"the top and the bottom twice", {0, 0, 12, 12}, 4, 4, 0, 2, false},
      // A casing below the toe: a few readings below the wall bottom.
      {"a casing below the toe", {0, 2, 4, 6, 8, 10, 12, 13, 14}, 9, 7, 2, 1, false},
      // Centimetres: every reading below the top lies below the wall.
      {"cm with the top", {0, 50, 100, 150}, 4, 1, 3, 1, true},
      {"cm with the top read twice", {0, 0, 50, 100}, 4, 2, 2, 2, true},
      {"cm without the top", {50, 100}, 2, 0, 2, 0, true},
      // Most of them below the wall, though one lies on it.
      {"most below", {0, 3, 20, 40, 60}, 5, 2, 3, 1, true},
      {"none", {}, 0, 0, 0, 0, false},
  };
  const RunModel m = TwelveMetreWall();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeasuredDisplacementTable t = Readings(c.depths);
    int walked = 0;
    const ReadingTally r = WalkReadings(m, t, 1, [&](const WallReading&) { ++walked; });
    EXPECT_EQ(r.Readings, c.readings);
    EXPECT_EQ(r.OnWall, c.onWall);
    EXPECT_EQ(walked, c.onWall);
    EXPECT_EQ(r.BelowBottom, c.below);
    EXPECT_EQ(r.AtTop, c.atTop);
    EXPECT_FLOAT_EQ(r.Bottom, 12);
    EXPECT_EQ(DepthsBeyondTheWall(r), c.beyond);
    EXPECT_EQ(ReadingCount(t, 1), c.readings);
  }
}

// A reading at the wall bottom is the bottom node's displacement; one
// between nodes is interpolated.
TEST(ComparedReadings, DisplacementAtAReading) {
  RunModel m = TwelveMetreWall();
  for (int i = 1; i <= 13; ++i) m.WallNodes[static_cast<size_t>(i)].Disp = 0.001f * static_cast<float>(13 - i);
  const MeasuredDisplacementTable t = Readings({2.5f, 12});
  std::vector<double> mm;
  WalkReadings(m, t, 1, [&](const WallReading& r) { mm.push_back(ComputedAtReading(m, r)); });
  ASSERT_EQ(mm.size(), 2u);
  EXPECT_NEAR(mm[0], 9.5, 1e-4);
  EXPECT_NEAR(mm[1], 0, 1e-4);
}

// A load is compared when it was measured for a strut or an anchor whose
// creep the group fits (Live 1 in the current column); without the tables
// every measured strut and anchor counts.
TEST(ComparedReadings, Loads) {
  const RunModel m = TwelveMetreWall();
  MeasuredLoadTable loads{};
  loads[1][1].load = 20;
  loads[1][2].load = 15;
  loads[1][3].load = 9;  // no strut or anchor: a slab is never measured
  static SupportParamTable supports;
  supports.Clear();
  EXPECT_EQ(ComparedLoads(m, loads, nullptr, 1), 2);
  EXPECT_EQ(ComparedLoads(m, loads, &supports, 1), 0);
  supports.At(4, 1).Live = 1;
  supports.At(4, 2).Live = 2;  // built in the group: its creep is not fitted
  EXPECT_EQ(ComparedLoads(m, loads, &supports, 1), 1);
  EXPECT_TRUE(LoadIsCompared(m, loads, &supports, 1, 1));
  EXPECT_FALSE(LoadIsCompared(m, loads, &supports, 1, 2));
}

}  // namespace
}  // namespace kadon

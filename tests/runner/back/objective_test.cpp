// The objective of a back analysis on hand-built walls, measurements and
// tables, against values worked by hand.
#include "runner/back/objective.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kadon {
namespace {

// A wall of nodes at 0, 1, 2, 3 and 4 m, one strut and one anchor, at step
// 1 of 2; no design variables.
class Objective : public ::testing::Test {
protected:
  void SetUp() override {
    m.Counts.StepCount = 2;
    m.Counts.NodeCount = 5;
    m.Counts.StrutCount = 1;
    m.Counts.AnchorCount = 1;
    m.Counts.CurrentStep = 1;
    m.WallNodes.assign(6, {});
    for (int i = 1; i <= 5; ++i) m.WallNodes[i].Depth = static_cast<float>(i - 1);
    m.StrutSupports.assign(2, {});
    m.AnchorSupports.assign(2, {});
    layers.Clear();
    supports.Clear();
    args = MinloArgs{};
  }
  // Point j of step s: its depth and the millimetres the computed
  // displacement is compared with (the stored value is that / 1000, minus
  // the measured displacement).
  // `read`: marked as a reading of the file, as the measurement reader
  // marks them; a table built without marks ends at a zero depth after
  // point 1.
  void Point(int s, int j, float depth, float mm, bool read = true) {
    disp[s][j].Depth = depth;
    disp[s][j].Value = mm / 1000;
    disp[s][j].Read = read;
  }
  void Eval(bool converged = true) {
    EvalObjective(m, disp, loads, layers, supports, lfa, args, score, converged);
  }

  RunModel m;
  MeasuredDisplacementTable disp = EmptyMeasuredDisplacements();
  MeasuredLoadTable loads{};
  static inline LayerParamTable layers;
  static inline SupportParamTable supports;
  MinloArgs args;
  GroupScore score;
  float lfa = 1;
};

TEST_F(Objective, OnePointTenMillimetresOff) {
  Point(1, 1, 1.5f, 10);  // the wall does not move
  Eval();
  EXPECT_FLOAT_EQ(args.OBJ, 100);
  EXPECT_EQ(score.GroupTermCount, 1);
  EXPECT_NEAR(score.WorstObjective, 100, 1e-4);
}

TEST_F(Objective, TwoMeasuredStepsFoldIntoOneMean) {
  Point(1, 1, 1.5f, 10);
  Eval();
  // Step 2: three points each 2 mm off a wall leaning 1 mm per metre.
  for (int i = 1; i <= 5; ++i) m.WallNodes[i].Disp = -0.001f * static_cast<float>(i - 1);
  m.Counts.CurrentStep = 2;
  Point(2, 1, 0.5f, -0.5f + 2);
  Point(2, 2, 2.0f, -2.0f - 2);
  Point(2, 3, 3.25f, -3.25f + 2);
  Eval();
  EXPECT_NEAR(score.GroupObjective, (100 + 12) / 4.0, 1e-4);
  EXPECT_NEAR(args.OBJ, 28, 1e-4);
  EXPECT_EQ(score.GroupTermCount, 4);
  EXPECT_NEAR(score.WorstObjective, 100, 1e-4);
}

TEST_F(Objective, PointsAtNodesAtTheTopAndBelowTheWall) {
  for (int i = 1; i <= 5; ++i) m.WallNodes[i].Disp = 0.001f * static_cast<float>(i);  // 1..5 mm
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> points;  // depth, measured mm
    double q;
    int k;
    bool read;
  };
  const Case cases[] = {
      // At depth 0 the top node's displacement, at a node depth that node's.
      {"top and a node", {{0, 1 + 3}, {2, 3 + 1}}, 9 + 1, 2, true},
      // A reading at the bottom node lies on the last element: compared.
      {"bottom node compared", {{0, 1}, {3.5f, 4.5f + 2}, {4, 7}}, 4 + 4, 3, true},
      // Readings below the wall are left out.
      {"below the wall", {{1.5f, 2.5f + 1}, {9, 0}, {12, 0}}, 1, 1, true},
      // The top read twice, down and back up: both compared, and the
      // readings after them.
      {"the top twice", {{0, 1 + 1}, {0, 1 - 1}, {1, 2 + 1}}, 3, 3, true},
      // Readings written twice at a depth below the top.
      {"a depth twice", {{1, 2 + 2}, {1, 2 - 2}, {2, 3}}, 8, 3, true},
      // A table without marks ends at a zero depth after the first point.
      {"zero depth ends an unmarked table", {{1, 2 + 1}, {0, 0}, {2, 50}}, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    disp = EmptyMeasuredDisplacements();
    score = GroupScore{};
    for (size_t j = 0; j < c.points.size(); ++j) {
      Point(1, static_cast<int>(j) + 1, c.points[j].first, c.points[j].second, c.read);
    }
    Eval();
    EXPECT_EQ(score.GroupTermCount, c.k);
    EXPECT_NEAR(score.GroupObjective, c.q / c.k, 1e-3);
  }
}

// A step without readings (its window found no set) compares nothing, not
// a reading of 0 mm at the top: the score stays as it was.
TEST_F(Objective, AStepWithoutReadingsComparesNothing) {
  for (int i = 1; i <= 5; ++i) m.WallNodes[i].Disp = 0.01f;
  m.StrutSupports[1].Space = 1;
  m.StrutSupports[1].Force = 5;
  loads[1][1].load = 30;  // carried, but the strut's creep is not fitted
  supports.At(3, 1).Live = 2;
  args.OBJ = 7;
  Eval();
  EXPECT_EQ(score.GroupTermCount, 0);
  EXPECT_FALSE(score.Compared);
  EXPECT_FLOAT_EQ(args.OBJ, 7);
  supports.At(3, 1).Live = 0;
}

TEST_F(Objective, SupportLoads) {
  // Point 1 at the top matches the wall exactly: only the loads differ.
  Point(1, 1, 0, 0);
  m.StrutSupports[1].Space = 2;
  m.StrutSupports[1].Force = 14;
  m.AnchorSupports[1].Space = 1.5f;
  m.AnchorSupports[1].Force = 10;
  m.AnchorSupports[1].Angle = 30;
  loads[1][1].load = 30;
  loads[1][2].load = 20;
  lfa = 2;
  struct Case {
    const char* name;
    float strutLive, anchorLive, strutLoad;
    double q;
    int k;
  };
  const double anchor = 20 - 15 / std::cos(30 * 3.14159265358979 / 180);  // about 20 - 17.32
  const Case cases[] = {
      {"strut only", 1, 0, 30, 2 * 4.0, 2},
      {"anchor only", 0, 1, 30, 2 * anchor * anchor, 2},
      {"both", 1, 1, 30, 2 * (4.0 + anchor * anchor), 3},
      {"strut not fitted (Live 2)", 2, 0, 30, 0, 1},
      {"no measured load", 1, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    score = GroupScore{};
    supports.At(3, 1).Live = c.strutLive;
    supports.At(3, 2).Live = c.anchorLive;
    loads[1][1].load = c.strutLoad;
    Eval();
    EXPECT_EQ(score.GroupTermCount, c.k);
    EXPECT_NEAR(score.GroupObjective, c.q / c.k, 1e-3);
  }
}

TEST_F(Objective, BoundMovePenalties) {
  // Layer 1 is a Ka variable (code 1011); its start value 0.30 at step 1.
  args.NDV = 1;
  args.VariableCode[1] = 1011;
  args.XL[1] = 0.01f;
  args.XU[1] = 0.40f;
  layers.At(1, 1).Ka = 0.30f;
  layers.At(1, 1).Kp = layers.At(2, 1).Kp = 3;  // the passive value does not move
  layers.At(2, 1).KpOrg = 3;
  layers.At(3, 1).Penalty = 4;
  struct Case {
    float x;
    double pen;
  };
  // R = 0.5: 4 x 0.5^1.5 / 2 terms; R = 2: 4 x 2^1.5 / 2.
  for (const Case& c : {Case{0.30f, 0}, Case{0.35f, 4 * std::pow(0.5, 1.5) / 2},
                        Case{0.50f, 4 * std::pow(2.0, 1.5) / 2}}) {
    args.X[1] = c.x;
    EXPECT_NEAR(BoundMovePenalty(m, args, layers, supports), c.pen, 1e-5) << c.x;
  }
  // The passive term: Kp from 3 at step 1 to 9 at step 2, bound 5 x 3 = 15:
  // R = 0.5, with the active term at 0.
  args.X[1] = 0.30f;
  layers.At(2, 1).Kp = 9;
  EXPECT_NEAR(BoundMovePenalty(m, args, layers, supports), 4 * std::pow(0.5, 1.5) / 2, 1e-5);

  // A creep variable of support 2 at its upper bound: R = 1, the term is
  // the support's penalty.
  args.NDV = 1;
  args.VariableCode[1] = 2002;
  args.XL[1] = -0.5f;
  args.XU[1] = 0.5f;
  args.X[1] = 0.5f;
  supports.At(3, 2).Penalty = 10;
  EXPECT_NEAR(BoundMovePenalty(m, args, layers, supports), 10, 1e-6);
  args.X[1] = -0.05f;  // towards the lower bound: R = 0.1, term 10 x 0.01
  EXPECT_NEAR(BoundMovePenalty(m, args, layers, supports), 0.1, 1e-6);

  // With a score: OBJ = mean (1 + 2 pen) + 2 pen.
  Point(1, 1, 1.5f, 10);
  Eval();
  EXPECT_NEAR(args.OBJ, 100 * 1.2 + 0.2, 1e-4);
  // The mean is capped before the penalty.
  score = GroupScore{};
  Point(1, 1, 1.5f, 10000);  // 10 m off: 1e8
  Eval();
  EXPECT_EQ(score.GroupObjective, 10000000);
  EXPECT_NEAR(args.OBJ, 12000000.2, 2);
  // A step that did not converge after a worst mean of 50 with pen 0.1.
  score = GroupScore{};
  score.WorstObjective = 50;
  score.Compared = true;
  Eval(false);
  EXPECT_NEAR(args.OBJ, 75.5, 1e-4);
  EXPECT_EQ(score.GroupTermCount, 0);  // the accumulators stay
}

TEST_F(Objective, UnsoundCasesKeepTheScoreFinite) {
  // No design variable: pen 0 (no division by zero).
  EXPECT_EQ(BoundMovePenalty(m, args, layers, supports), 0);
  // Not converged before anything was compared: the cap, and so far no
  // evaluation of the group converged.
  EXPECT_FALSE(score.NoConvergedEvaluation());
  Eval(false);
  EXPECT_EQ(args.OBJ, 10000000);
  EXPECT_TRUE(score.NoConvergedEvaluation());
  // A step that compares nothing (its first point below the wall) leaves
  // OBJ and the score unchanged.
  score.GroupObjective = 7;
  score.GroupTermCount = 3;
  score.WorstObjective = 9;
  args.OBJ = 42;
  Point(1, 1, 5, 1);
  Eval();
  EXPECT_EQ(args.OBJ, 42);
  EXPECT_EQ(score.GroupObjective, 7);
  EXPECT_EQ(score.GroupTermCount, 3);
  EXPECT_EQ(score.WorstObjective, 9);
  EXPECT_FALSE(score.Compared);
  // A converged step that compares something: the group has a design.
  Point(1, 1, 1.5f, 1);
  Eval();
  EXPECT_FALSE(score.NoConvergedEvaluation());
  score.StartGroup();
  EXPECT_FALSE(score.Unconverged);
}

}  // namespace
}  // namespace kadon

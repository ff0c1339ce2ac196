// Fitness, statistics, scaling, the stagnation stop and the trace printer of
// the genetic algorithm, checked against hand-worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runner/ga/clsGA.h"
#include "tests/runner/ga/ga_test_support.h"

namespace kadon {
namespace {

using gatest::Settings;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// An instance with `n` individuals, minimising or maximising.
clsGA Prepared(int n, int tminmax, double tMaxFit = 10) {
  clsGA g;
  Settings s;
  s.tnpop = n;
  s.tminmax = tminmax;
  s.tMaxFit = tMaxFit;
  s.Apply(g);
  return g;
}

struct EvalCase {
  const char* name;
  int tminmax;
  std::vector<double> objectives;  // individuals 1..n
  std::vector<double> fitness;
};

TEST(ClsGaEvalFit, ObjectivesBecomeFitness) {
  const EvalCase cases[] = {
      // 1 / (f + 1/10)
      {"minimise", -1, {0, 0.9, 9.9}, {10, 1, 0.1}},
      // -2 is the least: everything moves up by 2 first.
      {"shift then maximise", 1, {-2, 0, 3}, {0, 2, 5}},
      {"shift then minimise", -1, {-2, 0, 3}, {10, 1 / 2.1, 1 / 5.1}},
      // The minimum search starts at 10000, so large objectives stay.
      {"all above 10000", 1, {20000, 30000, 10001}, {20000, 30000, 10001}},
      {"negative among large", 1, {-1, 20000, 30000}, {0, 20001, 30001}},
      // Non-finite objectives are the worst of their population.
      {"minimise non-finite", -1, {kNaN, 1, kInf}, {0, 1 / 1.1, 0}},
      {"minimise -inf ignored by shift", -1, {-kInf, -2, 3}, {0, 10, 1 / 5.1}},
      {"maximise non-finite takes least", 1, {kNaN, 3, 5}, {3, 3, 5}},
      {"maximise non-finite negative", 1, {-kInf, -3, 5}, {0, 0, 8}},
      {"maximise none finite", 1, {kNaN, kInf, -kInf}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.objectives.size());
    clsGA g = Prepared(n, c.tminmax);
    std::vector<double> fit(1, 0.0);
    fit.insert(fit.end(), c.objectives.begin(), c.objectives.end());
    g.EvalFit(fit);
    EXPECT_EQ(fit[0], 0.0);
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(fit[i], c.fitness[i - 1], 1e-12) << "i=" << i;
  }
}

struct ScaleCase {
  const char* name;
  std::vector<double> raw;
  std::vector<double> scaled;
};

TEST(ClsGaScaleFit, LinearScalingWithMultipleTwo) {
  const ScaleCase cases[] = {
      // Average 2.5 stays, maximum 4 becomes 5: a = 2.5/1.5, b = -2.5/1.5.
      {"average kept, maximum doubled", {1, 2, 3, 4}, {0, 5.0 / 3, 10.0 / 3, 5}},
      // Average 7.525; 0.1 < 2 * 7.525 - 10, so the minimum goes to 0:
      // a = 7.525/7.425, b = -0.1 * 7.525/7.425, 10 -> 10 + 1/30.
      {"minimum to zero", {0.1, 10, 10, 10}, {0, 10 + 1.0 / 30, 10 + 1.0 / 30, 10 + 1.0 / 30}},
      {"equal", {3, 3, 3}, {3, 3, 3}},
      {"spread below 0.001", {3, 3.0009, 3}, {3, 3.0009, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.raw.size());
    clsGA g = Prepared(n, -1);
    std::vector<double> fit(1, 0.0);
    fit.insert(fit.end(), c.raw.begin(), c.raw.end());
    g.ScaleFit(fit);
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(fit[i], c.scaled[i - 1], 1e-12) << "i=" << i;
  }
}

TEST(ClsGaStatus, BestAverageWorstAndFirstBest) {
  clsGA g = Prepared(4, -1);
  const std::vector<double> fit = {0, 5, 7, 7, 2};
  double best = 0, average = 0, worst = 0;
  int ibest = 0;
  g.status(fit, best, average, worst, ibest);
  EXPECT_EQ(best, 7);
  EXPECT_EQ(ibest, 2);
  EXPECT_EQ(worst, 2);
  EXPECT_DOUBLE_EQ(average, 21.0 / 4);
}

TEST(ClsGaFinish, FifthCallWithTheSameBestStops) {
  clsGA g = Prepared(6, -1);
  for (int call = 1; call <= 5; ++call) {
    bool finishing = false;
    g.Finish(9.95, finishing);
    // The first call compares with a previous best of 0.
    EXPECT_EQ(finishing, call == 5) << "call " << call;
    EXPECT_EQ(g.StagnantCount(), call - 1);
  }
}

TEST(ClsGaFinish, StagnationNeedsBestNearTheGreatestFitness) {
  clsGA g = Prepared(6, -1);
  bool finishing = false;
  for (int call = 0; call < 10; ++call) g.Finish(9.9, finishing);  // not above 0.99 * 10
  EXPECT_FALSE(finishing);
  EXPECT_EQ(g.StagnantCount(), 0);

  // The relative test alone: |change| = 0.2 >= tabsFit, 0.2 / 9950 < 0.001.
  clsGA h = Prepared(6, 1, 10);
  for (int call = 0; call < 4; ++call) h.Finish(9950 + 0.2 * call, finishing);
  EXPECT_EQ(h.StagnantCount(), 3);
  // A jump resets the counter.
  h.Finish(20000, finishing);
  EXPECT_EQ(h.StagnantCount(), 0);
  EXPECT_FALSE(finishing);
}

TEST(ClsGaFinish, BestOfZeroIsNeverStagnant) {
  // With a negative tMaxFit 0 would pass the "near the greatest" test, and
  // |0 - 0| < tabsFit; the relative test divides by 0.
  clsGA g = Prepared(6, 1, -1);
  bool finishing = false;
  for (int call = 0; call < 6; ++call) g.Finish(0, finishing);
  EXPECT_FALSE(finishing);
  EXPECT_EQ(g.StagnantCount(), 0);
}

TEST(ClsGaPrintStatusHybrid, WritesTwoFixedWidthLines) {
  std::vector<std::string> lines;
  clsGA g(nullptr, [&](const std::string& line) { lines.push_back(line); });
  Settings s;
  s.tnpop = 2;
  s.Apply(g);
  GaMatrix gx(2, 2);
  gx(2, 1) = 1.25;
  gx(2, 2) = 12.5;
  g.PrintStatusHybrid(3, {0, 1, 2}, gx, 9.5, 4.25, 0.25, 2);
  ASSERT_EQ(lines.size(), 2u);
  // Widths 3, 8, 8, 8, 3: the integer part blanked except its last digit.
  EXPECT_EQ(lines[0], "  3   9.500   4.250   0.250  2");
  EXPECT_EQ(lines[1], "   x =    1.250  12.500");
}

}  // namespace
}  // namespace kadon

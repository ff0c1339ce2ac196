// Standard test problems with known minima, driven through the loaded library
// as a caller drives it. Each row says what a caller may rely on: the
// minimum within a tolerance, a ceiling on evaluations wasted after the best design, designs
// that never leave the bounds, and an error code when the start value is not
// a number. The minima are the published ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/optimizer/minlo_harness.h"
#include "tests/optimizer/scratch.h"
#include "tests/optimizer/standard_problems.h"

namespace kadon {
namespace {

using test::Drive;
using test::Hs100;
using test::Hs3;
using test::Hs6Pair;
using test::Hs71Pair;
using test::NarrowValley;
using test::MinloArgs;
using test::Outcome;
using test::Plain;
using test::Problem;
using test::Rosenbrock;
using test::Weighted;

// ---------------------------------------------------------------- the runs

struct RunResult {
  MinloArgs args;
  Outcome out;
  int outside = 0;                 // designs handed out beyond the bounds
  std::vector<double> evaluated;   // OBJ of every design handed out
  std::vector<std::vector<float>> designs;
};

RunResult Solve(int method, std::vector<float> x0, std::vector<float> lo, std::vector<float> hi,
          int ncon, const Problem& p, const std::function<void(MinloArgs&)>& settings = {}) {
  const int n = static_cast<int>(x0.size());
  RunResult r{MinloArgs(n, ncon, 5000, 250), {}, 0, {}, {}};
  MinloArgs& a = r.args;
  a.method = method;
  for (int i = 0; i < n; ++i) a.x[i] = x0[i], a.xl[i] = lo[i], a.xu[i] = hi[i];
  if (settings) settings(a);
  Problem counted{[&](const float* x, float* g) {
                    double f = p.eval(x, g);
                    r.evaluated.push_back(f);
                    r.designs.emplace_back(x, x + n);
                    return f;
                  },
                  p.gradient};
  r.out = Drive(a, counted, 100000, [&](MinloArgs& m) {
    if (m.info != 1) return;
    for (int i = 0; i < n; ++i) r.outside += m.x[i] < m.xl[i] || m.x[i] > m.xu[i];
  });
  return r;
}

// Evaluations made after the final objective value was first reached.
int WastedAfterBest(const RunResult& r) {
  const double best = r.args.obj;
  for (size_t k = 0; k < r.evaluated.size(); ++k) {
    if (static_cast<float>(r.evaluated[k]) <= best) {
      return static_cast<int>(r.evaluated.size() - 1 - k);
    }
  }
  return static_cast<int>(r.evaluated.size());
}

void Report(const char* name, int method, const RunResult& r) {
  std::printf("%s METHOD %d: OBJ %.7g after %zu evaluations, %d after the best\n", name, method,
              r.args.obj, r.evaluated.size(), WastedAfterBest(r));
}

class MinloStandardProblemTest : public test::InScratchFolder {};

// An equality given as two opposite inequalities: every constrained method
// reaches the solution instead of stalling on an inflated penalty.
TEST_F(MinloStandardProblemTest, EqualityAsAPairOfInequalities) {
  struct Row {
    const char* name;
    std::vector<float> x0, lo, hi;
    int ncon;
    Problem p;
    std::vector<double> x;  // the solution, or empty when only f is checked
    double xTol, f, fTol;
  };
  const std::vector<Row> rows = {
      {"hs6", {-1.2f, 1}, {-10, -10}, {10, 10}, 2, Hs6Pair(), {1, 1}, 0.02, 0, 1e-3},
      {"hs71", {1, 5, 5, 1}, {1, 1, 1, 1}, {5, 5, 5, 5}, 3, Hs71Pair(), {}, 0, 17.014017, 0.017},
  };
  for (const Row& row : rows) {
    for (int method : {1, 2, 3}) {
      SCOPED_TRACE(std::string(row.name) + " METHOD " + std::to_string(method));
      RunResult r = Solve(method, row.x0, row.lo, row.hi, row.ncon, row.p);
      Report(row.name, method, r);
      ASSERT_EQ(r.out.last().info, 0);
      EXPECT_EQ(r.out.last().code, 0);
      EXPECT_EQ(r.outside, 0);
      EXPECT_NEAR(r.args.obj, row.f, row.fTol);
      for (size_t i = 0; i < row.x.size(); ++i) EXPECT_NEAR(r.args.x[i], row.x[i], row.xTol);
      // The equality holds at the answer to the constraint tolerance.
      EXPECT_LE(r.args.g[row.ncon - 1], r.args.rprm[1]);
      EXPECT_LE(r.args.g[row.ncon - 2], r.args.rprm[1]);
    }
  }
}

// SQP's merit penalty follows the multipliers (about 150 here with the
// published constraints), so its full steps are not rejected for the sake of
// a penalty tens of times larger. Near the solution the curvature of g1
// (3 x2^4) spoils SQP's full steps; with the constraints divided by their
// constants (the last by 10) the merit rejected them, the run crept by
// backtracking and stopped at 681.706 with g1 violated by 8.9e-4. SQP's
// answers hold every constraint to 1e-4, well inside CTMIN.
TEST_F(MinloStandardProblemTest, Hs100BySequentialLinearAndQuadraticProgramming) {
  static const double kPublished[4] = {1, 1, 1, 1};
  static const double kNormalised[4] = {127, 282, 196, 100};
  static const double kByConstants[4] = {127, 282, 196, 10};
  struct Row {
    const char* name;
    const double (&w)[4];
    std::vector<int> methods;
  } rows[] = {{"published", kPublished, {3}},
              {"normalised", kNormalised, {2, 3}},
              {"by their constants", kByConstants, {2, 3}}};
  const std::vector<float> x0 = {1, 2, 0, 4, 0, 1, 1};
  for (const Row& row : rows) {
    for (int method : row.methods) {
      SCOPED_TRACE(std::to_string(method) + " " + row.name);
      RunResult r = Solve(method, x0, std::vector<float>(7, -10), std::vector<float>(7, 10), 4,
                          Hs100(row.w));
      Report("hs100", method, r);
      ASSERT_EQ(r.out.last().info, 0);
      EXPECT_EQ(r.out.last().code, 0);
      EXPECT_NEAR(r.args.obj, 680.630, 0.68);
      const float limit = method == 3 ? 1e-4f : r.args.rprm[1];
      for (int j = 0; j < 4; ++j) EXPECT_LE(r.args.g[j], limit) << j;
    }
  }
}

// Runs without constraints: a minimum reached, and few evaluations spent
// once the best design has been seen.
TEST_F(MinloStandardProblemTest, MethodsWithoutConstraints) {
  // A search whose first trial lands on a bound ends once its predicted gain
  // cannot matter to the stopping rule.
  {
    RunResult r = Solve(2, {10, 1}, {-100, 0}, {100, 100}, 0, Plain(Hs3));
    Report("hs3", 2, r);
    EXPECT_EQ(r.out.last().info, 0);
    EXPECT_LE(WastedAfterBest(r), 8);
    EXPECT_LT(r.args.obj, 1e-3);
  }
  // The variable-metric method lets a good unit step grow along a curved
  // valley instead of crawling at the size of its first metric.
  {
    RunResult r = Solve(0, {-1.2f, 1}, {-2, -2}, {2, 2}, 0, Plain(Rosenbrock), [](MinloArgs& a) {
      a.rprm[2] = 0.01f;
      a.rprm[3] = 0.001f;
    });
    Report("rosenbrock", 0, r);
    EXPECT_LT(r.args.obj, 0.1);
  }
  // A variable just above its bound, with the gradient pushing it out, is
  // held on the bound, so the other variable can reach its minimum.
  {
    RunResult r = Solve(0, {2, 1}, {-10, 1.5f}, {10, 10}, 0, Plain(Rosenbrock), [](MinloArgs& a) {
      a.rprm[2] = 1e-6f, a.rprm[3] = 1e-6f, a.rprm[8] = 1e-5f, a.rprm[9] = 1e-7f;
    });
    Report("hs2", 0, r);
    EXPECT_NEAR(r.args.obj, 0.0504262, 0.005 * 0.0504262);
    EXPECT_NEAR(r.args.x[1], 1.5, 1e-6);
  }
}

// On the floor of a narrow valley the forward differences point across it,
// and the search along the steepest direction finds nothing: the run must
// restart from there instead of ending 4 above the minimum, and end once the
// restart finds nothing either.
TEST_F(MinloStandardProblemTest, FailedSteepestSearchOnAValleyFloorRestarts) {
  // The second box puts the lower bound of x2 at its start: no probe, mirror
  // or trial may go below it.
  const float lowX2[] = {-10, 1};
  for (float lo : lowX2) {
    for (int method : {0, 2}) {
      SCOPED_TRACE(std::to_string(method) + " x2 from " + std::to_string(lo));
      RunResult r = Solve(method, {0.3f, 1}, {0, lo}, {1, 10}, 0, Plain(NarrowValley));
      Report("narrow valley", method, r);
      ASSERT_EQ(r.out.last().info, 0);
      EXPECT_EQ(r.outside, 0);
      EXPECT_LT(r.args.obj, 0.01);
      EXPECT_NEAR(r.args.x[1], 3, 0.1);
      EXPECT_LE(WastedAfterBest(r), 12);
    }
  }
}

// A variable whose bounds coincide is fixed: it takes no difference step,
// and no design handed out or returned leaves the bounds.
TEST_F(MinloStandardProblemTest, VariableFixedByEqualBoundsStaysFixed) {
  for (int method : {0, 1, 2}) {
    SCOPED_TRACE(method);
    RunResult r = Solve(method, {3, 3, 3}, {-10, -10, 2}, {10, 10, 2}, 0, Plain(Weighted));
    Report("fixed", method, r);
    ASSERT_EQ(r.out.last().info, 0);
    EXPECT_EQ(r.outside, 0);
    for (const auto& x : r.designs) EXPECT_EQ(x[2], 2.0f);
    EXPECT_EQ(r.args.x[2], 2.0f);
    EXPECT_NEAR(r.args.x[0], 1, 0.01);
    EXPECT_NEAR(r.args.x[1], 1, 0.01);
    EXPECT_NEAR(r.args.obj, 4.0, 1e-3);  // 4 (2 - 1)^2 from the fixed variable
  }
}

// A start value that is not a number is an error the caller can see, not a
// converged run at the start design.
TEST_F(MinloStandardProblemTest, ObjectiveNotFiniteAtTheStartEndsWithItsOwnCode) {
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(bad);
    bool first = true;
    Problem p{[&](const float* x, float*) {
                if (first) {
                  first = false;
                  return static_cast<double>(bad);
                }
                return Weighted(x);
              },
              {}};
    RunResult r = Solve(0, {3, 3, 3}, {-10, -10, 2}, {10, 10, 2}, 0, p);
    ASSERT_EQ(r.out.last().info, 0);
    EXPECT_EQ(r.out.last().code, 6);
    EXPECT_EQ(r.evaluated.size(), 1u);
  }
}

}  // namespace
}  // namespace kadon

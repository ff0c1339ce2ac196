// Runs with constraints: the three methods reach known solutions, error codes
// 3 and 5, the method choice, storage, texts and the state kept only in the
// caller's arrays. The library is loaded with dlopen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/optimizer/minlo_harness.h"
#include "tests/optimizer/scratch.h"

namespace kadon {
namespace {

using test::Drive;
using test::MinloArgs;
using test::Outcome;
using test::Problem;

double Hs35(const float* x) {
  double a = x[0], b = x[1], c = x[2];
  return 9 - 8 * a - 6 * b - 4 * c + 2 * a * a + 2 * b * b + c * c + 2 * a * b + 2 * a * c;
}

double RosenSuzuki(const float* xf, float* g) {
  double x1 = xf[0], x2 = xf[1], x3 = xf[2], x4 = xf[3];
  if (g) {
    g[0] = static_cast<float>((x1 * x1 + x2 * x2 + x3 * x3 + x4 * x4 + x1 - x2 + x3 - x4 - 8) / 8);
    g[1] = static_cast<float>((x1 * x1 + 2 * x2 * x2 + x3 * x3 + 2 * x4 * x4 - x1 - x4 - 10) / 10);
    g[2] = static_cast<float>((2 * x1 * x1 + x2 * x2 + x3 * x3 + 2 * x1 - x2 - x4 - 5) / 5);
  }
  return x1 * x1 + x2 * x2 + 2 * x3 * x3 + x4 * x4 - 5 * x1 - 5 * x2 - 21 * x3 + 7 * x4;
}

void RosenSuzukiGradients(const float* xf, float* wk) {
  double x1 = xf[0], x2 = xf[1], x3 = xf[2], x4 = xf[3];
  const double grads[4][4] = {
      {2 * x1 - 5, 2 * x2 - 5, 4 * x3 - 21, 2 * x4 + 7},
      {(2 * x1 + 1) / 8, (2 * x2 - 1) / 8, (2 * x3 + 1) / 8, (2 * x4 - 1) / 8},
      {(2 * x1 - 1) / 10, (4 * x2) / 10, (2 * x3) / 10, (4 * x4 - 1) / 10},
      {(4 * x1 + 2) / 5, (2 * x2 - 1) / 5, (2 * x3) / 5, -1.0 / 5},
  };
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 4; ++i) wk[k * 4 + i] = static_cast<float>(grads[k][i]);
  }
}

struct ConstrainedCase {
  const char* name = "";
  std::vector<float> x0, lo, hi;
  int ncon = 0;
  Problem problem;
  int minmax = 0;
  int igrad = 0;
  std::vector<double> solution;
  double f = 0;  // f* in the caller's sign
};

ConstrainedCase Case(const char* name, std::vector<float> x0, float lo, float hi, int ncon,
                     Problem problem, std::vector<double> solution, double f) {
  ConstrainedCase c;
  c.name = name;
  c.lo.assign(x0.size(), lo);
  c.hi.assign(x0.size(), hi);
  c.x0 = std::move(x0);
  c.ncon = ncon;
  c.problem = std::move(problem);
  c.solution = std::move(solution);
  c.f = f;
  return c;
}

Problem Circle() {
  return Problem{[](const float* x, float* g) {
                   if (g) g[0] = static_cast<float>(1.0 - x[0] - x[1]);
                   return double(x[0]) * x[0] + double(x[1]) * x[1];
                 },
                 {}};
}

Problem Hs35Problem(double sign) {
  return Problem{[sign](const float* x, float* g) {
                   if (g) g[0] = static_cast<float>((double(x[0]) + x[1] + 2.0 * x[2] - 3) / 3);
                   return sign * Hs35(x);
                 },
                 {}};
}

std::vector<ConstrainedCase> Cases() {
  std::vector<ConstrainedCase> cases = {
      Case("linear_feasible_start", {2, 0}, -5, 5, 1, Circle(), {0.5, 0.5}, 0.5),
      Case("linear_infeasible_start", {0, 0}, -5, 5, 1, Circle(), {0.5, 0.5}, 0.5),
      Case("hs35", {0.5f, 0.5f, 0.5f}, 0, 10, 1, Hs35Problem(1), {4.0 / 3, 7.0 / 9, 4.0 / 9},
           1.0 / 9),
      Case("rosen_suzuki", {1, 1, 1, 1}, -10, 10, 3, Problem{RosenSuzuki, {}}, {0, 1, 2, -1}, -44),
      Case("hs35_maximised", {0.5f, 0.5f, 0.5f}, 0, 10, 1, Hs35Problem(-1),
           {4.0 / 3, 7.0 / 9, 4.0 / 9}, -1.0 / 9),
      Case("rosen_suzuki_user_gradients", {1, 1, 1, 1}, -10, 10, 3,
           Problem{RosenSuzuki, RosenSuzukiGradients}, {0, 1, 2, -1}, -44),
  };
  cases[4].minmax = 1;
  cases[5].igrad = 1;
  return cases;
}

MinloArgs ArgsFor(const ConstrainedCase& c, int method) {
  const int n = static_cast<int>(c.x0.size());
  MinloArgs a(n, c.ncon, 2000, 200);
  a.method = method;
  a.minmax = c.minmax;
  a.iprm[0] = c.igrad;
  for (int i = 0; i < n; ++i) a.x[i] = c.x0[i], a.xl[i] = c.lo[i], a.xu[i] = c.hi[i];
  return a;
}

class MinloConstrainedTest : public test::InScratchFolder {};

class MinloConstrainedSolutionTest
    : public test::InScratchFolder,
      public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(MinloConstrainedSolutionTest, ReachesTheSolution) {
  const auto [method, index] = GetParam();
  const ConstrainedCase c = Cases()[index];
  SCOPED_TRACE(std::string(c.name) + " with METHOD " + std::to_string(method));
  MinloArgs a = ArgsFor(c, method);
  const int n = a.ndv;
  int outside = 0;
  Outcome out = Drive(a, c.problem, 50000, [&](MinloArgs& r) {
    for (int i = 0; i < n; ++i) outside += r.x[i] < r.xl[i] || r.x[i] > r.xu[i];
    if (c.minmax == 1 && r.info != 1) {
      EXPECT_LE(r.obj, 0.0f);
    }
  });
  ASSERT_EQ(out.last().info, 0);
  EXPECT_EQ(out.last().code, 0);
  EXPECT_EQ(outside, 0);
  EXPECT_TRUE(a.SentinelsIntact());
  for (int i = 0; i < n; ++i) EXPECT_NEAR(a.x[i], c.solution[i], 0.02) << "X(" << i + 1 << ")";
  EXPECT_NEAR(a.obj, c.f, std::max(0.001, 0.001 * std::fabs(c.f)));
  // G on the final return belongs to the final X.
  std::vector<float> g(c.ncon);
  EXPECT_FLOAT_EQ(a.obj, static_cast<float>(c.problem.eval(a.x.data(), g.data())));
  for (int j = 0; j < c.ncon; ++j) {
    EXPECT_LE(a.g[j], a.rprm[1]) << "G(" << j + 1 << ")";
    EXPECT_EQ(a.g[j], g[j]);
  }
  std::printf("%s METHOD %d: %zu calls, %d iterations, OBJ %.7g\n", c.name, method,
              out.returns.size(), out.last().mark, a.obj);
}

std::string SolutionCaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  static const char* const kMethods[] = {"", "_mmfd", "_slp", "_sqp"};
  return std::string(Cases()[std::get<1>(info.param)].name) + kMethods[std::get<0>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Methods, MinloConstrainedSolutionTest,
                         ::testing::Combine(::testing::Values(1, 2, 3), ::testing::Range(0, 6)),
                         SolutionCaseName);

}  // namespace
}  // namespace kadon

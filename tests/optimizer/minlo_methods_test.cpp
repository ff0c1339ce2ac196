// The unconstrained methods reach known solutions, driven through the loaded
// library as the runner drives them.
#include <gtest/gtest.h>

#include <cmath>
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

// Sum of i·(x_i − 0.1i)², so the minimum 0 lies at (0.1, 0.2, 0.3, 0.4, 0.5), inside the box [−1,
// 2] used with it.
double SeparableQuadratic(const float* x) {
  double f = 0;
  for (int i = 1; i <= 5; ++i) f += i * std::pow(x[i - 1] - 0.1 * i, 2);
  return f;
}

// Zero at (1, 1). With XU(1) = 0.5 the best feasible point is (0.5, 0.25), where the first term
// vanishes and (1 − 0.5)² gives 0.25.
double Rosenbrock(const float* x) {
  return 100 * std::pow(x[1] - double(x[0]) * x[0], 2) + std::pow(1 - double(x[0]), 2);
}

// Fills only the objective part of the exchange layout, since these cases have no constraints.
// Both partials are formed in double and then rounded to float.
void RosenbrockGradient(const float* x, float* wk) {
  double a = x[0], b = x[1];
  wk[0] = static_cast<float>(-400 * a * (b - a * a) - 2 * (1 - a));
  wk[1] = static_cast<float>(200 * (b - a * a));
}

// Weights 1 + 0.1i and centres 0.02i, so X(50) ends at 1.0, exactly on its upper bound.
double Fifty(const float* x) {
  double f = 0;
  for (int i = 1; i <= 50; ++i) f += (1 + 0.1 * i) * std::pow(x[i - 1] - 0.02 * i, 2);
  return f;
}

// Zero fields go into IPRM and RPRM unchanged unless KnownCases overrides them for one case.
struct KnownCase {
  const char* name = "";
  int n = 0;
  std::vector<float> x0, lo, hi;
  Problem problem;
  int minmax = 0;
  int igrad = 0;
  int itmax = 0;
  float delobj = 0, dabobj = 0;
  int nrwk = 400, nriwk = 100;
  std::vector<double> solution;
  double xTol = 0;
  double f = 0, fTol = 0;  // the final OBJ in the caller's sign, within fTol
};

// N comes from x0, so lo, hi and solution must hold at least as many entries; the test indexes all
// of them up to N.
KnownCase Case(const char* name, std::vector<float> x0, std::vector<float> lo,
               std::vector<float> hi, Problem problem, std::vector<double> solution, double xTol,
               double f, double fTol) {
  KnownCase c;
  c.name = name;
  c.n = static_cast<int>(x0.size());
  c.x0 = std::move(x0), c.lo = std::move(lo), c.hi = std::move(hi);
  c.problem = std::move(problem);
  c.solution = std::move(solution);
  c.xTol = xTol, c.f = f, c.fTol = fTol;
  return c;
}

// Leaves the gradient callback empty, so the case relies on the library's own differences.
Problem Plain(double (*f)(const float*)) {
  return Problem{[f](const float* x, float*) { return f(x); }, {}};
}

std::vector<KnownCase> KnownCases() {
  using V = std::vector<float>;
  std::vector<double> fifty;
  for (int i = 1; i <= 50; ++i) fifty.push_back(0.02 * i);
  // Adjustments below address cases by position, so inserting or reordering entries here shifts
  // what they change.
  std::vector<KnownCase> cases = {
      Case("separable_quadratic", V(5, 1.5f), V(5, -1), V(5, 2), Plain(SeparableQuadratic),
           {0.1, 0.2, 0.3, 0.4, 0.5}, 0.01, 0, 1e-4),
      Case("optimum_outside_box", {0.5f, 0.5f, 0.9f}, V(3, 0), V(3, 1),
           Problem{[](const float* x, float*) {
                     // The unconstrained minimum (2, −1, 0.5) is clipped to the box, giving (1, 0,
                     // 0.5) and OBJ = 1 + 1 + 0 = 2.
                     return std::pow(x[0] - 2.0, 2) + std::pow(x[1] + 1.0, 2) +
                            std::pow(x[2] - 0.5, 2);
                   },
                   {}},
           {1, 0, 0.5}, 0.01, 2, 1e-3),
      Case("bounded_rosenbrock", {-1.2f, 1.0f}, {-2, -2}, {0.5f, 2}, Plain(Rosenbrock),
           {0.5, 0.25}, 0.01, 0.25, 1e-3),
      Case("rosenbrock_user_gradients", {-1.2f, 1.0f}, {-2, -2}, {2, 2},
           Problem{[](const float* x, float*) { return Rosenbrock(x); }, RosenbrockGradient},
           {1, 1}, 0.01, 0, 1e-3),
      Case("fifty_variables", V(50, 0.5f), V(50, -1), V(50, 1), Plain(Fifty), fifty, 0.01, 0,
           1e-3),
      Case("maximisation", V(5, 1.5f), V(5, -1), V(5, 2),
           Problem{[](const float* x, float*) { return -SeparableQuadratic(x); }, {}},
           {0.1, 0.2, 0.3, 0.4, 0.5}, 0.01, 0, 1e-4),
      Case("start_at_zero", V(3, 0), V(3, -1), V(3, 1),
           Problem{[](const float* x, float*) {
                     double f = 0;
                     for (int i = 0; i < 3; ++i) f += std::pow(x[i] - 0.3, 2);
                     return f;
                   },
                   {}},
           {0.3, 0.3, 0.3}, 0.01, 0, 1e-4),
  };
  // Exact gradients with tight stopping reach the interior minimum, which
  // forward differences at the default FDCH stop short of.
  KnownCase& user = cases[3];
  user.igrad = 1, user.itmax = 500, user.delobj = 1e-6f, user.dabobj = 1e-9f;
  // Fifty variables need more storage than the defaults; the storage-rule test checks that these
  // sizes suffice for BFGS.
  cases[4].nrwk = 5000, cases[4].nriwk = 250;
  // Paired with an eval that negates the quadratic, so the caller's best OBJ is −0.
  cases[5].minmax = 1;
  return cases;
}

class MinloKnownSolutionTest : public test::InScratchFolder,
                          public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(MinloKnownSolutionTest, ReachesTheSolution) {
  const auto [method, index] = GetParam();
  const KnownCase c = KnownCases()[index];
  SCOPED_TRACE(std::string(c.name) + " with METHOD " + std::to_string(method));
  // NCON 0 leaves G holding only sentinels.
  MinloArgs a(c.n, 0, c.nrwk, c.nriwk);
  a.method = method;
  a.minmax = c.minmax;
  a.iprm[0] = c.igrad;
  a.iprm[2] = c.itmax;
  a.rprm[3] = c.delobj;
  a.rprm[2] = c.dabobj;
  for (int i = 0; i < c.n; ++i) a.x[i] = c.x0[i], a.xl[i] = c.lo[i], a.xu[i] = c.hi[i];

  // Counts variables outside their bounds over every return, not just the last.
  int outside = 0;
  Outcome out = Drive(a, c.problem, 20000, [&](MinloArgs& r) {
    // Every design handed out lies in the box (no variable here is narrower
    // than its finite-difference step).
    for (int i = 0; i < c.n; ++i) outside += r.x[i] < r.xl[i] || r.x[i] > r.xu[i];
    // The caller's sign survives every call.
    if (c.minmax == 1 && r.info != 1) {
      // The negated quadratic is never positive, so any positive OBJ here means the sign flip
      // leaked out.
      EXPECT_LE(r.obj, 0.0f);
    }
  });
  // Drive stops at INFO 0; a nonzero INFO means the call limit ran out first.
  ASSERT_EQ(out.last().info, 0);
  // The recorded code is IPRM(18).
  EXPECT_EQ(out.last().code, 0);
  EXPECT_EQ(outside, 0);
  EXPECT_TRUE(a.SentinelsIntact());
  for (int i = 0; i < c.n; ++i) EXPECT_NEAR(a.x[i], c.solution[i], c.xTol) << "X(" << i + 1 << ")";
  // The expected value is stored in minimisation sign and negated for MINMAX 1.
  double fCaller = c.minmax == 1 ? -c.f : c.f;
  EXPECT_NEAR(a.obj, fCaller, c.fTol);
  // The final OBJ belongs to the final X.
  EXPECT_FLOAT_EQ(a.obj, static_cast<float>(c.problem.eval(a.x.data(), nullptr)));
  // The mark printed as iterations is IPRM(19) from the last return.
  std::printf("%s METHOD %d: %zu calls, %d iterations, OBJ %.7g\n", c.name, method,
              out.returns.size(), out.last().mark, a.obj);
}

// Runs every case with METHOD 0 and METHOD 2; Range(0, 7) must match the number of known cases.
INSTANTIATE_TEST_SUITE_P(Methods, MinloKnownSolutionTest,
                         ::testing::Combine(::testing::Values(0, 2), ::testing::Range(0, 7)),
                         [](const auto& info) {
                           // Combines the case name with a suffix; any method other than 0 is
                           // labelled Fletcher–Reeves.
                           return std::string(std::get<1>(info.param) >= 0
                                                  ? KnownCases()[std::get<1>(info.param)].name
                                                  : "") +
                                  (std::get<0>(info.param) == 0 ? "_bfgs" : "_fletcher_reeves");
                         });

}  // namespace
}  // namespace kadon

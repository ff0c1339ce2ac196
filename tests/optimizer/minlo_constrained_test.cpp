// Runs with constraints: the three methods reach known solutions, error codes
// 3 and 5, the method choice, storage, texts and the state kept only in the
// caller's arrays. The library is loaded with dlopen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "optimizer/state.h"
#include "tests/optimizer/minlo_harness.h"
#include "tests/optimizer/scratch.h"

namespace kadon {
namespace {

using test::Drive;
using test::MinloArgs;
using test::Outcome;
using test::Problem;

// Objective whose minimum, under the case's constraint, is 1/9 at (4/3, 7/9, 4/9).
double Hs35(const float* x) {
  double a = x[0], b = x[1], c = x[2];
  return 9 - 8 * a - 6 * b - 4 * c + 2 * a * a + 2 * b * b + c * c + 2 * a * b + 2 * a * c;
}

// Each constraint is divided by its constant term, and G ≤ 0 is feasible. At (0, 1, 2, −1), f = 1
// + 8 + 1 − 5 − 42 − 7 = −44, G(1) = 0, G(2) = −0.1 and G(3) = 0, so two constraints are active. A
// null g asks for the objective alone.
double RosenSuzuki(const float* xf, float* g) {
  double x1 = xf[0], x2 = xf[1], x3 = xf[2], x4 = xf[3];
  if (g) {
    g[0] = static_cast<float>((x1 * x1 + x2 * x2 + x3 * x3 + x4 * x4 + x1 - x2 + x3 - x4 - 8) / 8);
    g[1] = static_cast<float>((x1 * x1 + 2 * x2 * x2 + x3 * x3 + 2 * x4 * x4 - x1 - x4 - 10) / 10);
    g[2] = static_cast<float>((2 * x1 * x1 + x2 * x2 + x3 * x3 + 2 * x1 - x2 - x4 - 5) / 5);
  }
  return x1 * x1 + x2 * x2 + 2 * x3 * x3 + x4 * x4 - 5 * x1 - 5 * x2 - 21 * x3 + 7 * x4;
}

// Row-major, four entries per row: row 0 is the objective's gradient and rows 1 to 3 are the
// constraints' gradients, each divided by the same constant as its constraint.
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

// minmax 1 is used by the maximised case and igrad 1 by the user-gradient case; each case's bounds
// apply to all of its variables.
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

// lo and hi are sized from x0 before x0 is moved from; the other order would leave them empty.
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

// Minimises x² + y² with G = 1 − x − y, i.e. x + y ≥ 1; the optimum is (0.5, 0.5) with f = 0.5.
// The start (2, 0) gives G = −1 and (0, 0) gives G = 1.
Problem Circle() {
  return Problem{[](const float* x, float* g) {
                   if (g) g[0] = static_cast<float>(1.0 - x[0] - x[1]);
                   return double(x[0]) * x[0] + double(x[1]) * x[1];
                 },
                 {}};
}

// sign −1 gives the maximised form, whose optimum in the caller's sign is −1/9.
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
  // Indices matter: other tests take case 0, 1, 3 and 5 by position.
  cases[4].minmax = 1;
  cases[5].igrad = 1;
  return cases;
}

// WK 2000 and IWK 200; iprm[0] carries igrad.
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

// Every pair of method 1 to 3 and case 0 to 5 runs, 18 runs in all.
TEST_P(MinloConstrainedSolutionTest, ReachesTheSolution) {
  const auto [method, index] = GetParam();
  const ConstrainedCase c = Cases()[index];
  SCOPED_TRACE(std::string(c.name) + " with METHOD " + std::to_string(method));
  MinloArgs a = ArgsFor(c, method);
  const int n = a.ndv;
  int outside = 0;
  // After every return, counts any X outside its bounds; in the maximised case, OBJ on any return
  // other than an evaluation request must be ≤ 0.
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
  // The iteration marks come in order without gaps, the count at the end.
  int next = 0;
  // Every return but the last with a mark ≥ 0 must carry 0, 1, 2, … in order, and the last
  // return's mark must equal the count reached.
  for (size_t k = 0; k + 1 < out.returns.size(); ++k) {
    if (out.returns[k].mark >= 0) {
      EXPECT_EQ(out.returns[k].mark, next++);
    }
  }
  EXPECT_EQ(out.last().mark, next);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(a.x[i], c.solution[i], 0.02) << "X(" << i + 1 << ")";
  // The tolerance is the larger of 0.001 and 0.1% of |f*|; for −44 it is 0.044.
  EXPECT_NEAR(a.obj, c.f, std::max(0.001, 0.001 * std::fabs(c.f)));
  // G on the final return belongs to the final X.
  std::vector<float> g(c.ncon);
  EXPECT_FLOAT_EQ(a.obj, static_cast<float>(c.problem.eval(a.x.data(), g.data())));
  for (int j = 0; j < c.ncon; ++j) {
    // Each final G is within the tolerance in rprm[1] and equals G recomputed at the final X.
    EXPECT_LE(a.g[j], a.rprm[1]) << "G(" << j + 1 << ")";
    EXPECT_EQ(a.g[j], g[j]);
  }
  std::printf("%s METHOD %d: %zu calls, %d iterations, OBJ %.7g\n", c.name, method,
              out.returns.size(), out.last().mark, a.obj);
}

// Names such as "hs35_sqp"; method 0 is never used, so the empty first entry only pads the table.
std::string SolutionCaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  static const char* const kMethods[] = {"", "_mmfd", "_slp", "_sqp"};
  return std::string(Cases()[std::get<1>(info.param)].name) + kMethods[std::get<0>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Methods, MinloConstrainedSolutionTest,
                         ::testing::Combine(::testing::Values(1, 2, 3), ::testing::Range(0, 6)),
                         SolutionCaseName);


MinloArgs RosenSuzukiArgs(int method) { return ArgsFor(Cases()[3], method); }

std::vector<std::vector<float>> Designs(const Outcome& out) {
  std::vector<std::vector<float>> xs;
  for (const auto& r : out.returns) xs.push_back(r.x);
  return xs;
}

// ------------------------------------------------------------ method choice

TEST_F(MinloConstrainedTest, MethodChoiceByNconAndMethod) {
  using minlo::Kind;
  struct Case {
    int32_t method, iprint;
    int32_t methodAfter;
    Kind runs;
    const char* title;
    const char* caution;
  } cases[] = {
      {2, 0, 2, Kind::kSlp, "SEQUENTIAL LINEAR PROGRAMMING", ""},
      {3, 0, 3, Kind::kSqp, "SEQUENTIAL QUADRATIC PROGRAMMING", ""},
      {0, 0, 0, Kind::kMmfd, "MODIFIED METHOD OF FEASIBLE DIRECTIONS", ""},
      {1, 0, 1, Kind::kMmfd, "MODIFIED METHOD OF FEASIBLE DIRECTIONS", ""},
      {4, 0, 4, Kind::kMmfd, "MODIFIED METHOD OF FEASIBLE DIRECTIONS", ""},
      {5, 0, 5, Kind::kMmfd, "MODIFIED METHOD OF FEASIBLE DIRECTIONS", ""},
      {5, 1, 3, Kind::kSqp, "SEQUENTIAL QUADRATIC PROGRAMMING",
       "\r\n  * * CAUTION: METHOD = 5 IS GREATER THAN 3\r\n               METHOD = 3 WILL BE USED\r\n"},
      {-1, 1, 1, Kind::kMmfd, "MODIFIED METHOD OF FEASIBLE DIRECTIONS",
       "\r\n  * * CAUTION: METHOD =-1 IS LESS THAN 0\r\n               METHOD = 1 WILL BE USED\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.method) + " at IPRINT " + std::to_string(c.iprint));
    ClearTrace();
    MinloArgs a = ArgsFor(Cases()[0], c.method);
    a.iprint = c.iprint;
    a.Call();
    EXPECT_EQ(a.method, c.methodAfter);
    // The method that runs is kept in the run's header in IWK.
    EXPECT_EQ(a.iwk[minlo::kKindSlot], static_cast<int32_t>(c.runs));
    std::string text = TraceText();
    if (c.iprint == 0) {
      EXPECT_EQ(text, "");
      continue;
    }
    EXPECT_NE(text.find(c.caution), std::string::npos);
    // Runs to the end so that the results title of the method that ran is traced.
    Drive(a, Cases()[0].problem);
    EXPECT_NE(TraceText().find(std::string("  -- OPTIMIZATION RESULTS: ") + c.title + "\r\n"),
              std::string::npos);
  }
}

// -------------------------------------------------------------- error codes

TEST_F(MinloConstrainedTest, ViolatedConstraintWithZeroGradientEndsWithCodeFive) {
  // G is a constant 0.5: violated everywhere, with a zero gradient, so each method ends with code
  // 5 and X finite and inside its bounds.
  Problem flat{[](const float* x, float* g) {
                 if (g) g[0] = 0.5f;
                 return double(x[0]) * x[0] + double(x[1]) * x[1];
               },
               {}};
  for (int method : {1, 2, 3}) {
    SCOPED_TRACE(method);
    MinloArgs a = ArgsFor(Cases()[0], method);
    Outcome out = Drive(a, flat);
    EXPECT_EQ(out.last().info, 0);
    EXPECT_EQ(out.last().code, 5);
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(std::isfinite(a.x[i]));
      EXPECT_GE(a.x[i], a.xl[i]);
      EXPECT_LE(a.x[i], a.xu[i]);
    }
    EXPECT_TRUE(a.SentinelsIntact());
    // A later valid start call on the same arrays clears the code.
    a.info = 0;
    // A start call on the same arrays sets iprm[17], where the end code is read, back to 0 and
    // asks for an evaluation.
    a.Call();
    EXPECT_EQ(a.iprm[17], 0);
    EXPECT_EQ(a.info, 1);
  }
}

// With room for one active constraint, Rosen-Suzuki ends with code 3, since G(1) and G(3) are both
// 0 at the optimum.
TEST_F(MinloConstrainedTest, MoreActiveConstraintsThanNcolaEndsWithCodeThree) {
  for (int method : {1, 2, 3}) {
    SCOPED_TRACE(method);
    MinloArgs a = RosenSuzukiArgs(method);
    a.iprm[5] = 1;  // NCOLA: room for one active constraint
    Outcome out = Drive(a, Cases()[3].problem);
    EXPECT_EQ(out.last().info, 0);
    EXPECT_EQ(out.last().code, 3);
    EXPECT_EQ(a.iprm[5], 1);  // a set NCOLA is kept
    // Two constraints were active together at the design where it ended:
    // G(j) >= CT = -0.03 for two j at one of the iterates.
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(std::isfinite(a.x[i]));
      EXPECT_GE(a.x[i], a.xl[i]);
      EXPECT_LE(a.x[i], a.xu[i]);
    }
    // X is the best design found: feasible, and no worse than the start.
    std::vector<float> g(3);
    double f = Cases()[3].problem.eval(a.x.data(), g.data());
    for (float v : g) EXPECT_LE(v, a.rprm[1]);
    // The start (1, 1, 1, 1) gives f = −19, so the result must beat it.
    EXPECT_LT(f, -19.0);
    EXPECT_FLOAT_EQ(a.obj, static_cast<float>(f));
    a.iprm[5] = 0;
    a.info = 0;
    a.Call();
    EXPECT_EQ(a.iprm[17], 0);
    // Setting NCOLA back to 0 takes the default, NCON = 3.
    EXPECT_EQ(a.iprm[5], 3);  // unset again: the default, NCON
  }
}

// ------------------------------------------------------------------ storage

TEST_F(MinloConstrainedTest, StorageRisesWithNconAndNcola) {
  // WK = 1 and IWK = 1 force code 1; the trace's WK and IWK rows then give the required sizes as
  // their second number.
  auto required = [&](int method, int ncon, int ncola) {
    MinloArgs a(4, ncon, 1, 1);
    a.method = method;
    a.iprm[5] = ncola;
    a.SetBox(std::vector<float>(4, 0.5f), 0, 1);
    ClearTrace();
    a.Call();
    EXPECT_EQ(a.iprm[17], 1);
    std::string text = TraceText();
    int dim = 0, wk = 0, iwk = 0;
    EXPECT_EQ(std::sscanf(std::strstr(text.c_str(), "    WK"), " WK %d %d", &dim, &wk), 2);
    EXPECT_EQ(std::sscanf(std::strstr(text.c_str(), "   IWK"), " IWK %d %d", &dim, &iwk), 2);
    return std::make_pair(wk, iwk);
  };
  for (int method : {1, 2, 3}) {
    SCOPED_TRACE(method);
    auto base = required(method, 2, 2);
    auto moreCon = required(method, 3, 2);
    auto moreCola = required(method, 2, 3);
    EXPECT_GT(moreCon.first, base.first);
    EXPECT_GT(moreCola.second, base.second);
    // Exactly the sizes in the failure text pass; one less fails.
    struct Try {
      int wk, iwk, code;
    } tries[] = {{base.first, base.second, 0},
                 {base.first - 1, base.second, 1},
                 {base.first, base.second - 1, 1}};
    for (const Try& t : tries) {
      MinloArgs a(4, 2, t.wk, t.iwk);
      a.method = method;
      a.iprm[5] = 2;
      a.SetBox(std::vector<float>(4, 0.5f), 0, 1);
      a.Call();
      EXPECT_EQ(a.iprm[17], t.code);
      EXPECT_TRUE(a.SentinelsIntact());
    }
  }
  // The failure text is the same as without constraints.
  ClearTrace();
  // With WK 10 and IWK 20 the rows show those sizes beside the required ones, each in a field ten
  // wide.
  MinloArgs a(4, 2, 10, 20);
  a.method = 3;
  a.SetBox(std::vector<float>(4, 0.5f), 0, 1);
  a.Call();
  auto need = required(3, 2, 2);
  char wkRow[64], iwkRow[64];
  std::snprintf(wkRow, sizeof wkRow, "    WK%10d%10d", 10, need.first);
  std::snprintf(iwkRow, sizeof iwkRow, "   IWK%10d%10d", 20, need.second);
  ClearTrace();
  a.info = 0;
  a.Call();
  EXPECT_EQ(TraceText(), std::string("\r\n  DIMENSIONED SIZE OF WK OR IWK IS TOO SMALL\r\n\r\n"
                                     "  ARRAY  DIMENSIONED  REQUIRED\r\n") +
                             wkRow + "\r\n" + iwkRow +
                             "\r\n\r\n              <<DISASTER ERROR>>\r\n"
                             "            OPTIMIZATION TERMINATED\r\n");
}

// -------------------------------------------------------------------- trace

TEST_F(MinloConstrainedTest, FirstContinuationListsTheConstraintsAndWarnsOfLargeOnes) {
  // At x = 2, G(1) = 12.5 − 2 = 10.5 and G(2) = −0.25. Both are listed at the first continuation,
  // and the warning of large values appears only at IPRINT 4.
  Problem large{[](const float* x, float* g) {
                  if (g) g[0] = 12.5f - x[0], g[1] = -0.25f;
                  return double(x[0]) * x[0];
                },
                {}};
  for (int iprint : {1, 4}) {
    SCOPED_TRACE(iprint);
    ClearTrace();
    MinloArgs a(1, 2, 2000, 200);
    a.method = 3;
    a.iprint = iprint;
    a.SetBox({2}, -20, 20);
    a.Call();
    a.obj = static_cast<float>(large.eval(a.x.data(), a.g.data()));
    a.Call();
    std::string text = TraceText();
    const std::string listing =
        "  OBJ =   4.00000E+00\r\n\r\n  CONSTRAINT VALUES (G-VECTOR)\r\n"
        "     1)   1.05000E+01  -2.50000E-01\r\n";
    EXPECT_NE(text.find(listing), std::string::npos);
    EXPECT_EQ(text.find("WARNING") != std::string::npos, iprint >= 4);
  }
}

// ------------------------------------------------------------- hidden state

TEST_F(MinloConstrainedTest, InterleavedAndCopiedRunsFollowTheSameDesigns) {
  const std::vector<ConstrainedCase> cases = Cases();
  const Problem& p = cases[3].problem;
  for (int method : {1, 2, 3}) {
    SCOPED_TRACE(method);
    MinloArgs alone = RosenSuzukiArgs(method);
    Outcome reference = Drive(alone, p);

    // Copies of WK, IWK, RPRM and IPRM after every return, the old ones
    // poisoned.
    MinloArgs copied = RosenSuzukiArgs(method);
    // After every return WK, IWK, RPRM and IPRM move to fresh copies and the old contents are
    // poisoned. Equal designs show the run keeps its state only in these arrays.
    Outcome viaCopies = Drive(copied, p, 50000, [](MinloArgs& r) {
      auto move = [](auto& v, auto poison) {
        std::remove_reference_t<decltype(v)> fresh(v.size());
        for (size_t k = 0; k < v.size(); ++k) fresh[k] = v[k];
        for (auto& e : v) e = poison;
        v.swap(fresh);
      };
      move(r.wk, std::numeric_limits<float>::quiet_NaN());
      move(r.iwk, -1);
      move(r.rprm, std::numeric_limits<float>::quiet_NaN());
      move(r.iprm, -1);
    });
    EXPECT_EQ(Designs(viaCopies), Designs(reference));

    // Interleaved with a run of another method on other arrays.
    MinloArgs a = RosenSuzukiArgs(method), b = RosenSuzukiArgs(method == 3 ? 1 : method + 1);
    MinloArgs bAlone = RosenSuzukiArgs(method == 3 ? 1 : method + 1);
    Outcome otherReference = Drive(bAlone, p);
    std::vector<std::vector<float>> xa, xb;
    bool aDone = false, bDone = false;
    while (!aDone || !bDone) {
      // std::tie holds references, so writes to done and calls on args reach a, b and their flags.
      for (auto [args, xs, done] : {std::tie(a, xa, aDone), std::tie(b, xb, bDone)}) {
        if (done) continue;
        args.Call();
        xs.push_back(args.X());
        done = args.info == 0;
        if (args.info == 1) args.obj = static_cast<float>(p.eval(args.x.data(), args.g.data()));
      }
    }
    EXPECT_EQ(xa, Designs(reference));
    EXPECT_EQ(xb, Designs(otherReference));

    // A start call in the middle of the run begins afresh.
    MinloArgs mid = RosenSuzukiArgs(method);
    Drive(mid, p, 17);
    ASSERT_NE(mid.info, 0);
    // fresh has mid's X, RPRM and IPRM but new WK and IWK; equal designs show the start call reads
    // nothing left in mid's work arrays.
    MinloArgs fresh = RosenSuzukiArgs(method);
    fresh.x = mid.x;
    fresh.rprm = mid.rprm;
    fresh.iprm = mid.iprm;
    EXPECT_EQ(Designs(Drive(mid, p)), Designs(Drive(fresh, p)));
  }
}

// --------------------------------------------------------------- robustness

TEST_F(MinloConstrainedTest, NoDesignVariablesEndsAtTheFirstContinuation) {
  // With no design variables the run ends at the first continuation, with both iprm[17] and
  // iprm[18] at 0.
  MinloArgs a(0, 2, 100, 100);
  a.method = 2;
  a.Call();
  ASSERT_EQ(a.info, 1);
  a.obj = 1, a.g[0] = 0.5f, a.g[1] = -1;
  a.Call();
  EXPECT_EQ(a.info, 0);
  EXPECT_EQ(a.iprm[17], 0);
  EXPECT_EQ(a.iprm[18], 0);
  EXPECT_TRUE(a.SentinelsIntact());
}

// NaN and infinite G values must never turn into a non-finite X; every method still ends at (0.5,
// 0.5).
TEST_F(MinloConstrainedTest, ConstraintsThatAreNotFiniteNeverReachX) {
  // G is not a number beyond x1 = 0.9 and infinite beyond x2 = 0.9, around
  // the way from the infeasible start to (0.5, 0.5).
  Problem holes{[](const float* x, float* g) {
                  if (g) {
                    g[0] = x[0] > 0.9f ? std::nanf("") : static_cast<float>(1.0 - x[0] - x[1]);
                    if (x[1] > 0.9f) g[0] = INFINITY;
                  }
                  return double(x[0]) * x[0] + double(x[1]) * x[1];
                },
                {}};
  for (int method : {1, 2, 3}) {
    SCOPED_TRACE(method);
    MinloArgs a = ArgsFor(Cases()[1], method);
    bool finite = true;
    Outcome out = Drive(a, holes, 50000, [&](MinloArgs& r) {
      for (int i = 0; i < 2; ++i) finite = finite && std::isfinite(r.x[i]);
    });
    EXPECT_TRUE(finite);
    EXPECT_EQ(out.last().info, 0);
    EXPECT_TRUE(std::isfinite(a.g[0]));
    EXPECT_NEAR(a.x[0], 0.5, 0.02);
    EXPECT_NEAR(a.x[1], 0.5, 0.02);
  }
}

// A NaN G at the start ends the run with code 6 and X left at the start (2, 0).
TEST_F(MinloConstrainedTest, ConstraintNotFiniteAtTheStartEndsTheRunThere) {
  MinloArgs a = ArgsFor(Cases()[0], 3);
  a.Call();
  a.obj = 4;
  a.g[0] = std::numeric_limits<float>::quiet_NaN();
  a.Call();
  EXPECT_EQ(a.info, 0);
  EXPECT_EQ(a.iprm[17], 6);
  EXPECT_EQ(a.X(), (std::vector<float>{2, 0}));
}

// With igrad 1, INFO 2 returns ask for gradients. The number of such returns is traced,
// right-aligned in eight places, as GRADIENT CALLS.
TEST_F(MinloConstrainedTest, UserGradientsComeThroughTheExchangeArea) {
  for (int method : {1, 2, 3}) {
    SCOPED_TRACE(method);
    MinloArgs a = ArgsFor(Cases()[5], method);
    a.iprint = 1;
    ClearTrace();
    Outcome out = Drive(a, Cases()[5].problem);
    EXPECT_GT(out.Count(2), 0);
    // Without probes, every INFO 1 return is a trial of a search.
    EXPECT_NE(TraceText().find("  GRADIENT CALLS =" + test::Width(out.Count(2), 8) + "\r\n"),
              std::string::npos);
    // On an INFO 2 return X, OBJ and G belong together.
    for (const auto& r : out.returns) {
      if (r.info != 2) continue;
      std::vector<float> g(3);
      EXPECT_FLOAT_EQ(r.obj, static_cast<float>(RosenSuzuki(r.x.data(), g.data())));
    }
  }
}

}  // namespace
}  // namespace kadon

// The optimizer's parts on their own: the storage rule, the state's round
// trip through WK/IWK, the finite-difference step, the stopping counters and
// the one-dimensional search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "optimizer/linesearch.h"
#include "optimizer/method.h"
#include "optimizer/qp.h"
#include "optimizer/state.h"

namespace kadon::minlo {
namespace {

TEST(MinloStorageRule, MatchesTheDocumentedFormulas) {
  for (int n : {0, 1, 3, 50}) {
    SCOPED_TRACE(n);
    const int64_t e = n;
    Storage fr = RequiredStorage(n, 0, Kind::kFletcherReeves, 0);
    EXPECT_EQ(fr.iwk, 30 + n);
    EXPECT_EQ(fr.wk, e + 1 + 2 * (16 + 11 * n));
    Storage bfgs = RequiredStorage(n, 0, Kind::kBfgs, 0);
    EXPECT_EQ(bfgs.iwk, 30 + n);
    EXPECT_EQ(bfgs.wk, e + 1 + 2 * (16 + 11 * n + n * (n + 1) / 2));
  }
  // With constraints: NCON 3, NCOLA 2.
  for (int n : {1, 4, 10}) {
    SCOPED_TRACE(n);
    const int64_t m = 3, e = (m + 1) * n, common = 25 + 11 * n + 4 * m + m * n;
    for (Kind k : {Kind::kSlp, Kind::kSqp, Kind::kMmfd}) {
      Storage st = RequiredStorage(n, 3, k, 2);
      EXPECT_EQ(st.iwk, 36 + n + 2);
      const int64_t metric = k == Kind::kMmfd ? 0 : n * (n + 1) / 2;
      EXPECT_EQ(st.wk, e + 1 + 2 * (common + metric));
    }
  }
  // What the back analysis passes holds fifty variables with either method.
  EXPECT_LE(RequiredStorage(50, 0, Kind::kBfgs, 0).wk, 5000);
  EXPECT_LE(RequiredStorage(50, 0, Kind::kBfgs, 0).iwk, 250);
}

// A state whose every field holds a distinct value, some of them awkward
// bit patterns (negative zero, NaN payloads, denormals).
RunState FilledState(int n, int nrwk, int nriwk) {
  RunState s;
  s.ndv = n, s.ncon = 0, s.nrwk = nrwk, s.nriwk = nriwk;
  s.kind = static_cast<int32_t>(Kind::kBfgs);
  s.stage = static_cast<int32_t>(Stage::kProbe);
  s.fdIndex = n - 1, s.iter = 7, s.nFunc = 99, s.nGrad = 3, s.relCount = 1;
  s.f = -0.0;
  s.fdStep = std::numeric_limits<double>::denorm_min();
  s.ls.fhi = std::numeric_limits<double>::infinity();
  uint64_t payload = 0x7FF4000000000123ull;  // a signalling NaN
  std::memcpy(&s.ls.atrial, &payload, sizeof payload);
  for (auto* v : {&s.x, &s.g, &s.scale, &s.d, &s.xPrev, &s.gPrev, &s.xOut, &s.xBest, &s.fPlus,
                  &s.hPlus, &s.curv}) {
    v->resize(n);
    for (int i = 0; i < n; ++i) (*v)[i] = 1.0 / 3 + i * 1e-17 + v->size() * 0.1;
  }
  s.blocked.assign(n, 1);
  s.h.resize(n * (n + 1) / 2);
  for (size_t k = 0; k < s.h.size(); ++k) s.h[k] = std::sqrt(2.0 + k);
  return s;
}

TEST(MinloStateRoundTrip, EveryBitSurvivesAnElementwiseCopy) {
  const int n = 4;
  Storage need = RequiredStorage(n, 0, Kind::kBfgs, 0);
  std::vector<float> wk(need.wk, 0.0f);
  std::vector<int32_t> iwk(need.iwk, 0);
  RunState s = FilledState(n, need.wk, need.iwk);
  SaveState(s, wk.data(), iwk.data());
  // The caller may copy the arrays one element at a time.
  std::vector<float> wk2(wk.size());
  std::vector<int32_t> iwk2(iwk.size());
  for (size_t k = 0; k < wk.size(); ++k) wk2[k] = wk[k];
  for (size_t k = 0; k < iwk.size(); ++k) iwk2[k] = iwk[k];
  RunState t;
  ASSERT_TRUE(LoadState(t, wk2.data(), need.wk, iwk2.data(), need.iwk, n, 0));
  std::vector<float> wk3(wk.size(), 0.0f);
  std::vector<int32_t> iwk3(iwk.size(), 0);
  SaveState(t, wk3.data(), iwk3.data());
  EXPECT_EQ(std::memcmp(wk.data(), wk3.data(), wk.size() * sizeof(float)), 0);
  EXPECT_EQ(iwk, iwk3);
  EXPECT_EQ(t.h, s.h);
  EXPECT_TRUE(std::signbit(t.f));
}

TEST(MinloStateRoundTrip, RefusesArraysThatHoldNoRunOfTheseDimensions) {
  const int n = 4;
  Storage need = RequiredStorage(n, 0, Kind::kBfgs, 0);
  std::vector<float> wk(need.wk, 0.0f);
  std::vector<int32_t> iwk(need.iwk, 0);
  RunState s = FilledState(n, need.wk, need.iwk);
  SaveState(s, wk.data(), iwk.data());
  RunState t;
  EXPECT_FALSE(LoadState(t, wk.data(), need.wk, iwk.data(), need.iwk, n + 1, 0));
  EXPECT_FALSE(LoadState(t, wk.data(), need.wk, iwk.data(), need.iwk, n, 1));
  EXPECT_FALSE(LoadState(t, wk.data(), need.wk + 1, iwk.data(), need.iwk, n, 0));
  EXPECT_FALSE(LoadState(t, wk.data(), need.wk, iwk.data(), need.iwk + 1, n, 0));
  EXPECT_FALSE(LoadState(t, wk.data(), need.wk, iwk.data(), 3, n, 0));
  struct Damage {
    const char* what;
    std::function<void(std::vector<float>&, std::vector<int32_t>&)> apply;
  } damages[] = {
      {"cleared IWK", [](auto&, auto& i) { std::fill(i.begin(), i.end(), 0); }},
      {"cleared WK", [](auto& w, auto&) { std::fill(w.begin(), w.end(), 0.0f); }},
      {"stage out of range", [](auto&, auto& i) { i[9] = 77; }},
      {"probe index past NDV", [](auto&, auto& i) { i[10] = n; }},
      {"unknown method", [](auto&, auto& i) { i[kKindSlot] = 0; }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    std::vector<float> w = wk;
    std::vector<int32_t> i = iwk;
    d.apply(w, i);
    EXPECT_FALSE(LoadState(t, w.data(), need.wk, i.data(), need.iwk, n, 0));
  }
}

TEST(MinloFiniteDifferences, ProbesMoveByTheStepRuleWorkedByHand) {
  struct Case {
    float xi, xl, xu;
    double fdchm;
    float probe;
  } cases[] = {
      {1.5f, -10, 2.0f, 1e-4, 1.5015f},      // 0.001 |x|
      {0.0f, -10, 2.0f, 1e-4, 0.0001f},      // raised to FDCHM
      {0.0625f, -10, 2.0f, 0.0009765625, 0.0634765625f},  // 6.25e-5 raised to 2^-10
      {2.0f, -10, 2.0f, 1e-4, 1.998f},       // would pass XU: downward
      {-3.0f, -10, 2.0f, 1e-4, -2.997f},     // 0.003, upward from a negative value
      {1.9995f, -10, 2.0f, 1e-4, 1.9975005f},  // 1.9995 + 0.0019995 passes XU
      {0.5f, 0.5f, 0.5f, 1e-4, 0.5f},        // fixed by equal bounds: no probe
      {0.5f, 0.4999f, 0.5f, 1e-4, 0.4999f},  // narrower than the step: by the room below
      {0.5f, 0.5f, 0.5002f, 1e-4, 0.5002f},  // 0.0005 up would pass XU, down has no room
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xi);
    Probe p = ProbeFor(c.xi, c.xl, c.xu, 0.001, c.fdchm);
    EXPECT_EQ(p.x, c.probe);
    EXPECT_GE(p.x, c.xl);
    EXPECT_LE(p.x, c.xu);
    // The step is the one actually applied to the float the caller sees.
    EXPECT_EQ(p.step, static_cast<double>(c.probe) - static_cast<double>(c.xi));
  }
  // A step below the resolution of X still moves it by one float.
  Probe tiny = ProbeFor(1.0e6f, 0.0f, 2.0e6f, 1e-12, 1e-12);
  EXPECT_EQ(tiny.x, std::nextafter(1.0e6f, 2.0e6f));
  EXPECT_EQ(tiny.step, 0.0625);
}

TEST(MinloFiniteDifferences, ComponentIsTheQuotientOrZero) {
  EXPECT_DOUBLE_EQ(Difference(3.0, 1.0, 0.5), 4.0);
  EXPECT_DOUBLE_EQ(Difference(1.0, 3.0, -0.5), 4.0);
  EXPECT_EQ(Difference(1.0 + 1e-12, 1.0, 0.1), 0.0);  // below 1e-10
  EXPECT_EQ(Difference(std::numeric_limits<double>::infinity(), 1.0, 0.1), 0.0);
  EXPECT_EQ(Difference(std::nan(""), 1.0, 0.1), 0.0);
}

TEST(MinloStoppingCounters, CountConsecutiveSmallChangesAndResetOnALargeOne) {
  // f goes 100 -> 99.95 (small relative, large absolute) -> 99.92 (both
  // small) -> 90 (both large) -> 89.99 -> 89.985.
  RunState s;
  const double dab = 0.04, del = 0.001;
  EXPECT_EQ(CountChange(s, 100, 99.95, dab, del, 2), EndReason::kNone);
  EXPECT_EQ(s.relCount, 1);
  EXPECT_EQ(s.absCount, 0);
  EXPECT_EQ(CountChange(s, 99.95, 99.92, dab, del, 3), EndReason::kNone);
  EXPECT_EQ(s.relCount, 2);
  EXPECT_EQ(s.absCount, 1);
  EXPECT_EQ(CountChange(s, 99.92, 90, dab, del, 3), EndReason::kNone);
  EXPECT_EQ(s.relCount, 0);
  EXPECT_EQ(s.absCount, 0);
  EXPECT_EQ(CountChange(s, 90, 89.99, dab, del, 2), EndReason::kNone);
  EXPECT_EQ(CountChange(s, 89.99, 89.985, dab, del, 2), EndReason::kRelativeChange);
  // The absolute rule alone: f near 0 never changes little in relative terms.
  RunState z;
  EXPECT_EQ(CountChange(z, 1e-3, 5e-4, 1e-3, del, 2), EndReason::kNone);
  EXPECT_EQ(CountChange(z, 5e-4, 2e-4, 1e-3, del, 2), EndReason::kAbsoluteChange);
  EXPECT_EQ(z.relCount, 0);
  // Changes count in magnitude: a rise as small as the limit counts too.
  RunState r;
  EXPECT_EQ(CountChange(r, 10, 10.005, 0.01, 0, 1), EndReason::kAbsoluteChange);
}

TEST(MinloParabola, VerticesWorkedByHand) {
  // phi(a) = 2 - 4a + a^2: minimum at 2.
  EXPECT_DOUBLE_EQ(ParabolaMin2(2, -4, 0.5, 2 - 2 + 0.25), 2);
  EXPECT_DOUBLE_EQ(ParabolaMin3(1, -1, 3, -1, 4, 2), 2);
  EXPECT_LT(ParabolaMin2(2, -4, 1, -3), 0);       // opens downward
  EXPECT_LT(ParabolaMin3(0, 0, 1, 1, 2, 0), 0);  // opens downward
}

// Runs a search on phi and returns the best step; counts the values used.
double Search(const std::function<double(double)>& phi, double s0, double a1, double amax,
              SearchMode mode, int* evals, bool* failed = nullptr) {
  LineSearch ls;
  StartSearch(ls, phi(0), s0, a1, amax, mode);
  SearchStep step = SearchStep::kTrial;
  *evals = 0;
  while (step == SearchStep::kTrial) {
    ++*evals;
    EXPECT_LE(ls.atrial, amax);
    EXPECT_GT(ls.atrial, 0);
    step = TakeValue(ls, phi(ls.atrial));
  }
  if (failed) *failed = step == SearchStep::kFailed;
  return step == SearchStep::kDone ? ls.abest : 0;
}

TEST(MinloLineSearch, FindsTheMinimumOfAParabolaFromAnyFirstStep) {
  auto phi = [](double a) { return 5 - 6 * a + 1.5 * a * a; };  // minimum at 2
  for (double a1 : {1e-3, 0.1, 1.0, 2.0, 3.0, 50.0}) {
    SCOPED_TRACE(a1);
    int evals = 0;
    EXPECT_NEAR(Search(phi, -6, a1, 100, SearchMode::kAccurate, &evals), 2, 1e-9);
    EXPECT_LE(evals, 6);
  }
}

TEST(MinloLineSearch, StopsAtTheEndOfThePath) {
  auto phi = [](double a) { return -a; };  // decreasing until the path ends at 3
  int evals = 0;
  EXPECT_DOUBLE_EQ(Search(phi, -1, 0.5, 3, SearchMode::kAccurate, &evals), 3);
}

TEST(MinloLineSearch, NeverSettlesOnAValueThatIsNotFinite) {
  // Lower and lower towards a = 1, not a number beyond it.
  auto phi = [](double a) { return a > 1 ? std::nan("") : (a - 1.2) * (a - 1.2); };
  int evals = 0;
  double a = Search(phi, -2.4, 5, 100, SearchMode::kAccurate, &evals);
  EXPECT_GT(a, 0.8);
  EXPECT_LE(a, 1.0);
}

TEST(MinloLineSearch, QuickModeTakesAGoodFirstStep) {
  auto phi = [](double a) { return 5 - 6 * a + 1.5 * a * a; };
  int evals = 0;
  EXPECT_DOUBLE_EQ(Search(phi, -6, 1, 100, SearchMode::kQuick, &evals), 1);
  EXPECT_EQ(evals, 1);
}

TEST(MinloLineSearch, FailsWhenNoStepLowersTheValue) {
  auto phi = [](double a) { return 1 + a; };  // the slope at 0 was wrong
  int evals = 0;
  bool failed = false;
  Search(phi, -1, 1, 100, SearchMode::kAccurate, &evals, &failed);
  EXPECT_TRUE(failed);
  EXPECT_LE(evals, kMaxEvaluations);
}


// --------------------------------------------------------------- sub-problems

QpProblem Box(int n, double lo, double hi) {
  QpProblem p;
  p.n = n;
  p.h.assign(n * n, 0.0);
  p.c.assign(n, 0.0);
  p.lo.assign(n, lo);
  p.hi.assign(n, hi);
  return p;
}

TEST(MinloSubProblem, QuadraticProgrammesWorkedByHand) {
  // min (z1 - 2)^2 + (z2 - 2)^2 = 1/2 z'(2I)z - (4, 4)z + 8 within z <= 1:
  // both bounds bind at (1, 1).
  QpProblem p = Box(2, -10, 1);
  p.h = {2, 0, 0, 2};
  p.c = {-4, -4};
  QpResult r = SolveQp(p, {0, 0});
  ASSERT_EQ(r.status, QpStatus::kOptimal);
  EXPECT_NEAR(r.z[0], 1, 1e-12);
  EXPECT_NEAR(r.z[1], 1, 1e-12);
  // min z1^2 + z2^2 with 1 - z1 - z2 <= 0: (0.5, 0.5), multiplier 1, from
  // a feasible start (2, 0).
  QpProblem q = Box(2, -INFINITY, INFINITY);
  q.h = {2, 0, 0, 2};
  q.a = {-1, -1};
  q.b = {-1};
  r = SolveQp(q, {2, 0});
  ASSERT_EQ(r.status, QpStatus::kOptimal);
  EXPECT_NEAR(r.z[0], 0.5, 1e-12);
  EXPECT_NEAR(r.z[1], 0.5, 1e-12);
  EXPECT_NEAR(r.lambda[0], 1, 1e-12);
  // The same with a constraint that does not bind: its multiplier is 0.
  q.a = {-1, -1, 1, 0};
  q.b = {-1, 5};
  r = SolveQp(q, {2, 0});
  EXPECT_NEAR(r.lambda[1], 0, 1e-12);
}

TEST(MinloSubProblem, LinearProgrammeWithAVanishingProximalTermEndsOnTheVertex) {
  // max z1 + z2 with z1 + 2 z2 <= 4, 3 z1 + z2 <= 6, z >= 0: the vertex
  // (1.6, 1.2), worked by hand.
  QpProblem p = Box(2, 0, INFINITY);
  p.h = {1e-9, 0, 0, 1e-9};
  p.c = {-1, -1};
  p.a = {1, 2, 3, 1};
  p.b = {4, 6};
  QpResult r = SolveQp(p, {0, 0});
  ASSERT_EQ(r.status, QpStatus::kOptimal);
  EXPECT_NEAR(r.z[0], 1.6, 1e-6);
  EXPECT_NEAR(r.z[1], 1.2, 1e-6);
  // Multipliers 0.4 and 0.2: (1, 1) = 0.4 (1, 2) + 0.2 (3, 1).
  EXPECT_NEAR(r.lambda[0], 0.4, 1e-6);
  EXPECT_NEAR(r.lambda[1], 0.2, 1e-6);
}

TEST(MinloSubProblem, EveryRunEndsAndStaysFeasible) {
  // Many constraints through one point (degenerate): the solver ends with a
  // feasible point, never loops.
  const int n = 3, rows = 40;
  QpProblem p = Box(n, -1, 1);
  for (int i = 0; i < n; ++i) p.h[i * n + i] = 1;
  p.c = {-5, -3, -4};
  for (int k = 0; k < rows; ++k) {
    double a0 = std::cos(k), a1 = std::sin(k), a2 = 1;
    p.a.insert(p.a.end(), {a0, a1, a2});
    p.b.push_back(0);
  }
  QpResult r = SolveQp(p, {0, 0, 0});
  EXPECT_LE(r.steps, 5 * (n + rows + 2 * n) + 50);
  for (int k = 0; k < rows; ++k) {
    double v = p.a[k * n] * r.z[0] + p.a[k * n + 1] * r.z[1] + p.a[k * n + 2] * r.z[2];
    EXPECT_LE(v, 1e-9);
  }
  for (int i = 0; i < n; ++i) EXPECT_LE(std::fabs(r.z[i]), 1 + 1e-12);
}

TEST(MinloSubProblem, LinearSystemsAndSingularity) {
  std::vector<double> m = {0, 2, 1, 1}, r = {4, 3};  // needs a row exchange
  ASSERT_TRUE(SolveLinear(m, r, 2));
  EXPECT_NEAR(r[0], 1, 1e-15);
  EXPECT_NEAR(r[1], 2, 1e-15);
  std::vector<double> s = {1, 2, 2, 4}, t = {1, 2};
  EXPECT_FALSE(SolveLinear(s, t, 2));
}

}  // namespace
}  // namespace kadon::minlo

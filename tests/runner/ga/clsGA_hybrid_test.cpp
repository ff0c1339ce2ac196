// The genetic algorithm's settings, calling protocol and real-coded method:
// stores, seeding, elitism, restarts, the operators with scripted draws and
// the refusal of calls outside the contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runner/ga/clsGA.h"
#include "tests/runner/ga/ga_test_support.h"

namespace kadon {
namespace {

using gatest::Scripted;
using gatest::Settings;
using A = GaTestAccess;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A quadratic with its least value 0 at (0.3, 0.7).
double Quadratic(double x1, double x2) {
  // Each term is non-negative, so every objective is at least 0. Variable 2 counts twice, so at
  // (0, 0) the value is 0.09 + 2 * 0.49 = 1.07.
  return (x1 - 0.3) * (x1 - 0.3) + 2 * (x2 - 0.7) * (x2 - 0.7);
}

// The caller's arrays for `s`.
struct Arrays {
  GaMatrix gx;
  std::vector<double> Fit;
  // Fit has one entry more than there are individuals: index 0 is unused and individuals sit at
  // 1..tnpop, matching the one-based rows of gx.
  explicit Arrays(const Settings& s) : gx(s.tnpop, s.tndv()), Fit(s.tnpop + 1, 0.0) {}
};

// Writes the objective of each individual into Fit[1..npop] and leaves Fit[0] alone. It reads only
// variables 1 and 2, so it suits settings with exactly two design variables.
void Evaluate(const GaMatrix& gx, int npop, std::vector<double>& Fit) {
  for (int k = 1; k <= npop; ++k) Fit[k] = Quadratic(gx(k, 1), gx(k, 2));
}

// The test is negated so that a NaN entry fails it as well; a plain comparison with the bounds
// would let NaN pass. xl and xu are zero-based while gx is one-based, hence j - 1.
bool WithinBounds(const GaMatrix& gx, const Settings& s) {
  for (int i = 1; i <= s.tnpop; ++i)
    for (int j = 1; j <= s.tndv(); ++j)
      if (!(gx(i, j) >= s.xl[j - 1] && gx(i, j) <= s.xu[j - 1])) return false;
  return true;
}

// Copies columns 1..Upper2 of row i and skips column 0, so row comparisons in these tests ignore
// the unused index.
std::vector<double> Row(const GaMatrix& m, int i) {
  std::vector<double> r;
  for (int j = 1; j <= m.Upper2(); ++j) r.push_back(m(i, j));
  return r;
}

// ---------------------------------------------------------------- settings

struct InitCase {
  const char* name;
  std::vector<float> xl, xu;
  std::vector<int> leng;
  // iErrorIn is the code handed to Initialize; iErrorOut is what comes back. A run without errors
  // must return iErrorIn untouched.
  int iErrorIn;
  int iErrorOut;
};

// Variables are checked in order, and a later error overwrites an earlier one. Equal bounds on
// variable 1 followed by length 0 on variable 2 gives 2, while the reverse order gives 1. On a
// single variable the length check follows the bounds check, so that case yields 2. Inverted
// bounds count as a bounds error, code 1.
TEST(ClsGaInitialize, ReportsTheLastErrorFound) {
  const InitCase cases[] = {
      {"valid", {0, 0}, {1, 1}, {12, 12}, 0, 0},
      {"equal bounds", {0, 0.5f}, {1, 0.5f}, {12, 12}, 0, 1},
      {"length below 1", {0, 0}, {1, 1}, {12, 0}, 0, 2},
      {"negative length", {0}, {1}, {-3}, 0, 2},
      {"equal bounds then length 0", {0.5f, 0}, {0.5f, 1}, {12, 0}, 0, 2},
      {"length 0 then equal bounds", {0, 0.5f}, {1, 0.5f}, {0, 12}, 0, 1},
      {"both on one variable", {0.5f}, {0.5f}, {0}, 0, 2},
      {"no error keeps the caller's code", {0, 0}, {1, 1}, {12, 12}, 7, 7},
      {"inverted bounds", {0.3f}, {0.01f}, {12}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s;
    s.xl = c.xl;
    s.xu = c.xu;
    s.leng = c.leng;
    clsGA g;
    // Apply returns the error code written by Initialize.
    EXPECT_EQ(s.Apply(g, c.iErrorIn), c.iErrorOut);
    // Initialize completes all the same: the stores exist.
    EXPECT_EQ(g.PopH().Upper1(), s.tnpop);
    EXPECT_EQ(g.PopH().Upper2(), s.tndv());
  }
}

struct SizeCase {
  std::vector<int> leng;
  int sumLeng;
  double clen;
  // clen is fractional; rounded and whole are two integer forms of it. The expected clen values
  // follow sumLeng / 8 + 1; for example 36 bits give 5.5, which rounds to 6 and truncates to 5.
  int rounded, whole;
};

TEST(ClsGaInitialize, DerivedSizes) {
  const SizeCase cases[] = {
      {{12, 12}, 24, 4.0, 4, 4},
      {{12}, 12, 2.5, 2, 2},  // the half goes to the even number
      {{12, 12, 12}, 36, 5.5, 6, 5},
      {{8}, 8, 2.0, 2, 2},
      {{1}, 1, 1.125, 1, 1},
  };
  for (const auto& c : cases) {
    Settings s;
    s.leng = c.leng;
    s.xl.assign(c.leng.size(), 0.0f);
    s.xu.assign(c.leng.size(), 1.0f);
    clsGA g;
    s.Apply(g);
    SCOPED_TRACE(c.sumLeng);
    EXPECT_EQ(g.SumLeng(), c.sumLeng);
    EXPECT_EQ(g.Clen(), c.clen);
    // 2.5 rounds to 2 and 5.5 to 6: rounding goes half to even, not half up.
    EXPECT_EQ(g.RoundedClen(), c.rounded);
    EXPECT_EQ(g.WholeClen(), c.whole);
    // The bit-string population is as wide as the rounded clen.
    EXPECT_EQ(g.Pop().Upper2(), c.rounded);
  }
}

// All four methods build the bit-string stores: 36 bits give 6 columns, and Family has one row
// fewer than the population. Only methods 8 and 9 also build the real-coded stores, tndv columns
// wide. For the other methods those stores report an upper bound of -1, which means empty.
TEST(ClsGaInitialize, StoresByMethod) {
  for (int method : {6, 7, 8, 9}) {
    SCOPED_TRACE(method);
    Settings s;
    s.Method = method;
    s.tnpop = 5;
    s.leng = {12, 12, 12};
    s.xl = {0, 0, 0};
    s.xu = {1, 1, 1};
    clsGA g;
    s.Apply(g);
    EXPECT_EQ(g.Pop().Upper1(), 5);
    EXPECT_EQ(g.Pop().Upper2(), 6);
    EXPECT_EQ(g.Pop2().Upper1(), 5);
    EXPECT_EQ(g.Pop2().Upper2(), 6);
    EXPECT_EQ(g.Family().Upper1(), 4);
    EXPECT_EQ(g.Family().Upper2(), 6);
    const bool real = method >= 8;
    EXPECT_EQ(g.HasRealStores(), real);
    EXPECT_EQ(g.PopH().Upper1(), real ? 5 : -1);
    EXPECT_EQ(g.PopH().Upper2(), real ? 3 : -1);
    EXPECT_EQ(g.PopH2().Upper1(), real ? 5 : -1);
    EXPECT_EQ(g.FamilyH().Upper1(), real ? 4 : -1);
    EXPECT_EQ(g.FamilyH().Upper2(), real ? 3 : -1);
  }
}

TEST(ClsGaInitialize, IndexZeroStaysZeroOverARun) {
  Settings s;
  s.tpm = 0.3;
  s.xl = {-1, 0.5f};
  s.xu = {1, 2};
  clsGA g;
  s.Apply(g);
  Arrays a(s);
  int info = 0, iGen = 0;
  // info starts at 0, so the first pass must be let through explicitly. After that the loop stops
  // as soon as GA reports the end of the run.
  for (int call = 0; call < 40 && (call == 0 || info != 0); ++call) {
    g.GA(info, s.Method, iGen, a.gx, a.Fit, 0);
    Evaluate(a.gx, s.tnpop, a.Fit);
    // Row 0 and column 0 are padding in every real-coded store, and none of the operators may
    // write into them over a whole run.
    for (const GaMatrix* m : {&g.PopH(), &g.PopH2(), &g.FamilyH()}) {
      for (int i = 0; i <= m->Upper1(); ++i) ASSERT_EQ((*m)(i, 0), 0.0);
      for (int j = 0; j <= m->Upper2(); ++j) ASSERT_EQ((*m)(0, j), 0.0);
    }
  }
}

// The first Finish compares with a previous best of 0, so three equal bests leave the counter at
// 2.
TEST(ClsGaInitialize, StagnationStateSurvives) {
  clsGA g;
  Settings s;
  s.Apply(g);
  bool finishing = false;
  for (int i = 0; i < 3; ++i) g.Finish(9.95, finishing);
  ASSERT_EQ(g.StagnantCount(), 2);
  // Initialize does not reset the stagnation counter or the last best. They carry over into the
  // next run on the same instance, as the stagnation protocol test relies on.
  s.Apply(g);
  EXPECT_EQ(g.StagnantCount(), 2);
  EXPECT_EQ(g.LastBest(), 9.95);
}

// ---------------------------------------------------------------- protocol

TEST(ClsGaProtocol, FirstCallHandsBackTheInitialPopulation) {
  // gx(1, 1) = 0 marks the caller's design as unseeded, so the whole population is drawn. The NaN
  // entries show that every one of them is overwritten with a value inside the bounds.
  for (int method : {8, 9}) {
    Settings s;
    s.Method = method;
    clsGA g;
    s.Apply(g);
    Arrays a(s);
    for (int i = 1; i <= s.tnpop; ++i)
      for (int j = 1; j <= s.tndv(); ++j) a.gx(i, j) = (i == 1 && j == 1) ? 0.0 : kNaN;
    int info = 0, iGen = 0;
    g.GA(info, method, iGen, a.gx, a.Fit, 0);
    EXPECT_EQ(info, 1);
    EXPECT_EQ(iGen, 1);
    EXPECT_TRUE(WithinBounds(a.gx, s));
  }
}

// With a limit of one generation, the second call ends the run. It still advances iGen, to 2.
TEST(ClsGaProtocol, GenerationLimitOfOne) {
  Settings s;
  s.tmaxgen = 1;
  clsGA g;
  s.Apply(g);
  Arrays a(s);
  int info = 0, iGen = 0;
  g.GA(info, s.Method, iGen, a.gx, a.Fit, 0);
  Evaluate(a.gx, s.tnpop, a.Fit);
  const GaMatrix before = a.gx;
  const std::vector<double> objectives = a.Fit;
  g.GA(info, s.Method, iGen, a.gx, a.Fit, 0);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(iGen, 2);
  EXPECT_EQ(a.gx, before);
  // The caller's objectives are not turned into fitness values once the generation limit ends the
  // run.
  EXPECT_EQ(a.Fit, objectives) << "Fit must not be evaluated";
}

// With these settings the run hands out exactly 500 populations before info drops to 0, and iGen
// then stands one past the last population. The ASSERT_LE stops the loop if the limit never takes
// effect.
TEST(ClsGaProtocol, FiveHundredPopulations) {
  for (int method : {8, 9}) {
    SCOPED_TRACE(method);
    Settings s;
    s.Method = method;
    s.tpm = 0.2;
    clsGA g;
    s.Apply(g);
    Arrays a(s);
    int info = 0, iGen = 0, populations = 0, lastPopulation = 0;
    const int kIError = 3;
    int iError = kIError;
    while (true) {
      g.GA(info, method, iGen, a.gx, a.Fit, iError);
      if (info == 0) break;
      ++populations;
      lastPopulation = iGen;
      // The objective never gets near 0, so the run cannot stagnate.
      for (int k = 1; k <= s.tnpop; ++k) a.Fit[k] = 1 + Quadratic(a.gx(k, 1), a.gx(k, 2));
      ASSERT_LE(populations, 600);
    }
    EXPECT_EQ(populations, 500);
    EXPECT_EQ(lastPopulation, 500);
    EXPECT_EQ(iGen, 501);
    // GA leaves the caller's error code as it was.
    EXPECT_EQ(iError, kIError);
  }
}

// On continuing calls GA only clears info when the run ends. Any other nonzero value the caller
// puts there comes back unchanged.
TEST(ClsGaProtocol, InfoKeepsTheCallersValue) {
  Settings s;
  s.Method = 8;
  clsGA g;
  s.Apply(g);
  Arrays a(s);
  int info = 0, iGen = 0;
  g.GA(info, s.Method, iGen, a.gx, a.Fit, 0);
  for (int call = 0; call < 5; ++call) {
    Evaluate(a.gx, s.tnpop, a.Fit);
    info = 7;
    g.GA(info, s.Method, iGen, a.gx, a.Fit, 0);
    EXPECT_EQ(info, 7);
  }
}

// Under minimisation an objective of 0 gives fitness 1 / (0 + 1/10) = 10, so the best value never
// changes between calls.
TEST(ClsGaProtocol, StagnationEndsTheRunAndLeavesGx) {
  for (int method : {8, 9}) {
    SCOPED_TRACE(method);
    Settings s;
    s.Method = method;
    clsGA g;
    s.Apply(g);
    Arrays a(s);
    int info = 0, iGen = 0;
    g.GA(info, method, iGen, a.gx, a.Fit, 0);
    // Objective 0 everywhere: fitness 10 each time. The first continuing
    // call compares with 0; the next four are stagnant.
    for (int call = 1; call <= 5; ++call) {
      // The fill also zeroes Fit[0], which GA ignores.
      std::fill(a.Fit.begin(), a.Fit.end(), 0.0);
      const GaMatrix before = a.gx;
      g.GA(info, method, iGen, a.gx, a.Fit, 0);
      if (call < 5) {
        EXPECT_NE(info, 0) << "call " << call;
      } else {
        EXPECT_EQ(info, 0);
        // The stopping call hands back gx exactly as it was evaluated.
        EXPECT_EQ(a.gx, before);
      }
    }
    EXPECT_EQ(g.StagnantCount(), 4);

    // A new run on the same instance starts with the counter at 4: its first
    // stagnant generation ends it.
    s.Apply(g);
    info = 0;
    iGen = 0;
    g.GA(info, method, iGen, a.gx, a.Fit, 0);
    std::fill(a.Fit.begin(), a.Fit.end(), 0.0);
    const GaMatrix before = a.gx;
    g.GA(info, method, iGen, a.gx, a.Fit, 0);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(iGen, 2);
    EXPECT_EQ(a.gx, before);
  }
}

// ----------------------------------------------------------------- seeding

TEST(ClsGaSeeding, IndividualOneTakesTheCallersDesign) {
  struct Case {
    const char* name;
    double g11, g12;
    std::vector<double> expected;  // individual 1 after the start
  };
  // Draws 0.125 and 0.25 for individual 1 on bounds [0, 1] and [2, 4]:
  // 0.125 and 2.5.
  const Case cases[] = {
      {"seeded", 0.75, 3.0, {0.75, 3.0}},
      {"first value 0: not seeded", 0.0, 3.0, {0.125, 2.5}},
      {"outside: clamped to the nearer bound", 5.0, -1.0, {1.0, 2.0}},
      {"partly outside", -0.5, 3.5, {0.0, 3.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The four scripted values are the uniform draws for the two individuals' two variables,
    // consumed in order.
    Scripted t({0.125f, 0.25f, 0.5f, 0.75f});
    Settings s;
    s.tnpop = 2;
    s.xl = {0, 2};
    s.xu = {1, 4};
    s.Apply(*t.ga);
    Arrays a(s);
    a.gx(1, 1) = c.g11;
    a.gx(1, 2) = c.g12;
    int info = 0, iGen = 0;
    t.ga->GA(info, s.Method, iGen, a.gx, a.Fit, 0);
    // A seeded design replaces the drawn one, clamped into the bounds. So -0.5 becomes 0 on [0,
    // 1], and 5 and -1 become 1 and 2.
    EXPECT_EQ(Row(a.gx, 1), c.expected);
    EXPECT_EQ(Row(t.ga->PopH(), 1), c.expected);
    // Individual 1's draws are made all the same: individual 2 has the
    // third and fourth draws (0.5 and 2 + 2 * 0.75).
    EXPECT_EQ(Row(a.gx, 2), (std::vector<double>{0.5, 3.5}));
    // 'S' is the generator's seeding event and each '.' one draw: the seed, then two draws per
    // individual.
    EXPECT_EQ(t.source->Events(), "S....");
  }
}

// ------------------------------------------------------ bounds and elitism

// Runs `calls` generations, checking after every call that gx lies within
// the bounds, that individual tnpop is the best design of the population
// just evaluated and that the least objective never rises. Returns the
// least objectives of the first and the last population.
std::pair<double, double> CheckElitistRun(const Settings& s, int calls) {
  clsGA g;
  s.Apply(g);
  Arrays a(s);
  int info = 0, iGen = 0;
  g.GA(info, s.Method, iGen, a.gx, a.Fit, 0);
  // -1 marks "not yet set", which works because Quadratic is never negative. previousLeast starts
  // at infinity so that the first comparison always passes.
  double firstLeast = -1;
  double previousLeast = std::numeric_limits<double>::infinity();
  for (int call = 0; call < calls && info != 0; ++call) {
    EXPECT_TRUE(WithinBounds(a.gx, s));
    Evaluate(a.gx, s.tnpop, a.Fit);
    const double least = *std::min_element(a.Fit.begin() + 1, a.Fit.end());
    if (firstLeast < 0) firstLeast = least;
    EXPECT_LE(least, previousLeast) << "generation " << iGen;
    previousLeast = least;
    const GaMatrix evaluated = a.gx;
    const std::vector<double> objectives = a.Fit;
    g.GA(info, s.Method, iGen, a.gx, a.Fit, 0);
    // On the call that ends the run gx is not replaced, so there is no kept individual to check.
    if (info == 0) break;
    // The kept individual is a design of the evaluated population with the
    // least objective (designs of converged populations may differ in the
    // last bits while their fitness values tie; the first of them is kept).
    const std::vector<double> kept = Row(a.gx, s.tnpop);
    bool found = false;
    for (int k = 1; k <= s.tnpop && !found; ++k)
      found = Row(evaluated, k) == kept && objectives[k] <= least * (1 + 1e-12);
    EXPECT_TRUE(found) << "generation " << iGen;
  }
  return {firstLeast, previousLeast};
}

// Both methods are run with and without mutation, on bounds that contain the minimum at (0.3,
// 0.7).
TEST(ClsGaElitism, BestIsKeptAndTheLeastObjectiveNeverRises) {
  for (int method : {8, 9}) {
    for (double tpm : {0.0, 0.3}) {
      SCOPED_TRACE(testing::Message() << "Method " << method << " tpm " << tpm);
      Settings s;
      s.Method = method;
      s.tpm = tpm;
      s.xl = {-1, 0};
      s.xu = {1, 2};
      const auto [first, last] = CheckElitistRun(s, 300);
      // 300 generations must improve on the first population.
      EXPECT_LT(last, first);
      // With restarts the search reaches the minimum at (0.3, 0.7).
      if (method == 9) {
        EXPECT_LT(last, 1e-3);
      }
    }
  }
}

// The designs are written straight into PopH after the first call. The elite is taken from that
// store, not from the caller's gx.
TEST(ClsGaElitism, TiesKeepTheFirstBest) {
  Scripted t;
  Settings s;
  s.Method = 8;
  s.tnpop = 4;
  s.Apply(*t.ga);
  Arrays a(s);
  int info = 0, iGen = 0;
  t.ga->GA(info, s.Method, iGen, a.gx, a.Fit, 0);
  // Distinct designs for the check.
  for (int i = 1; i <= 4; ++i) {
    A::PopH(*t.ga)(i, 1) = 0.1 * i;
    A::PopH(*t.ga)(i, 2) = 0.2 * i;
  }
  // Individuals 2 and 4 share the least objective. Individual 2's design (0.2, 0.4) must end up as
  // the elite because it comes first.
  a.Fit = {0, 3, 1, 2, 1};  // individuals 2 and 4 tie for the least
  t.ga->GA(info, s.Method, iGen, a.gx, a.Fit, 0);
  EXPECT_EQ(Row(a.gx, 4), (std::vector<double>{0.2, 0.4}));
}

// ----------------------------------------------------------------- restart

TEST(ClsGaRestart, EquallyFitPopulationRestartsWhateverTheDraw) {
  // The draws cover 0, the middle and the largest float below 1 (1 - 2^-24). Equal fitness gives
  // average / best = 1, which exceeds 0.99 + 0.01 r for every r in [0, 1).
  for (float r : {0.0f, 0.5f, 1.0f - 1.0f / 16777216}) {
    SCOPED_TRACE(r);
    Scripted t({}, 0.25f);
    Settings s;
    s.tnpop = 4;
    s.Apply(*t.ga);
    Arrays a(s);
    a.gx(1, 1) = 0.9;
    a.gx(1, 2) = 0.8;
    int info = 0, iGen = 0;
    t.ga->GA(info, s.Method, iGen, a.gx, a.Fit, 0);
    ASSERT_EQ(Row(a.gx, 1), (std::vector<double>{0.9, 0.8}));
    const std::vector<double> best = Row(a.gx, 1);  // ties keep the first
    // Under minimisation all four objectives of 2 map to the same fitness.
    a.Fit = {0, 2, 2, 2, 2};
    t.source->ClearLog();
    t.source->Append({r});
    t.source->SetFill(0.5f);
    t.ga->GA(info, s.Method, iGen, a.gx, a.Fit, 0);
    EXPECT_EQ(info, 1);
    // After a restart every Fit entry is 0, index 0 included, before the fresh population is
    // handed back.
    EXPECT_EQ(a.Fit, std::vector<double>(5, 0.0));
    // The best design of the stalled population survives the restart in the last slot.
    EXPECT_EQ(Row(a.gx, 4), best);
    // A fresh population, not seeded: draws of 0.5 give 0.5.
    EXPECT_EQ(Row(a.gx, 1), (std::vector<double>{0.5, 0.5}));
    // r, then the re-seed and the fresh draws (4 x 2).
    EXPECT_EQ(t.source->Events(), ".S........");
  }
}

// Identical fitness would trigger a restart under method 9; method 8 takes no restart draw at all.
TEST(ClsGaRestart, MethodEightNeverRestarts) {
  Scripted t;
  Settings s;
  s.Method = 8;
  s.tnpop = 4;
  s.tpm = 0;
  s.Apply(*t.ga);
  Arrays a(s);
  int info = 0, iGen = 0;
  t.ga->GA(info, s.Method, iGen, a.gx, a.Fit, 0);
  a.Fit = {0, 2, 2, 2, 2};
  t.source->ClearLog();
  t.ga->GA(info, s.Method, iGen, a.gx, a.Fit, 0);
  // No restart draw: two pairs crossing (4 draws each), then one mutation
  // draw per individual and variable.
  EXPECT_EQ(t.source->Events(), std::string(2 * 4 + 4 * 2, '.'));
  // Fit keeps its size; only its contents are replaced.
  EXPECT_EQ(a.Fit.size(), 5u);
}

// The first argument is the divisor, so (8, 6) gives 6 / 8 = 0.75. A zero first argument gives 0
// instead of a division, and so does one as small as 1e-10, even when the quotient would be 1.
TEST(ClsGaRestart, CheckMatchHybrid) {
  clsGA g;
  double match = -1;
  g.CheckMatchHybrid(0, 5, match);
  EXPECT_EQ(match, 0);
  g.CheckMatchHybrid(1e-10, 1e-10, match);
  EXPECT_EQ(match, 0);
  g.CheckMatchHybrid(8, 6, match);
  EXPECT_EQ(match, 0.75);
}

// Fitness 1.0 and 0.99 give best 1 and average 0.995. With r = 0.25 the threshold is 0.9925, below
// 0.995, so the run restarts. With r = 0.75 it is 0.9975, so it does not.
TEST(ClsGaRestart, ThresholdLiesBetweenNinetyNineAndHundredPercent) {
  // Average / best = 0.995: restarts when 0.99 + 0.01 r < 0.995.
  for (auto [r, restarts] : {std::pair{0.25f, true}, std::pair{0.75f, false}}) {
    SCOPED_TRACE(r);
    Scripted t;
    Settings s;
    s.tnpop = 2;
    s.tminmax = 1;  // maximise: the objectives are the fitness
    s.Apply(*t.ga);
    Arrays a(s);
    int info = 0, iGen = 0;
    t.ga->GA(info, s.Method, iGen, a.gx, a.Fit, 0);
    a.Fit = {0, 1.0, 0.99};
    t.source->ClearLog();
    t.source->Append({r});
    t.ga->GA(info, s.Method, iGen, a.gx, a.Fit, 0);
    // A restart shows up as an 'S' seeding event in the log.
    EXPECT_EQ(t.source->Events().find('S') != std::string::npos, restarts);
  }
}

// --------------------------------------------------- one whole generation

TEST(ClsGaGeneration, MethodNineGenerationWorkedByHand) {
  // Two individuals on [0, 10] x [0, 10], tpc 1, tpm 1.
  // Start: draws 0.125, 0.25, 0.375, 0.5 -> (1.25, 2.5) and (3.75, 5).
  Scripted t({0.125f, 0.25f, 0.375f, 0.5f});
  Settings s;
  s.tnpop = 2;
  s.tpm = 1;
  s.xl = {0, 0};
  s.xu = {10, 10};
  s.Apply(*t.ga);
  Arrays a(s);
  int info = 0, iGen = 0;
  t.ga->GA(info, s.Method, iGen, a.gx, a.Fit, 0);
  ASSERT_EQ(Row(a.gx, 1), (std::vector<double>{1.25, 2.5}));
  ASSERT_EQ(Row(a.gx, 2), (std::vector<double>{3.75, 5}));

  // Objectives 0.1 and 0.9: fitness 5 and 1; best 5, average 3; scaled 6
  // and 0; match 0.6, no restart.
  a.Fit = {0, 0.1, 0.9};
  t.source->ClearLog();
  // The order of draws in a method 9 generation is: restart draw, then four crossover draws for
  // the only pair, then three draws (u0, u, s) for each individual and variable, 1 + 4 + 12 = 17
  // in all. Selection takes no draw here because the best fitness is positive.
  t.source->Append({0.5f,                     // r
                    0.5f, 0.75f, 0.25f, 0.5f,  // crossover: u, v (k = 2), a, b
                    0.5f, 0.5f, 0.75f,         // mutation 1,1: up
                    0.5f, 0.5f, 0.5f,          // 1,2: s = 0.5 -> down
                    0.5f, 0.25f, 0.25f,        // 2,1: down
                    0.5f, 0.5f, 0.875f});      // 2,2: up
  t.ga->GA(info, s.Method, iGen, a.gx, a.Fit, 0);
  EXPECT_EQ(t.source->Events(), std::string(17, '.'));
  // Fit is handed back holding the scaled fitness. Best 5 and average 3 become 6 and 0: the
  // average stays and the maximum doubles to 2 * 3.
  EXPECT_NEAR(a.Fit[1], 6, 1e-12);
  EXPECT_NEAR(a.Fit[2], 0, 1e-12);

  // Selection: individual 2 (d = 1) at factor 1.8 would reach x1 = -0.75;
  // at 1.44 it lands at (0.15, 1.4).
  // Crossover at k = 2: y = 0.75 * 2.5 + 0.25 * 1.4 = 2.225;
  //   x2(2) = 0.5 * 1.4 + 0.5 * 2.5 = 1.95.
  // Mutation with f = (1 - 5/10)^4 = 0.0625:
  //   1.25 + 0.0625 * 0.5 * 8.75 = 1.5234375
  //   2.225 - 0.0625 * 0.5 * 2.225 = 2.15546875
  //   (individual 2 is then replaced by the elite)
  // Elitism: individual 2 becomes the best, (1.25, 2.5).
  EXPECT_NEAR(a.gx(1, 1), 1.5234375, 1e-12);
  EXPECT_NEAR(a.gx(1, 2), 2.15546875, 1e-12);
  EXPECT_EQ(Row(a.gx, 2), (std::vector<double>{1.25, 2.5}));
  // The mating pool is cleared after the generation.
  EXPECT_EQ(Row(t.ga->PopH2(), 1), (std::vector<double>{0, 0}));
}

// 21 draws: 1 for the restart, 4 for selection by index, 2 pairs × 4 for crossover, and 4 × 2 for
// mutation.
TEST(ClsGaGeneration, DrawsOfAGenerationWithoutFitnessToSteerBy) {
  // All objectives NaN: fitness 0 everywhere, so the selection picks by
  // index (one draw each) after the restart draw.
  Scripted t;
  Settings s;
  s.tnpop = 4;
  s.tpm = 0;
  s.Apply(*t.ga);
  Arrays a(s);
  int info = 0, iGen = 0;
  t.ga->GA(info, s.Method, iGen, a.gx, a.Fit, 0);
  a.Fit = {0, kNaN, kNaN, kNaN, kNaN};
  t.source->ClearLog();
  t.ga->GA(info, s.Method, iGen, a.gx, a.Fit, 0);
  EXPECT_EQ(t.source->Events(), std::string(1 + 4 + 2 * 4 + 4 * 2, '.'));
  EXPECT_TRUE(WithinBounds(a.gx, s));
  // NaN objectives come back as fitness 0, so the caller never sees NaN in Fit.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(a.Fit[k], 0.0);
}

// ---------------------------------------------------------------- operators

// An instance of one or more variables on the given bounds with PopH set.
struct OperatorSetup {
  Scripted t;
  Settings s;
  OperatorSetup(std::vector<std::vector<double>> pop, std::vector<float> xl,
                std::vector<float> xu, std::vector<float> draws = {}, double tpc = 1,
                double tpm = 0)
      : t(std::move(draws)) {
    // The population size and the number of variables come from the given rows. Each variable gets
    // 12 bits, which is a valid length, so Initialize reports no length error.
    s.tnpop = static_cast<int>(pop.size());
    s.xl = xl;
    s.xu = xu;
    s.leng.assign(xl.size(), 12);
    s.tpc = tpc;
    s.tpm = tpm;
    s.Apply(*t.ga);
    // The same designs go into PopH and PopH2, because the operators read the population from one
    // store or the other. Inputs are zero-based and stores one-based.
    for (int i = 1; i <= s.tnpop; ++i)
      for (int j = 1; j <= s.tndv(); ++j) {
        A::PopH(*t.ga)(i, j) = pop[i - 1][j - 1];
        A::PopH2(*t.ga)(i, j) = pop[i - 1][j - 1];
      }
  }
  clsGA& ga() { return *t.ga; }
};

TEST(ClsGaSelectionHybrid, MovesTowardsTheBestWithinBounds) {
  struct Case {
    const char* name;
    // The upper bound applies to both variables; the lower bound is 0.
    float upper;      // of both variables
    double expected;  // new first variable of the weak individual
  };
  // Best at 1, weak individual (scaled fitness 0) at 0: it lands at the
  // factor that first keeps it within [0, upper].
  const Case cases[] = {
      {"1.8 fits", 2.0f, 1.8},
      {"1.44", 1.5f, 1.44},
      {"1.152", 1.2f, 1.152},
      {"0.9216", 1.0f, 0.9216},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OperatorSetup o({{1, 1}, {0, 0.5}, {0.5, 0.5}}, {0, 0}, {c.upper, c.upper});
    // Fitness {0, 4, 0, 2}: individual 1 is the best at 4, individual 2 has d = 1 - 0/4 = 1, and
    // individual 3 has d = 0.5. Each weak individual moves to x + d · factor · (best - x), and the
    // factor shrinks by 0.8 (1.8, 1.44, 1.152, 0.9216) until the new point fits.
    A::SelectionHybrid(o.ga(), {0, 4, 0, 2}, 1, 1.8);
    const GaMatrix& p2 = o.ga().PopH2();
    EXPECT_EQ(Row(p2, 1), (std::vector<double>{1, 1})) << "the best stays";
    EXPECT_NEAR(p2(2, 1), c.expected, 1e-12);
    // Variable 2 starts at 0.5 with the best at 1, so it moves by 0.5 · factor.
    EXPECT_NEAR(p2(2, 2), 0.5 + 0.5 * c.expected, 1e-12);
    // d = 1 - 2/4 = 0.5: 0.5 + 0.5 * 0.5 * 1.8 = 0.95 always fits.
    EXPECT_NEAR(p2(3, 1), 0.95, 1e-12);
    // Selection uses no draws while the best fitness is positive.
    EXPECT_EQ(o.t.source->Draws(), 0);
  }
}

TEST(ClsGaSelectionHybrid, ShrinkRecomputesFromTheFirstVariable) {
  // Variable 1 fits at 1.8 but variable 2 does not until 1.152: variable 1
  // must use the same factor.
  OperatorSetup o({{1, 1}, {0, 0}}, {0, 0}, {2, 1.2f});
  // Variable 2 fails at 1.8 and 1.44 on [0, 1.2], so both variables are recomputed with 1.152
  // rather than keeping the first factor that suited variable 1.
  A::SelectionHybrid(o.ga(), {0, 1, 0}, 1, 1.8);
  EXPECT_NEAR(o.ga().PopH2()(2, 1), 1.152, 1e-12);
  EXPECT_NEAR(o.ga().PopH2()(2, 2), 1.152, 1e-12);
}

TEST(ClsGaSelectionHybrid, NoPositiveBestFitnessPicksByIndex) {
  // k = 1 + floor(0.5 + 3u): 0 -> 1, 0.1 -> 1, 0.2 -> 2, 0.99 -> 4.
  OperatorSetup o({{1}, {2}, {3}, {4}}, {0}, {10}, {0.0f, 0.1f, 0.2f, 0.99f});
  // With every fitness at 0 there is no best to move towards, so each slot is filled by an
  // individual picked with one draw.
  A::SelectionHybrid(o.ga(), {0, 0, 0, 0, 0}, 1, 1.8);
  const GaMatrix& p2 = o.ga().PopH2();
  EXPECT_EQ(p2(1, 1), 1);
  EXPECT_EQ(p2(2, 1), 1);
  EXPECT_EQ(p2(3, 1), 2);
  EXPECT_EQ(p2(4, 1), 4);
  EXPECT_EQ(o.t.source->Draws(), 4);
}

// On [0.3, 0.01] no factor can satisfy both bounds. The shrinking has to stop anyway, and the weak
// individual is copied unchanged.
TEST(ClsGaSelectionHybrid, InvertedBoundsEndTheShrinkLoop) {
  OperatorSetup o({{0.3}, {0.1}}, {0.3f}, {0.01f});
  A::SelectionHybrid(o.ga(), {0, 1, 0}, 1, 1.8);
  EXPECT_EQ(o.ga().PopH2()(2, 1), 0.1) << "copied unchanged";
  EXPECT_EQ(o.ga().PopH2()(1, 1), 0.3);
}

TEST(ClsGaCrossoverHybrid, BlendsAtKAndExchangesTheRest) {
  // u 0.5, v 0.5 (k = 1 + floor(0.5 + 2 * 0.5) = 2), a 0.25, b 0.5.
  // y = 0.75 * 2 + 0.25 * 5 = 2.75; x2(2) = 0.5 * 5 + 0.5 * 2 = 3.5 with
  // the old x1(2); variable 3 exchanged, variable 1 stays.
  OperatorSetup o({{1, 2, 3}, {4, 5, 6}}, {0, 0, 0}, {10, 10, 10},
                  {0.5f, 0.5f, 0.25f, 0.5f});
  // With three variables, variable 1 lies before the blend point k = 2 and is left alone. Variable
  // 3 lies after it and is swapped between the pair.
  A::CrossoverHybrid(o.ga());
  EXPECT_EQ(Row(o.ga().PopH2(), 1), (std::vector<double>{1, 2.75, 6}));
  EXPECT_EQ(Row(o.ga().PopH2(), 2), (std::vector<double>{4, 3.5, 3}));
  EXPECT_EQ(o.t.source->Draws(), 4);
}

TEST(ClsGaCrossoverHybrid, CrossingTestAndPairs) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> pop;
    double tpc;
    std::vector<float> draws;
    std::vector<std::vector<double>> expected;
    long draws_made;
  };
  // The pair crosses when u ≤ tpc. A pair that does not cross uses only its u draw, so "u above
  // tpc" makes one draw and "tpc 0" makes one per pair.
  const Case cases[] = {
      // One variable: k is always 1, nothing after it to exchange.
      // y = 0.5 * 2 + 0.5 * 4 = 3; x2 = 0.75 * 4 + 0.25 * 2 = 3.5.
      {"one variable", {{2}, {4}}, 1, {0.9f, 0.9f, 0.5f, 0.25f}, {{3}, {3.5}}, 4},
      {"u equal to tpc crosses", {{2}, {4}}, 0.5, {0.5f, 0.0f, 0.5f, 0.25f}, {{3}, {3.5}}, 4},
      {"u above tpc keeps the pair", {{2}, {4}}, 0.5, {0.5000001f}, {{2}, {4}}, 1},
      // Three individuals: one pair; individual 3 takes part in none.
      {"odd population", {{2}, {4}, {8}}, 1, {0.0f, 0.0f, 0.5f, 0.25f}, {{3}, {3.5}, {8}}, 4},
      {"tpc 0", {{2}, {4}, {6}, {8}}, 0, {0.5f, 0.5f}, {{2}, {4}, {6}, {8}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OperatorSetup o(c.pop, {0}, {10}, c.draws, c.tpc);
    A::CrossoverHybrid(o.ga());
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(Row(o.ga().PopH2(), static_cast<int>(i) + 1), c.expected[i]) << "individual " << i + 1;
    EXPECT_EQ(o.t.source->Draws(), c.draws_made);
  }
}

// Six individuals give three pairs, 3 × 4 = 12 draws, all of them crossing since 0.999 ≤ 1.
TEST(ClsGaCrossoverHybrid, EveryPairCrossesWithTpcOne) {
  // Draws near 1 still cross with tpc 1; each pair makes four draws.
  OperatorSetup o({{1}, {3}, {5}, {7}, {9}, {2}}, {0}, {10}, {}, 1);
  o.t.source->SetFill(0.999f);
  A::CrossoverHybrid(o.ga());
  EXPECT_EQ(o.t.source->Draws(), 12);
  // y = 0.001 x1 + 0.999 x2: every first member moved.
  EXPECT_NE(o.ga().PopH2()(1, 1), 1);
  EXPECT_NE(o.ga().PopH2()(3, 1), 5);
  EXPECT_NE(o.ga().PopH2()(5, 1), 9);
}

// The step scale is f = (1 - best / tMaxFit)^4. An upward step adds f · u · (xu - x), a downward
// one subtracts f · u · (x - xl), so neither leaves the bounds. With tpm 0.25, u0 = 0.25 mutates:
// 2 + 0.0625 · 0.5 · 8 = 2.25.
TEST(ClsGaMutationHybrid, StepsTowardsABound) {
  struct Case {
    const char* name;
    double tpm, best;
    std::vector<float> draws;  // u0, u, s
    double expected;           // from x = 2 on [0, 10], tMaxFit 10
    // The number of draws is 3 when the variable mutates and 1 when only u0 is drawn.
    long draws_made;
  };
  // best 5: f = (1 - 0.5)^4 = 0.0625.
  const Case cases[] = {
      {"s above 0.5: up", 1, 5, {0.5f, 0.5f, 0.75f}, 2 + 0.0625 * 0.5 * 8, 3},
      {"s at 0.5: down", 1, 5, {0.5f, 0.5f, 0.5f}, 2 - 0.0625 * 0.5 * 2, 3},
      {"s below 0.5: down", 1, 5, {0.5f, 0.5f, 0.25f}, 2 - 0.0625 * 0.5 * 2, 3},
      {"u0 equal to tpm mutates", 0.25, 5, {0.25f, 0.5f, 0.75f}, 2.25, 3},
      {"u0 above tpm keeps", 0.25, 5, {0.2500001f}, 2, 1},
      {"tpm 0", 0, 5, {0.5f}, 2, 1},
      {"best at tMaxFit: no step", 1, 10, {0.5f, 0.9f, 0.9f}, 2, 3},
      // best 0: f = 1, the largest step stays within the bound.
      {"largest step up", 1, 0, {0.0f, 0.99f, 0.99f}, 2 + 0.99f * 8.0, 3},
      {"largest step down", 1, 0, {0.0f, 0.99f, 0.1f}, 2 - 0.99f * 2.0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OperatorSetup o({{2}}, {0}, {10}, c.draws, 1, c.tpm);
    // The arguments after the instance are the value 1, the best fitness and tMaxFit 10.
    A::MutationHybrid(o.ga(), 1, c.best, 10);
    EXPECT_NEAR(o.ga().PopH2()(1, 1), c.expected, 1e-12);
    EXPECT_EQ(o.t.source->Draws(), c.draws_made);
  }
}

// With tpm 0 each of the 3 × 2 variables still makes its u0 draw. The draw is 0.001, above 0, so
// nothing moves.
TEST(ClsGaMutationHybrid, OneDrawPerVariableWithTpmZero) {
  OperatorSetup o({{1, 2}, {3, 4}, {5, 6}}, {0, 0}, {10, 10}, {}, 1, 0);
  o.t.source->SetFill(0.001f);
  A::MutationHybrid(o.ga(), 1, 5, 10);
  EXPECT_EQ(o.t.source->Draws(), 6);
  EXPECT_EQ(Row(o.ga().PopH2(), 3), (std::vector<double>{5, 6}));
}

// The pool holds 10, 20 and 30 while PopH still holds the old designs 1, 2 and 3.
TEST(ClsGaElitismHybrid, PoolBecomesPopulationWithTheBestLast) {
  OperatorSetup o({{1, 1}, {2, 2}, {3, 3}}, {0, 0}, {10, 10});
  GaMatrix& pool = A::PopH2(o.ga());
  for (int i = 1; i <= 3; ++i) pool(i, 1) = pool(i, 2) = 10 * i;
  // The last argument names individual 2 of the old population as the best. That design overwrites
  // the last pool slot, and FamilyH row 1 keeps a copy of it.
  A::ElitismHybrid(o.ga(), {0, 0, 0, 0}, 2);
  EXPECT_EQ(Row(o.ga().PopH(), 1), (std::vector<double>{10, 10}));
  EXPECT_EQ(Row(o.ga().PopH(), 2), (std::vector<double>{20, 20}));
  EXPECT_EQ(Row(o.ga().PopH(), 3), (std::vector<double>{2, 2}));
  EXPECT_EQ(Row(o.ga().FamilyH(), 1), (std::vector<double>{2, 2}));
  // The whole pool, padding row included, is zeroed after it becomes the population.
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(Row(o.ga().PopH2(), i), (std::vector<double>{0, 0}));
}

// --------------------------------------------------------------- generator

TEST(ClsGaDeterminism, SameCallsGiveSamePopulations) {
  for (int method : {8, 9}) {
    Settings s;
    s.Method = method;
    s.tpm = 0.2;
    clsGA g1, g2;
    s.Apply(g1);
    s.Apply(g2);
    Arrays a1(s), a2(s);
    int info1 = 0, info2 = 0, gen1 = 0, gen2 = 0;
    for (int call = 0; call < 50 && (call == 0 || info1 != 0); ++call) {
      g1.GA(info1, method, gen1, a1.gx, a1.Fit, 0);
      g2.GA(info2, method, gen2, a2.gx, a2.Fit, 0);
      ASSERT_EQ(a1.gx, a2.gx);
      ASSERT_EQ(info1, info2);
      Evaluate(a1.gx, s.tnpop, a1.Fit);
      Evaluate(a2.gx, s.tnpop, a2.Fit);
    }
  }
}

// Re-initialising an instance does not restart its generator: the second run continues the same
// sequence and draws a different first population.
TEST(ClsGaDeterminism, SecondRunOnAnInstanceDrawsAnotherPopulation) {
  Settings s;
  clsGA g;
  s.Apply(g);
  Arrays a(s);
  int info = 0, iGen = 0;
  g.GA(info, s.Method, iGen, a.gx, a.Fit, 0);
  const GaMatrix first = a.gx;
  s.Apply(g);
  Arrays b(s);
  info = 0;
  iGen = 0;
  g.GA(info, s.Method, iGen, b.gx, b.Fit, 0);
  EXPECT_NE(b.gx, first);

  // A fresh instance repeats the first population.
  clsGA h;
  s.Apply(h);
  Arrays c(s);
  info = 0;
  iGen = 0;
  h.GA(info, s.Method, iGen, c.gx, c.Fit, 0);
  EXPECT_EQ(c.gx, first);
}

// -------------------------------------------------------------- robustness

bool AllFinite(const GaMatrix& gx) {
  for (int i = 0; i <= gx.Upper1(); ++i)
    for (int j = 0; j <= gx.Upper2(); ++j)
      if (!std::isfinite(gx(i, j))) return false;
  return true;
}

// Initialize reports the inverted bounds of variable 1 with code 1, yet GA still runs all 20
// calls. It must keep every value finite, even though the draws have no valid range.
TEST(ClsGaRobustness, InvertedBoundsRunAndStayFinite) {
  for (int method : {8, 9}) {
    Settings s;
    s.Method = method;
    s.tpm = 0.5;
    s.xl = {0.3f, 0};
    s.xu = {0.01f, 1};
    clsGA g;
    EXPECT_EQ(s.Apply(g), 1);
    Arrays a(s);
    int info = 0, iGen = 0;
    for (int call = 0; call < 20 && (call == 0 || info != 0); ++call) {
      g.GA(info, method, iGen, a.gx, a.Fit, 0);
      ASSERT_TRUE(AllFinite(a.gx));
      for (int k = 1; k <= s.tnpop; ++k) a.Fit[k] = a.gx(k, 2) + 0.01 * k;
    }
    EXPECT_EQ(iGen, 20);
  }
}

// With no variables the first call makes only the seeding event. Each later call makes one restart
// draw plus four draws for each of the three pairs of six individuals.
TEST(ClsGaRobustness, NoDesignVariables) {
  Scripted t;
  Settings s;
  s.xl = {};
  s.xu = {};
  s.leng = {};
  s.Apply(*t.ga);
  GaMatrix gx(s.tnpop, 0);
  std::vector<double> fit(s.tnpop + 1, 0.0);
  int info = 0, iGen = 0;
  t.ga->GA(info, s.Method, iGen, gx, fit, 0);
  EXPECT_EQ(info, 1);
  EXPECT_EQ(t.source->Events(), "S");
  for (int call = 0; call < 5; ++call) {
    // Objectives 1..6 are all different, so the fitness values are too.
    for (int k = 1; k <= s.tnpop; ++k) fit[k] = k;
    t.source->ClearLog();
    t.ga->GA(info, s.Method, iGen, gx, fit, 0);
    EXPECT_EQ(info, 1);
    // The restart draw and four draws per crossing pair.
    EXPECT_EQ(t.source->Draws(), 1 + 3 * 4);
  }
}

// Individual 2 reports NaN each generation. The population handed back must stay finite and within
// the bounds, and no NaN may return in Fit.
TEST(ClsGaRobustness, NaNObjectiveYieldsAValidPopulation) {
  Settings s;
  s.tpm = 0.5;
  clsGA g;
  s.Apply(g);
  Arrays a(s);
  int info = 0, iGen = 0;
  g.GA(info, s.Method, iGen, a.gx, a.Fit, 0);
  for (int call = 0; call < 10; ++call) {
    Evaluate(a.gx, s.tnpop, a.Fit);
    a.Fit[2] = kNaN;
    g.GA(info, s.Method, iGen, a.gx, a.Fit, 0);
    ASSERT_TRUE(AllFinite(a.gx));
    ASSERT_TRUE(WithinBounds(a.gx, s));
    for (int k = 1; k <= s.tnpop; ++k) ASSERT_FALSE(std::isnan(a.Fit[k]));
  }
}

TEST(ClsGaRobustness, CallsOutsideTheContractAreRefused) {
  struct Case {
    const char* name;
    Settings settings;
    int method;        // given to GA
    bool initialize;   // Initialize called at all
    int gxRows, gxCols;
    int fitSize;
    int infoIn;
  };
  // Builds default settings with a single change, so that each case departs from a valid set-up in
  // one respect only.
  auto with = [](auto change) {
    Settings s;
    change(s);
    return s;
  };
  // Some cases pass info = 1 to show that a refused call clears it anyway.
  const Case cases[] = {
      {"tMaxFit 0", with([](Settings& s) { s.tMaxFit = 0; }), 9, true, 6, 2, 7, 0},
      {"tMaxFit negative", with([](Settings& s) { s.tMaxFit = -10; }), 9, true, 6, 2, 7, 1},
      {"tMaxFit NaN", with([](Settings& s) { s.tMaxFit = kNaN; }), 9, true, 6, 2, 7, 0},
      {"tetha infinite",
       with([](Settings& s) { s.tetha = std::numeric_limits<double>::infinity(); }), 9, true, 6,
       2, 7, 0},
      {"real-coded after a bit-string Initialize", with([](Settings& s) { s.Method = 6; }), 9,
       true, 6, 2, 7, 0},
      {"no Initialize", Settings{}, 9, false, 6, 2, 7, 0},
      {"gx too few individuals", Settings{}, 9, true, 5, 2, 7, 0},
      {"gx too few variables", Settings{}, 9, true, 6, 1, 7, 0},
      {"Fit too short", Settings{}, 9, true, 6, 2, 6, 1},
      {"infinite bound",
       with([](Settings& s) { s.xu[1] = std::numeric_limits<float>::infinity(); }), 9, true, 6,
       2, 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clsGA g;
    if (c.initialize) c.settings.Apply(g);
    GaMatrix gx(c.gxRows, c.gxCols);
    for (int i = 0; i <= gx.Upper1(); ++i)
      for (int j = 0; j <= gx.Upper2(); ++j) gx(i, j) = 100 * i + j;
    const GaMatrix before = gx;
    std::vector<double> fit(c.fitSize, 1.0);
    int info = c.infoIn, iGen = 3;
    g.GA(info, c.method, iGen, gx, fit, 0);
    // Every refused call sets info to 0 and leaves iGen and gx as they were.
    EXPECT_EQ(info, 0);
    EXPECT_EQ(iGen, 3);
    EXPECT_EQ(gx, before);
  }
}

TEST(ClsGaRobustness, ShortArraysToInitialize) {
  clsGA g;
  const std::vector<float> l = {0, 0}, u = {0, 1};
  const std::vector<int> n = {0, 12};
  int iError = 0;
  // tndv 2 needs arrays reaching index 2.
  g.Initialize(9, -1, 2, 6, 1, 0, 0, 2, 500, 0.1, 0.001, 1.8, 10, l, u, n, iError);
  GaMatrix gx(6, 2);
  std::vector<double> fit(7, 0.0);
  int info = 0, iGen = 0;
  g.GA(info, 9, iGen, gx, fit, 0);
  EXPECT_EQ(info, 0);
  // The call is refused and gx stays all zeros, just as it was constructed.
  EXPECT_EQ(gx, GaMatrix(6, 2));
}

}  // namespace
}  // namespace kadon

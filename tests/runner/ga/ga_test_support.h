// Shared set-up of the genetic-algorithm tests: access to the class's
// stores and private operators, and a settings record with the values the
// back analysis uses.
#ifndef KADON_TESTS_RUNNER_GA_TEST_SUPPORT_H
#define KADON_TESTS_RUNNER_GA_TEST_SUPPORT_H

#include <memory>
#include <vector>

#include "runner/ga/clsGA.h"

namespace kadon {

struct GaTestAccess {
  static GaMatrix& PopH(clsGA& g) { return g.PopH_; }
  static GaMatrix& PopH2(clsGA& g) { return g.PopH2_; }
  static GaMatrix& FamilyH(clsGA& g) { return g.FamilyH_; }
  static GaBitStrings& Pop(clsGA& g) { return g.Pop_; }
  static GaBitStrings& Pop2(clsGA& g) { return g.Pop2_; }
  static GaBitStrings& Family(clsGA& g) { return g.Family_; }

  static void SelectionHybrid(clsGA& g, const std::vector<double>& Fit, int ibest,
                              double tetha) {
    g.SelectionHybrid(Fit, ibest, tetha);
  }
  static void CrossoverHybrid(clsGA& g) { g.CrossoverHybrid(); }
  static void MutationHybrid(clsGA& g, int iGen, double best, double tMaxFit) {
    g.MutationHybrid(iGen, best, tMaxFit);
  }
  static void ElitismHybrid(clsGA& g, const std::vector<double>& Fit, int ibest) {
    g.ElitismHybrid(Fit, ibest);
  }

  static void Selection(clsGA& g, const std::vector<double>& Fit, int ibest) {
    g.Selection(Fit, ibest);
  }
  static void Crossover(clsGA& g) { g.Crossover(); }
  static void Mutation(clsGA& g) { g.Mutation(); }
  static void Elitism(clsGA& g, const std::vector<double>& Fit, int ibest) {
    g.Elitism(Fit, ibest);
  }
  static long long BitsToInt(const GaBitStrings& pop, int i, int e, int L) {
    return clsGA::BitsToInt(pop, i, e, L);
  }
};

}  // namespace kadon

namespace kadon::gatest {

// The settings of one run; the defaults are those of the back analysis,
// with two variables.
struct Settings {
  int Method = 9;
  int tminmax = -1;
  int tnpop = 6;
  double tpc = 1;
  double tpm = 0;
  int tselectmethod = 0;
  int ttsize = 2;
  int tmaxgen = 500;
  double tabsFit = 0.1;
  double tdelFit = 0.001;
  double tetha = 1.8;
  double tMaxFit = 10;
  // Variables 1..n; index 0 is added by Apply.
  std::vector<float> xl = {0.0f, 0.0f};
  std::vector<float> xu = {1.0f, 1.0f};
  std::vector<int> leng = {12, 12};

  int tndv() const { return static_cast<int>(xl.size()); }

  // Calls Initialize and returns the error code (starting from `iError`).
  int Apply(clsGA& g, int iError = 0) const {
    std::vector<float> l(1, 0.0f), u(1, 0.0f);
    std::vector<int> n(1, 0);
    l.insert(l.end(), xl.begin(), xl.end());
    u.insert(u.end(), xu.begin(), xu.end());
    n.insert(n.end(), leng.begin(), leng.end());
    g.Initialize(Method, tminmax, tndv(), tnpop, tpc, tpm, tselectmethod, ttsize, tmaxgen,
                 tabsFit, tdelFit, tetha, tMaxFit, l, u, n, iError);
    return iError;
  }
};

// A class instance drawing from a scripted source that the test keeps.
struct Scripted {
  GaScriptedSource* source;
  std::unique_ptr<clsGA> ga;

  explicit Scripted(std::vector<float> values = {}, float fill = 0.25f) {
    auto s = std::make_unique<GaScriptedSource>(std::move(values), fill);
    source = s.get();
    ga = std::make_unique<clsGA>(std::move(s));
  }
};

}  // namespace kadon::gatest

#endif  // KADON_TESTS_RUNNER_GA_TEST_SUPPORT_H

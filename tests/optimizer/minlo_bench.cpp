// The optimizer's own cost per call, beside which one analysis of the model
// (repeated thousands of times by a back analysis) is what matters. Each
// benchmark iteration drives the fifty-variable quadratic to its end through
// the loaded library; only the time spent inside MINLO is measured, and the
// counter per_call_us reports it per call. BM_StandardProblem counts the
// evaluations a few standard problems take to the end and after their best
// design, so that a change that wastes analyses shows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/optimizer/minlo_harness.h"
#include "tests/optimizer/standard_problems.h"

namespace {

using kadon::test::MinloArgs;

double Fifty(const float* x) {
  double f = 0;
  for (int i = 1; i <= 50; ++i) f += (1 + 0.1 * i) * std::pow(x[i - 1] - 0.02 * i, 2);
  return f;
}

// The trace file goes to a scratch folder.
void IntoScratchFolder() {
  static const bool moved = [] {
    char tmpl[] = "/tmp/kadon-minlo-bench-XXXXXX";
    return mkdtemp(tmpl) && chdir(tmpl) == 0;
  }();
  (void)moved;
}

void BM_FiftyVariables(benchmark::State& state) {
  IntoScratchFolder();
  const int method = static_cast<int>(state.range(0));
  double inside = 0;
  long calls = 0;
  for (auto _ : state) {
    MinloArgs a(50, 0, 5000, 250);
    a.method = method;
    a.SetBox(std::vector<float>(50, 0.5f), -1, 1);
    a.info = 0;
    double runTime = 0;
    do {
      auto t0 = std::chrono::steady_clock::now();
      a.Call();
      runTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      ++calls;
      if (a.info == 1) a.obj = static_cast<float>(Fifty(a.x.data()));
    } while (a.info != 0);
    inside += runTime;
    state.SetIterationTime(runTime);
  }
  state.counters["calls_per_run"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
  state.counters["per_call_us"] = calls > 0 ? inside / calls * 1e6 : 0;
}
BENCHMARK(BM_FiftyVariables)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

struct Standard {
  const char* name;
  int method;
  std::vector<float> x0, lo, hi;
  int ncon;
  kadon::test::Problem problem;
  std::vector<float> rprm;  // RPRM(1..) overrides, 0 = default
};

std::vector<Standard> StandardProblems() {
  using namespace kadon::test;
  static const double kPublished[4] = {1, 1, 1, 1};
  return {
      {"hs3_fletcher_reeves", 2, {10, 1}, {-100, 0}, {100, 100}, 0, Plain(Hs3), {}},
      {"rosenbrock_bfgs", 0, {-1.2f, 1}, {-2, -2}, {2, 2}, 0, Plain(Rosenbrock), {0, 0, 0.01f, 0.001f}},
      {"hs2_bfgs", 0, {2, 1}, {-10, 1.5f}, {10, 10}, 0, Plain(Rosenbrock),
       {0, 0, 1e-6f, 1e-6f, 0, 0, 0, 0, 1e-5f, 1e-7f}},
      {"hs6_pair_mmfd", 1, {-1.2f, 1}, {-10, -10}, {10, 10}, 2, Hs6Pair(), {}},
      {"hs100_sqp", 3, {1, 2, 0, 4, 0, 1, 1}, std::vector<float>(7, -10),
       std::vector<float>(7, 10), 4, Hs100(kPublished), {}},
  };
}

void BM_StandardProblem(benchmark::State& state) {
  IntoScratchFolder();
  const Standard p = StandardProblems()[state.range(0)];
  state.SetLabel(p.name);
  double evaluations = 0, afterBest = 0, obj = 0;
  for (auto _ : state) {
    const int n = static_cast<int>(p.x0.size());
    MinloArgs a(n, p.ncon, 5000, 250);
    a.method = p.method;
    for (int i = 0; i < n; ++i) a.x[i] = p.x0[i], a.xl[i] = p.lo[i], a.xu[i] = p.hi[i];
    for (size_t k = 0; k < p.rprm.size(); ++k) a.rprm[k] = p.rprm[k];
    std::vector<double> values;
    a.info = 0;
    do {
      a.Call();
      if (a.info == 1) {
        a.obj = static_cast<float>(p.problem.eval(a.x.data(), a.g.data()));
        values.push_back(a.obj);
      }
    } while (a.info != 0);
    size_t first = values.size();
    for (size_t k = 0; k < values.size(); ++k) {
      if (values[k] <= a.obj) {
        first = k;
        break;
      }
    }
    evaluations = static_cast<double>(values.size());
    afterBest = static_cast<double>(values.size() - 1 - std::min(first, values.size() - 1));
    obj = a.obj;
  }
  state.counters["evaluations"] = evaluations;
  state.counters["after_best"] = afterBest;
  state.counters["obj"] = obj;
}
BENCHMARK(BM_StandardProblem)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The optimizer's own cost per call, beside which one analysis of the model
// (repeated thousands of times by a back analysis) is what matters. Each
// benchmark iteration drives the fifty-variable quadratic to its end through
// the loaded library; only the time spent inside MINLO is measured, and the
// counter per_call_us reports it per call.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/optimizer/minlo_harness.h"

namespace {

using kadon::test::MinloArgs;

double Fifty(const float* x) {
  double f = 0;
  for (int i = 1; i <= 50; ++i) f += (1 + 0.1 * i) * std::pow(x[i - 1] - 0.02 * i, 2);
  return f;
}

void BM_FiftyVariables(benchmark::State& state) {
  // The trace file goes to a scratch folder.
  static const bool moved = [] {
    char tmpl[] = "/tmp/kadon-minlo-bench-XXXXXX";
    return mkdtemp(tmpl) && chdir(tmpl) == 0;
  }();
  (void)moved;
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

}  // namespace

BENCHMARK_MAIN();

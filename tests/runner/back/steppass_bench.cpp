// All steps of the example model from the snapshot: through the back
// analysis's step pass at output level -1 (a trial re-run), against the
// analysis run's own step at level 0. A back analysis repeats the first
// thousands of times, so the two should cost about the same.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "runner/back/backrun.h"
#include "runner/back/groups.h"
#include "tests/runner/rundriver.h"

#ifndef KADON_SOURCE_DIR
#define KADON_SOURCE_DIR "."
#endif

namespace kadon {
namespace {

struct Example {
  Example()
      : driver(testing::RunDriver::FromBytes(
            testing::ReadBytes(KADON_SOURCE_DIR "/examples/strutted-wall.dat"), "wall.dat")) {
    StartBackRun(b, driver.InputPath());
    SaveModelSnapshot(ctx, b.Snapshot);
    if (!RecordAllSteps(b)) std::fprintf(stderr, "the recording run was refused\n");
  }
  testing::RunDriver driver;
  RunContext ctx;
  BackRun b{ctx, nullptr};
};

Example& TheExample() {
  static Example e;
  return e;
}

void BM_BackStepPassSilent(benchmark::State& state) {
  Example& e = TheExample();
  const BackCounts counts = e.b.Counts();
  long steps = 0;
  for (auto _ : state) {
    RestoreModelSnapshot(e.b.Snapshot, e.ctx);
    SeekInputStep(e.ctx, 1);
    while (!AtEndOfSteps()) {
      if (!BackStep(e.b, true, [&counts](BackRun& r) {
            CopyStepToCurrent(counts, *r.Layers, *r.Supports,
                              static_cast<int>(r.Ctx.Counts.CurrentStep));
          })) {
        state.SkipWithError("a step pass was refused");
        return;
      }
      ++steps;
    }
  }
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BackStepPassSilent)->Unit(benchmark::kMillisecond);

void BM_AnalyseStepLevel0(benchmark::State& state) {
  Example& e = TheExample();
  for (auto _ : state) {
    RestoreModelSnapshot(e.b.Snapshot, e.ctx);
    SeekInputStep(e.ctx, 1);
    while (!AtEndOfSteps()) {
      ReadNextStep(e.b.Run);
      e.ctx.OutputOption = 0;
      if (e.ctx.InitialStrutLoadFlag == 1) InitialStrutPass(e.b.Run);
      AnalyseStep(e.b.Run);
    }
  }
}
BENCHMARK(BM_AnalyseStepLevel0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kadon

BENCHMARK_MAIN();

// The model snapshot of a 999-node wall, saved and restored: every
// evaluation of a back-analysis group restores it once.
#include <benchmark/benchmark.h>

#include "runner/back/snapshot.h"
#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

RunContext& ModelOf999Nodes() {
  static testing::RunDriver driver = [] {
    auto d = testing::RunDriver::FromFixture("../kdr/nodes999.dat");
    d.Run();
    return d;
  }();
  return driver.Ctx();
}

void BM_SaveModelSnapshot999(benchmark::State& state) {
  RunContext& ctx = ModelOf999Nodes();
  ModelSnapshot snapshot;
  for (auto _ : state) {
    SaveModelSnapshot(ctx, snapshot);
    benchmark::DoNotOptimize(snapshot.WallNodes.data());
  }
}
BENCHMARK(BM_SaveModelSnapshot999);

void BM_RestoreModelSnapshot999(benchmark::State& state) {
  RunContext& ctx = ModelOf999Nodes();
  ModelSnapshot snapshot;
  SaveModelSnapshot(ctx, snapshot);
  for (auto _ : state) {
    RestoreModelSnapshot(snapshot, ctx);
    benchmark::DoNotOptimize(ctx.WallNodes.data());
  }
}
BENCHMARK(BM_RestoreModelSnapshot999);

}  // namespace
}  // namespace kadon

BENCHMARK_MAIN();

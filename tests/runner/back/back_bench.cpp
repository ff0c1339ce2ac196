// The costs a back analysis repeats at every evaluation besides the re-run
// of the group's steps: the model snapshot of a 999-node wall, saved and
// restored, and one reverse-communication call of the optimizer with its
// trace line and table writes (a group of 13 variables searched to its end
// on a trivial objective, at most 1000 calls).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "runner/back/minlobridge.h"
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

void BM_MinloGroupSearch(benchmark::State& state) {
  setenv("KADON_HOME", KADON_BIN_DIR, 1);
  RunContext ctx;
  ctx.Counts.StepCount = 5;
  ctx.Counts.ProfileCount = 10;
  ctx.Counts.StrutCount = 3;
  ctx.Trace.Open("/dev/null");
  static LayerParamTable layers;
  static SupportParamTable supports;
  MinloArgs args;
  MinloLibrary library;
  for (auto _ : state) {
    args.INFO = 0;
    args.NDV = 13;
    args.METHOD = 2;
    args.MINMAX = -1;
    args.NRWK = 5000;
    args.NRIWK = 250;
    args.RPRM[3] = 0.01f;
    args.RPRM[4] = 0.001f;
    args.IPRM[3] = 1000;  // ITMAX: the group is not ended by its iterations
    for (int i = 1; i <= 13; ++i) {
      args.VariableCode[i] = i <= 10 ? 1000 + 10 * i + 1 : 2000 + i - 10;
      args.X[i] = 0.3f;
      args.XL[i] = 0.01f;
      args.XU[i] = 0.5f;
    }
    GroupSearch search;
    while (!search.Finished && search.Calls < 1000) {
      CallMinlo(ctx, args, library, layers, supports, search);
      float obj = 0;
      for (int i = 1; i <= 13; ++i) obj += (args.X[i] - 0.2f) * (args.X[i] - 0.2f) * 100;
      args.OBJ = obj;
    }
    state.counters["calls"] = search.Calls;
  }
}
BENCHMARK(BM_MinloGroupSearch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kadon

BENCHMARK_MAIN();

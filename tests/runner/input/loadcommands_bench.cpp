// The conversion of the widest strip load (2000 m, 20000 strips) on a wall
// of 999 nodes: the step that carries it must stay well under a second.
#include <benchmark/benchmark.h>

#include "runner/input/loadcommands.h"

namespace {

void BM_WidestStripLoadOn999Nodes(benchmark::State& state) {
  kadon::RunContext ctx;
  ctx.Counts.NodeCount = 999;
  ctx.WallNodes.resize(1000);
  ctx.ActiveSideNodes.resize(1000);
  ctx.PassiveSideNodes.resize(1000);
  for (int i = 1; i <= 999; ++i) ctx.WallNodes[static_cast<size_t>(i)].Depth = 0.1f * static_cast<float>(i - 1);
  ctx.LoadList.resize(2);
  ctx.LoadList[1] = kadon::LoadRecord{0, 0, -1000, 5, 1000, 5, 1};
  for (auto _ : state) {
    kadon::ConvertLoadToSurcharge(ctx);
    benchmark::DoNotOptimize(ctx.ActiveSideNodes[500].Surcharge);
  }
}
BENCHMARK(BM_WidestStripLoadOn999Nodes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The preparation of one step of a 999-node wall: water levels, spring
// reset, vertical stresses and the pressures of both sides, for each
// retained-side model. A back analysis repeats it for every step of every
// evaluation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>

#include "runner/engine/stepsetup.h"

namespace kadon {
namespace {

void MakeModel(RunContext& m) {
  const int n = 999;
  m.Counts.NodeCount = n;
  m.WallNodes.assign(n + 1, {});
  m.ActiveSideNodes.assign(n + 1, {});
  m.PassiveSideNodes.assign(n + 1, {});
  m.Counts.SoilCount = 2;
  m.SoilProps.assign(3, {});
  m.SoilProps[1] = {"", 1.8f, 1.0f, 0, 30, 2000, 0, 30, 2000};
  m.SoilProps[2] = {"", 1.9f, 1.0f, 2, 25, 4000, 2, 25, 4000};
  m.Counts.ProfileCount = 2;
  m.ProfileLayers.assign(3, {});
  m.ProfileLayers[1] = {0, 20, 1, 1};
  m.ProfileLayers[2] = {20, 50, 2, 2};
  for (int i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    WallNode& w = m.WallNodes[k];
    w.Depth = 0.05f * static_cast<float>(i - 1);
    w.TribLength = 0.05f;
    w.ActiveWidth = 1;
    w.WidthRatio = 1;
    w.SpringArea = 0.05f;
    w.Profile = w.Depth <= 20 ? 1 : 2;
    for (auto* side : {&m.ActiveSideNodes[k].Ka, &m.PassiveSideNodes[k].Ka}) *side = 0.33f;
    m.ActiveSideNodes[k].K0 = m.PassiveSideNodes[k].K0 = 0.5f;
    m.ActiveSideNodes[k].Kp = m.PassiveSideNodes[k].Kp = 3;
    m.ActiveSideNodes[k].SpringInit = m.PassiveSideNodes[k].SpringInit = 2000;
  }
  m.Excavation = {12, 9, 6, 1};
  m.ArchingActiveRatio = 0.2f;
  m.ArchingResidualRatio = 0.5f;
  m.Gwl = {3, 12 * kGivenLevelMark, 1};
  m.Pressure.PaFactor = 1;
  m.Earth.Points.assign(11, {});
  for (int k = 1; k <= 10; ++k)
    m.Earth.Points[static_cast<std::size_t>(k)] = {5.0f * static_cast<float>(k - 1),
                                                   2.0f * static_cast<float>(k)};
  m.Earth.Count = 10;
}

// range(0): 1 Rankine/Coulomb, 2 a Peck diagram, 3 the earth table.
void BM_PrepareStepOf999NodeWall(benchmark::State& state) {
  RunContext m;
  MakeModel(m);
  const auto model = state.range(0);
  m.Pressure.InForce = model == 1 ? 1 : 0;
  m.Peck = {0.65f, 0, 0.25f, 0.25f, 0.5f, 0, static_cast<int16_t>(model == 2 ? 1 : 0)};
  for (auto _ : state) {
    m.Gwl.ExcavationSideLevel = 12 * kGivenLevelMark;
    PrepareStep(m);
    benchmark::DoNotOptimize(m.ActiveSideNodes[500].Pacted);
  }
}
BENCHMARK(BM_PrepareStepOf999NodeWall)->Arg(1)->Arg(2)->Arg(3);

}  // namespace
}  // namespace kadon

BENCHMARK_MAIN();

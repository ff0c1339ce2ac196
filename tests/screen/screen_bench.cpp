// Drawing one step screen of a 999-node wall on the recording target: the
// runner redraws after every step and the viewer on every button.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/recordingtarget.h"
#include "screen/screenp.h"

namespace kadon {
namespace {

void BM_StepScreen999Nodes(benchmark::State& state) {
  const int n = 999;
  std::vector<WallNode> nodes(n + 1);
  std::vector<ActiveSideNode> active(n + 1);
  std::vector<ElementResult> elements(n + 1);
  for (int i = 1; i <= n; ++i) {
    nodes[i].Depth = 0.05f * (i - 1);
    nodes[i].Disp = -0.00001f * i;
    active[i].FinalPressure = 0.01f * i;
    elements[i].ShearTop = 0.1f * i;
    elements[i].ShearBottom = 0.1f * i + 0.05f;
    elements[i].MomentTop = 0.2f * i;
    elements[i].MomentBottom = 0.2f * i + 0.1f;
  }
  StepScreen s;
  s.Section.LayerTops = {0, 0, 10, 20, 30};
  s.Section.Struts = {{}, {2, 0, true}, {6, 0, true}, {10, 0, true}};
  s.Results.NodeCount = n;
  s.Results.Nodes = nodes;
  s.Results.ActiveSide = active;
  s.Results.Elements = elements;
  s.StepNumber = 5;
  RecordingTarget rec;
  clsplot1 plot;
  plot.pinitialize(0, 0, 2, 2.133, 2, &rec);
  plot.GetPrinterMode(true);
  for (auto _ : state) {
    rec.ClearLog();
    DrawStepScreen(plot, nullptr, s);
    benchmark::DoNotOptimize(rec.Log().size());
  }
}
BENCHMARK(BM_StepScreen999Nodes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kadon

BENCHMARK_MAIN();

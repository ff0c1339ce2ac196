// One progress drawing of a back analysis (status texts, objective history
// and both panels) on the progress window's pictures, without snapshots:
// it follows every measured step of every evaluation, so a search of 2,000
// evaluations must stay within seconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "platform/qt/qtplatform.h"
#include "runner/back/frmkdrBack.h"
#include "runner/back/screenpBack.h"
#include "runner/run/runanalysis.h"
#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "progress_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    unsetenv("KADON_SNAPSHOT_DIR");
    auto* a = new QApplication(argc, argv);
    InitQtPlatform("progress_bench");
    return a;
  }();
  return *app;
}

// The driver's own call after a measured step: the three status texts
// built from the run and the tables, then the drawing. Two layer variables
// and, when the model has a strut, one creep variable with a measured load.
// `shown`: the window is on the (offscreen) screen, so that the event loop
// of the drawing also repaints it.
void DrawProgress(benchmark::State& state, const std::string& fixture, bool shown = false) {
  App();
  auto driver = testing::RunDriver::FromFixture(fixture);
  driver.Run();
  RunContext& ctx = driver.Ctx();
  ctx.Counts.CurrentStep = 1;
  MeasuredDisplacementTable measured = EmptyMeasuredDisplacements();
  for (int j = 1; j <= 10; ++j) measured[1][j] = {0.5f * j, 0.001f * j};
  static LayerParamTable layers;
  static SupportParamTable supports;
  auto loads = std::make_unique<MeasuredLoadTable>();
  MinloArgs args;
  std::vector<int32_t> codes = {1011, 1012};
  if (ctx.Counts.StrutCount > 0) {
    codes.push_back(2001);
    supports.At(ctx.Counts.StepCount + 1, 1).Live = 1;
    (*loads)[1][1].load = 30;
  }
  for (int32_t code : codes) {
    ++args.NDV;
    args.VariableCode[args.NDV] = code;
    args.XL[args.NDV] = code < 2000 ? 0.01f : -0.5f;
    args.X[args.NDV] = code < 2000 ? 0.3f : 0.1f;
    args.XU[args.NDV] = 0.5f;
  }
  int16_t command = 0;
  frmkdrBack window(command);
  if (shown) window.showMaximized();
  BackProgress progress{&window.ProgressWindow(), {}, {}};
  GroupSearch search;
  for (auto _ : state) {
    ++search.Calls;
    if (search.Calls > kHistoryCalls) search.Calls = 1;
    search.Iteration = 1 + search.Calls / 10;
    args.OBJ = 10.0f / static_cast<float>(search.Calls);
    ShowBackProgress(progress, ctx, args, layers, supports, measured, *loads, 1, search);
  }
  state.counters["nodes"] = ctx.Counts.NodeCount;
}

void BM_ProgressExampleModel(benchmark::State& state) {
  DrawProgress(state, "../../../examples/strutted-wall.dat");
}
BENCHMARK(BM_ProgressExampleModel)->Unit(benchmark::kMillisecond);

void BM_ProgressExampleModelShown(benchmark::State& state) {
  DrawProgress(state, "../../../examples/strutted-wall.dat", true);
}
BENCHMARK(BM_ProgressExampleModelShown)->Unit(benchmark::kMillisecond);

void BM_Progress999Nodes(benchmark::State& state) { DrawProgress(state, "../kdr/nodes999.dat"); }
BENCHMARK(BM_Progress999Nodes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kadon

BENCHMARK_MAIN();

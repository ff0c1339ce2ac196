// One progress drawing of a back analysis (status texts, objective history
// and both panels) on the progress window's pictures, without snapshots:
// it follows every measured step of every evaluation, so a search of 2,000
// evaluations must stay within seconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "platform/qt/qtplatform.h"
#include "runner/back/frmkdrBack.h"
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

void DrawProgress(benchmark::State& state, const std::string& fixture) {
  App();
  auto driver = testing::RunDriver::FromFixture(fixture);
  driver.Run();
  RunContext& ctx = driver.Ctx();
  ctx.Counts.CurrentStep = 1;
  MeasuredSets measured(61, std::vector<MeasuredPoint>(81));
  for (int j = 1; j <= 10; ++j) measured[1][j] = {0.5f * j, 0.001f * j};
  const StepScreen screen = StepScreenOfRun(ctx, &measured);
  int16_t command = 0;
  frmkdrBack window(command);
  ProgressPlotState plot;
  BackStatus texts{"Project =x\r\nFile    =y\r\nStep    = 1   z", "a\r\nb\r\n", "Design\r\n"};
  int call = 0;
  for (auto _ : state) {
    ++call;
    if (call > kHistoryCalls) call = 1;
    DrawBackProgress(window.ProgressWindow(), plot, screen, texts, 10.0f / call, 1 + call / 10,
                     call);
  }
  state.counters["nodes"] = ctx.Counts.NodeCount;
}

void BM_ProgressExampleModel(benchmark::State& state) {
  DrawProgress(state, "../../../examples/strutted-wall.dat");
}
BENCHMARK(BM_ProgressExampleModel)->Unit(benchmark::kMillisecond);

void BM_Progress999Nodes(benchmark::State& state) { DrawProgress(state, "../kdr/nodes999.dat"); }
BENCHMARK(BM_Progress999Nodes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kadon

BENCHMARK_MAIN();

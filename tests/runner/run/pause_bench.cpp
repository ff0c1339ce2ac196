// A paused run waits for window events without spinning: the CPU time of a
// half-second pause, as a fraction of the pause, is the counter to read
// (it should be near 0).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <ctime>

#include "platform/qt/qtplatform.h"
#include "runner/engine/iterate.h"

namespace kadon {
namespace {

void BM_PausedRunCpuTime(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "kdr_pause_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  InitQtPlatform("kdr_pause_bench");
  const double pause = 0.5;
  double cpu = 0;
  for (auto _ : state) {
    RunCommand() = kRunCommandPause;
    QTimer::singleShot(static_cast<int>(pause * 1000), [] { RunCommand() = kRunCommandContinue; });
    const std::clock_t start = std::clock();
    WaitWhilePaused();
    cpu += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }
  state.counters["cpu_per_paused_second"] = cpu / (pause * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PausedRunCpuTime)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kadon

BENCHMARK_MAIN();

// One evaluation of a back-analysis group, as the optimizer driver repeats
// it thousands of times: the model snapshot restored and the group's steps
// (here every step of the model) re-run at output level -1, against the
// same steps analysed as an analysis run does at output level 0. They
// should cost about the same. Argument 0 is a cantilever, 1 the strutted
// example.
//
// The "Window" cases run with the step-result window (offscreen): a back
// analysis lets it repaint and handle its events at most every 100 ms, an
// analysis run at every iteration ("EveryIteration" shows what the back
// analysis would cost that way).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/qt/qtplatform.h"
#include "runner/back/backrun.h"
#include "runner/back/groups.h"
#include "runner/engine/iterate.h"
#include "screen/frmkdr.h"
#include "tests/runner/rundriver.h"

#ifndef KADON_SOURCE_DIR
#define KADON_SOURCE_DIR "."
#endif

namespace kadon {
namespace {

std::string ModelPath(int which) {
  if (which == 1) return KADON_SOURCE_DIR "/examples/strutted-wall.dat";
  const std::string example = KADON_SOURCE_DIR "/examples/cantilever.dat";
  if (std::filesystem::exists(example)) return example;
  return KADON_SOURCE_DIR "/tests/data/runner/back/replay-cantilever.dat";
}

RunWindow* TheWindow() {
  static frmkdr* window = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "back_group_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    InitQtPlatform("kdr");
    return new frmkdr(RunCommand());
  }();
  return window;
}

// A model after the initial run of its back analysis: the tables hold the
// recorded values, the snapshot the model as read.
struct Model {
  Model(int which, RunWindow* window)
      : driver(testing::RunDriver::FromBytes(testing::ReadBytes(ModelPath(which)), "wall.dat")),
        b(std::make_unique<BackRun>(ctx, window)) {
    BindRunWindow(b->Run);
    if (!StartBackRun(*b, driver.InputPath())) std::fprintf(stderr, "the run was refused\n");
    SaveModelSnapshot(ctx, b->Snapshot);
    if (!RecordAllSteps(*b)) std::fprintf(stderr, "the recording run was refused\n");
  }
  testing::RunDriver driver;
  RunContext ctx;
  std::unique_ptr<BackRun> b;
};

Model& TheModel(int which, bool window) {
  static std::unique_ptr<Model> models[2][2];
  auto& m = models[which][window ? 1 : 0];
  if (!m) m = std::make_unique<Model>(which, window ? TheWindow() : nullptr);
  return *m;
}

void Label(benchmark::State& state) {
  state.SetLabel(state.range(0) == 1 ? "strutted example" : "cantilever");
}

// The iterations of the steps of one evaluation, summed (shown as a
// counter: both ways should iterate alike).
int g_iterations = 0;

// Restore and the steps at level -1 through the back analysis's step pass.
bool GroupEvaluation(Model& m) {
  g_iterations = 0;
  RestoreModelSnapshot(m.b->Snapshot, m.ctx);
  SeekInputStep(m.ctx, 1);
  while (!AtEndOfSteps()) {
    m.b->Run.Converged = true;
    if (!BackStep(*m.b, true)) return false;
    g_iterations += m.b->Run.IterationCount;
  }
  return true;
}

// Restore and the steps at level 0 through the analysis run's own step.
bool AnalysisSteps(Model& m) {
  g_iterations = 0;
  RestoreModelSnapshot(m.b->Snapshot, m.ctx);
  SeekInputStep(m.ctx, 1);
  while (!AtEndOfSteps()) {
    if (!ReadNextStep(m.b->Run)) return false;
    m.ctx.OutputOption = 0;
    if (m.ctx.InitialStrutLoadFlag == 1 && !InitialStrutPass(m.b->Run)) return false;
    if (!AnalyseStep(m.b->Run)) return false;
    g_iterations += m.b->Run.IterationCount;
  }
  return true;
}

void Measure(benchmark::State& state, Model& m, bool (*once)(Model&)) {
  Label(state);
  for (auto _ : state) {
    if (!once(m)) {
      state.SkipWithError("a step was refused");
      return;
    }
  }
  state.counters["iterations"] = g_iterations;
}

void BM_GroupEvaluation(benchmark::State& state) {
  Measure(state, TheModel(static_cast<int>(state.range(0)), false), GroupEvaluation);
}
BENCHMARK(BM_GroupEvaluation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AnalysisStepsLevel0(benchmark::State& state) {
  Model& m = TheModel(static_cast<int>(state.range(0)), false);
  Measure(state, m, AnalysisSteps);
}
BENCHMARK(BM_AnalysisStepsLevel0)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GroupEvaluationWindow(benchmark::State& state) {
  Measure(state, TheModel(static_cast<int>(state.range(0)), true), GroupEvaluation);
}
BENCHMARK(BM_GroupEvaluationWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GroupEvaluationWindowEveryIteration(benchmark::State& state) {
  Model& m = TheModel(static_cast<int>(state.range(0)), true);
  auto kept = m.ctx.Hooks.ProcessEvents;
  m.ctx.Hooks.ProcessEvents = {};
  Measure(state, m, GroupEvaluation);
  m.ctx.Hooks.ProcessEvents = kept;
}
BENCHMARK(BM_GroupEvaluationWindowEveryIteration)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The analysis run's steps with the window as an analysis run has it: the
// step screen drawn after every step, events at every iteration.
void BM_AnalysisStepsLevel0Window(benchmark::State& state) {
  Model& m = TheModel(static_cast<int>(state.range(0)), true);
  auto keptHook = m.ctx.Hooks.ProcessEvents;
  auto keptCall = m.b->Run.Calls.ProcessEvents;
  m.ctx.Hooks.ProcessEvents = {};
  m.b->Run.Calls.ProcessEvents = DefaultStepCalls().ProcessEvents;
  Measure(state, m, AnalysisSteps);
  m.ctx.Hooks.ProcessEvents = keptHook;
  m.b->Run.Calls.ProcessEvents = keptCall;
}
BENCHMARK(BM_AnalysisStepsLevel0Window)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kadon

BENCHMARK_MAIN();

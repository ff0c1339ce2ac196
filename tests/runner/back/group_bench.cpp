// One evaluation of a back-analysis group, as the optimizer driver repeats
// it thousands of times: the model snapshot restored and the group's steps
// (here every step of the model) re-run at output level -1, against the
// same steps analysed as an analysis run does at output level 0. They
// should cost about the same. Argument 0 is a cantilever, 1 the strutted
// example; 3 to 6 are two walls that hinge, each beside the same wall with a
// yield moment it never reaches (ModelText): a wall that hinges should
// cost a few iterations more, not many times as much.
//
// The "Window" cases run with the step-result window (offscreen): a back
// analysis lets it repaint and handle its events at most every 100 ms, an
// analysis run at every iteration ("EveryIteration" shows what the back
// analysis would cost that way).
//
// BM_BackAnalysisWithWindows runs a whole back analysis of the strutted
// example and of the two-strut example as the kdr process does, with the step-result window and the
// progress window (offscreen), in run mode 2 or 3: one group of all its
// steps, fitted to measurements 20 mm off the forward run's displacements,
// which no design reaches, so the genetic algorithm goes to its limit of
// 500 populations. Per evaluation of the report's count, the run less the
// same back analysis without a group (its set-up, initial and final runs),
// against the silent group evaluation of BM_GroupEvaluation, measured in
// batches between those runs: the ratio shows what the windows cost. Each
// is the median of several pairs of runs on the same windows (21 in run
// mode 2, 3 in run mode 3); the first run's share, whose group loads the optimizer
// library as a kdr process does, is shown apart. The same ratio in processor time (the process's
// threads together) leaves out the waits for the disk of the run's files,
// which on a busy machine vary by more than a short search takes. The same group
// without windows shows the search's own share. On the strutted example
// the optimizer stops after some 20 evaluations, which leaves the group's
// set-up and report run, and the timing's noise, in its share; the
// two-strut example searches some 120.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "common/genSub.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "platform/qt/qtplatform.h"
#include "runner/back/backdriver.h"
#include "runner/back/frmkdrBack.h"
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
  if (which == 2) return KADON_SOURCE_DIR "/examples/ss1.DAT";
  if (which == 1) return KADON_SOURCE_DIR "/examples/strutted-wall.dat";
  const std::string example = KADON_SOURCE_DIR "/examples/cantilever.dat";
  if (std::filesystem::exists(example)) return example;
  return KADON_SOURCE_DIR "/tests/data/runner/back/replay-cantilever.dat";
}

// The model's bytes. 3 and 4: a 20 m cantilever in sand on 401 nodes dug
// from 2.2 m to 4.5 m in 24 steps, whose section (yield moment 6) hinges
// from the thirteenth step on (its elastic moment reaches 10), and the
// same wall with a yield moment of 30, which no step reaches. 5 and 6: the 16 m wall with three struts and two
// anchors with half its section's yield moment (16.32 t.m/m), which its
// last four steps reach (their elastic moments reach 17.9 to 21.7), and
// with three times the section's, which no step reaches. Else the file of
// ModelPath.
std::string ModelText(int which) {
  if (which < 3) return testing::ReadBytes(ModelPath(which));
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  if (which >= 5) {
    const std::string text = testing::ReadBytes(KADON_SOURCE_DIR "/tests/data/model/sixteen.dat");
    return replaced(text, "   32.64 ", which == 6 ? "   97.92 " : "   16.32 ");
  }
  std::string text = testing::ReadBytes(KADON_SOURCE_DIR "/tests/data/engine/hinge.dat");
  text = replaced(text, "VWALL   1    10 ", "VWALL   1    20 ");
  text = replaced(text, "Division    .25", "Division    .05");
  if (which == 4) text = replaced(text, "1      1      1     6\r\n", "1      1      1     30\r\n");
  text = text.substr(0, text.find("STEP  1"));
  for (int k = 1; k <= 24; ++k) {
    char depth[16];
    std::snprintf(depth, sizeof depth, "%.1f", 2.1 + 0.1 * k);
    text += "STEP  " + std::to_string(k) + "  Excavation to " + depth + " m\r\n";
    if (k == 1) text += "      ITERATION 20 0.01 1\r\n";
    text += "      EXCAVATION " + std::string(depth) + "\r\n\r\n";
  }
  return text + "END\r\n";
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
      : driver(testing::RunDriver::FromBytes(ModelText(which), "wall.dat")),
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
  static std::unique_ptr<Model> models[7][2];
  auto& m = models[which][window ? 1 : 0];
  if (!m) m = std::make_unique<Model>(which, window ? TheWindow() : nullptr);
  return *m;
}

void Label(benchmark::State& state) {
  const char* names[] = {"cantilever", "strutted example", "two-strut example (ss1)",
                         "401-node cantilever, hinging", "401-node cantilever, never yielding",
                         "16 m wall, hinging", "16 m wall, never yielding"};
  state.SetLabel(names[state.range(0)]);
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
BENCHMARK(BM_GroupEvaluation)->DenseRange(0, 1)->DenseRange(3, 6)->Unit(benchmark::kMillisecond);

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

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// The processor seconds of the process, its threads' included (the
// painting hands work to Qt's threads): the time of a run less its waits
// for the disk, which on a busy machine swamp a short search.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The silent evaluation of the same model, in milliseconds: elapsed and
// processor time, the median of several batches. The reference is its
// repeated evaluation, batch after batch, as BM_GroupEvaluation measures
// it; batches run between the back analyses show besides what the same
// evaluation costs amid them (the machine's speed drifts by a third
// within seconds on a shared machine, and the windows' drawing leaves the
// processor slower for a while).
struct Silent {
  double ms = 0, cpuMs = 0;
};
class SilentBatches {
public:
  explicit SilentBatches(int which) : m_(TheModel(which, false)) {}
  // A batch, after a few evaluations that bring the model back into the
  // caches, as BM_GroupEvaluation's repeated evaluation has it.
  void Run() {
    for (int i = 0; i < 50; ++i) GroupEvaluation(m_);
    const int runs = 50;
    const auto start = Clock::now();
    const double cpu = CpuSeconds();
    for (int i = 0; i < runs; ++i) GroupEvaluation(m_);
    ms_.push_back(1000 * SecondsSince(start) / runs);
    cpuMs_.push_back(1000 * (CpuSeconds() - cpu) / runs);
  }
  Silent Median() {
    std::sort(ms_.begin(), ms_.end());
    std::sort(cpuMs_.begin(), cpuMs_.end());
    return {ms_[ms_.size() / 2], cpuMs_[cpuMs_.size() / 2]};
  }

private:
  Model& m_;
  std::vector<double> ms_, cpuMs_;
};

void BM_BackAnalysisWithWindows(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const int which = static_cast<int>(state.range(1));
  state.SetLabel(std::string(which == 1 ? "strutted example" : "two-strut example (ss1)") +
                 ", run mode " + std::to_string(mode));
  setenv("KADON_UNATTENDED", "1", 1);
  setenv("KADON_HOME", KADON_BIN_DIR, 1);
  unsetenv("KADON_SNAPSHOT_DIR");
  ResetUiServiceForTesting();
  RunWindow* window = TheWindow();
  SilentBatches hot(which);
  for (int b = 0; b < 9; ++b) hot.Run();
  const Silent silent = hot.Median();
  SilentBatches silentBatches(which);
  for (auto _ : state) {
    testing::RunDriver d =
        testing::RunDriver::FromBytes(testing::ReadBytes(ModelPath(which)), "wall.dat");
    const std::string base = StripExtension(d.InputPath());
    // The forward run's last step's displacements.
    std::vector<std::string> mea = {"# 2020 1 1"};
    int steps = 0;
    RunContext forward;
    RunOptions o;
    o.Finished = [&](const RunContext& c) {
      steps = c.Counts.StepCount;
      testing::AppendDisplacementReadings(c, 20.0, mea);
    };
    {
      testing::InFolder here(d.Folder());
      RunAnalysisOn(forward, window, d.InputPath(), o);
    }
    mea.push_back("");
    testing::WriteCp949Lines(base + ".mea", mea);

    frmkdrBack progress(RunCommand());
    // One back analysis, with a group of all steps or without one; its
    // seconds, -1 when refused; `cpu` gets its processor seconds.
    auto runSeconds = [&](bool windows, bool withGroup, double& cpu) {
      testing::WriteCp949Lines(base + ".back",
                 withGroup ? std::vector<std::string>{"RES", "STE " + std::to_string(steps) +
                                                                 " 2020 1 1",
                                                      "CAL", "END", ""}
                           : std::vector<std::string>{"RES", "END", ""});
      RunContext ctx;
      int method = 0;
      RunWindow* w = windows ? window : nullptr;
      BackProgressWindow* p = windows ? &progress.ProgressWindow() : nullptr;
      const auto from = Clock::now();
      const double cpuFrom = CpuSeconds();
      testing::InFolder here(d.Folder());
      const bool refused = mode == 2 ? RunBackAnalysisOptimizer(ctx, w, d.InputPath(), p).Refused
                                     : RunBackAnalysisGa(ctx, w, d.InputPath(), method, p).Refused;
      cpu = CpuSeconds() - cpuFrom;
      return refused ? -1.0 : SecondsSince(from);
    };
    // The group's part of a back analysis: the run less the same run
    // without a group, the median of several such pairs in turn (a short
    // search is a few milliseconds, less than the noise of one run); -1
    // when refused (-1 s cannot come of a difference: a group would have
    // to take less than no group by a whole second). `first` gets the
    // first pair's share: the optimizer library's loading, which a kdr
    // process does once, falls in it.
    const int runs = mode == 2 ? 21 : 3;
    int evaluations = 0;
    auto groupSeconds = [&](bool windows, double& first, double& cpuShare) {
      std::vector<double> seconds[2], cpu[2];
      for (int r = 0; r < runs; ++r) {
        for (int withGroup = 0; withGroup <= 1; ++withGroup) {
          double c = 0;
          const double t = runSeconds(windows, withGroup == 1, c);
          if (t < 0) return -1.0;
          seconds[withGroup].push_back(t);
          cpu[withGroup].push_back(c);
        }
        silentBatches.Run();
      }
      // Each run with a group less the run without one just before it:
      // the two ran on the machine as it was then.
      std::vector<double> share, cpuShares;
      for (int r = 0; r < runs; ++r) {
        share.push_back(seconds[1][static_cast<size_t>(r)] - seconds[0][static_cast<size_t>(r)]);
        cpuShares.push_back(cpu[1][static_cast<size_t>(r)] - cpu[0][static_cast<size_t>(r)]);
      }
      first = share[0];
      std::sort(share.begin(), share.end());
      std::sort(cpuShares.begin(), cpuShares.end());
      evaluations = testing::ReportedEvaluationCount(base + ".out");
      cpuShare = cpuShares[static_cast<size_t>(runs / 2)];
      return share[static_cast<size_t>(runs / 2)];
    };
    double firstWithWindows = 0, firstWithout = 0, cpuWithWindows = 0, cpuWithout = 0;
    const double withWindows = groupSeconds(true, firstWithWindows, cpuWithWindows);
    const double withoutWindows = groupSeconds(false, firstWithout, cpuWithout);
    if (withWindows == -1.0 || withoutWindows == -1.0 || evaluations < 1) {
      state.SkipWithError("the back analysis was refused or wrote no report");
      return;
    }
    const Silent between = silentBatches.Median();
    const double perEvaluation = 1000 * withWindows / evaluations;
    state.counters["evaluations"] = evaluations;
    state.counters["ms_per_evaluation"] = perEvaluation;
    state.counters["ms_per_evaluation_no_windows"] = 1000 * withoutWindows / evaluations;
    state.counters["ms_per_evaluation_first_run"] = 1000 * firstWithWindows / evaluations;
    state.counters["ms_silent_evaluation"] = silent.ms;
    state.counters["ratio_to_silent"] = perEvaluation / silent.ms;
    state.counters["ms_silent_evaluation_between_runs"] = between.ms;
    state.counters["ratio_to_silent_between_runs"] = perEvaluation / between.ms;
    state.counters["ratio_to_silent_cpu"] = 1000 * cpuWithWindows / evaluations / silent.cpuMs;
    state.counters["ratio_to_silent_cpu_no_windows"] =
        1000 * cpuWithout / evaluations / silent.cpuMs;
  }
}
BENCHMARK(BM_BackAnalysisWithWindows)
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({2, 2})
    ->Args({3, 2})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
}  // namespace kadon

BENCHMARK_MAIN();

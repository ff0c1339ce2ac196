// One group of the synthetic cantilever searched by the genetic algorithm
// to its limit of 500 populations (3,500 re-runs of the group's steps, plus
// the report run): measurements 20 mm off the forward run's displacements,
// which no active coefficient can reach, keep every objective far above
// 0.2. Reported per re-run of the group, against one analysis of the same
// model:
//   - in-process, without a window: the driver of run mode 3 against the
//     analysis run on the same model;
//   - as started programs (kdr, unattended, offscreen, no snapshots):
//     (mode-3 run - mode-1 run) / the report's evaluation count, as a share
//     of the started mode-1 run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/back/backdriver.h"
#include "runner/run/runanalysis.h"
#include "tests/runner/kdr/kdrjob.h"
#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

using testing::InFolder;

// The forward run's step-2 displacements (the last step) moved by 20 mm, at
// every node above the wall bottom, as a measurement set of 1 Jan 2020.
std::vector<std::string> UnreachableMeasurements(const std::string& model, double& analysisSeconds) {
  RunContext ctx;
  RunOptions o;
  std::vector<std::string> lines = {"# 2020 1 1"};
  o.Finished = [&lines](const RunContext& c) { testing::AppendDisplacementReadings(c, 20.0, lines); };
  const auto start = Clock::now();
  RunAnalysisOn(ctx, nullptr, model, o);
  analysisSeconds = Seconds(start);
  lines.push_back("");
  return lines;
}

const std::vector<std::string> kBack = {"RES", "STE 2 2020 1 1", "CAL", "END", ""};

void BM_GaGroupToThePopulationLimit(benchmark::State& state) {
  setenv("KADON_UNATTENDED", "1", 1);
  ResetUiServiceForTesting();
  for (auto _ : state) {
    testing::RunDriver d = testing::RunDriver::FromFixture("back/cantilever.dat");
    const std::string base = StripExtension(d.InputPath());
    double analysis = 0;
    testing::WriteCp949Lines(base + ".mea", UnreachableMeasurements(d.InputPath(), analysis));
    testing::WriteCp949Lines(base + ".back", kBack);
    RunContext ctx;
    int method = 0;
    const auto start = Clock::now();
    {
      InFolder here(d.Folder());
      if (RunBackAnalysisGa(ctx, nullptr, d.InputPath(), method).Refused) {
        state.SkipWithError("the back analysis was refused");
        return;
      }
    }
    const double total = Seconds(start);
    const int evaluations = testing::ReportedEvaluationCount(base + ".out");
    if (evaluations < 1) {
      state.SkipWithError("no report");
      return;
    }
    state.counters["evaluations"] = evaluations;
    state.counters["ms_per_rerun"] = 1000 * (total - analysis) / evaluations;
    state.counters["ms_analysis"] = 1000 * analysis;
    state.counters["rerun_share_of_analysis"] = (total - analysis) / evaluations / analysis;
  }
}
BENCHMARK(BM_GaGroupToThePopulationLimit)->Unit(benchmark::kSecond)->Iterations(1);

void BM_GaStartedRuns(benchmark::State& state) {
  for (auto _ : state) {
    kdrtest::KdrJob job;
    const std::string model = job.ModelFromFile(
        std::string(KADON_TEST_DATA) + "/runner/back/cantilever.dat", "cantilever.dat");
    const std::string base = StripExtension(model);
    double analysis = 0;
    {
      testing::RunDriver d = testing::RunDriver::FromFixture("back/cantilever.dat");
      testing::WriteCp949Lines(base + ".mea", UnreachableMeasurements(d.InputPath(), analysis));
    }
    testing::WriteCp949Lines(base + ".back", kBack);
    job.Config("1", model);
    auto start = Clock::now();
    if (job.Run(600) != 0) {
      state.SkipWithError("the analysis run failed");
      return;
    }
    const double mode1 = Seconds(start);
    job.Config("3", model);
    start = Clock::now();
    if (job.Run(600) != 0) {
      state.SkipWithError("the back analysis failed");
      return;
    }
    const double mode3 = Seconds(start);
    const int evaluations = testing::ReportedEvaluationCount(base + ".out");
    if (evaluations < 1) {
      state.SkipWithError("no report");
      return;
    }
    state.counters["evaluations"] = evaluations;
    state.counters["s_mode1"] = mode1;
    state.counters["s_mode3"] = mode3;
    state.counters["ms_per_rerun"] = 1000 * (mode3 - mode1) / evaluations;
    state.counters["rerun_share_of_mode1"] = (mode3 - mode1) / evaluations / mode1;
  }
}
BENCHMARK(BM_GaStartedRuns)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace kadon

BENCHMARK_MAIN();

// The start of the analysis runner: the configuration file, the step-result
// window, the run in the mode asked for, the total summary and the viewer.
//
// The runner takes no command line. The main program writes kadon.cfg in
// the program folder and starts the runner with the model's folder as the
// current folder: line 6 of the file holds the run mode (its first word),
// line 9 the analysis input file. After a completed run the total summary
// is written and the viewer started from the program folder, and the
// runner ends.
//
// Exit status: 0 after a normal end (also when the user ends the run or
// closes the window); 1 after a configuration error, a refused or failed
// run, a run ended by the session (SIGTERM, SIGHUP, SIGINT), or a run whose
// total summary could not be written. Each of these puts back the earlier
// results the run had set aside and starts no viewer.
// A run mode that starts no run shows the files an earlier run left: a
// summary that cannot be built from them does not stop the viewer.
#ifndef KADON_RUNNER_RUN_RUNMAIN_H
#define KADON_RUNNER_RUN_RUNMAIN_H

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <vector>

#include "common/kadoncfg.h"
#include "common/runmode.h"
#include "runner/run/runoutcome.h"
#include "screen/runwindow.h"

namespace kadon {

// A back-analysis run mode for which the procedures name no driver (kdr
// names both; the defaults below name none, the drivers living apart).
inline constexpr const char* kNoBackAnalysisText =
    "이 실행 모드의 역해석은 아직 준비되지 않았습니다. 해석을 하지 않고 끝냅니다.";

// What the runner takes from kadon.cfg.
struct RunnerConfig {
  std::string RunModeText;    // the first word of line 6
  std::string InputFilePath;  // line 9, whole, without its line end
};

// Reads the configuration file at `path`. False when it cannot be opened or
// has fewer than 9 lines. Nothing after line 9 is read.
bool ReadRunnerConfig(const std::string& path, RunnerConfig& config);

// The second line of the configuration error box: what is wrong with the
// file at `path` (see ConfigFileFault) or with its line 6, the run mode.
std::string RunnerConfigFault(const std::string& path, const RunnerConfig& config, bool read);

// The run mode of line 6's first word, compared as a number: "1", "1.0"
// and "0" select the analysis; "1.5" and "9" no run.
RunMode RunModeOf(const std::string& firstWord);

// Tells the user how a finished run went: the summary line (RunSummaryLine)
// to standard error and, unattended, to the message log; the line as the
// last text of the window's messages; and, when a warning was counted or a
// step did not converge, a box with the line and the warnings before the
// viewer starts, naming the listing of `inputPath`.
void ReportRunSummary(const RunOutcome& outcome, RunWindow& window, const std::string& inputPath);

using RunProcedure = std::function<RunOutcome(RunWindow& window, const std::string& inputPath)>;

// What the start-up runs; tests replace parts of it.
struct RunnerProcedures {
  // Loads the step-result window (hidden). Required.
  std::function<std::unique_ptr<RunWindow>()> LoadWindow;
  // The analysis run of modes 0 and 1.
  RunProcedure RunAnalysis;
  // The back-analysis drivers of modes 2 and 3.
  RunProcedure RunBackOptimizer;
  RunProcedure RunBackGenetic;
  // The total summary, from the result files beside the input file. False
  // when it was not written (the procedure has said why).
  std::function<bool(const std::string& inputPath, const std::string& unitSystem)>
      WriteTotalSummary;
  // Starts the viewer; by default <program folder>/kdv, detached, in the
  // current folder, a failure shown by the program starter.
  std::function<void()> StartViewer;
};

// The runner's procedures as the program uses them.
RunnerProcedures DefaultRunnerProcedures(
    std::function<std::unique_ptr<RunWindow>()> loadWindow);

// The whole life of the runner; ends the program (never returns).
[[noreturn]] void RunnerMain(const RunnerProcedures& procedures);

}  // namespace kadon

#endif  // KADON_RUNNER_RUN_RUNMAIN_H

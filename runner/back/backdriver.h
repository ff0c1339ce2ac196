// Run modes 2 and 3 of the runner: the back analysis by the optimizer and
// by the genetic algorithm.
//
// Seven phases, always in this order: the optimizer trace and the run
// files; the start of the analysis run and the model-limit check; the
// back-analysis inputs (command file, measurement file, groups); the model
// snapshot, in memory and in <base>.stepsav; the restart from <base>.sav or
// the initial run of all steps, which records the unfitted coefficients
// and support states (and leaves the first-run copies .fout, .fkd1, .fkd2,
// .fkd3, .fdbg and the set-up's listing in .temp); the group loop, in which
// every optimizer call is followed by one re-run of the group's steps from
// the snapshot, and the call that ends the group by one more re-run that
// writes the back-analysis report; and the final run of all steps with the
// fitted values, written like an analysis run, with its end block.
#ifndef KADON_RUNNER_BACK_BACKDRIVER_H
#define KADON_RUNNER_BACK_BACKDRIVER_H

#include <string>

#include "runner/run/runoutcome.h"
#include "screen/runwindow.h"
#include "runner/state/runcontext.h"

namespace kadon {

struct BackProgressWindow;

// The most a back analysis's tables hold.
inline constexpr int kBackModelSteps = 59;
inline constexpr int kBackModelProfiles = 29;

// The back analysis by the optimizer on the input file, shown in `window`
// (null: nothing shown or drawn) with its progress in `progress` (null:
// none). Returns after the end block; ends the program at once (status 1)
// when the back-analysis inputs cannot be read, with the result files of
// an earlier run (.out, .dbg, .kd1 to .kd3, .tot) put back as they were. A
// refused run returns Refused.
RunOutcome RunBackAnalysisOptimizer(RunContext& ctx, RunWindow* window,
                                    const std::string& inputPath,
                                    BackProgressWindow* progress = nullptr);

// Run mode 3, the back analysis by the genetic algorithm: the same phases
// with the genetic-algorithm bridge searching each group. It differs in
// these: the trace file keeps what earlier runs wrote and this run appends
// to it; the initial run runs at the model's output level, so that the
// first-run copies hold its step results; every re-run of a group follows
// one GaStep, and the progress window is brought up to date only during the
// re-runs of a population's best; there is no error box. `Method` is set
// to the method of the search at every group.
RunOutcome RunBackAnalysisGa(RunContext& ctx, RunWindow* window, const std::string& inputPath,
                             int& Method, BackProgressWindow* progress = nullptr);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_BACKDRIVER_H

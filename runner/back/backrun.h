// The runs of a back analysis over the run control's own pieces: the run
// files, the start of the run, the step reading and the end block of the
// analysis run (runanalysis.h), with the back analysis's step pass.
//
// BackRun holds what every run of one back analysis shares: the analysis
// run with its files, the parameter tables and the step pass. The drivers
// of run modes 2 and 3 and the developer harness drive it through the
// named runs below.
#ifndef KADON_RUNNER_BACK_BACKRUN_H
#define KADON_RUNNER_BACK_BACKRUN_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/events.h"
#include "runner/back/paramtables.h"
#include "runner/back/snapshot.h"
#include "runner/back/steppass.h"
#include "runner/run/runanalysis.h"

namespace kadon {

// How often a back analysis lets the run window repaint and handle its
// events, in seconds.
inline constexpr double kBackRepaintInterval = 0.1;

struct BackRun {
  BackRun(RunContext& ctx, RunWindow* window);
  // The window shows the last state of the run.
  ~BackRun();
  BackRun(const BackRun&) = delete;
  BackRun& operator=(const BackRun&) = delete;

  RunContext& Ctx;
  AnalysisRun Run;
  // The tables are large fixed arrays: kept on the heap.
  std::unique_ptr<LayerParamTable> Layers;
  std::unique_ptr<SupportParamTable> Supports;
  BackPass Pass;
  ModelSnapshot Snapshot;
  // The model's output level while the back analysis runs at -1.
  float SavedOutput = 0;
  // The state of the model as read (entry 0) and at the end of every step
  // of the last recording run: the record of the model a restart file
  // was fitted for.
  std::vector<StateDigest> RecordedStates;
  // The run window's repaints and events, at every iteration and after a
  // step's screen, at most every kBackRepaintInterval: a back analysis runs
  // thousands of steps, and repainting at each would cost several times
  // the analysis. What is drawn is drawn all the same; each run of steps
  // ends by showing its last state.
  std::shared_ptr<EventThrottle> Events = std::make_shared<EventThrottle>(kBackRepaintInterval);

  BackCounts Counts() const { return BackCountsOf(Ctx); }
};

// Opens the run files of a back analysis (the listing starts empty, and so
// does the trace unless the context's TraceKeepsEarlierRuns is set;
// extremes, graphic result and run summary files emptied; no plot file)
// and carries out the start of the analysis run. False, with the run
// refused, when a file cannot be opened or the start refuses the run.
bool StartBackRun(BackRun& b, const std::string& inputPath);

// One step of any run of a back analysis, the step in InputLine: read, the
// output level held at -1 when `silent`, the pass of the initial strut
// loads when the step asks for it, the step pass. `beforePass` (may be
// empty) sees the step after its commands, before the passes. False when
// the run was refused.
bool BackStep(BackRun& b, bool silent, const std::function<void(BackRun&)>& beforePass = {});

// The recording run of all steps from the first STEP line, from the model
// as read (b.Snapshot holds it): the tables start empty, as in a run
// without a restart file, and the unfitted coefficients and support states
// of every step go into them; the state of the model after each step goes
// into b.RecordedStates. Then the model is put back to
// the snapshot, the recorded coefficients clamped, the support
// installation steps marked, and the tables written to the trace. With
// `silent` every step runs at output level -1; otherwise at the output
// level in force, writing its results as an analysis run does. Without
// `traced` the tables are not written to the trace. False when the run was
// refused.
bool RecordAllSteps(BackRun& b, bool silent = true, bool traced = true);

// Every step from the first STEP line with the values stored for it at the
// model's output level, as the final run writes them. False when the run
// was refused.
bool ReplayAllSteps(BackRun& b, const std::function<void(BackRun&)>& afterStep = {});

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_BACKRUN_H

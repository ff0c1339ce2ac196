// The analysis run of the runner (run modes 0 and 1): the run files, the
// start of the run, every construction step in order and the end of the
// listing and of the result files.
//
// One step is analysed by AnalyseStep, in a fixed order: the engine's
// preparation and iteration, the net pressure, the shear finishing, the
// step's outputs by output level, the step screen, the pause point, and the
// carried plastic state. A step that builds a strut with an initial load
// and no installation displacement is first analysed under its negated
// step number in the state of the previous step (InitialStrutPass), which
// completes those struts.
//
// The calls of a step are held in StepCalls so that the back analysis and
// the tests can replace them; DefaultStepCalls binds the engine, the
// writers and the window.
#ifndef KADON_RUNNER_RUN_RUNANALYSIS_H
#define KADON_RUNNER_RUN_RUNANALYSIS_H

#include <functional>
#include <string>
#include <vector>

#include "platform/core/textfile.h"
#include "runner/engine/iterate.h"
#include "runner/state/runcontext.h"
#include "runner/run/runoutcome.h"
#include "screen/runwindow.h"
#include "screen/screenp.h"

namespace kadon {

// The run files besides the input, the listing and the trace (which the
// run context holds): all created empty at the start of a run.
struct ResultFiles {
  TextWriter Plot;      // <base>.plt, stays empty
  TextWriter Extremes;  // <base>.kd1
  TextWriter Graphic;   // <base>.kd2
  TextWriter Summary;   // <base>.kd3
  void Close();
};

// The output files of a run on `inputPath`, in the order they are created:
// listing, plot, trace, extremes, graphic result and run summary, each the
// input path without its extension followed by .out, .plt, .dbg, .kd1,
// .kd2 and .kd3.
std::vector<std::string> RunFilePaths(const std::string& inputPath);

class AnalysisRun;
using RunCall = std::function<void(AnalysisRun&)>;
using RunCheck = std::function<bool(AnalysisRun&)>;

// The calls of the run, in the order AnalyseStep and RunAnalysis make them.
// An empty call is skipped.
struct StepCalls {
  // The engine's preparation of a step: water, springs, vertical stresses,
  // earth and water pressures. False when the run is refused.
  RunCheck PrepareStep;
  RunCall IterateStep;  // sets IterationCount, IterationError, Converged
  RunCall ComputeNetPressure;
  // After the shear finishing, at every output level; empty in an analysis
  // run (the back analysis writes its report here).
  RunCall StepSolved;
  RunCall PrintPressureTables;  // output level 2 or more
  RunCall PrintResultants;      // output level 0 or more, from here
  RunCall WriteStepExtremes;
  RunCall WriteGraphicStep;
  RunCall PrintSettlement;      // when the step asks for it
  RunCall CheckWallDepth;       // when asked for and the step number is positive
  RunCall DrawStepScreen;
  RunCall ProcessEvents;        // the window handles its pending events once
  RunCall WaitAfterStep;
  RunCall CarryPlasticState;    // when the model's solution value is 1

  // The run's own calls.
  RunCheck ReadStep;  // the step in InputLine with its commands; false: refused
  RunCall WaitWhilePaused;
  RunCall WriteGraphicHeader;
  RunCall WriteRunSummary;
  RunCall WriteResultEnds;  // the end lines of the extremes and graphic result files
};

// The engine, the writers and the window.
StepCalls DefaultStepCalls();

class AnalysisRun {
public:
  AnalysisRun(RunContext& ctx, RunWindow* window) : Ctx(ctx), Window(window) {}

  RunContext& Ctx;
  RunWindow* Window;  // may be null (nothing shown or drawn)
  ResultFiles Files;
  EngineWork Work;
  // False once a step stopped at its iteration limit.
  bool Converged = true;
  // The last iteration of the current step, for the graphic result file.
  int IterationCount = 0;
  float IterationError = 0;
  float IterationShownError = 0;  // what the window showed as it began
  // The back analysis hides the window while it searches its groups; it
  // then gets no texts (HideRunWindow, ShowRunWindow).
  bool WindowHidden = false;
  bool StepsWhileHidden = false;       // steps were read while it was hidden
  size_t MessagesWhenHidden = 0;       // the length of the messages it showed
  // The measured displacements drawn over the step screen's displacement
  // diagram; none in an analysis run.
  const MeasuredSets* Measured = nullptr;
  StepCalls Calls = DefaultStepCalls();
};

// How much of the run RunAnalysisOn carries out.
enum class RunScope {
  // The whole analysis run with its result files and end block.
  Whole,
  // The start of the run and the step loop with every step read and its
  // commands carried out, but not analysed; no result files, no end block,
  // nothing shown (how the tests of the input side run a model).
  StepsReadOnly,
};

// The settings of a run that tests replace.
struct RunOptions {
  RunScope Scope = RunScope::Whole;
  // Sees the run after each step: after its analysis, or after its commands
  // when the steps are only read.
  std::function<void(RunContext&)> AfterStep;
  // Seconds since midnight, for the total solution time; the system clock
  // when empty.
  std::function<double()> Clock;
  // Changes the calls of the run (DefaultStepCalls) before it starts.
  std::function<void(StepCalls&)> AdjustCalls;
  // Sees the run's state after a completed run, its files closed.
  std::function<void(const RunContext&)> Finished;
};

// The analysis run on the input file at `inputPath`, shown in `window`.
// Returns after closing the run files; a refused run (a message in the
// listing, the run's messages and a box) returns Refused. A pause or end
// asked for in the window is obeyed at the run's wait points.
RunOutcome RunAnalysis(RunWindow& window, const std::string& inputPath,
                       const RunOptions& options = {});
// The same run on a context the caller keeps; `window` may be null.
RunOutcome RunAnalysisOn(RunContext& ctx, RunWindow* window, const std::string& inputPath,
                         const RunOptions& options = {});

// The pieces of a run that the back analysis's drivers share with it.
//
// Shows the window (when there is one) and lets it follow the run: the
// message text, the input title and the iteration texts, until
// EndRunDisplays.
void BindRunWindow(AnalysisRun& run);
void EndRunDisplays(AnalysisRun& run);
// Hides the window; until ShowRunWindow the run writes none of its texts,
// for no one would see them (a back analysis re-runs its steps thousands
// of times meanwhile).
void HideRunWindow(AnalysisRun& run);
// Shows the window again with the state the run has reached: the current
// step, its last iteration and the run's messages; the texts follow the
// run again.
void ShowRunWindow(AnalysisRun& run);
// The start of the run on `inputPath` once the result files are open: the
// graphic result header and the pause point go through the run's calls.
// False when the run was refused.
bool StartRunWithFiles(AnalysisRun& run, const std::string& inputPath);
// True when InputLine holds the END line that closes the step section.
bool AtEndOfSteps();
// The step in InputLine: its flags cleared, its commands read and carried
// out, its number and name shown. False when the run was refused.
bool ReadNextStep(AnalysisRun& run);
// The end block of the listing (the warning block when a step did not
// converge, the solution time, the form feed), the run summary and the end
// lines of the extremes and graphic result files.
void FinishRun(AnalysisRun& run, float seconds);

// True while every write of the run's files (listing, trace, plot,
// extremes, graphic result, run summary) has succeeded; otherwise the run
// is refused with a box naming the file that failed and the reason.
bool RunFilesWritten(AnalysisRun& run);

// The refusal of a step whose solution holds a displacement, force or
// pressure that is not a finite number (NaN or infinite), naming the step.
std::string NonFiniteSolutionText(double step);

// One construction step (see the file comment). False when the run was
// refused: also when the step's solution is not finite (checked once, right
// after the solution, before anything of the step is written) and when a
// write of a run file has failed by the step's end.
bool AnalyseStep(AnalysisRun& run);
// The same step with `calls` in place of the run's own: the one order of a
// step that the back analysis's passes share.
bool AnalyseStep(AnalysisRun& run, const StepCalls& calls);
// The pass of the initial strut loads before the step's own analysis.
bool InitialStrutPass(AnalysisRun& run);
// The same pass analysing the step with `calls`.
bool InitialStrutPass(AnalysisRun& run, const StepCalls& calls);

// The shear of each element corrected by half the soil spring reactions
// of its end nodes: the start shear of element i less (Ra(i) + Rp(i)) / 2,
// the end shear plus (Ra(i + 1) + Rp(i + 1)) / 2.
void AdjustElementShear(RunModel& model);
// At every interior node the end shear of the element above and the start
// shear of the element below become their mean. Moments are not changed.
void AverageElementShear(RunModel& model);

// Completes every strut built with an initial load (state 2): in place,
// its installation displacement taken from the wall, its displacement force
// and prestress fixed; at output level 1 or more each is listed.
void PrintInitialStrutResults(RunContext& ctx);

// The step screen of the run's current state.
StepScreen StepScreenOfRun(const RunContext& ctx, const MeasuredSets* measured);

// The name of the pass of the initial strut loads.
inline constexpr const char* kInitialStrutPassName =
    "DISPLACEMENT CALCULATION DUE TO INITIAL STRUT LOADS";

}  // namespace kadon

#endif  // KADON_RUNNER_RUN_RUNANALYSIS_H

#include "runner/engine/iterate.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "common/numtext.h"
#include "common/textutil.h"
#include "platform/core/events.h"
#include "platform/core/files.h"
#include "runner/engine/attempts.h"
#include "runner/engine/continuation.h"
#include "runner/engine/convergence.h"
#include "runner/engine/hingebranch.h"
#include "runner/engine/solutioncheck.h"
#include "runner/state/listing.h"

namespace kadon {

int16_t& RunCommand() {
  static int16_t command = 0;
  return command;
}

void WaitWhilePaused() {
  while (RunCommand() == kRunCommandPause) {
    WaitForEvents();
    ProcessPendingEvents();
  }
  if (RunCommand() == kRunCommandEnd) EndRunOnRequest();
}

void WaitAfterStep() { WaitWhilePaused(); }

namespace {

// The iteration's limit on a step where the wall hinges, whatever the
// model's: the hinges are found from where it ends.
constexpr int kHingingIterations = 20;

// The two messages of a step not converged, and the run summary's note.
void ReportNotConverged(RunContext& ctx, float step) {
  ReportMessage(ctx, 3, "Calculation not converged in Step " + Str(step));
  NoteNotConverged(ctx, step);
  ReportMessage(ctx, 3, "      Change data and run again");
}

// Why a step is not converged, in the listing and the trace. A step the
// search of a back analysis runs again tells nothing: the final run, which
// analyses every step once, tells what it leaves unsolved.
void TellNotConverged(RunContext& ctx, const std::string& reason) {
  if (ctx.RepeatsSteps) return;
  if (ctx.Listing.IsOpen()) ctx.Listing.WriteLine(" ***** " + reason);
  if (ctx.Trace.IsOpen()) ctx.Trace.WriteLine(" " + reason);
}

// The order in which steps run: the pass of a step's initial strut loads
// (its negative number) just before the step.
int StepOrder(float step) {
  const int n = static_cast<int>(std::lround(step));
  return n < 0 ? -2 * n - 1 : 2 * n;
}

// Why the continuation left a step unsolved, for the listing.
std::string UnsolvedReason(const RunModel& m, const ContinuationResult& c, float step) {
  std::string why;
  switch (c.End) {
    case ContinuationEnd::Mechanism: {
      const int k = c.Element;
      if (k < 1 || k > m.Counts.NodeCount - 1) {
        why = "THE WALL IS A MECHANISM";
        break;
      }
      const ElementResult& e = m.ElementResults[At(k)];
      const float top = m.WallNodes[At(k)].Depth, bottom = m.WallNodes[At(k + 1)].Depth;
      why = "THE WALL IS A MECHANISM : ELEMENT " + std::to_string(k) + " (" + TrimBlanks(FmtN(top, 2, 2)) + " - " +
            TrimBlanks(FmtN(bottom, 2, 2)) + " M) STILL EXCEEDS ITS YIELD MOMENT " +
            TrimBlanks(FmtN(e.YieldMoment, 5, 3)) + " AT 1/10000 OF ITS STIFFNESS";
      break;
    }
    case ContinuationEnd::Budget:
      why = "NO SOLUTION WAS REACHED WITHIN " + std::to_string(kContinuationSolutions) +
            " LINEAR SOLUTIONS (OUT-OF-BALANCE " + TrimBlanks(FmtN(static_cast<float>(c.Residual), 5, 3)) + ")";
      break;
    case ContinuationEnd::Blocked:
      why = "NO STATE OF THE SPRINGS LOWERS THE OUT-OF-BALANCE FORCE (" +
            TrimBlanks(FmtN(static_cast<float>(c.Residual), 5, 3)) + ")";
      break;
    case ContinuationEnd::Repeated:
      why = "ITS SPRINGS AND HINGES CAME BACK TO A STATE THEY HAD LEFT (OUT-OF-BALANCE " +
            TrimBlanks(FmtN(static_cast<float>(c.Residual), 5, 3)) + ")";
      break;
    case ContinuationEnd::Singular:
      why = "THE WALL ON ITS SPRINGS HAS NO STIFFNESS LEFT (ZERO PIVOT)";
      break;
    case ContinuationEnd::Solved:
      why = "ITS SOLUTION DOES NOT PASS THE CHECK OF THE FINAL SOLUTION";
      break;
  }
  return "CALCULATION NOT CONVERGED IN STEP " + TrimBlanks(Str(step)) + " BECAUSE " + why;
}

}  // namespace

namespace {

// How a step's own iteration ended.
enum class IterationEnd { Converged, AtLimit, Pivot };

// The iteration of the step from the springs as they stand, counted on by
// `convergence`, and the step's result from the springs and pressures of
// its last updates, unrelaxed. After a bad pivot that solution writes its
// record and ends the program.
IterationEnd Iterate(RunContext& ctx, EngineWork& work, float step, IterationConvergence& convergence,
                     float relaxation, const std::function<void(int, float)>& beginIteration) {
  RunModel& model = ctx;
  const bool deckTrace = model.OutputOption >= 4;
  TextWriter* trace = ctx.Trace.IsOpen() ? &ctx.Trace : nullptr;
  TextWriter* iterationTrace = model.OutputOption >= 3 ? trace : nullptr;
  TextWriter* loadTrace = deckTrace ? trace : nullptr;
  int solverError = 0;
  IterationEnd end = IterationEnd::Pivot;
  for (;;) {
    const int iteration = convergence.BeginIteration();
    beginIteration(iteration, convergence.Error());

    ElementLoadVector(model, work.Arrays.Loads, loadTrace);
    SolveFrame(ctx, work.Arrays, solverError, deckTrace, relaxation);
    if (solverError == 1) break;
    model.RebuildStiffness = 0;

    float error = 0;
    UpdateActiveSide(model, error, iterationTrace, step, iteration);
    UpdatePassiveSide(model, error, iterationTrace);
    TraceHingeCheck(model, iterationTrace);

    const IterationConvergence::Verdict verdict = convergence.Judge(error);
    if (verdict == IterationConvergence::Verdict::Continue) continue;
    end = verdict == IterationConvergence::Verdict::Converged ? IterationEnd::Converged : IterationEnd::AtLimit;
    break;
  }
  ElementLoadVector(model, work.Arrays.Loads, loadTrace);
  SolveFrame(ctx, work.Arrays, solverError, deckTrace, 1.0f);
  return solverError == 1 ? IterationEnd::Pivot : end;
}

// Where a step's iteration ended.
struct IterationOutcome {
  IterationEnd End = IterationEnd::Pivot;
  bool Solved = false;  // converged, and its final solution passes the check
  bool Hinges = false;  // the wall hinges
};

// The iteration of the step to its end (see the file comment of iterate.h):
// at the model's limit and relaxation, again from the step's start at the
// fixed limit unrelaxed where the wall hinges and the model's ITERATION
// line ended it elsewhere, and on within the limit where a converged
// step's final solution fails its check.
IterationOutcome IterateToTheEnd(RunContext& ctx, EngineWork& work, float step, IterationConvergence& convergence,
                                 const std::function<void(int, float)>& beginIteration) {
  RunModel& model = ctx;
  TextWriter* iterationTrace = model.OutputOption >= 3 && ctx.Trace.IsOpen() ? &ctx.Trace : nullptr;
  float relaxation = ctx.Iteration.Relaxation;
  IterationOutcome out;
  out.End = Iterate(ctx, work, step, convergence, relaxation, beginIteration);
  bool fixedIteration = false;
  while (out.End != IterationEnd::Pivot) {
    // A wall above its yield moment hinges: the iteration does not soften
    // it, the attempts solve its hinges with its springs.
    out.Hinges = ExceedsYieldMoment(model, convergence.Tolerance()) || AnyHinged(model);
    // An unrelaxed iteration that converged within the fixed limit ended
    // where the fixed one would.
    const bool fixedEnd = relaxation == 1 && (out.End == IterationEnd::Converged
                                                  ? convergence.Count() <= kHingingIterations
                                                  : model.Iteration.MaxIterations == kHingingIterations);
    if (out.Hinges && !fixedIteration && !fixedEnd) {
      fixedIteration = true;
      relaxation = 1;
      convergence = IterationConvergence(kHingingIterations, model.Iteration.Tolerance);
      convergence.Start();
      RestoreState(work.Start, model, work.Arrays);
      out.End = Iterate(ctx, work, step, convergence, relaxation, beginIteration);
      continue;
    }
    if (out.End != IterationEnd::Converged) break;
    // Converged means solved: the final solution must satisfy its springs'
    // laws and the beam's equilibrium. If it does not, the iteration goes
    // on within its limit.
    const StepSolutionCheck check =
        CheckStepSolution(model, work.Arrays, convergence.Tolerance(), iterationTrace, step);
    const IterationConvergence::Verdict verdict = convergence.JudgeSolution(check.Error);
    if (verdict == IterationConvergence::Verdict::Converged) {
      out.Solved = true;
      break;
    }
    if (verdict != IterationConvergence::Verdict::Continue || out.Hinges) break;
    out.End = Iterate(ctx, work, step, convergence, relaxation, beginIteration);
  }
  return out;
}

// A step no attempt solved keeps the result its iteration ended with
// (`work.Saved`); the listing and the trace say why.
void LeaveUnsolved(RunContext& ctx, EngineWork& work, float step, const ContinuationResult& why) {
  RunModel& model = ctx;
  TextWriter* trace = ctx.Trace.IsOpen() ? &ctx.Trace : nullptr;
  TellNotConverged(ctx, UnsolvedReason(model, why, step));
  RestoreState(work.Saved, model, work.Arrays);
  int solverError = 0;
  const bool deckTrace = model.OutputOption >= 4;
  ElementLoadVector(model, work.Arrays.Loads, deckTrace ? trace : nullptr);
  SolveFrame(ctx, work.Arrays, solverError, deckTrace, 1.0f);
  ReportNotConverged(ctx, step);
}

StepIterationResult IterateOwnStep(RunContext& ctx, EngineWork& work, float step, bool& convergedFlag) {
  RunModel& model = ctx;
  StepIterationResult result;
  const auto beginIteration = [&](int iteration, float shown) {
    result.ShownError = shown;
    if (ctx.Hooks.ShowIteration) ctx.Hooks.ShowIteration(CStr(iteration), CStr(shown));
    if (ctx.Hooks.ProcessEvents) {
      ctx.Hooks.ProcessEvents();
    } else {
      ProcessPendingEvents();
    }
    WaitWhilePaused();
  };

  // The step starts from the hinges the step before it left (a step that
  // changes nothing so keeps its state).
  const int nodes = model.Counts.NodeCount;
  work.EntryInertia.assign(static_cast<size_t>(nodes > 0 ? nodes : 0) + 1, 0.0f);
  for (int k = 1; k <= nodes - 1; ++k) work.EntryInertia[static_cast<size_t>(k)] = model.ElementResults[At(k)].Inertia;
  const bool keptHinges = AnyHinged(model);
  SetRefillSprings(ctx);
  SaveState(model, work.Arrays, work.Start);

  IterationConvergence convergence(model.Iteration.MaxIterations, model.Iteration.Tolerance);
  convergence.Start();
  const IterationOutcome iteration = IterateToTheEnd(ctx, work, step, convergence, beginIteration);
  result.IterationCount = convergence.Count();
  result.IterationError = convergence.Error();
  if (iteration.Solved || iteration.End == IterationEnd::Pivot) return result;

  // The iteration stopped at its limit short of the solution, or the wall
  // hinges: the attempts go on from where it ended.
  SaveState(model, work.Arrays, work.Saved);
  const AttemptsOutcome attempts =
      SolveByAttempts(ctx, work, step, iteration.Hinges, keptHinges, [&](int solution) {
        beginIteration(result.IterationCount + solution, result.IterationError);
      });
  if (attempts.Solved) {
    result.IterationCount += attempts.Solutions;
    result.IterationError = attempts.CheckError;
    return result;
  }
  LeaveUnsolved(ctx, work, step, attempts.Why);
  convergedFlag = false;
  result.Converged = false;
  return result;
}

}  // namespace

StepIterationResult IterateStep(RunContext& ctx, EngineWork& work, float step, bool& convergedFlag) {
  // A step run again (a back analysis goes back to its group's first step)
  // forgets what it and the steps after it left unsolved before.
  const int order = StepOrder(step);
  work.Unsolved.erase(std::remove_if(work.Unsolved.begin(), work.Unsolved.end(),
                                     [order](float s) { return StepOrder(s) >= order; }),
                      work.Unsolved.end());
  StepIterationResult result = IterateOwnStep(ctx, work, step, convergedFlag);
  if (!result.Converged) {
    work.Unsolved.push_back(step);
  } else if (!work.Unsolved.empty()) {
    // Solved on a state that an unsolved step left: not converged either.
    const std::string reason = "CALCULATION NOT CONVERGED IN STEP " + TrimBlanks(Str(step)) + " BECAUSE STEP " +
                               TrimBlanks(Str(work.Unsolved.back())) + " WAS NOT SOLVED";
    TellNotConverged(ctx, reason);
    ReportNotConverged(ctx, step);
    convergedFlag = false;
    result.Converged = false;
  }
  return result;
}

}  // namespace kadon

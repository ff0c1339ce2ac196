#include "runner/engine/iterate.h"

#include <utility>

#include "common/numtext.h"
#include "platform/core/events.h"
#include "platform/core/files.h"
#include "runner/engine/convergence.h"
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

StepIterationResult IterateStep(RunContext& ctx, EngineWork& work, float step,
                                float hingeExponent, bool& convergedFlag) {
  RunModel& model = ctx;
  const bool deckTrace = model.OutputOption >= 4;
  TextWriter* trace = ctx.Trace.IsOpen() ? &ctx.Trace : nullptr;
  TextWriter* iterationTrace = model.OutputOption >= 3 ? trace : nullptr;
  TextWriter* loadTrace = deckTrace ? trace : nullptr;
  int solverError = 0;

  IterationConvergence convergence(model.Iteration.MaxIterations, model.Iteration.Tolerance);
  convergence.Start();
  StepIterationResult result;
  SetRefillSprings(ctx);
  auto notConverged = [&] {
    ReportMessage(ctx, 3, "Calculation not converged in Step " + Str(step));
    NoteNotConverged(ctx, step);
    ReportMessage(ctx, 3, "      Change data and run again");
    convergedFlag = false;
    result.Converged = false;
  };
  for (;;) {
    bool converged = false;
    for (;;) {
      const int iteration = convergence.BeginIteration();
      result.ShownError = convergence.Error();
      if (ctx.Hooks.ShowIteration) ctx.Hooks.ShowIteration(CStr(iteration), CStr(convergence.Error()));
      if (ctx.Hooks.ProcessEvents) {
        ctx.Hooks.ProcessEvents();
      } else {
        ProcessPendingEvents();
      }
      WaitWhilePaused();

      ElementLoadVector(model, work.Arrays.Loads, loadTrace);
      SolveFrame(ctx, work.Arrays, solverError, deckTrace);
      if (solverError == 1) break;
      model.RebuildStiffness = 0;

      float error = 0;
      UpdateActiveSide(model, error, iterationTrace, step, iteration);
      UpdatePassiveSide(model, error, iterationTrace);
      CheckPlasticHinges(ctx, hingeExponent, error, iterationTrace, work.Notices);

      const IterationConvergence::Verdict verdict = convergence.Judge(error);
      if (verdict == IterationConvergence::Verdict::Continue) continue;
      if (verdict == IterationConvergence::Verdict::NotConverged) notConverged();
      converged = verdict == IterationConvergence::Verdict::Converged;
      break;
    }

    // The step's result, from the springs and pressures of the last updates.
    // After a bad pivot this solution writes its record and ends the program.
    ElementLoadVector(model, work.Arrays.Loads, loadTrace);
    SolveFrame(ctx, work.Arrays, solverError, deckTrace);
    if (!converged || solverError == 1) break;

    // Converged means solved: the final solution must satisfy its springs'
    // laws and the beam's equilibrium (a relaxed solution may still be on
    // its way to it). If it does not, the iteration goes on within its
    // limit; at the limit the step has not converged, with the check's
    // error.
    const StepSolutionCheck check =
        CheckStepSolution(model, work.Arrays, convergence.Tolerance(), iterationTrace, step);
    const IterationConvergence::Verdict verdict = convergence.JudgeSolution(check.Error);
    if (verdict == IterationConvergence::Verdict::Converged) break;
    if (verdict == IterationConvergence::Verdict::NotConverged) {
      notConverged();
      break;
    }
  }
  result.IterationCount = convergence.Count();
  result.IterationError = convergence.Error();
  return result;
}

}  // namespace kadon

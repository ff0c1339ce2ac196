#include "runner/engine/iterate.h"

#include <string>
#include <utility>

#include "common/numtext.h"
#include "common/textutil.h"
#include "platform/core/events.h"
#include "platform/core/files.h"
#include "runner/engine/continuation.h"
#include "runner/engine/convergence.h"
#include "runner/engine/hinges.h"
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

void SaveState(const RunModel& m, const SolverArrays& arrays, IterationState& s) {
  const int nodes = m.Counts.NodeCount;
  const auto size = [&](std::vector<float>& v) { v.resize(static_cast<size_t>(nodes) + 1); };
  size(s.ActiveSpring), size(s.ActivePacted), size(s.PassiveSpring), size(s.PassivePacted);
  size(s.Inertia), size(s.Disp), size(s.Rotation);
  for (int i = 1; i <= nodes; ++i) {
    const size_t k = static_cast<size_t>(i);
    s.ActiveSpring[k] = m.ActiveSideNodes[At(i)].Spring;
    s.ActivePacted[k] = m.ActiveSideNodes[At(i)].Pacted;
    s.PassiveSpring[k] = m.PassiveSideNodes[At(i)].Spring;
    s.PassivePacted[k] = m.PassiveSideNodes[At(i)].Pacted;
    s.Disp[k] = m.WallNodes[At(i)].Disp;
    s.Rotation[k] = m.WallNodes[At(i)].Rotation;
    if (i < nodes) s.Inertia[k] = m.ElementResults[At(i)].Inertia;
  }
  s.Stiffness = arrays.Stiffness;
  s.StiffnessInertia = arrays.StiffnessInertia;
  s.RebuildStiffness = m.RebuildStiffness;
}

void RestoreState(const IterationState& s, RunModel& m, SolverArrays& arrays) {
  const int nodes = m.Counts.NodeCount;
  for (int i = 1; i <= nodes; ++i) {
    const size_t k = static_cast<size_t>(i);
    m.ActiveSideNodes[At(i)].Spring = s.ActiveSpring[k];
    m.ActiveSideNodes[At(i)].Pacted = s.ActivePacted[k];
    m.PassiveSideNodes[At(i)].Spring = s.PassiveSpring[k];
    m.PassiveSideNodes[At(i)].Pacted = s.PassivePacted[k];
    m.WallNodes[At(i)].Disp = s.Disp[k];
    m.WallNodes[At(i)].Rotation = s.Rotation[k];
    if (i < nodes) m.ElementResults[At(i)].Inertia = s.Inertia[k];
  }
  arrays.Stiffness = s.Stiffness;
  arrays.StiffnessInertia = s.StiffnessInertia;
  m.RebuildStiffness = s.RebuildStiffness;
}

// Elements that the final solution was made with softer than the hinge
// rule gives for its moments (softened by an earlier iterate, their moment
// since fallen below the yield moment) take the rule's recovered inertia,
// and the next solution is made with the inertias the records hold: the
// iteration's own recovery raises the records alone.
void RecoverSoftenedElements(RunModel& m, const SolverArrays& arrays, float exponent, float tolerance) {
  const int nodes = m.Counts.NodeCount;
  if (arrays.StiffnessInertia.size() < static_cast<size_t>(nodes > 0 ? nodes : 0)) return;
  for (int k = 1; k <= nodes - 1; ++k) {
    ElementResult& e = m.ElementResults[At(k)];
    const float used = arrays.StiffnessInertia[static_cast<size_t>(k)];
    if (HingeRuleGap(e.MomentTop, e.MomentBottom, e.YieldMoment, used, e.Inertia0, tolerance) < 0) {
      e.Inertia = CheckHinge(e.MomentTop, e.MomentBottom, e.YieldMoment, used, e.Inertia0, exponent).Inertia;
    }
    if (e.Inertia != used) m.RebuildStiffness = 1;
  }
}

// Gives every element the solution was made softer than its section its
// section's inertia again; true when any was.
bool RestoreSections(RunModel& m, const SolverArrays& arrays) {
  const int nodes = m.Counts.NodeCount;
  if (arrays.StiffnessInertia.size() < static_cast<size_t>(nodes > 0 ? nodes : 0)) return false;
  bool any = false;
  for (int k = 1; k <= nodes - 1; ++k) {
    ElementResult& e = m.ElementResults[At(k)];
    if (!(arrays.StiffnessInertia[static_cast<size_t>(k)] < e.Inertia0)) continue;
    e.Inertia = e.Inertia0;
    any = true;
  }
  if (any) m.RebuildStiffness = 1;
  return any;
}

// Why the continuation left a step unsolved, for the listing.
std::string UnsolvedReason(const RunModel& m, const ContinuationResult& c, float step) {
  std::string why;
  switch (c.End) {
    case ContinuationEnd::Mechanism: {
      const int k = c.Element;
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
  // The inertias the step starts from, for a continuation.
  const int nodes = model.Counts.NodeCount;
  work.EntryInertia.resize(static_cast<size_t>(nodes > 0 ? nodes : 0) + 1);
  for (int k = 1; k <= nodes - 1; ++k) work.EntryInertia[static_cast<size_t>(k)] = model.ElementResults[At(k)].Inertia;
  SetRefillSprings(ctx);
  auto notConverged = [&] {
    ReportMessage(ctx, 3, "Calculation not converged in Step " + Str(step));
    NoteNotConverged(ctx, step);
    ReportMessage(ctx, 3, "      Change data and run again");
    convergedFlag = false;
    result.Converged = false;
  };
  auto beginIteration = [&](int iteration, float shown) {
    result.ShownError = shown;
    if (ctx.Hooks.ShowIteration) ctx.Hooks.ShowIteration(CStr(iteration), CStr(shown));
    if (ctx.Hooks.ProcessEvents) {
      ctx.Hooks.ProcessEvents();
    } else {
      ProcessPendingEvents();
    }
    WaitWhilePaused();
  };
  bool sectionsRestored = false;
  for (;;) {
    bool converged = false, atLimit = false;
    for (;;) {
      const int iteration = convergence.BeginIteration();
      beginIteration(iteration, convergence.Error());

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
      atLimit = verdict == IterationConvergence::Verdict::NotConverged;
      converged = verdict == IterationConvergence::Verdict::Converged;
      break;
    }

    // A step that may end here unsolved keeps what its final solution is
    // made of.
    const bool last = atLimit || (converged && convergence.Count() >= convergence.MaxIterations());
    if (last && solverError != 1) SaveState(model, work.Arrays, work.Saved);
    // The step's result, from the springs and pressures of the last updates,
    // unrelaxed. After a bad pivot this solution writes its record and ends
    // the program.
    ElementLoadVector(model, work.Arrays.Loads, loadTrace);
    SolveFrame(ctx, work.Arrays, solverError, deckTrace, 1.0f);
    if (solverError == 1 || !(converged || atLimit)) break;

    if (converged) {
      // Converged means solved: the final solution must satisfy its springs'
      // laws and the beam's equilibrium. If it does not, the iteration goes
      // on within its limit.
      const StepSolutionCheck check =
          CheckStepSolution(model, work.Arrays, convergence.Tolerance(), iterationTrace, step);
      const IterationConvergence::Verdict verdict = convergence.JudgeSolution(check.Error);
      if (verdict == IterationConvergence::Verdict::Converged) {
        // Of the states the hinge rule accepts, the step takes the least
        // softened: elements left softer than their sections are given their
        // sections once more and the step is solved again within its limit
        // (a wall that needs its hinges softens again), so that the path of
        // the iteration does not decide which.
        if (!sectionsRestored && convergence.Count() < convergence.MaxIterations() &&
            RestoreSections(model, work.Arrays)) {
          sectionsRestored = true;
          continue;
        }
        break;
      }
      RecoverSoftenedElements(model, work.Arrays, hingeExponent, convergence.Tolerance());
      if (verdict == IterationConvergence::Verdict::Continue) continue;
    }

    // The iteration stopped at its limit short of the solution: the
    // continuation goes on from there.
    const float lastError = convergence.Error();
    const int shownCount = convergence.Count();
    int solutions = 0;
    ContinuationResult c;
    // The continuation first steps over the jumps of the laws as long as
    // it can (a step it solves so keeps the result it always had); where
    // that fails short of a mechanism, it starts again from the
    // iteration's end with the jumps at supports' nodes segments from the
    // first solution.
    for (const bool segmentsFromStart : {false, true}) {
      if (segmentsFromStart) {
        if (c.End == ContinuationEnd::Mechanism) break;
        RestoreState(work.Saved, model, work.Arrays);
        solverError = 0;
        ElementLoadVector(model, work.Arrays.Loads, loadTrace);
        SolveFrame(ctx, work.Arrays, solverError, deckTrace, 1.0f);
        if (solverError == 1) break;
      }
      const int before = solutions;
      c = ContinueStep(ctx, work.Arrays, work.EntryInertia, hingeExponent, work.Notices, iterationTrace, step,
                       [&](int solution) { beginIteration(shownCount + before + solution, lastError); },
                       segmentsFromStart);
      solutions += c.Solutions;
      if (!c.Solved) continue;
      ElementLoadVector(model, work.Arrays.Loads, loadTrace);
      SolveFrame(ctx, work.Arrays, solverError, deckTrace, 1.0f);
      const StepSolutionCheck check =
          CheckStepSolution(model, work.Arrays, convergence.Tolerance(), iterationTrace, step);
      if (solverError != 1 && check.Holds(convergence.Tolerance())) {
        result.IterationCount = convergence.Count() + solutions;
        result.IterationError = check.Error;
        return result;
      }
      if (solverError == 1) break;
    }
    // Unsolved: the step keeps the result the iteration ended with, and the
    // listing says why.
    const std::string reason = UnsolvedReason(model, c, step);
    if (ctx.Listing.IsOpen()) ctx.Listing.WriteLine(" ***** " + reason);
    if (trace) trace->WriteLine(" " + reason);
    RestoreState(work.Saved, model, work.Arrays);
    solverError = 0;
    ElementLoadVector(model, work.Arrays.Loads, loadTrace);
    SolveFrame(ctx, work.Arrays, solverError, deckTrace, 1.0f);
    notConverged();
    break;
  }
  result.IterationCount = convergence.Count();
  result.IterationError = convergence.Error();
  return result;
}

}  // namespace kadon

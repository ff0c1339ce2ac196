#include "runner/engine/iterate.h"

#include <string>
#include <utility>

#include "common/numtext.h"
#include "common/textutil.h"
#include "platform/core/events.h"
#include "platform/core/files.h"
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

// Gives every element its section's inertia: the hinges of a step are
// found anew from the whole wall (hingebranch.h), whatever an earlier step
// left.
void WholeSections(RunModel& m) {
  for (int k = 1; k <= m.Counts.NodeCount - 1; ++k) {
    ElementResult& e = m.ElementResults[At(k)];
    if (e.Inertia == e.Inertia0) continue;
    e.Inertia = e.Inertia0;
    m.RebuildStiffness = 1;
  }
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
  // The hinge rule's exponent shapes only a path of softening; a hinge is
  // solved as the branch of its element that carries the yield moment
  // (hingebranch.h), which does not depend on it.
  (void)hingeExponent;
  const bool deckTrace = model.OutputOption >= 4;
  TextWriter* trace = ctx.Trace.IsOpen() ? &ctx.Trace : nullptr;
  TextWriter* iterationTrace = model.OutputOption >= 3 ? trace : nullptr;
  TextWriter* loadTrace = deckTrace ? trace : nullptr;
  int solverError = 0;

  IterationConvergence convergence(model.Iteration.MaxIterations, model.Iteration.Tolerance);
  convergence.Start();
  StepIterationResult result;
  // The iteration solves the springs of the wall with its sections whole;
  // an element that then exceeds its yield moment is a hinge, which the
  // continuation finds as a branch of the element's law. The continuation
  // starts from the sections.
  WholeSections(model);
  const int nodes = model.Counts.NodeCount;
  work.EntryInertia.resize(static_cast<size_t>(nodes > 0 ? nodes : 0) + 1);
  for (int k = 1; k <= nodes - 1; ++k) work.EntryInertia[static_cast<size_t>(k)] = model.ElementResults[At(k)].Inertia0;
  SetRefillSprings(ctx);
  SaveState(model, work.Arrays, work.Start);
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
      TraceHingeCheck(model, iterationTrace);

      const IterationConvergence::Verdict verdict = convergence.Judge(error);
      if (verdict == IterationConvergence::Verdict::Continue) continue;
      atLimit = verdict == IterationConvergence::Verdict::NotConverged;
      converged = verdict == IterationConvergence::Verdict::Converged;
      break;
    }

    // The step's result, from the springs and pressures of the last updates,
    // unrelaxed. After a bad pivot this solution writes its record and ends
    // the program.
    ElementLoadVector(model, work.Arrays.Loads, loadTrace);
    SolveFrame(ctx, work.Arrays, solverError, deckTrace, 1.0f);
    if (solverError == 1 || !(converged || atLimit)) break;

    // A wall above its yield moment hinges: the iteration does not soften
    // it, the continuation solves its hinges with its springs.
    const bool hinges = ExceedsYieldMoment(model, convergence.Tolerance());
    if (converged) {
      // Converged means solved: the final solution must satisfy its springs'
      // laws and the beam's equilibrium. If it does not, the iteration goes
      // on within its limit.
      const StepSolutionCheck check =
          CheckStepSolution(model, work.Arrays, convergence.Tolerance(), iterationTrace, step);
      const IterationConvergence::Verdict verdict = convergence.JudgeSolution(check.Error);
      if (verdict == IterationConvergence::Verdict::Converged) break;
      if (verdict == IterationConvergence::Verdict::Continue && !hinges) continue;
    }
    // A step that may end unsolved keeps what its final solution is made
    // of.
    SaveState(model, work.Arrays, work.Saved);

    // The iteration stopped at its limit short of the solution, or the wall
    // hinges: the continuation goes on from there.
    const float lastError = convergence.Error();
    const int shownCount = convergence.Count();
    int solutions = 0;
    ContinuationResult c;
    // The continuation first steps over the jumps of the laws as long as
    // it can (a step it solves so keeps the result it always had); where
    // that fails short of a mechanism, it starts again from the
    // iteration's end with the jumps at supports' nodes segments from the
    // first solution, and then from the springs as the step began (the
    // iteration's end may lie where the springs' branches lead Newton's
    // method round). Where the branches of the hinges leave the step
    // unsolved still, the hinge rule's softening is the fallback.
    const struct Attempt {
      bool SegmentsFromStart, SoftenByRule, FromStepStart;
    } attempts[] = {{false, false, false}, {true, false, false}, {false, false, true},
                    {true, false, true},   {false, true, false}, {true, true, false}};
    bool first = true;
    for (const Attempt& attempt : attempts) {
      if (!first) {
        if (c.End == ContinuationEnd::Mechanism || (attempt.SoftenByRule && !hinges)) break;
        RestoreState(attempt.FromStepStart ? work.Start : work.Saved, model, work.Arrays);
        solverError = 0;
        ElementLoadVector(model, work.Arrays.Loads, loadTrace);
        SolveFrame(ctx, work.Arrays, solverError, deckTrace, 1.0f);
        if (solverError == 1) break;
      }
      first = false;
      const int before = solutions;
      c = ContinueStep(ctx, work.Arrays, work.EntryInertia, iterationTrace, step,
                       [&](int solution) { beginIteration(shownCount + before + solution, lastError); },
                       attempt.SegmentsFromStart, attempt.SoftenByRule,
                       hinges && !attempt.SoftenByRule && &attempt != attempts ? kHingedFurtherAttempt
                                                                               : kContinuationSolutions);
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

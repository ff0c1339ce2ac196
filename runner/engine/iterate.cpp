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

// The stages of the moment limit: the fewest, and the shortest a stage may
// be cut to, as parts of the way from the whole wall's largest ratio of
// moment to yield moment down to 1.
constexpr int kMomentLimitStages = 4;
constexpr int kShortestStagePart = 1024;
// The linear solutions of one stage: a stage short enough is solved in a
// few, and one that takes more is cut rather than followed round.
constexpr int kStageSolutions = 100;
// The linear solutions of each last attempt with the hinges' turns damped:
// where it settles it does so within a few dozen.
constexpr int kDampedSolutions = 200;
// The linear solutions of each part of the step's load applied in parts.
constexpr int kLoadPartSolutions = 100;
// The iteration's limit on a step where the wall hinges, whatever the
// model's: the hinges are found from where it ends.
constexpr int kHingingIterations = 20;

// Each element's inertia as it stands (index 0 unused).
std::vector<float> CurrentInertias(const RunModel& model) {
  std::vector<float> inertia(static_cast<size_t>(std::max(model.Counts.NodeCount, 1)), 0.0f);
  for (int k = 1; k <= model.Counts.NodeCount - 1; ++k) {
    inertia[static_cast<size_t>(k)] = model.ElementResults[At(k)].Inertia;
  }
  return inertia;
}

// Follows the step's solution from the wall with its sections whole (the
// springs solved with no element yielding) by the moment limit: every
// element's yield moment times a factor lowered from the largest ratio of
// the whole wall's moment to its yield moment down to 1, each stage solved
// by the continuation from the state of the stage before it. Along the
// path each element hinges where its moment reaches the lowered limit, so
// a stage needs only the few changes of state that its part of the way
// brings; a stage the continuation does not solve (in either of its ways
// with the jumps at supports' nodes) is cut in half, from the last stage
// solved. The model's yield moments are left as they were.
// The wall's yield moments times a factor while it lives (0: no element
// yields), the model's own again after it.
class ScaledYieldMoments {
public:
  explicit ScaledYieldMoments(RunModel& model) : m_(model) {
    const int elements = m_.Counts.NodeCount - 1;
    yield_.assign(static_cast<size_t>(elements > 0 ? elements : 0) + 1, 0.0f);
    for (int k = 1; k <= elements; ++k) yield_[static_cast<size_t>(k)] = m_.ElementResults[At(k)].YieldMoment;
  }
  ~ScaledYieldMoments() {
    for (int k = 1; k <= m_.Counts.NodeCount - 1; ++k) m_.ElementResults[At(k)].YieldMoment = Own(k);
  }
  ScaledYieldMoments(const ScaledYieldMoments&) = delete;
  ScaledYieldMoments& operator=(const ScaledYieldMoments&) = delete;
  void Scale(double factor) {
    for (int k = 1; k <= m_.Counts.NodeCount - 1; ++k) {
      const float y = Own(k);
      m_.ElementResults[At(k)].YieldMoment = y > 0 && factor > 0 ? static_cast<float>(factor * y) : 0.0f;
    }
  }
  float Own(int k) const { return yield_[static_cast<size_t>(k)]; }

private:
  RunModel& m_;
  std::vector<float> yield_;
};

ContinuationResult MomentLimitStages(RunContext& ctx, EngineWork& work, TextWriter* trace, float step,
                                     const std::function<void(int)>& beginSolution) {
  RunModel& model = ctx;
  const int elements = model.Counts.NodeCount - 1;
  ScaledYieldMoments yield(model);
  const auto limit = [&](double factor) { yield.Scale(factor); };
  std::vector<float> inertia(static_cast<size_t>(elements > 0 ? elements : 0) + 1, 0.0f);
  const auto inertias = [&] {
    for (int k = 1; k <= elements; ++k) inertia[static_cast<size_t>(k)] = model.ElementResults[At(k)].Inertia;
    return inertia;
  };
  ContinuationResult total;
  const auto stage = [&](double factor, bool segments) {
    limit(factor);
    std::vector<float> from = inertias();
    if (factor == 0) {
      for (int k = 1; k <= elements; ++k) from[static_cast<size_t>(k)] = model.ElementResults[At(k)].Inertia0;
    }
    ContinuationResult c =
        ContinueStep(ctx, work.Arrays, from, trace, step,
                     [&](int solution) { beginSolution(total.Solutions + solution); }, segments,
                     factor == 0 ? kContinuationSolutions - total.Solutions
                                 : std::min(kStageSolutions, kContinuationSolutions - total.Solutions));
    total.Solutions += c.Solutions;
    total.End = c.End, total.Element = c.Element, total.Residual = c.Residual;
    return c;
  };
  // The whole wall: no element yields.
  if (!stage(0, false).Solved) return total;
  double ratio = 1;
  for (int k = 1; k <= elements; ++k) {
    const ElementResult& e = model.ElementResults[At(k)];
    const float y = yield.Own(k);
    if (y > 0) ratio = std::max(ratio, static_cast<double>(LargerEndMoment(e)) / y);
  }
  double reached = ratio, part = (ratio - 1) / kMomentLimitStages;
  SaveState(model, work.Arrays, work.Stage);
  LoadVector loads = work.Arrays.Load;
  while (reached > 1) {
    const double factor = std::max(1.0, reached - part);
    if (trace) {
      trace->WriteLine(" Step = " + FmtN(step, 3, 0) + ", Continuation = " + FmtN(total.Solutions, 3, 0) +
                       ", Moment Limit = " + FmtN(static_cast<float>(factor), 3, 4) + " x Yield Moment");
    }
    ContinuationResult c = stage(factor, false);
    if (!c.Solved && c.End != ContinuationEnd::Mechanism && total.Solutions < kContinuationSolutions) {
      // Again from the stage before, the jumps at supports' nodes
      // segments from the first solution.
      RestoreState(work.Stage, model, work.Arrays);
      work.Arrays.Load = loads;
      c = stage(factor, true);
    }
    if (c.Solved) {
      reached = factor;
      SaveState(model, work.Arrays, work.Stage);
      loads = work.Arrays.Load;
      continue;
    }
    // A wall that cannot carry a higher limit cannot carry its own; out of
    // solutions, nothing is left to cut.
    if (c.End == ContinuationEnd::Mechanism || total.Solutions >= kContinuationSolutions) return total;
    part /= 2;
    if (part < (ratio - 1) / kShortestStagePart) return total;
    RestoreState(work.Stage, model, work.Arrays);
    work.Arrays.Load = loads;
  }
  total.Solved = true;
  total.End = ContinuationEnd::Solved;
  return total;
}

// The two messages of a step not converged, and the run summary's note.
void ReportNotConverged(RunContext& ctx, float step) {
  ReportMessage(ctx, 3, "Calculation not converged in Step " + Str(step));
  NoteNotConverged(ctx, step);
  ReportMessage(ctx, 3, "      Change data and run again");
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

StepIterationResult IterateOwnStep(RunContext& ctx, EngineWork& work, float step, bool& convergedFlag) {
  RunModel& model = ctx;
  const bool deckTrace = model.OutputOption >= 4;
  TextWriter* trace = ctx.Trace.IsOpen() ? &ctx.Trace : nullptr;
  TextWriter* iterationTrace = model.OutputOption >= 3 ? trace : nullptr;
  TextWriter* loadTrace = deckTrace ? trace : nullptr;
  int solverError = 0;

  IterationConvergence convergence(model.Iteration.MaxIterations, model.Iteration.Tolerance);
  convergence.Start();
  StepIterationResult result;
  // The step starts from the hinges the step before it left (a step that
  // changes nothing so keeps its state); the iteration solves the springs
  // for them, and where an element then exceeds its yield moment, or a
  // hinged one no longer carries its own, the continuation solves the
  // hinges as a branch of the elements' law together with the springs.
  const int nodes = model.Counts.NodeCount;
  work.EntryInertia.resize(static_cast<size_t>(nodes > 0 ? nodes : 0) + 1);
  for (int k = 1; k <= nodes - 1; ++k) work.EntryInertia[static_cast<size_t>(k)] = model.ElementResults[At(k)].Inertia;
  const bool keptHinges = AnyHinged(model);
  SetRefillSprings(ctx);
  SaveState(model, work.Arrays, work.Start);
  auto notConverged = [&] {
    ReportNotConverged(ctx, step);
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
  bool fixedIteration = false;
  float relaxation = ctx.Iteration.Relaxation;
  for (;;) {
    bool converged = false, atLimit = false;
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
    const bool hinges = ExceedsYieldMoment(model, convergence.Tolerance()) || AnyHinged(model);
    if (hinges && !fixedIteration && (atLimit || convergence.Count() > kHingingIterations) &&
        !(model.Iteration.MaxIterations == kHingingIterations && relaxation == 1)) {
      // The hinges are found from where the iteration ends, and the hinge
      // rule can accept more than one state: so that the model's limit and
      // relaxation cannot choose among them, a wall that hinges is iterated
      // again from the step's start, unrelaxed, to the fixed limit.
      fixedIteration = true;
      relaxation = 1;
      convergence = IterationConvergence(kHingingIterations, model.Iteration.Tolerance);
      convergence.Start();
      RestoreState(work.Start, model, work.Arrays);
      solverError = 0;
      continue;
    }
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
    // A wall that hinges goes on from the hinges the step before left.
    // Else, or where that fails, the hinges are found anew from the whole
    // wall: the continuation first steps over the jumps of the laws as
    // long as it can; where that fails short of a mechanism, it starts
    // again from the iteration's end with the jumps at supports' nodes
    // segments from the first solution, and then from the springs as the
    // step began (the iteration's end may lie where the springs' branches
    // lead Newton's method round). A wall that hinges and is still
    // unsolved is followed from its whole sections by the moment limit,
    // lowered in stages to the yield moments (MomentLimitStages), then from
    // its whole sections with the hinges' turns damped (HingeSteps::Damped),
    // then from its hinges as the step began with the steps of several
    // hinges bounded as a whole (HingeSteps::Bounded), and last from where
    // the step before left it, the step's change of load applied in parts.
    // Each attempt runs only where those before it left the step unsolved,
    // so a step they solve keeps its result.
    const struct Attempt {
      bool SegmentsFromStart, FromStepStart;
    } attempts[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    bool first = true, pivot = false;
    const auto restart = [&](const IterationState& from) {
      RestoreState(from, model, work.Arrays);
      solverError = 0;
      ElementLoadVector(model, work.Arrays.Loads, loadTrace);
      SolveFrame(ctx, work.Arrays, solverError, deckTrace, 1.0f);
      return solverError != 1;
    };
    // The step's result from the state a continuation solved: true when it
    // passes the check of the final solution.
    const auto solvedStep = [&] {
      ElementLoadVector(model, work.Arrays.Loads, loadTrace);
      SolveFrame(ctx, work.Arrays, solverError, deckTrace, 1.0f);
      if (solverError == 1) {
        pivot = true;
        return false;
      }
      const StepSolutionCheck check =
          CheckStepSolution(model, work.Arrays, convergence.Tolerance(), iterationTrace, step);
      if (!check.Holds(convergence.Tolerance())) return false;
      result.IterationCount = convergence.Count() + solutions;
      result.IterationError = check.Error;
      return true;
    };
    const auto begin = [&](int before) {
      return [&, before](int solution) { beginIteration(shownCount + before + solution, lastError); };
    };
    if (hinges && keptHinges) {
      // The hinges go on from those the step before left, by the branches
      // of the elements' law: a step that changes nothing keeps its state,
      // and one that changes a little moves its hinges a little.
      c = ContinueStep(ctx, work.Arrays, work.EntryInertia, iterationTrace, step, begin(solutions), false,
                       kHingedFurtherAttempt);
      solutions += c.Solutions;
      if (c.Solved && solvedStep()) return result;
      if (pivot || !restart(work.Saved)) pivot = true;
    }
    // Else the hinges are found anew from the wall with its sections whole.
    for (int k = 1; k <= nodes - 1; ++k) work.EntryInertia[static_cast<size_t>(k)] = model.ElementResults[At(k)].Inertia0;
    for (const Attempt& attempt : attempts) {
      if (pivot) break;
      if (!first) {
        // A hinge driven to a free turn on one path is no proof of a
        // mechanism where the wall hinges: the other ways are tried too.
        if (c.End == ContinuationEnd::Mechanism && !hinges) break;
        if (!restart(attempt.FromStepStart ? work.Start : work.Saved)) {
          pivot = true;
          break;
        }
      }
      first = false;
      c = ContinueStep(ctx, work.Arrays, work.EntryInertia, iterationTrace, step, begin(solutions),
                       attempt.SegmentsFromStart,
                       hinges && &attempt != attempts ? kHingedFurtherAttempt : kContinuationSolutions);
      solutions += c.Solutions;
      if (c.Solved && solvedStep()) return result;
      if (pivot) break;
    }
    if (hinges && !pivot && restart(work.Saved)) {
      // The step is named a mechanism only where the moment limit, lowered
      // from the whole wall, finds one.
      c = MomentLimitStages(ctx, work, iterationTrace, step, begin(solutions));
      solutions += c.Solutions;
      if (c.Solved && solvedStep()) return result;
      // Where the springs change branch between the hinges' steps, those
      // steps can turn back and forth between two states of the springs:
      // from the whole wall again, each turn that brings no progress halves
      // the hinge's step.
      for (const bool segments : {false, true}) {
        if (pivot || !restart(work.Saved)) break;
        const ContinuationResult damped = ContinueStep(ctx, work.Arrays, work.EntryInertia, iterationTrace, step,
                                                       begin(solutions), segments, kDampedSolutions,
                                                       HingeSteps::Damped);
        solutions += damped.Solutions;
        if (damped.Solved && solvedStep()) return result;
      }
      // Hinges side by side that share one peak of the moment can trade it
      // between them round and round: from the hinges as the step began,
      // the steps of several hinges are bounded as a whole.
      for (const bool segments : {false, true}) {
        if (pivot || !restart(work.Saved)) break;
        const ContinuationResult bounded = ContinueStep(ctx, work.Arrays, work.Start.Inertia, iterationTrace, step,
                                                        begin(solutions), segments, kDampedSolutions,
                                                        HingeSteps::Bounded);
        solutions += bounded.Solutions;
        if (bounded.Solved && solvedStep()) return result;
      }
      // Last, the step's change of load applied in parts from the springs
      // as the step began, each part solved by the continuation from the
      // part before: in 2, 4 and then 8 parts.
      for (const int parts : {2, 4, 8}) {
        if (pivot || !restart(work.Start)) break;
        // The parts start where the step before left the wall.
        for (int i = 1; i <= nodes; ++i) {
          work.Arrays.Load[At(DisplacementEquation(i))] = work.Start.Disp[static_cast<size_t>(i)];
          work.Arrays.Load[At(RotationEquation(i))] = work.Start.Rotation[static_cast<size_t>(i)];
        }
        LoadVector imbalance;
        bool partsSolved = true;
        ContinuationResult p;
        for (int part = 1; part <= parts && partsSolved; ++part) {
          p = ContinueStep(ctx, work.Arrays, CurrentInertias(model), iterationTrace,
                           step, begin(solutions), false, kLoadPartSolutions, HingeSteps::Newton, &imbalance,
                           static_cast<double>(part) / parts);
          solutions += p.Solutions;
          partsSolved = p.Solved;
        }
        if (partsSolved && solvedStep()) return result;
      }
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

}  // namespace

StepIterationResult IterateStep(RunContext& ctx, EngineWork& work, float step,
                                float hingeExponent, bool& convergedFlag) {
  // The hinge rule's exponent shapes only a path of softening; a hinge is
  // solved as the branch of its element that carries the yield moment
  // (hingebranch.h), which does not depend on it.
  (void)hingeExponent;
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
    if (ctx.Listing.IsOpen()) ctx.Listing.WriteLine(" ***** " + reason);
    if (ctx.Trace.IsOpen()) ctx.Trace.WriteLine(" " + reason);
    ReportNotConverged(ctx, step);
    convergedFlag = false;
    result.Converged = false;
  }
  return result;
}

}  // namespace kadon

#include "runner/engine/attempts.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/numtext.h"
#include "common/textutil.h"
#include "runner/engine/hingebranch.h"
#include "runner/engine/mechanism.h"
#include "runner/engine/solutioncheck.h"

namespace kadon {

namespace {

// Where an attempt starts.
enum class AttemptStart {
  IterationEnd,  // the springs and displacements the step's iteration ended in
  StepStart,     // the springs as the step's set-up left them, solved for
  StepBefore,    // the same springs at the displacements the step before left
  // Where the attempt before ran out of solutions still moving: the
  // springs, hinges and displacements it reached, as it handed them on in
  // EngineWork::Stopped. Else where the step's iteration ended, with the
  // row's inertias.
  GoOn,
};

// The inertias an attempt starts from.
enum class AttemptInertia {
  StepBefore,  // the hinges the step before left
  Sections,    // every section whole: the hinges found anew
};

// How an attempt moves.
enum class AttemptMove {
  // The continuation from the start to the step's own load.
  Continuation,
  // The yield moments lowered in stages from the whole wall's moments to
  // their own, each stage solved by the continuation from the one before.
  MomentLimit,
  // The step's change of load from the state the step before left, in
  // parts, each solved by the continuation from the part before; a part
  // that fails is halved.
  LoadInParts,
};

// The steps an attempt is for.
enum class AttemptFor {
  KeptHinges,  // a wall that hinges and started the step hinged
  Any,         // every step the iteration leaves unsolved
  Hinging,     // a wall that hinges
};

struct StepAttempt {
  const char* Name;
  AttemptFor For;
  AttemptStart Start;
  AttemptInertia Inertia;
  AttemptMove Move;
  HingeSteps Steps;    // how the hinges' Newton steps are taken
  int Budget;          // the linear solutions it may make at a wall that hinges (of each part, in parts)
  int SegmentsBudget;  // those of its second way, with the jumps at supports' nodes as segments (0: none)
};

// The linear solutions of each attempt whose turns are damped or bounded:
// where they settle they do so within a few dozen.
constexpr int kDampedSolutions = 200;
// The linear solutions of the step before's state: where it still holds,
// the first solves it; a step that changes a little takes a few more.
constexpr int kFollowSolutions = 20;
// The linear solutions of each part of the step's load applied in parts.
constexpr int kLoadPartSolutions = 100;
// The first part of the step's load, and the shortest a part may be cut to.
constexpr double kFirstLoadPart = 0.5;
constexpr double kShortestLoadPart = 1.0 / 256;

// The attempts, in the order they are tried. Where an attempt has a budget
// for segments, it is made twice from its start: with the jumps of the
// springs' laws stepped over as long as the continuation can, then with
// the jumps at supports' nodes segments from the first solution.
constexpr StepAttempt kAttempts[] = {
    // The displacements and hinges the step before left: where they still
    // hold, a step that changes nothing writes the state of the step
    // before it, whichever of the states the hinge rule accepts near a
    // mechanism that step took; a step that changes a little follows it.
    {"the step before's state", AttemptFor::KeptHinges, AttemptStart::StepBefore, AttemptInertia::StepBefore,
     AttemptMove::Continuation, HingeSteps::Newton, kFollowSolutions, 0},
    // The hinges the step before left, moved by the branches of the
    // elements' law: the hinges of a step that changes more take a few
    // dozen solutions to follow it. Where the step before's state ran out
    // of solutions still moving, from where it stopped (from the
    // iteration's end the two go one path, and the solutions made on it
    // would be made again); else from where the iteration ended.
    {"hinges kept", AttemptFor::KeptHinges, AttemptStart::GoOn, AttemptInertia::StepBefore,
     AttemptMove::Continuation, HingeSteps::Newton, kHingedFurtherAttempt, 0},
    // The hinges found anew, one at a time, from the wall with its sections
    // whole.
    {"hinges anew", AttemptFor::Any, AttemptStart::IterationEnd, AttemptInertia::Sections,
     AttemptMove::Continuation, HingeSteps::Newton, kContinuationSolutions, kHingedFurtherAttempt},
    // The same from the springs as the step began: the iteration's end may
    // lie where the springs' branches lead Newton's method round.
    {"hinges anew from the step's start", AttemptFor::Any, AttemptStart::StepStart, AttemptInertia::Sections,
     AttemptMove::Continuation, HingeSteps::Newton, kHingedFurtherAttempt, kHingedFurtherAttempt},
    // The yield moments lowered in stages from the whole wall's moments:
    // along the path each element hinges where its moment reaches the
    // lowered limit, so a stage needs only the few changes of state that
    // its part of the way brings.
    {"moment limit in stages", AttemptFor::Hinging, AttemptStart::IterationEnd, AttemptInertia::Sections,
     AttemptMove::MomentLimit, HingeSteps::Newton, kContinuationSolutions, 0},
    // Where the springs change branch between the hinges' steps, those
    // steps can turn back and forth between two states of the springs: each
    // turn that brings no progress halves the hinge's step.
    {"hinges anew, turns damped", AttemptFor::Hinging, AttemptStart::IterationEnd, AttemptInertia::Sections,
     AttemptMove::Continuation, HingeSteps::Damped, kDampedSolutions, kDampedSolutions},
    // Hinges side by side that share one peak of the moment can trade it
    // between them round and round: from the hinges as the step began, the
    // steps of several hinges are bounded as a whole.
    {"hinges kept, steps bounded", AttemptFor::Hinging, AttemptStart::IterationEnd, AttemptInertia::StepBefore,
     AttemptMove::Continuation, HingeSteps::Bounded, kDampedSolutions, kDampedSolutions},
    // Last, the step's change of load followed in parts from where the step
    // before left the wall, the hinges' steps bounded and each step that
    // does not lower their excess halved.
    {"load in parts", AttemptFor::Hinging, AttemptStart::StepBefore, AttemptInertia::StepBefore,
     AttemptMove::LoadInParts, HingeSteps::Followed, kLoadPartSolutions, 0},
};

// The stages of the moment limit: the fewest, and the shortest a stage may
// be cut to, as parts of the way from the whole wall's largest ratio of
// moment to yield moment down to 1.
constexpr int kMomentLimitStages = 4;
constexpr int kShortestStagePart = 1024;
// The linear solutions of one stage: a stage short enough is solved in a
// few, and one that takes more is cut rather than followed round.
constexpr int kStageSolutions = 100;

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

// One step's run through the attempts.
class AttemptRun {
public:
  AttemptRun(RunContext& ctx, EngineWork& work, float step, bool hinges,
             const std::function<void(int)>& beginSolution)
      : ctx_(ctx), m_(ctx), work_(work), step_(step), hinges_(hinges), beginSolution_(beginSolution) {
    TextWriter* trace = ctx.Trace.IsOpen() ? &ctx.Trace : nullptr;
    iterationTrace_ = m_.OutputOption >= 3 ? trace : nullptr;
    deckTrace_ = m_.OutputOption >= 4;
    loadTrace_ = deckTrace_ ? trace : nullptr;
  }

  AttemptsOutcome Run(bool keptHinges) {
    bool fresh = true;
    for (const StepAttempt& attempt : kAttempts) {
      if (attempt.For == AttemptFor::KeptHinges && !(hinges_ && keptHinges)) continue;
      if (attempt.For == AttemptFor::Hinging && !hinges_) continue;
      // A wall that does not hinge and cannot carry its load on one way
      // cannot on another.
      if (!hinges_ && !fresh && out_.Why.End == ContinuationEnd::Mechanism) break;
      // The first attempt that runs starts from its own start when that is
      // the step before's state (attempt 1); when it is the iteration's end
      // (attempt 3), from the arrays as the iteration left them, with no
      // solution made again. Each attempt after it starts from its own start.
      const bool atIterationEnd = attempt.Start == AttemptStart::IterationEnd || attempt.Start == AttemptStart::GoOn;
      if (!(fresh && atIterationEnd) && !StartAt(attempt.Start)) {
        out_.Pivot = true;
        break;
      }
      fresh = false;
      const ContinuationResult c = Try(attempt);
      if (c.Solved) {
        out_.Solved = true;
        return out_;
      }
      if (out_.Pivot) break;
      // Out of solutions still moving: the state it reached, for the next
      // attempt to go on from.
      stopped_ = c.End == ContinuationEnd::Budget;
      if (stopped_) SaveState(m_, work_.Arrays, work_.Stopped);
    }
    // A way that took a hinge down to kMechanism ran out of states on its
    // own path: the step is named a mechanism where the wall is one
    // (mechanism.h) or where every way ended in one; else the last of the
    // others says why.
    if (out_.Why.End == ContinuationEnd::Mechanism && other_ && CanCarryItsLoad(m_, m_.Iteration.Tolerance)) {
      out_.Why = *other_;
    }
    return out_;
  }

private:
  // The state `from` with its solution in the arrays; false at a bad pivot.
  bool Restart(const IterationState& from) {
    RestoreState(from, m_, work_.Arrays);
    int solverError = 0;
    ElementLoadVector(m_, work_.Arrays.Loads, loadTrace_);
    SolveFrame(ctx_, work_.Arrays, solverError, deckTrace_, 1.0f);
    return solverError != 1;
  }

  // The state an attempt starts from; false at a bad pivot.
  bool StartAt(AttemptStart start) {
    if (start == AttemptStart::GoOn && stopped_) {
      RestoreState(work_.Stopped, m_, work_.Arrays);
      return true;
    }
    const bool fromStart = start == AttemptStart::StepStart || start == AttemptStart::StepBefore;
    if (!Restart(fromStart ? work_.Start : work_.Saved)) return false;
    if (start == AttemptStart::StepBefore) {
      for (int i = 1; i <= m_.Counts.NodeCount; ++i) {
        work_.Arrays.Load[At(DisplacementEquation(i))] = work_.Start.Disp[static_cast<size_t>(i)];
        work_.Arrays.Load[At(RotationEquation(i))] = work_.Start.Rotation[static_cast<size_t>(i)];
      }
    }
    return true;
  }

  // The step's result from the state an attempt solved: true when it
  // passes the check of the final solution.
  bool FinalSolutionHolds() {
    int solverError = 0;
    ElementLoadVector(m_, work_.Arrays.Loads, loadTrace_);
    SolveFrame(ctx_, work_.Arrays, solverError, deckTrace_, 1.0f);
    if (solverError == 1) {
      out_.Pivot = true;
      return false;
    }
    const float tolerance = m_.Iteration.Tolerance;
    const StepSolutionCheck check = CheckStepSolution(m_, work_.Arrays, tolerance, iterationTrace_, step_);
    if (!check.Holds(tolerance)) return false;
    out_.CheckError = check.Error;
    return true;
  }

  // A continuation's options in this run, its solutions counted on from
  // those of the attempts so far.
  ContinuationOptions Options(bool segmentsFromStart, int budget, HingeSteps steps) {
    ContinuationOptions options;
    options.Trace = iterationTrace_;
    options.Step = step_;
    const int before = out_.Solutions;
    options.BeginSolution = [this, before](int solution) {
      if (beginSolution_) beginSolution_(before + solution);
    };
    options.SegmentsFromStart = segmentsFromStart;
    options.Budget = budget;
    options.Hinges = steps;
    return options;
  }

  // The inertias an attempt starts from: where it goes on from where the
  // attempt before stopped, those it reached; else its row's.
  std::vector<float> StartInertias(const StepAttempt& a) const {
    if (a.Start == AttemptStart::GoOn && stopped_) return work_.Stopped.Inertia;
    return Inertias(a.Inertia);
  }

  std::vector<float> Inertias(AttemptInertia which) const {
    if (which == AttemptInertia::StepBefore) return work_.EntryInertia;
    std::vector<float> inertia(work_.EntryInertia.size(), 0.0f);
    for (int k = 1; k <= m_.Counts.NodeCount - 1; ++k) inertia[static_cast<size_t>(k)] = m_.ElementResults[At(k)].Inertia0;
    return inertia;
  }

  // Every element's inertia as the last stage or part left it.
  std::vector<float> CurrentInertias() const {
    std::vector<float> inertia(work_.EntryInertia.size(), 0.0f);
    for (int k = 1; k <= m_.Counts.NodeCount - 1; ++k) inertia[static_cast<size_t>(k)] = m_.ElementResults[At(k)].Inertia;
    return inertia;
  }

  // The attempt from its start; solved when its state passes the check of
  // the final solution.
  ContinuationResult Try(const StepAttempt& a) {
    if (iterationTrace_) {
      iterationTrace_->WriteLine(" Step = " + FmtN(step_, 3, 0) + ", Attempt = " + a.Name);
    }
    ContinuationResult c;
    switch (a.Move) {
      case AttemptMove::Continuation:
        for (const bool segments : {false, true}) {
          const int budget = !hinges_ ? kContinuationSolutions : segments ? a.SegmentsBudget : a.Budget;
          if (segments) {
            // A wall that does not hinge and cannot carry its load one way
            // cannot the other.
            if (a.SegmentsBudget == 0 || (!hinges_ && c.End == ContinuationEnd::Mechanism)) break;
            if (!StartAt(a.Start)) {
              out_.Pivot = true;
              return c;
            }
          }
          c = ContinueStep(ctx_, work_.Arrays, StartInertias(a), Options(segments, budget, a.Steps));
          out_.Solutions += c.Solutions;
          if (c.Solved) c.Solved = FinalSolutionHolds();
          if (c.Solved) return c;
          Unsolved(c);
          if (out_.Pivot) return c;
        }
        return c;
      case AttemptMove::MomentLimit:
        c = MomentLimitStages();
        break;
      case AttemptMove::LoadInParts:
        c = LoadInParts(a);
        break;
    }
    if (c.Solved) c.Solved = FinalSolutionHolds();
    if (!c.Solved) Unsolved(c);
    return c;
  }

  // Keeps why the ways left the step unsolved: the first mechanism met,
  // else the last way's reason; and the last way that met none.
  void Unsolved(const ContinuationResult& c) {
    if (out_.Why.End != ContinuationEnd::Mechanism) out_.Why = c;
    if (c.End != ContinuationEnd::Mechanism) other_ = c;
  }

  // Follows the step's solution from the wall with its sections whole (the
  // springs solved with no element yielding) by the moment limit: every
  // element's yield moment times a factor lowered from the largest ratio of
  // the whole wall's moment to its yield moment down to 1, each stage solved
  // by the continuation from the state of the stage before it. A stage the
  // continuation does not solve (in either of its ways with the jumps at
  // supports' nodes) is cut in half, from the last stage solved. The
  // model's yield moments are left as they were.
  ContinuationResult MomentLimitStages() {
    const int elements = m_.Counts.NodeCount - 1;
    ScaledYieldMoments yield(m_);
    ContinuationResult total;
    const auto stage = [&](double factor, bool segments) {
      yield.Scale(factor);
      const std::vector<float> from = factor == 0 ? Inertias(AttemptInertia::Sections) : CurrentInertias();
      const int budget = factor == 0 ? kContinuationSolutions - total.Solutions
                                     : std::min(kStageSolutions, kContinuationSolutions - total.Solutions);
      ContinuationResult c = ContinueStep(ctx_, work_.Arrays, from, Options(segments, budget, HingeSteps::Newton));
      total.Solutions += c.Solutions;
      out_.Solutions += c.Solutions;
      total.End = c.End, total.Element = c.Element, total.Residual = c.Residual;
      return c;
    };
    // The whole wall: no element yields.
    if (!stage(0, false).Solved) return total;
    double ratio = 1;
    for (int k = 1; k <= elements; ++k) {
      const ElementResult& e = m_.ElementResults[At(k)];
      const float y = yield.Own(k);
      if (y > 0) ratio = std::max(ratio, static_cast<double>(LargerEndMoment(e)) / y);
    }
    double reached = ratio, part = (ratio - 1) / kMomentLimitStages;
    SaveState(m_, work_.Arrays, work_.Stage);
    while (reached > 1) {
      const double factor = std::max(1.0, reached - part);
      if (iterationTrace_) {
        iterationTrace_->WriteLine(" Step = " + FmtN(step_, 3, 0) + ", Continuation = " +
                                   FmtN(total.Solutions, 3, 0) + ", Moment Limit = " +
                                   FmtN(static_cast<float>(factor), 3, 4) + " x Yield Moment");
      }
      ContinuationResult c = stage(factor, false);
      if (!c.Solved && c.End != ContinuationEnd::Mechanism && total.Solutions < kContinuationSolutions) {
        // Again from the stage before, the jumps at supports' nodes
        // segments from the first solution.
        RestoreState(work_.Stage, m_, work_.Arrays);
        c = stage(factor, true);
      }
      if (c.Solved) {
        reached = factor;
        SaveState(m_, work_.Arrays, work_.Stage);
        continue;
      }
      // A wall that cannot carry a higher limit cannot carry its own; out of
      // solutions, nothing is left to cut.
      if (c.End == ContinuationEnd::Mechanism || total.Solutions >= kContinuationSolutions) return total;
      part /= 2;
      if (part < (ratio - 1) / kShortestStagePart) return total;
      RestoreState(work_.Stage, m_, work_.Arrays);
    }
    total.Solved = true;
    total.End = ContinuationEnd::Solved;
    return total;
  }

  // The step's change of load followed from the state the step before
  // left (the springs as the step began, its displacements and hinges) in
  // parts, each solved by the continuation from the part before; a part
  // the continuation does not solve is halved, from the last part solved,
  // down to kShortestLoadPart of the step.
  ContinuationResult LoadInParts(const StepAttempt& a) {
    LoadVector imbalance;
    ContinuationResult total;
    double reached = 0, part = kFirstLoadPart;
    SaveState(m_, work_.Arrays, work_.Stage);
    while (reached < 1) {
      part = std::min(part, 1 - reached);
      const double to = reached + part >= 1 - 1e-12 ? 1.0 : reached + part;
      const int budget = std::min(a.Budget, kContinuationSolutions - total.Solutions);
      ContinuationOptions options = Options(false, budget, a.Steps);
      options.StartImbalance = &imbalance;
      options.LoadPart = to;
      const ContinuationResult p = ContinueStep(ctx_, work_.Arrays, CurrentInertias(), options);
      total.Solutions += p.Solutions;
      out_.Solutions += p.Solutions;
      total.End = p.End, total.Element = p.Element, total.Residual = p.Residual;
      if (p.End == ContinuationEnd::Singular && !AnyHinged(m_)) return total;
      if (p.Solved) {
        reached = to;
        if (reached >= 1) break;
        SaveState(m_, work_.Arrays, work_.Stage);
        part = std::min(kFirstLoadPart, 2 * part);
        continue;
      }
      part /= 2;
      if (part < kShortestLoadPart || total.Solutions >= kContinuationSolutions) return total;
      RestoreState(work_.Stage, m_, work_.Arrays);
    }
    total.Solved = true;
    total.End = ContinuationEnd::Solved;
    return total;
  }

  RunContext& ctx_;
  RunModel& m_;
  EngineWork& work_;
  float step_;
  bool hinges_;
  const std::function<void(int)>& beginSolution_;
  TextWriter* iterationTrace_ = nullptr;
  TextWriter* loadTrace_ = nullptr;
  bool deckTrace_ = false;
  bool stopped_ = false;  // the attempt before ran out of solutions still moving (work_.Stopped)
  std::optional<ContinuationResult> other_;  // the last way that met no mechanism
  AttemptsOutcome out_;
};

}  // namespace

AttemptsOutcome SolveByAttempts(RunContext& ctx, EngineWork& work, float step, bool hinges, bool keptHinges,
                                const std::function<void(int)>& beginSolution) {
  AttemptRun run(ctx, work, step, hinges, beginSolution);
  return run.Run(keptHinges);
}

}  // namespace kadon

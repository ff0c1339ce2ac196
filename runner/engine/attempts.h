// The ways a step's state is found where its iteration leaves it unsolved,
// or where its wall hinges.
//
// Each way is an attempt: a row of StepAttempts() that says where it
// starts (the state the step's iteration ended in, the step's start, the
// displacements the step before left, or where the attempt before it ran
// out of solutions), from which inertias (the hinges the step before left,
// or every section whole) and how it moves (the continuation of
// continuation.h to the step's own load, the yield moments lowered in
// stages, or the step's change of load followed in parts). The attempts
// run in the order of that list, each only where those before it left the
// step unsolved, so a step an earlier one solves keeps its result; a step
// is solved when an attempt's state passes the check of the final solution
// (solutioncheck.h). Every attempt ends at once where its state comes
// round again (continuation.h).
#ifndef KADON_RUNNER_ENGINE_ATTEMPTS_H
#define KADON_RUNNER_ENGINE_ATTEMPTS_H

#include <functional>
#include <span>

#include "runner/engine/continuation.h"
#include "runner/engine/stepstate.h"
#include "runner/state/runcontext.h"

namespace kadon {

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

// The attempts in the order they are tried.
std::span<const StepAttempt> StepAttempts();

// What the attempts did with a step.
struct AttemptsOutcome {
  bool Solved = false;
  bool Pivot = false;                    // a linear solution met a bad pivot
  int Solutions = 0;                     // the linear solutions of every attempt
  float CheckError = 0;                  // the error of the check of the solved state
  ContinuationResult Why;                // why the step is left unsolved
};

// Tries the attempts on the current step, whose iteration ended in
// `work.Saved` and began in `work.Start` with the inertias
// `work.EntryInertia`. `hinges` says the wall hinges, `keptHinges` that it
// began the step hinged. `beginSolution` is called before each linear
// solution with the count of the attempts' solutions so far. A solved step
// leaves its state and final solution in the model; an unsolved one leaves
// whatever the last attempt left.
AttemptsOutcome SolveByAttempts(RunContext& ctx, EngineWork& work, float step, bool hinges, bool keptHinges,
                                const std::function<void(int)>& beginSolution);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_ATTEMPTS_H

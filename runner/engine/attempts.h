// The ways a step's state is found where its iteration leaves it unsolved,
// or where its wall hinges.
//
// Each way is an attempt: a row of the attempts' table (attempts.cpp) that
// says for which steps it runs, where it starts, from which inertias, how
// it moves and how many linear solutions it may make. There are eight, tried
// in this order, each only where those before it left the step unsolved
// (so a step an earlier one solves keeps its result):
//  1. "the step before's state": the displacements and hinges the step
//     before left (a wall that hinges and began the step hinged);
//  2. "hinges kept": the hinges the step before left, from where attempt 1
//     ran out of solutions still moving, handed on as its saved state, else
//     from where the iteration ended (the same steps as 1);
//  3. "hinges anew": every section whole, from where the iteration ended;
//  4. "hinges anew from the step's start": the same from the springs as the
//     step's set-up left them;
//  5. "moment limit in stages": the yield moments lowered in stages from
//     the whole wall's moments to their own (a wall that hinges);
//  6. "hinges anew, turns damped" and 7. "hinges kept, steps bounded":
//     from where the iteration ended, the hinges' Newton steps damped or
//     bounded as a whole (a wall that hinges);
//  8. "load in parts": the step's change of load followed in parts from the
//     state the step before left (a wall that hinges).
// Attempts 3 and 4 run at every step handed to the attempts, 1 and 2 only
// where the wall hinges and began the step hinged, 5 to 8 only where it
// hinges. Each attempt starts where its row says. The first that runs is
// attempt 1 where the wall began the step hinged: it starts from the step
// before's state, solved anew. Else it is attempt 3, which starts where the
// iteration ended as the arrays hold it, with no solution made again.
// Attempt 2 goes on from where attempt 1 ran out of solutions still moving
// (its saved state), else from where the iteration ended. Attempts 3, 4, 6
// and 7 are made twice from their start: with the jumps of the springs'
// laws stepped over, then with those at supports' nodes segments from the
// first solution.
//
// A wall that does not hinge (no element of the iteration's end above its
// yield moment, none hinged) ends early: where one of its ways ends in a
// mechanism (the continuation hinged it all the same and took a hinge down
// to kMechanism), neither that attempt's second way nor any later attempt
// is tried: such a wall has only attempts 3 and 4, both from its whole
// sections, and a mechanism one meets is taken for the other's. The step
// is then named by the rule below; where that way was the first to end,
// no way met anything else, so it is named a mechanism without the static
// test.
//
// An attempt ends where its continuation ends (continuation.h): solved,
// its budget spent, blocked, come round to a state it had left once the
// remedies continuation.h gives such a cycle are spent (Repeated), a
// mechanism on its way, or a zero pivot. A step is solved when an
// attempt's state passes the check of the final solution
// (solutioncheck.h).
//
// A way that drives a hinge down to kMechanism of its section still above
// its yield moment has run out of states on its own path, which shows that
// the wall is a mechanism only where no other state exists. So a step is
// named a mechanism only where every way that ran ended in one, or where no
// state of the soil within its limits and of the supports carries the
// load within the yield moments (mechanism.h); else it is left unsolved
// with the reason of the last way that met no mechanism. A step solved
// with its soil past its limits is no proof the wall stands: the springs
// there keep MinSoilSpring, which can carry a hinged wall that the soil's
// limits cannot (mechanism.h).
#ifndef KADON_RUNNER_ENGINE_ATTEMPTS_H
#define KADON_RUNNER_ENGINE_ATTEMPTS_H

#include <functional>

#include "runner/engine/continuation.h"
#include "runner/engine/stepstate.h"
#include "runner/state/runcontext.h"

namespace kadon {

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

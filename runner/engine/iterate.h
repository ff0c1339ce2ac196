// The elasto-plastic iteration of a construction step and the pause points
// of a run.
//
// Each iteration turns the acting pressures into element loads, solves the
// beam on springs, lets the spring updates move every node's acting
// pressure and spring towards what the new displacements ask for (the
// hinge check writes its trace table and softens nothing); the iteration
// stops when the change of largest magnitude is within the tolerance or at
// the iteration limit, and one last solution with the final springs and
// loads is the step's result. A step that converged must also pass the
// check of that final solution (solutioncheck.h); when it does not, the
// iteration goes on to its limit. The step's final solution is never
// relaxed: relaxation changes the path of the iteration, not the answer.
//
// The wall starts every step with the hinges the step before left. Where
// the iteration leaves the step unsolved, or the wall hinges (its final
// solution carries a moment above an element's yield moment, or leaves a
// hinged element short of its own), the step goes on with the attempts of
// attempts.h, tried in the one order that file states; the iterations and
// the attempts' linear solutions are counted together. Only a wall that
// cannot carry its load (a mechanism, named) is meant to be left unsolved;
// a step no attempt solves is reported not converged, with the result the
// iteration itself ended with and, in the listing, why.
//
// The hinge rule can accept more than one state, and most attempts start
// where the iteration ends: so that the model's ITERATION line cannot
// choose among them, the attempts at a wall that hinges start from the end
// of the unrelaxed iteration to a fixed limit of 20. An iteration that the
// model's limit or relaxation ended elsewhere is run so again from the
// step's start.
//
// Every step after a step left unsolved starts from a state that is not a
// solution: it is reported not converged too, naming that step ("... NOT
// CONVERGED IN STEP 5 BECAUSE STEP 4 WAS NOT SOLVED"), with its results
// written as computed, and the run summary lists it.
//
// The runner is single-threaded: the iteration lets the run window handle
// its pending events once per iteration and once per linear solution of
// the attempts (or as the run's ProcessEvents hook decides) and obeys its
// pause and end buttons through RunCommand, checked at each of them.
#ifndef KADON_RUNNER_ENGINE_ITERATE_H
#define KADON_RUNNER_ENGINE_ITERATE_H

#include <cstdint>
#include <vector>

#include "runner/engine/stepstate.h"
#include "runner/state/runcontext.h"

namespace kadon {

// The run-state integer that the run window's buttons set: 3 pause,
// 4 continue, 5 end the program. One per process, shared by the window and
// the run.
int16_t& RunCommand();
inline constexpr int16_t kRunCommandPause = 3;
inline constexpr int16_t kRunCommandContinue = 4;
inline constexpr int16_t kRunCommandEnd = 5;

// While RunCommand is 3, waits for window events without spinning; on 5
// ends the program at once with status 0 (the run files flushed and closed
// first, an earlier run's total summary removed: EndRunOnRequest); any
// other value returns.
void WaitWhilePaused();
// The pause point after a step has been drawn; the same behaviour.
void WaitAfterStep();

// The outcome of the iteration of a step.
struct StepIterationResult {
  int IterationCount = 0;   // the last iteration's number
  float IterationError = 0; // its error (1000 when it never got one)
  // The error shown as the last iteration began (the one before it; 1000
  // for the first), so that a window hidden meanwhile can show it later.
  float ShownError = 0;
  bool Converged = true;    // false when the limit stopped it
};

// Iterates the current step (see the file comment). `step` is the step
// number the trace and the not-converged message show. A hinge is solved
// as the branch of its element that carries the yield moment
// (hingebranch.h), so no exponent of softening enters. A step that neither
// the iteration nor its continuation solves sets `convergedFlag` false (it
// is never set back) and reports the two not-converged messages, with the
// error of the iteration's last iteration or check. A bad pivot ends the
// program through the final solution.
StepIterationResult IterateStep(RunContext& ctx, EngineWork& work, float step, bool& convergedFlag);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_ITERATE_H

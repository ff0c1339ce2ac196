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
// iteration goes on to its limit.
//
// The wall starts every step with the hinges the step before left. Where
// the final solution carries a moment above an element's yield moment, or
// leaves a hinged element short of its own, the step goes on at once with
// the continuation, which solves the hinges as a branch of the elements'
// law together with the springs (hingebranch.h); the inertias of the
// hinged elements are those the listing and the result files show. The
// step's state is found in this order, the first that solves it standing:
//  1. the hinges the step before left, moved by the branches of the
//     elements' law from where they stand (a step that changes nothing so
//     writes the state of the step before it, and the hinges of a step
//     that changes a little take a few solutions to follow it);
//  2. the hinges found anew from the wall with its sections whole, by the
//     continuation from the iteration's end, then from the springs as the
//     step began (each way with the jumps of the laws at supports' nodes
//     stepped over, then as segments from the first solution);
//  3. the moment limit lowered in stages from the whole wall's moments to
//     the yield moments, each stage solved from the one before;
//  4. the hinges found anew from the whole wall with their turns damped;
//  5. the step's change of load applied in parts from where the step
//     before left the wall, each part solved from the one before.
// Each of these ends at once where its state repeats (continuation.h).
// Only a wall that cannot carry its load (a mechanism, named) is meant to
// be left unsolved.
//
// Every step after a step left unsolved starts from a state that is not a
// solution: it is reported not converged too, naming that step ("... NOT
// CONVERGED IN STEP 5 BECAUSE STEP 4 WAS NOT SOLVED"), with its results
// written as computed, and the run summary lists it.
//
// The runner is single-threaded: the iteration lets the run window handle
// its pending events once per iteration (or as the run's ProcessEvents hook
// decides) and obeys its pause and end buttons through RunCommand, checked
// at every iteration.
//
// Where the iteration reaches its limit short of a solved step (its update
// cycles, or a relaxed update has not yet reached the solution), the step
// goes on with the continuation of continuation.h; a step it solves is
// converged, with the iterations of both counted. A step it cannot solve
// is reported not converged with the result the iteration itself ended
// with. The step's final solution is never relaxed: relaxation changes the
// path of the iteration, not the answer. Where the wall hinges, the hinges
// are found from where the iteration ends, and the hinge rule can accept
// more than one state: an iteration that the model's limit or relaxation
// ended elsewhere than 20 unrelaxed iterations would is run again so from
// the step's start, and the model's ITERATION line cannot choose the state.
#ifndef KADON_RUNNER_ENGINE_ITERATE_H
#define KADON_RUNNER_ENGINE_ITERATE_H

#include <cstdint>
#include <vector>

#include "runner/engine/frame.h"
#include "runner/engine/soilupdate.h"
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

// What a step that may end unsolved keeps of its state before its final
// solution, so that it reports that solution whatever the continuation
// tried meanwhile.
struct IterationState {
  std::vector<float> ActiveSpring, ActivePacted, PassiveSpring, PassivePacted;
  std::vector<float> Inertia, Disp, Rotation;
  StiffnessBand Stiffness;
  std::vector<float> StiffnessInertia;
  int RebuildStiffness = 0;
};

// What the engine keeps for the whole run besides the model tables.
struct EngineWork {
  SolverArrays Arrays;
  EngineNotices Notices;
  std::vector<float> EntryInertia;  // each element's inertia as the step began
  IterationState Saved;
  IterationState Start;  // the step's springs as its set-up left them
  IterationState Stage;  // the last stage of the moment limit solved
  // The steps of the run left unsolved so far, in order.
  std::vector<float> Unsolved;
};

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
// number the trace and the not-converged message show; `hingeExponent` the
// exponent of the hinge check. A step that neither the iteration nor its
// continuation solves sets `convergedFlag` false (it is never set back) and
// reports the two not-converged messages, with the error of the
// iteration's last iteration or check. A bad pivot ends the program
// through the final solution.
StepIterationResult IterateStep(RunContext& ctx, EngineWork& work, float step,
                                float hingeExponent, bool& convergedFlag);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_ITERATE_H

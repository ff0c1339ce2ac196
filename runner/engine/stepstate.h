// What the engine keeps of a step's state besides the model tables: the
// springs, inertias and displacements a step can go back to, and the
// engine's work for the whole run.
#ifndef KADON_RUNNER_ENGINE_STEPSTATE_H
#define KADON_RUNNER_ENGINE_STEPSTATE_H

#include <vector>

#include "runner/engine/frame.h"
#include "runner/engine/soilupdate.h"
#include "runner/state/runcontext.h"

namespace kadon {

// A state of the step the engine can go back to: every spring, every
// element's inertia, the displacements (the nodes' and the solver's) and
// the stiffness band built for those inertias.
struct IterationState {
  std::vector<float> ActiveSpring, ActivePacted, PassiveSpring, PassivePacted;
  std::vector<float> Inertia, Disp, Rotation;
  LoadVector Load;  // the solver's vector: the displacements a continuation goes on from
  StiffnessBand Stiffness;
  std::vector<float> StiffnessInertia;
  int RebuildStiffness = 0;
};

void SaveState(const RunModel& model, const SolverArrays& arrays, IterationState& state);
void RestoreState(const IterationState& state, RunModel& model, SolverArrays& arrays);

// What the engine keeps for the whole run besides the model tables.
struct EngineWork {
  SolverArrays Arrays;
  EngineNotices Notices;
  std::vector<float> EntryInertia;  // each element's inertia as the step began
  IterationState Saved;  // the state the step's iteration ended in
  IterationState Start;  // the step's springs as its set-up left them
  IterationState Stage;  // the last stage or part an attempt solved
  IterationState Stopped;  // where the last attempt ran out of solutions still moving
  // The steps of the run left unsolved so far, in order.
  std::vector<float> Unsolved;
};

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_STEPSTATE_H

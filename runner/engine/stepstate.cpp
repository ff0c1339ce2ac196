/*
 * Copies a step's springs, acting pressures, displacements, rotations and element inertias between
 * the model tables and an IterationState, together with the solver's load vector, stiffness band,
 * its inertias and the rebuild flag, so the engine can return to that state. SaveState sizes each
 * vector to NodeCount + 1 and fills entries 1 to NodeCount, leaving entry 0 unused. RestoreState
 * reads the same entries, so it needs a state saved with the same node count.
 */
#include "runner/engine/stepstate.h"

#include "common/textutil.h"

namespace kadon {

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
    // There is one element fewer than nodes, so the last node's inertia entry is not written.
    if (i < nodes) s.Inertia[k] = m.ElementResults[At(i)].Inertia;
  }
  s.Load = arrays.Load;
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
  arrays.Load = s.Load;
  arrays.Stiffness = s.Stiffness;
  arrays.StiffnessInertia = s.StiffnessInertia;
  m.RebuildStiffness = s.RebuildStiffness;
}

}  // namespace kadon

// What the solution of the wall takes at each node, apart from the beam
// elements: the node's load intensity, the numbers of its two equations and
// the struts and anchors acting there. The solver builds its system from
// them and the trace's plane-frame deck describes the same system.
#ifndef KADON_RUNNER_ENGINE_WALLNODES_H
#define KADON_RUNNER_ENGINE_WALLNODES_H

#include <vector>

#include "runner/state/runcontext.h"

namespace kadon {

// The distributed load intensity of node i: its net pressure (earth, water
// and other pressure of the retained side less those of the excavation
// side) times its active width, force per m of wall per m of depth.
float LoadIntensity(const RunModel& model, int i);

// The equation of the displacement and of the rotation of node i.
inline int DisplacementEquation(int node) { return 2 * node - 1; }
inline int RotationEquation(int node) { return 2 * node; }

// Which node's soil springs an acting strut or anchor replaces: for every
// node, 0 when none, else the last acting support there (struts 1..n as
// their numbers, anchors as -number).
std::vector<int> ActingSupportAtNode(const RunModel& model);

// For every node, the springs of the acting struts and anchors there added
// up (in single precision, struts before anchors, each kind by number); 0
// where none acts.
std::vector<float> SupportSpringAtNode(const RunModel& model);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_WALLNODES_H

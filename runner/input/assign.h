// The assignment of wall sections, profile layers and soils to the wall's
// nodes and elements, once the nodes exist and the model is read.
#ifndef KADON_RUNNER_INPUT_ASSIGN_H
#define KADON_RUNNER_INPUT_ASSIGN_H

#include "runner/state/runcontext.h"

namespace kadon {

// Gives every element the section at its upper node, per metre of wall
// (area, inertia and yield moment divided by the spacing), and asks the next
// solution to reassemble the beam stiffness.
void AssignWallSections(RunContext& ctx);

// The layer holding depth z: the first with Top <= z < Bottom, else the
// last; the depth in the layer is z - Top (beyond the thickness below the
// last layer).
void FindProfileLayer(const RunContext& ctx, float z, int& layer, float& depthInLayer);

// Profile layer, depth in layer, tributary length, width ratios, spring
// area and output flag of every node.
void AssignProfilesToNodes(RunContext& ctx);

// Soil values (interpolated over the layer) and earth-pressure coefficients
// of both sides of every node; the springs are reset to their elastic
// values. Refuses the run (false) when a node names a soil outside the soil
// table or gets a friction angle outside 0..90 degrees or coefficients that
// are not finite numbers. Step commands that change soils call it again.
bool AssignSoilsToNodes(RunContext& ctx);

// Checks the profile again and extends the last layer down to the wall
// bottom, with its warnings.
void ExtendLowestSoil(RunContext& ctx);

}  // namespace kadon

#endif  // KADON_RUNNER_INPUT_ASSIGN_H

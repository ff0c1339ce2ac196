// The preparation of a construction step before its iteration: the node
// records are brought to the state the step's commands have created.
//
// The analysis of a step calls, in this order (every later routine relies
// on it, the back analysis's step pass as well):
//   ApplyStepChanges        water levels of both sides, spring areas of the
//                           slice excavated by the step
//   ResetSoilSprings        every soil spring elastic again
//   SetupNodesForStep       vertical effective stress down both sides
//   ComputeEarthPressures   retained side          (pressures.h)
//   ComputePassivePressures excavation side        (pressures.h)
//   SetWaterPressures       net water pressure     (pressures.h)
// then the iteration. PrepareStep runs the six in that order.
#ifndef KADON_RUNNER_ENGINE_STEPSETUP_H
#define KADON_RUNNER_ENGINE_STEPSETUP_H

#include <functional>

#include "runner/state/runcontext.h"

namespace kadon {

// The spring modulus of the excavation side above the excavation level: a
// token value that keeps the band matrix regular where there is no soil.
inline constexpr float kExcavatedSpring = 0.01f;

// Settles the ground-water levels for the step:
// - a wall-side level of 0 (none given) is the wall bottom;
// - an excavation-side level just given by GWL is taken as it is; a level
//   kept from earlier steps follows an excavation of this step down (when
//   there is water within the wall), then is never above the wall-side
//   level;
// - a direct water-pressure diagram, unless the step fills, sets the
//   wall-side level to its first depth and the excavation side to that or
//   the excavation level, whichever is deeper.
// The nodes of the slice excavated by the step get their full spring area
// (the slice loses the width reduction of the wall). At output level 1 or
// more the new levels and the changed spring range are listed.
void ApplyStepChanges(RunContext& ctx);

// Every soil spring back to its elastic modulus; the excavation side above
// the excavation level to the token kExcavatedSpring. The plastic history
// lives on only in the plastic displacements.
void ResetSoilSprings(RunModel& model);

// The vertical effective stress (Overburden) down the retained side from
// the top, and down the excavation side from the excavation level, which
// starts from the residual share of the weight excavated by the step.
// Clears the excavation side's surcharge at and above the excavation level.
void SetupNodesForStep(RunModel& model);

// A model that gives no soil (no SOIL lines or no profile layer) leaves the
// wall to its toe and its supports; a wall that is then held neither by a
// fixed toe nor at two points (struts, anchors, slabs, a hinged toe) could
// only meet a singular matrix. Such a step refuses the run, naming the
// missing group, before its first solution; returns false then. Any other
// wall passes.
bool RefuseUnheldWallWithoutSoil(RunContext& ctx);

// The whole preparation of a step, in the order above, after the check of a
// wall without soil. False when the run was refused (ctx.Refused is then
// set).
bool PrepareStep(RunContext& ctx);

// What the back analysis changes in that order. Each may be empty.
struct PrepareHooks {
  // First of all (the fitted coefficients written into the model).
  std::function<void(RunContext&)> BeforeChanges;
  // After SetupNodesForStep, before the earth pressures (the recording of
  // the unfitted coefficients).
  std::function<void(RunContext&)> BeforePressures;
  // In place of ComputeEarthPressures and ComputePassivePressures; false
  // when the run is refused.
  std::function<bool(RunContext&)> Pressures;
};
bool PrepareStep(RunContext& ctx, const PrepareHooks& hooks);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_STEPSETUP_H

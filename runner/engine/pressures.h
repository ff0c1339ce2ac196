// The earth and water pressures that bound and start the iteration of a
// step, computed afresh every step after the vertical stresses
// (stepsetup.h).
//
// Per node, with sigma = Overburden + Surcharge of the side and C the
// cohesion:
//   Rankine/Coulomb  Pa = sigma Ka - 2 C sqrt(Ka)     Po = sigma K0
//                    Pp = sigma Kp + 2 C sqrt(Kp)     PaLimit = a Pa + b Po
//   Peck diagram     Pa = surcharge part + diagram    Po = Pa + 0.1
//   earth table      Pa = table (interpolated) + Surcharge Ka, Po = Pa + 0.1
// and on the retained side the limit rules, in this order: PaLimit raised
// to MinActiveFactor; inside the slice excavated by the step PaLimit
// reduced by the arching ratio; Po at least PaLimit (below it: PaLimit +
// 0.1); Pp at least Po (below it: Po + 0.1); Pacted = Po. The excavation
// side always uses Rankine/Coulomb, below the excavation level only.
#ifndef KADON_RUNNER_ENGINE_PRESSURES_H
#define KADON_RUNNER_ENGINE_PRESSURES_H

#include "runner/state/runcontext.h"

namespace kadon {

// The margin by which Po stays above PaLimit and Pp above Po.
inline constexpr float kPressureMargin = 0.1f;

// Pa, Po, Pp, PaLimit and Pacted of every retained-side node by the model in
// force. `wallSideLevel` is the wall-side water level of the step (PECK2
// takes the soil's submerged weight below it). False when the run is
// refused: a PECK or PECK1 diagram without rth and no node at or below the
// excavation level to take it from.
bool ComputeEarthPressures(RunContext& ctx, float wallSideLevel);

// Pa, Po, Pp and Pacted of every excavation-side node: 0 above the
// excavation level; below it Rankine/Coulomb with Pp scaled by the node's
// width ratio. The side starts loaded (Pacted = Po) under Rankine/Coulomb
// and unloaded under Peck and the earth table.
void ComputePassivePressures(RunModel& model);

// Water of both sides: from the direct diagram once one was given,
// otherwise the net hydrostatic pressure between the two levels, growing
// from the wall-side level to the excavation-side level and constant below.
// A diagram with negative pressures puts the water on the excavation side.
void SetWaterPressures(RunModel& model);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_PRESSURES_H

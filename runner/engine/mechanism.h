// Whether a wall is a mechanism under its step's load, whatever way the
// step was followed.
//
// A continuation that drives a hinge to kMechanism of its section still
// above its yield moment (continuation.h) shows that its own way ran out
// of states, not that the wall has none: a way that softens from the whole
// sections can take a hinge down where the springs it has reached leave
// no other, when springs the way has not reached would carry the moment.
// So the step's mechanism is judged on the wall itself, by the static
// theorem of limit analysis: the wall can carry its load when some state
// of its soil, each pressure anywhere between its limits, and of its
// supports, any force, is in equilibrium with every end moment within its
// element's yield moment (to the iteration's tolerance). An elasto-plastic
// wall with such a state has a solution. One without can still have one:
// a spring beyond its limit keeps MinSoilSpring on the wall's whole
// displacement, so the soil pushes back beyond its limits in proportion
// to how far the wall moves, and at the default 10 t/m3 a few centimetres
// can be enough. That carries a cantilever hinged at its yield moment at
// under 0.1 m, and it is the whole margin of the 14 m diaphragm wall of
// the engine's tests at yield moment x 0.095, which with MINIMUM 1 is a
// mechanism from step 2. The test does not see MinSoilSpring: it cannot
// tell a wall that the springs beyond their limits carry from a
// mechanism, and so it only ever refutes a mechanism a way met
// (attempts.h), never names one on its own.
//
// The test follows the wall from its top, which carries nothing, down to
// its toe: the shear and moment a section can have from what lies above it
// form a convex polygon. Each element adds its load, linear between the
// pressures of its two nodes, each anywhere between the node's limits (the
// pressures of two elements that meet at a node are taken apart, which
// leaves the test a little more ready to find a state); each node adds the
// force of its supports, any force where a strut, an anchor, a slab, the
// refill of an inner wall or a held toe acts; and each node's moment is
// cut to its elements' yield moments. A side without subgrade reaction
// acts with its acting pressure alone, and water and pressures given
// directly as they are. The toe closes the polygon: a free toe must carry
// no shear and no moment, a hinged one no moment.
#ifndef KADON_RUNNER_ENGINE_MECHANISM_H
#define KADON_RUNNER_ENGINE_MECHANISM_H

#include "runner/state/runcontext.h"

namespace kadon {

// Whether some state of the soil within its limits and of the supports
// carries the step's load with no end moment above its element's yield
// moment by more than `tolerance` (see the file comment).
bool CanCarryItsLoad(const RunModel& model, float tolerance);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_MECHANISM_H

// The node-level updates of the elasto-plastic iteration: the soil springs
// of both sides after each solution, the trace of the wall's moments
// against its yield moments, the slab and refill springs of a step, the net pressure the outputs show and
// the plastic displacements carried from one step to the next.
#ifndef KADON_RUNNER_ENGINE_SOILUPDATE_H
#define KADON_RUNNER_ENGINE_SOILUPDATE_H

#include "platform/core/textfile.h"
#include "runner/state/runcontext.h"

namespace kadon {

// Warnings the engine gives once per run.
struct EngineNotices {
  bool CarryWithoutSubgrade = false;  // a plastic state at a side without soil
};

// Switches every retained-side spring between its elastic state and its
// limits for the latest net displacements and raises `maxChange` to any
// change of larger magnitude. With a trace writer, the iteration's heading,
// one line per visited node and the maximum change.
void UpdateActiveSide(RunModel& model, float& maxChange, TextWriter* trace, float step,
                      int iteration);
// The same for the excavation side, at and below the excavation level.
void UpdatePassiveSide(RunModel& model, float& maxChange, TextWriter* trace);

// The hinge check's trace table of an iteration (nothing without a trace
// writer): every element with a yield moment, its larger end moment and
// its inertia, which the iteration leaves as they are (the hinges are a
// branch of the element's law that the continuation solves).
void TraceHingeCheck(const RunModel& model, TextWriter* trace);

// Gives the nodes held by the refill of the built inner walls, and the
// nodes of the built slabs, their spring and its preload; lists the refill
// nodes at output level 1 or more.
void SetRefillSprings(RunContext& ctx);

// FinalPressure of every node: the net earth pressure after the solution,
// held within the retained side's limits at and above the excavation level,
// plus the water and other pressures of both sides.
void ComputeNetPressure(RunModel& model);

// Moves the plastic displacement of every node side beyond its elastic
// range so that its net displacement lies at the elastic limit (retained
// side first, then the excavation side, every node). A side without soil
// keeps its plastic displacement, with one warning per run.
void CarryPlasticState(RunContext& ctx, EngineNotices& notices);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_SOILUPDATE_H

// The listing's wall depth check of a construction step: the moment of the
// pressures pushing the wall towards the excavation against the moment of
// the passive resistance, about the lowest support in place, or about the
// wall bottom for a cantilever, with the factor of safety Mp/Ma. Written
// for the steps that ask for it.
#ifndef KADON_RUNNER_OUTPUT_WALLDEPTH_H
#define KADON_RUNNER_OUTPUT_WALLDEPTH_H

#include <string>

#include "runner/state/runcontext.h"

namespace kadon {

// Writes the check to the listing on a new page with the running header of
// `stepNumber`. Active pressures below the model's minimum active pressure
// (MinActiveFactor) count as that value.
void CheckWallDepth(RunContext& ctx, float excavationDepth, float stepNumber,
                    const std::string& stepName);

}  // namespace kadon

#endif  // KADON_RUNNER_OUTPUT_WALLDEPTH_H

// The listing's earth pressure and spring tables of a construction step:
// the retained side, the excavation side, and the revised pressures with
// the final loads and revised springs, one row per output node. Written at
// output level 2 and above, after the step's net pressures and before its
// resultants.
#ifndef KADON_RUNNER_OUTPUT_PRESSURETABLES_H
#define KADON_RUNNER_OUTPUT_PRESSURETABLES_H

#include <string>

#include "runner/state/runcontext.h"

namespace kadon {

// Writes the three tables to the listing, each on a new page with the
// running header of `stepNumber` (negative in an initial-strut-load pass).
void PrintPressureTables(RunContext& ctx, float excavationDepth, float stepNumber,
                         const std::string& stepName);

}  // namespace kadon

#endif  // KADON_RUNNER_OUTPUT_PRESSURETABLES_H

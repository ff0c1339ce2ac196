// The listing's ground settlement of a construction step, estimated by
// Caspe's method: the volume swept by the wall's deflection above the
// excavation level is spread over a zone of influence behind the wall, the
// settlement falling off with the square of the distance. Written for the
// steps that ask for it; the table does not page.
#ifndef KADON_RUNNER_OUTPUT_SETTLEMENT_H
#define KADON_RUNNER_OUTPUT_SETTLEMENT_H

#include <string>

#include "runner/state/runcontext.h"

namespace kadon {

// Writes the settlement table to the listing on a new page with the
// running header of `stepNumber`. When no node lies at or above the
// excavation depth, or the distance of influence is not a positive number,
// it writes the titles and the warning "GROUND SETTLEMENT: NOT COMPUTED".
void PrintSettlement(RunContext& ctx, float excavationDepth, float stepNumber,
                     const std::string& stepName);

}  // namespace kadon

#endif  // KADON_RUNNER_OUTPUT_SETTLEMENT_H

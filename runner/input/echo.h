// The echo of the model data in the listing: the model as the runner holds
// it after reading, defaults and conversions, for the engineer to check.
#ifndef KADON_RUNNER_INPUT_ECHO_H
#define KADON_RUNNER_INPUT_ECHO_H

#include "runner/state/runcontext.h"

namespace kadon {

// Writes the unit system, soils, profile, wall sections with their notes,
// struts, anchors, a note on every node that several of them share, slabs
// and inner walls (each block only when there are any), the single values,
// the division points and the print-out points.
// Every line has fixed columns; pages break by the echo's own line count,
// which starts at 1 and advances by fixed amounts.
void EchoModelData(RunContext& ctx);

}  // namespace kadon

#endif  // KADON_RUNNER_INPUT_ECHO_H

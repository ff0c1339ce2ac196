// The listing's resultants table of a construction step, which every step
// prints: per output node the final pressure, wall displacement, rotation,
// shear force and bending moment, with the initial and current forces of
// the supports in place at that node's depth on the same line; a last row
// for the wall bottom; the notes.
#ifndef KADON_RUNNER_OUTPUT_RESULTANTS_H
#define KADON_RUNNER_OUTPUT_RESULTANTS_H

#include <string>

#include "runner/state/runcontext.h"

namespace kadon {

// Writes the table to the listing on a new page with the running header of
// `stepNumber` (negative in an initial-strut-load pass).
void PrintResultants(RunContext& ctx, float excavationDepth, float stepNumber,
                     const std::string& stepName);

}  // namespace kadon

#endif  // KADON_RUNNER_OUTPUT_RESULTANTS_H

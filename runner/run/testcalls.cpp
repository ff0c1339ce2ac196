/*
 * Forwards PrintModelSummary to RaiseModelCounts with the same context, adding nothing else.
 */
#include "runner/run/testcalls.h"

#include "runner/input/runstart.h"

namespace kadon {

void PrintModelSummary(RunContext& ctx) { RaiseModelCounts(ctx); }

}  // namespace kadon

// Calls the tests and the developer harness make by the names they have
// always used, over what the runner calls today. Linked only by them, so
// that nothing of the product depends on a second name for one procedure.
#ifndef KADON_RUNNER_RUN_TESTCALLS_H
#define KADON_RUNNER_RUN_TESTCALLS_H

#include "runner/state/runcontext.h"

namespace kadon {

// Raises the counts a model may leave at 0 (one soil, one profile layer per
// soil, one wall section) and warns "SOIL, VWALL OR PROFILE DATA" when it
// had to add a soil or a section: RaiseModelCounts, which the run calls.
void PrintModelSummary(RunContext& ctx);

}  // namespace kadon

#endif  // KADON_RUNNER_RUN_TESTCALLS_H

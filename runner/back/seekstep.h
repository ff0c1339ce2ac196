// Finding a construction step in the step lines of the input: the drivers,
// the group re-runs and the parameter tables' first reading all start from
// the STEP line of a given step.
#ifndef KADON_RUNNER_BACK_SEEKSTEP_H
#define KADON_RUNNER_BACK_SEEKSTEP_H

#include "runner/state/runcontext.h"

namespace kadon {

// Leaves the STEP line of `step` in InputLine (trimmed and upper-cased),
// the step-line cursor on the line after it. A step below 1 leaves the
// first step line as it is. A step that is not in the step lines stops at
// the closing END line, reports "STEP n NOT FOUND" and returns false.
bool SeekInputStep(RunContext& ctx, int step);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_SEEKSTEP_H

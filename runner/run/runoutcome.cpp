/*
 * Copies a finished run's unit system, warnings, non-converged steps and message text into an
 * outcome, never marked refused.
 */
#include "runner/run/runoutcome.h"

#include "runner/state/runcontext.h"

namespace kadon {

RunOutcome FinishedOutcome(const RunContext& ctx) {
  RunOutcome outcome{false, ctx.UnitSystem};
  outcome.Warnings = ctx.Warnings;
  outcome.NotConvergedSteps = ctx.NotConvergedSteps;
  outcome.MessageText = ctx.MessageText;
  return outcome;
}

}  // namespace kadon

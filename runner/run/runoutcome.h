// How a run ended: what the analysis run and the back-analysis drivers hand
// back to the runner's start-up, which reports it and writes the total
// summary. Kept apart from the start-up so that the runs need not include it.
#ifndef KADON_RUNNER_RUN_RUNOUTCOME_H
#define KADON_RUNNER_RUN_RUNOUTCOME_H

#include <string>
#include <utility>
#include <vector>

namespace kadon {

// How a run ended, when it returned at all.
struct RunOutcome {
  RunOutcome() = default;
  RunOutcome(bool refused, std::string unitSystem) : Refused(refused), UnitSystem(std::move(unitSystem)) {}

  bool Refused = false;
  std::string UnitSystem = "M";  // of the model run, for the total summary
  // What the summary of a finished run reports (RunContext::Warnings and
  // NotConvergedSteps), and the run's message text the window shows.
  std::vector<std::string> Warnings;
  std::vector<int> NotConvergedSteps;
  std::string MessageText;
};

struct RunContext;
// The outcome of a run that finished on `ctx`.
RunOutcome FinishedOutcome(const RunContext& ctx);

}  // namespace kadon

#endif  // KADON_RUNNER_RUN_RUNOUTCOME_H

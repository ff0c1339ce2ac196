// The runner's step-result window: the shared window, whose closing ends
// the run as a request to end does (an earlier run's total summary, stale
// by then, is removed before the program ends).
#ifndef KADON_RUNNER_KDR_RUNNERWINDOW_H
#define KADON_RUNNER_KDR_RUNNERWINDOW_H

#include <memory>

#include "runner/engine/iterate.h"
#include "runner/state/listing.h"
#include "screen/frmkdr.h"

namespace kadon {

inline std::unique_ptr<frmkdr> LoadRunnerWindow() {
  auto window = std::make_unique<frmkdr>(RunCommand());
  window->SetUnloadAction([] { EndRunOnRequest(); });
  return window;
}

}  // namespace kadon

#endif  // KADON_RUNNER_KDR_RUNNERWINDOW_H

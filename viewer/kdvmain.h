// The start-up of the viewer kdv: the current analysis input file from
// kadon.cfg, its unit system, the step-result window, the measurements of
// a back analysis, the bound of the step blocks from the run summary, then
// the step viewing until the user ends the program.
#ifndef KADON_VIEWER_KDVMAIN_H
#define KADON_VIEWER_KDVMAIN_H

#include <cstdint>
#include <functional>
#include <memory>

#include "viewer/stepviewer.h"

namespace kadon {

// Loads the step-result window, hidden; its buttons set `runCommand`.
using LoadStepView = std::function<std::unique_ptr<StepView>(int16_t& runCommand)>;

// Never returns. The program ends with status 0 when the user ends it, 1
// after "Error In Configuration File, Kadon.cfg", after "Error In " + result
// base + ".kd3  " (no run summary, a bound below 1 or above 32767, or no
// step block in the graphic result file) or after a damaged file.
[[noreturn]] void ViewerMain(const LoadStepView& loadWindow);

}  // namespace kadon

#endif  // KADON_VIEWER_KDVMAIN_H

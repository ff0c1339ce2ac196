// The start of the print program up to its window: the configuration
// file, the unit system of the model, the probe of the graphic result
// file, the step table and the void flags.
#ifndef KADON_PRINTER_STARTUP_H
#define KADON_PRINTER_STARTUP_H

#include <string>

namespace kadon::kdp {

enum class StartOutcome {
  ShowWindow,  // everything read: show the print window
  Silent,      // no graphic result file (none there): end without a window, status 0
  Failed,      // a configuration error or a damaged graphic result file shown: end with status 1
};

// Reads kadon.cfg at `configPath`, the unit line of the data file, builds
// the step table and reads the void flags. A failure shows one box (OK).
// A damaged graphic result file is named first, with the reader's exact
// reason (file, line and what is wrong), as the viewer's box names it.
// Any other failure shows "Error In Configuration File, Kadon.cfg" with a
// second line that names the file and what is wrong: the configuration
// file's fault, the model that line 9 names, or a step table it cannot
// build.
StartOutcome StartPrintProgram(const std::string& configPath);

// Whether the last start told the user that the graphic result file and
// its run summary are not one whole run's (a run summary that cannot be
// read, step counts that differ): the steps it holds may still be printed,
// and the program then ends with status 1, as the viewer does after the
// same box.
bool StartToldResultFault();

}  // namespace kadon::kdp

#endif  // KADON_PRINTER_STARTUP_H

// The back-analysis command file <base>.back, beside the analysis input.
//
// A line's keyword is its first three characters after trimming and
// upper-casing (CONTINUE, RESTART, CREEP, STEP, CALCULATE and SAVE are
// accepted in full). Fields are separated by blanks, commas or tabs.
//
//   CON                     continue from the restart file (default)
//   RES                     start anew
//   LFA w                   weight of the support-load term (default 1)
//   CRE mm                  creep bound in millimetres (default 50)
//   STE s y m d [y m d]     opens the block of step s with its measurement
//                           window (the second date defaults to the first)
//     CAL                   inside a block: the step ends a group (Flag 1)
//     SAV                   inside a block: Flag + 10 (restart file after it)
//   END                     ends the file
//
// A block runs to the next line whose keyword is STE or END. A top-level
// line loses one leading TAB; a line inside a block does not, so a
// TAB-indented keyword there is not recognised. The last line of the file
// is never interpreted, so a file ends with END or with a line after it.
#ifndef KADON_RUNNER_BACK_BACKFILE_H
#define KADON_RUNNER_BACK_BACKFILE_H

#include <cstdint>
#include <string>

#include "runner/back/backtables.h"
#include "runner/state/runcontext.h"

namespace kadon {

// The path of the command file of the run's input file.
std::string BackFilePath(const RunContext& ctx);

// Reads the command file into `steps` and `settings` (which start at their
// defaults), then gives every step its excavation depth from the
// EXCAVATION, FILL and VOID commands of the step section and leaves the
// current step number of the counts at the last STEP line. At output level
// 1 or more the status table goes to the trace file. When the file cannot
// be read the message box is shown, `backReadError` is set to 1 and the
// reader returns without the depths and the table; values read before the
// failure stay.
void ReadBackFile(RunContext& ctx, BackStepTable& steps, BackSettings& settings,
                  int16_t& backReadError, float outputOption);

// The message of a command file that cannot be read.
std::string BackFileErrorText(const RunContext& ctx);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_BACKFILE_H

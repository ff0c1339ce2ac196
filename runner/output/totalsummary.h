// The total summary (<base>.tot): after a run, the pile forces of every
// analysed step and the strut, anchor and slab forces of every step, read
// back from the run summary and the extremes file, as a paged text the
// main program shows and prints.
#ifndef KADON_RUNNER_OUTPUT_TOTALSUMMARY_H
#define KADON_RUNNER_OUTPUT_TOTALSUMMARY_H

#include <string>
#include <string_view>

namespace kadon {

// The running header's title of the total summary.
inline constexpr const char* kTotalSummaryTitle = "Pile, Strut, Anchor and Slab Force for each Step";

// Reads StripExtension(inputFilePath) + ".kd3" and ".kd1" and writes ".tot"
// beside them; `unitSystem` ("M" or "S") gives the force unit of the
// headings. When either file is missing or incomplete, shows "Cannot build
// the total summary: <path> is missing or incomplete" and returns false
// without touching an existing total summary. When the summary cannot be
// written, a critical box names it and the system's reason, and it returns
// false, an existing summary again untouched.
bool WriteTotalSummary(const std::string& inputFilePath, std::string_view unitSystem);

}  // namespace kadon

#endif  // KADON_RUNNER_OUTPUT_TOTALSUMMARY_H

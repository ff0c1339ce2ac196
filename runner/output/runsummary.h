// The run summary file (<base>.kd3): the project title and the counts that
// tell the viewer and the total summary how large the other result files
// are. Written once, at the end of a run.
//
//   line 1  the project title
//   line 2  in print zones: step count, node count, strut, anchor and slab
//           counts
#ifndef KADON_RUNNER_OUTPUT_RUNSUMMARY_H
#define KADON_RUNNER_OUTPUT_RUNSUMMARY_H

#include <string>

#include "platform/core/textfile.h"
#include "runner/state/runcontext.h"

namespace kadon {

// Writes the two lines of the run summary.
void WriteRunSummary(TextWriter& kd3, const RunModel& model);

// What a reader takes back from the run summary.
struct RunSummary {
  std::string ProjectTitle;  // line 1 up to its first comma, leading blanks dropped
  int StepCount = 0;
  int NodeCount = 0;
  int StrutCount = 0;
  int AnchorCount = 0;
  int SlabCount = 0;
};

// Reads a run summary. False when the file is missing, has no title line,
// holds fewer than five counts, or a count is negative.
bool ReadRunSummary(const std::string& path, RunSummary& summary);

}  // namespace kadon

#endif  // KADON_RUNNER_OUTPUT_RUNSUMMARY_H

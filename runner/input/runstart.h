// The start of an analysis run, from the open run files to the first step
// line: the order in which the runner prepares its input, builds the wall's
// nodes, reads the model and writes the echo. The analysis run and the back
// analysis both start this way.
#ifndef KADON_RUNNER_INPUT_RUNSTART_H
#define KADON_RUNNER_INPUT_RUNSTART_H

#include <string>

#include "runner/input/runcontext.h"

namespace kadon {

// How far StartAnalysisRun goes; each stage includes those before it.
enum class RunStage {
  Prepared,  // run files open, title page, input file prepared and echoed
  Complete,  // everything up to the first step line
};

// Runs the start of an analysis run on the input file at `inputPath` up to
// and including `until`. False when the run was refused (the message is in
// the listing and the message text; the run files are closed).
bool StartAnalysisRun(RunContext& ctx, const std::string& inputPath,
                      RunStage until = RunStage::Complete);

}  // namespace kadon

#endif  // KADON_RUNNER_INPUT_RUNSTART_H

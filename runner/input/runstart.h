// The start of an analysis run, from the open run files to the first step
// line: the order in which the runner prepares its input, builds the wall's
// nodes, reads the model and writes the echo. The analysis run and the back
// analysis both start this way.
#ifndef KADON_RUNNER_INPUT_RUNSTART_H
#define KADON_RUNNER_INPUT_RUNSTART_H

#include <string>

#include "runner/state/runcontext.h"

namespace kadon {

// How far StartAnalysisRun goes; each stage includes those before it.
enum class RunStage {
  Prepared,    // run files open, title page, input file prepared and echoed
  NodesBuilt,  // first pass, node list, counts raised
  ModelRead,   // tables sized, run defaults, node depths, model section read,
               // spring and refill defaults
  Complete,    // sections, profiles and soils assigned to the nodes, the model
               // echoed, the depth lists emptied, the first step line in
               // InputLine
};

// Runs the start of an analysis run on the input file at `inputPath` up to
// and including `until`. False when the run was refused (the message is in
// the listing and the message text; the run files are closed).
bool StartAnalysisRun(RunContext& ctx, const std::string& inputPath,
                      RunStage until = RunStage::Complete);

// Raises the counts a model may leave at 0: one soil, one profile layer per
// soil, one wall section; warns "SOIL, VWALL OR PROFILE DATA" when it had to
// add a soil or a section.
void RaiseModelCounts(RunContext& ctx);
// Sizes every model and node table from the counts, all fields zero.
void SizeRunTables(RunContext& ctx);
// The values every run starts with (iteration settings, output level,
// excavation state, Rankine pressure model, step-level settings).
void SetRunDefaults(RunContext& ctx);
// After the model section: a minimum soil spring, refill modulus and refill
// gap still 0 take their defaults.
void SetSpringDefaults(RunContext& ctx);

}  // namespace kadon

#endif  // KADON_RUNNER_INPUT_RUNSTART_H

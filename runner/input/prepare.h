// Preparation of the analysis input file before a run, the step lines kept
// in memory, and the input stream that the model readers share.
#ifndef KADON_RUNNER_INPUT_PREPARE_H
#define KADON_RUNNER_INPUT_PREPARE_H

#include <string>

#include "runner/state/runcontext.h"

namespace kadon {

// Parses the input file (one parse, which every later pass of the run
// reads), renumbers its steps 1, 2, 3 ... by position and rewrites the file
// in place (through a temporary file in its folder,
// renamed over it; not at all when nothing changes). A file without an END line is warned about (it may be cut) and
// left as it is. Keeps the step section in ctx.StepLines with StepCount, copies
// the rewritten file into the listing as the input echo unless a NO-ECHO
// line comes before the end line, and reopens the input stream at the first
// line. Expects the run files open and the title page written. False when
// the run is refused (no step line; the file cannot be read or rewritten:
// the input file then stays as it was).
bool PrepareInputFile(RunContext& ctx);

// Copies StepLines(StepCursor) into `line` and advances the cursor; when
// start > 0 the cursor is first set to start. An index outside the table
// gives the empty text.
void NextStepLine(RunContext& ctx, std::string& line, double start);

// What the step line NextStepLine gave last is, as the file's parse says
// (End past the table), and the step command it is (None unless a command).
LineKind KindOfStepLine(const RunContext& ctx);
StepCommand CommandOfStepLine(const RunContext& ctx);
// The record or command that line belongs to, as the parse says; nullptr
// for a line of none.
const ParsedRecord* RecordOfStepLine(const RunContext& ctx);

// Where the step line read last stands, for a warning about it: "IN STEP
// s, LINE l : " and the line's text (l the line number in the input file),
// cut by LineForMessage; "IN STEP s" alone when no step line was read.
std::string StepLinePlace(const RunContext& ctx);

// A line's text for a message: at most 100 characters (never inside a
// character), then " ..."; a pasted line of a million characters must not
// be carried into the listing line and the window.
std::string LineForMessage(const std::string& line);

// Reads the next of the input file's lines (as prepared) into InputLine.
// False past the lines ReadInputLines allows (InputLine is then empty).
bool ReadInputLine(RunContext& ctx);
// The file line number of the line ReadInputLine gave last.
int InputLineNumber(const RunContext& ctx);
// Lets ReadInputLine give the `count` lines from line index `first` (0 the
// file's first line), and none after them: a reader of one record reads
// that record's lines only.
void ReadInputLines(RunContext& ctx, int first, int count);
// Lets ReadInputLine give every line again from the first. Always true.
bool ReopenInput(RunContext& ctx);

}  // namespace kadon

#endif  // KADON_RUNNER_INPUT_PREPARE_H

// The one reader that the viewer and the print program judge a run's result
// files by, before either shows or prints a step: the graphic result file
// (<base>.kd2) read whole, and the run summary (<base>.kd3) held against it.
// Both programs take the same verdict and end alike: a damaged file is
// named in one box and the program ends with status 1.
//
// The graphic result file is read line by line, as the runner writes it:
//   - line 1 the title; line 2 the wall bottom (one number); line 3 the six
//     counts (profile layers, nodes, struts, anchors, slabs, inner walls);
//   - the model section, one line per record: a record number and the
//     record's values (profile 1, node 2, strut 1, anchor 2, slab 1, inner
//     wall 2);
//   - step blocks, each a head line ("STEP", blanks, an integer), the name
//     line (free text), the value line (five values), node lines (number,
//     displacement, pressure), element lines (number, two shears, two
//     moments), strut, anchor, slab and inner-wall lines (number, value),
//     the iteration line (count, largest change) and message lines (free
//     text) up to the next head line; the end line "STEP   -1000".
// A header, model-section or value line holds exactly its values: the
// viewer reads them as delimited values across line ends, so a value more
// or less would shift every later one. A record line holds at least its
// fields. Every value is a finite number (in single precision); a record
// number is whole and names a record of its table, each record once, in the
// model section as in a step block. A fixed line that is empty, missing or
// a head line, and a head line after the end line, are damage. So is a
// line after the model section that reads as one more record line of its
// last table, where the runner writes nothing: a line of the model section
// written twice is damage wherever it stands in it. So is a step number
// that repeats or goes back: the runner writes each step once and in order,
// the block of a step's initial strut loads (numbered -s) right before the
// step's own (s); a block numbered 0 is left out of that order.
//
// The file is read once: the reader keeps its bytes and the text of each
// block, which the viewer cuts its one-step files from.
#ifndef KADON_VIEWER_RESULTFILES_H
#define KADON_VIEWER_RESULTFILES_H

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kadon {

// What the graphic result file holds, read whole.
struct GraphicResultFacts {
  // Profile layers, nodes, struts, anchors, slabs, inner walls.
  std::array<int, 6> Counts{};
  // The number on every block's head line before the end line.
  std::vector<double> HeadNumbers;
  // The blocks numbered above 0: the construction steps of the run.
  int Steps = 0;
  // The file's bytes as read, and the text of every block before the end
  // line, a view into them: from after its head word STEP up to the next
  // head line (or the file's end), line ends included.
  std::shared_ptr<const std::string> Bytes;
  std::vector<std::string_view> Chunks;
};

// Reads the graphic result file whole. False, with `failure` naming the
// file, the line or block and what is wrong, when it cannot be read or is
// damaged.
bool ReadGraphicResultFile(const std::string& kd2Path, GraphicResultFacts& facts, std::string& failure);

// What line 2 of the run summary counts (a field left out counts 0).
struct RunSummaryFacts {
  int Steps = 0;
  int Nodes = 0;
  int Struts = 0;
  int Anchors = 0;
  int Slabs = 0;
  int FieldsGiven = 0;
};

// Reads the run summary. False, with `reason` (the text the boxes put in
// brackets after the file's name), when it cannot be read, has no second
// line, or a count of line 2 is not a whole number from 0 to 32767, or no
// step is counted.
bool ReadRunSummaryFile(const std::string& kd3Path, RunSummaryFacts& facts, std::string& reason);

enum class ResultFault {
  None,            // the files are one whole run's
  GraphicDamaged,  // the graphic result file cannot be read or is damaged: nothing is shown
  SummaryMissing,  // there is no run summary
  SummaryDamaged,  // the run summary cannot be read, is damaged, or is not the graphic file's run
  NotOneRun,       // both are read whole, but their steps do not agree: the steps are told
};

// The box of a graphic result file with fewer step blocks than its run
// summary counts: the file was cut (a run killed, a full disk, a copy
// broken off).
std::string CutResultText(const std::string& kd2Path, int blocks, const std::string& kd3Path, int steps);

// The box of a graphic result file with more step blocks than its run
// summary counts: the two files are not of one run.
std::string MoreStepsText(const std::string& kd2Path, int blocks, const std::string& kd3Path, int steps);

struct ResultVerdict {
  ResultFault Fault = ResultFault::None;
  // GraphicDamaged: the reader's failure. SummaryMissing, SummaryDamaged:
  // the reason (for the boxes' brackets). NotOneRun: the whole box.
  std::string Text;
  GraphicResultFacts Graphic;
  RunSummaryFacts Summary;
  // The blocks the viewer may show: construction steps plus struts of the
  // run summary (its bound), cut at the first block numbered 0.
  int StepBound = 0;
};

// Reads both files and judges them: the graphic result file first (a
// damaged one is refused whatever the run summary), then the run summary,
// then the steps of the one against the other.
ResultVerdict JudgeResultFiles(const std::string& kd2Path, const std::string& kd3Path);

// The print program's box for a run summary it cannot vouch for the steps
// with: it names the summary, the reason, and the graphic result file.
std::string SummaryFaultText(const std::string& kd3Path, const std::string& reason, const std::string& kd2Path);

}  // namespace kadon

#endif  // KADON_VIEWER_RESULTFILES_H

// The step blocks of a graphic result file and the viewer's one-step file.
//
// The viewer cuts its blocks from the graphic result file as the one reader
// of result files (resultfiles.h) read and judged it, in that one pass; the
// block of the step shown is copied into the one-step file (<base>.kdx2):
// "STEP", the block's bytes exactly as the graphic result file holds them,
// line ends included, and one CR LF.
//
// A block begins at a head line: a line that, trimmed of blanks, is "STEP",
// one or more blanks and an integer, and nothing else. Head lines are
// looked for only after the model section, and a block's fixed lines (its
// name, value, node, element, support, inner-wall and iteration lines) are
// never taken for one, so a title, step name or message holding the word
// STEP neither splits nor shifts the blocks. Block k is the text after the
// word STEP of the k-th head line up to the start of the next head line, or
// to the file's end. Matching is done on whole lines: inside CP949 text a
// trail byte may look like a letter.
#ifndef KADON_VIEWER_STEPBLOCKS_H
#define KADON_VIEWER_STEPBLOCKS_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kadon {

struct StepBlocks {
  // The file's bytes as read; the chunks below look into them.
  std::shared_ptr<const std::string> Bytes;
  // Entry k (from 1) holds block k without its head word, as raw bytes;
  // entry 0 holds nothing.
  std::vector<std::string_view> StepChunks;
  // The number on each block's head line (entry 0 unused).
  std::vector<double> HeadNumbers;
  // The blocks the viewer may show: the bound it was given, lowered to the
  // blocks before the first one numbered 0 or -1000 (the end line) and to
  // the blocks present.
  int StepBound = 0;
  // The blocks numbered above 0 in the whole file, up to its end line: the
  // construction steps of the run that wrote it, whatever the bound.
  int StepsInFile = 0;
};

struct GraphicResultFacts;

// Cuts the blocks of a graphic result file that ReadGraphicResultFile has
// read and judged whole: at most `stepBound` of them (see
// StepBlocks::StepBound). Reads nothing.
void CutStepBlocks(const GraphicResultFacts& file, int stepBound, StepBlocks& blocks);

// Reads and judges the graphic result file (ReadGraphicResultFile) and cuts
// it (CutStepBlocks). False, with the reader's failure (the file, the line
// or block and what is wrong), when the file cannot be read or is damaged.
bool SplitStepBlocks(const std::string& kd2Path, int stepBound, StepBlocks& blocks,
                     std::string& failure);

// The number of construction steps the run summary file counts (field 1 of
// its second line), which is the number of step blocks numbered above 0 in
// the graphic result file of a whole run. False when the file cannot be
// read whole up to that line.
bool ReadRunStepCount(const std::string& kd3Path, int& steps);

// Rewrites the one-step file with "STEP" + chunk + CR LF (through a
// temporary file in the same folder). False, with `failure` set, when it
// cannot be written; the old file is then intact.
bool WriteOneStepFile(const std::string& kdx2Path, std::string_view chunk, std::string& failure);

}  // namespace kadon

#endif  // KADON_VIEWER_STEPBLOCKS_H

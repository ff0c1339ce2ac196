/*
 * Cuts a graphic result file that ReadGraphicResultFile has already judged into numbered step
 * blocks, reads the step count off a run summary, and writes the one-step file. SplitStepBlocks
 * runs the reader and then CutStepBlocks. The blocks stay views into the reader's bytes, which
 * StepBlocks shares, so the views live as long as it does.
 */
#include "viewer/stepblocks.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "common/genSub.h"
#include "platform/core/textfile.h"
#include "viewer/resultfiles.h"

namespace kadon {

void CutStepBlocks(const GraphicResultFacts& file, int stepBound, StepBlocks& blocks) {
  blocks = StepBlocks{};
  blocks.StepChunks.emplace_back();
  // Entry 0 is a placeholder, so block k sits at index k, the index ShowStep uses.
  blocks.HeadNumbers.push_back(0);
  // The blocks look into the bytes the reader kept: a result file runs to
  // megabytes, and a copy of each block would double what the viewer holds
  // before its first step shows.
  blocks.Bytes = file.Bytes;
  const size_t present = std::min(file.Chunks.size(), file.HeadNumbers.size());
  int k = 1;
  // With a bound of 5 and head numbers -1, 1, 2, the loop stops at the three blocks present; with
  // head numbers 1, 0, 2 it stops at the 0, and the bound becomes 1.
  for (; k <= stepBound && static_cast<size_t>(k) <= present; ++k) {
    const double number = file.HeadNumbers[static_cast<size_t>(k - 1)];
    if (number == 0) break;
    blocks.StepChunks.push_back(file.Chunks[static_cast<size_t>(k - 1)]);
    blocks.HeadNumbers.push_back(number);
  }
  blocks.StepBound = k - 1;
  blocks.StepsInFile = file.Steps;
}

bool SplitStepBlocks(const std::string& kd2Path, int stepBound, StepBlocks& blocks,
                     std::string& failure) {
  GraphicResultFacts file;
  if (!ReadGraphicResultFile(kd2Path, file, failure)) {
    blocks = StepBlocks{};
    return false;
  }
  CutStepBlocks(file, stepBound, blocks);
  return true;
}

bool ReadRunStepCount(const std::string& kd3Path, int& steps) {
  TextReader in;
  std::string title;
  std::string counts;
  if (!in.Open(kd3Path) || !in.ReadLine(title) || !in.ReadLine(counts) || in.ErrorCode() != 0) return false;
  steps = static_cast<int>(std::lround(Fields(counts, 1).Single(1)));
  return true;
}

bool WriteOneStepFile(const std::string& kdx2Path, std::string_view chunk, std::string& failure) {
  AtomicTextFile file;
  if (file.Begin(kdx2Path)) {
    // The chunk begins right after the head word, so writing STEP before it brings back the head
    // line as the file had it.
    file.Writer().WriteRaw("STEP");
    file.Writer().WriteRaw(chunk);
    file.Writer().WriteRaw("\r\n");
    if (file.Commit()) return true;
  }
  const int code = file.ErrorCode() != 0 ? file.ErrorCode() : errno;
  failure = kdx2Path + ": the one-step file cannot be written (" + std::strerror(code) + ")";
  return false;
}

}  // namespace kadon

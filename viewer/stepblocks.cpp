#include "viewer/stepblocks.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

#include "common/delimited.h"
#include "common/genSub.h"
#include "common/numtext.h"
#include "common/textutil.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "viewer/graphicresult.h"
#include "viewer/stepheadline.h"

namespace kadon {

namespace {

// A line of the raw file: its text runs from begin to end, its line end
// (CR LF, LF or CR, as the text readers take them) up to next.
struct RawLine {
  size_t begin = 0;
  size_t end = 0;
  size_t next = 0;
};

// The lines of the raw file one after another, from a line's start. A
// result file runs to megabytes of lines: the line ends are looked for with
// memchr, the LF first and then a CR before it, and no table of all the
// lines is built (its memory alone took as long as the cutting).
class LineCursor {
public:
  LineCursor(std::string_view bytes, size_t from, size_t index)
      : bytes_(bytes), index_(index) {
    Cut(from);
  }
  bool Valid() const { return valid_; }
  const RawLine& Line() const { return line_; }
  std::string_view Text() const { return bytes_.substr(line_.begin, line_.end - line_.begin); }
  // The line's number in the file, from 0.
  size_t Index() const { return index_; }
  void Advance() {
    ++index_;
    Cut(line_.next);
  }

private:
  void Cut(size_t i) {
    const char* data = bytes_.data();
    const size_t n = bytes_.size();
    valid_ = i < n;
    if (!valid_) {
      line_ = RawLine{n, n, n};
      return;
    }
    const void* lf = std::memchr(data + i, '\n', n - i);
    const size_t nl = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - data) : n;
    const void* cr = std::memchr(data + i, '\r', nl - i);
    line_.begin = i;
    if (cr != nullptr) {
      // The line ends at its CR: CR LF, or a CR alone.
      const size_t at = static_cast<size_t>(static_cast<const char*>(cr) - data);
      line_.end = at;
      line_.next = at + 1 == nl && nl < n ? nl + 1 : at + 1;
    } else {
      line_.end = nl;
      line_.next = nl < n ? nl + 1 : n;
    }
  }

  std::string_view bytes_;
  size_t index_;
  RawLine line_;
  bool valid_ = false;
};

// The head line of a block (stepheadline.h), with the offset of its word
// STEP.
bool IsHeadLine(std::string_view line, double& number, size_t& wordAt) {
  return IsStepHeadLine(line, number, wordAt);
}

bool IsHeadLine(std::string_view line) {
  double number = 0;
  size_t at = 0;
  return IsHeadLine(line, number, at);
}

// What the j-th fixed line after a block's name line holds (from 0).
std::string FixedLineName(const ViewerRecords& r, int j) {
  auto nth = [](const char* what, int k, int count) {
    return std::string(what) + " " + std::to_string(k) + " of " + std::to_string(count);
  };
  if (j == 0) return "the value line";
  j -= 1;
  const int groups[] = {r.NodeCount,  r.NodeCount > 0 ? r.NodeCount - 1 : 0,
                        r.StrutCount, r.AnchorCount,
                        r.SlabCount,  r.WallCount};
  const char* names[] = {"node line",   "element line", "strut line",
                         "anchor line", "slab line",    "inner-wall line"};
  for (int g = 0; g < 6; ++g) {
    if (j < groups[g]) return nth(names[g], j + 1, groups[g]);
    j -= groups[g];
  }
  return "the iteration line";
}

// Reads the model section from the lines cut so far as the viewer reads
// it; `in` then tells how far the reader got.
bool ReadModelFromLines(std::string_view bytes, const std::vector<RawLine>& lines,
                        const std::string& kd2Path, DelimitedReader& in, ViewerRecords& model,
                        std::string& why) {
  std::vector<std::string> utf8;
  utf8.reserve(lines.size());
  for (const RawLine& line : lines) {
    utf8.push_back(Cp949ToUtf8(bytes.substr(line.begin, line.end - line.begin)));
  }
  in = DelimitedReader{};
  in.Assign(std::move(utf8));
  model = ViewerRecords{};
  return ReadGraphicHeader(in, kd2Path, model, why) && LoadModelSection(in, kd2Path, model, why);
}

// Where the model section leaves the file: the line after it (from 0) and
// that line's first byte.
struct SectionEnd {
  size_t Line = 0;
  size_t Byte = 0;
};

// The model section is read as the viewer reads it, to learn where it ends
// and how many fixed lines a block has. It lies before the step blocks, so
// only the lines up to the first head line are cut and converted for it: a
// large file holds megabytes of blocks after it. Should the reader get to
// the end of those lines (a title or name that reads like a head line), it
// reads the whole file, as if no line had been left out.
bool ReadModelSection(std::string_view bytes, const std::string& kd2Path, ViewerRecords& model,
                      SectionEnd& end, std::string& failure) {
  std::vector<RawLine> lines;
  LineCursor cut(bytes, 0, 0);
  for (; cut.Valid(); cut.Advance()) {
    lines.push_back(cut.Line());
    if (IsHeadLine(cut.Text())) {
      cut.Advance();
      break;
    }
  }
  DelimitedReader in;
  for (;;) {
    const bool whole = !cut.Valid();
    std::string why;
    const bool read = ReadModelFromLines(bytes, lines, kd2Path, in, model, why);
    if (whole) {
      if (!read) {
        failure = why;
        return false;
      }
      break;
    }
    if (read && in.FirstUntouchedLine() < lines.size()) break;
    for (; cut.Valid(); cut.Advance()) lines.push_back(cut.Line());
  }
  end.Line = in.FirstUntouchedLine();
  end.Byte = end.Line < lines.size() ? lines[end.Line].begin : bytes.size();
  return true;
}

// The fixed lines of a block after its name line: the value line, the node,
// element, strut, anchor, slab and inner-wall lines, the iteration line.
int FixedLineCount(const ViewerRecords& model) {
  return 1 + model.NodeCount + (model.NodeCount > 0 ? model.NodeCount - 1 : 0) + model.StrutCount +
         model.AnchorCount + model.SlabCount + model.WallCount + 1;
}

// The block's name in a failure: the file, its place and its head line.
std::string BlockLabel(const std::string& kd2Path, int k, std::string_view head, size_t wordAt) {
  return kd2Path + ": step block " + std::to_string(k) + " (" +
         TextForMessage(head.substr(wordAt, head.find_last_not_of(' ') + 1 - wordAt)) + ")";
}

// Cuts the block whose head line `at` stands on, its head word STEP at
// `wordAt`, and leaves `at` on the next head line (or past the file's end).
// False when the block is cut short: its fixed lines run past the file's
// end or one of them is a head line.
bool CutBlock(LineCursor& at, std::string_view bytes, size_t wordAt, const std::string& label,
              const ViewerRecords& model, int fixedLines, std::string_view& chunk,
              std::string& failure) {
  const size_t begin = at.Line().begin + wordAt + 4;
  at.Advance();
  if (!at.Valid()) {
    failure = label + " is cut short: the file ends where the step name was expected";
    return false;
  }
  at.Advance();  // the step name is free text
  for (int j = 0; j < fixedLines; ++j, at.Advance()) {
    if (!at.Valid()) {
      failure = label + " is cut short: the file ends where " + FixedLineName(model, j) +
                " was expected";
      return false;
    }
    if (IsHeadLine(at.Text())) {
      failure = label + " is cut short: line " + std::to_string(at.Index() + 1) +
                " is a step head line where " + FixedLineName(model, j) + " was expected";
      return false;
    }
  }
  while (at.Valid() && !IsHeadLine(at.Text())) at.Advance();
  const size_t end = at.Valid() ? at.Line().begin : bytes.size();
  chunk = bytes.substr(begin, end - begin);
  return true;
}

}  // namespace

bool SplitStepBlocks(const std::string& kd2Path, int stepBound, StepBlocks& blocks,
                     std::string& failure) {
  blocks = StepBlocks{};
  blocks.StepChunks.emplace_back();
  blocks.HeadNumbers.push_back(0);

  auto read = std::make_shared<std::string>();
  if (!ReadWholeFile(kd2Path, *read)) {
    failure = kd2Path + ": the file cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  // The blocks are kept as views into the bytes read: a result file runs to
  // megabytes, and a copy of each block would double what the viewer holds
  // and writes before its first step shows.
  blocks.Bytes = read;
  const std::string_view bytes = *read;
  ViewerRecords model;
  SectionEnd section;
  if (!ReadModelSection(bytes, kd2Path, model, section, failure)) return false;
  const int fixedLines = FixedLineCount(model);

  // The blocks, line by line from the first line the model section left.
  LineCursor at(bytes, section.Byte, section.Line);
  while (at.Valid() && !IsHeadLine(at.Text())) at.Advance();
  int k = 1;
  for (; k <= stepBound; ++k) {
    double number = 0;
    size_t wordAt = 0;
    if (!at.Valid() || !IsHeadLine(at.Text(), number, wordAt)) break;
    if (number == 0 || number == -1000) break;
    std::string_view chunk;
    if (!CutBlock(at, bytes, wordAt, BlockLabel(kd2Path, k, at.Text(), wordAt), model, fixedLines,
                  chunk, failure)) {
      return false;
    }
    blocks.StepChunks.push_back(chunk);
    blocks.HeadNumbers.push_back(number);
  }
  blocks.StepBound = k - 1;
  for (int shown = 1; shown <= blocks.StepBound; ++shown) {
    if (blocks.HeadNumbers[static_cast<size_t>(shown)] > 0) ++blocks.StepsInFile;
  }
  // The blocks past the bound are only counted: a run summary of another
  // run may count fewer steps than the file holds.
  for (; at.Valid(); at.Advance()) {
    double number = 0;
    size_t wordAt = 0;
    if (!IsHeadLine(at.Text(), number, wordAt)) continue;
    if (number == -1000) break;
    if (number > 0) ++blocks.StepsInFile;
  }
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

std::string CutResultText(const std::string& kd2Path, int blocks, const std::string& kd3Path, int steps) {
  return kd2Path + ": the file holds " + std::to_string(blocks) + " of the " + std::to_string(steps) +
         " steps that " + kd3Path + " counts; the file may be cut. Run the analysis again.";
}

std::string MoreStepsText(const std::string& kd2Path, int blocks, const std::string& kd3Path, int steps) {
  return kd2Path + ": the file holds " + std::to_string(blocks) + " steps, more than the " +
         std::to_string(steps) + " that " + kd3Path +
         " counts; the two files are not of one run. Run the analysis again.";
}

bool WriteOneStepFile(const std::string& kdx2Path, std::string_view chunk, std::string& failure) {
  AtomicTextFile file;
  if (file.Begin(kdx2Path)) {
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

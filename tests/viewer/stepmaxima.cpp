/*
 * Gathers, for each construction step of a finished run, its largest wall displacement, bending
 * moment and support forces, then formats them as a table. ReadStepMaxima first reads the run
 * summary (.kd3), whose counts size the read of the extremes file (.kd1). It then splits the
 * graphic result file (.kd2) into step blocks and reads its model section. The .kd1 records and
 * .kd2 blocks are matched one to one, by position and step number. Each positive step's block is
 * loaded into the shared ViewerRecords to find its displacement, while moments and support forces
 * come from the matching extremes record. StepMaximaTable only formats the collected results.
 */
#include "tests/viewer/stepmaxima.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "common/delimited.h"
#include "common/genSub.h"
#include "common/numtext.h"
#include "platform/core/textfile.h"
#include "runner/output/extremes.h"
#include "runner/output/runsummary.h"
#include "runner/state/runutil.h"
#include "viewer/graphicresult.h"
#include "viewer/stepblocks.h"

namespace kadon {
namespace {

// A block's bytes (after its head word) as UTF-8 lines without line ends.
std::vector<std::string> ChunkLines(std::string_view chunk) {
  // The block is converted from CP949 before it is split. CR, LF and CRLF each end one line, and
  // empty lines between ends are kept. For example, "a\r\nb\rc" gives a, b, c.
  const std::string text = Cp949ToUtf8(chunk);
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      // Skipping the LF of a CRLF keeps the pair from yielding an extra empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // A last line with no line end is kept only when it holds text.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// The entry of `supports` with the largest force by magnitude (the first of
// equals), when it exceeds 0.001.
void AddLargest(const char* kind, const std::vector<ExtremesRecord::Support>& supports,
                std::vector<LargestSupportForce>& out) {
  // A strict comparison keeps the first of equal magnitudes: forces -5, 5, 3 give index 0. The
  // empty check below runs before any indexing.
  int best = 0;
  for (std::size_t i = 1; i < supports.size(); ++i) {
    if (std::fabs(supports[i].Force) > std::fabs(supports[best].Force)) best = static_cast<int>(i);
  }
  if (supports.empty() || std::fabs(supports[best].Force) <= 0.001f) return;
  // The record number is 1-based, so index 0 is reported as support 1.
  out.push_back({kind, best + 1, supports[best].Depth, supports[best].Force});
}

std::string Num(double value, int decimals) { return TrimBlanks(FmtN(value, 1, decimals)); }

std::string PadTo(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

bool ReadStepMaxima(const std::string& modelPath, std::vector<StepMaxima>& steps,
                    std::string& failure) {
  steps.clear();
  const std::string base = StripExtension(modelPath);
  RunSummary summary;
  if (!ReadRunSummary(base + ".kd3", summary)) {
    failure = base + ".kd3: the run summary is missing or incomplete";
    return false;
  }
  std::vector<ExtremesRecord> extremes;
  if (!ReadExtremes(base + ".kd1", 2 * summary.StepCount, summary.StrutCount, summary.AnchorCount,
                    summary.SlabCount, extremes)) {
    failure = base + ".kd1: the extremes file is missing or incomplete";
    return false;
  }
  StepBlocks blocks;
  ViewerRecords records;
  // A bound of 32767 lets the split keep every block up to the end line. Both calls fill `failure`
  // themselves.
  if (!SplitStepBlocks(base + ".kd2", 32767, blocks, failure) ||
      !ReadGraphicModel(base + ".kd2", records, failure)) {
    return false;
  }
  // A count mismatch means the two files come from different runs.
  if (blocks.StepBound != static_cast<int>(extremes.size())) {
    failure = base + ".kd1 holds " + std::to_string(extremes.size()) + " step records and " + base +
              ".kd2 " + std::to_string(blocks.StepBound) + " step blocks: not the same run";
    return false;
  }
  for (int k = 1; k <= blocks.StepBound; ++k) {
    const ExtremesRecord& x = extremes[static_cast<std::size_t>(k - 1)];
    if (x.Step != CLng(blocks.HeadNumbers[k])) {
      failure = base + ".kd1 record " + std::to_string(k) + " is of step " + std::to_string(x.Step) +
                " and " + base + ".kd2 block " + std::to_string(k) + " of step " +
                Num(blocks.HeadNumbers[k], 0) + ": not the same run";
      return false;
    }
    // Non-positive steps, such as the negative initial-strut-load blocks, are still checked
    // against .kd1 but are left out of the result.
    if (x.Step <= 0) continue;

    std::vector<std::string> lines = ChunkLines(blocks.StepChunks[k]);
    // The first line is what followed the head word "STEP", not a record.
    if (!lines.empty()) lines.erase(lines.begin());  // the rest of the head line
    DelimitedReader in;
    in.Assign(std::move(lines));
    // StepNumber is set before LoadStepBlock so the block is read under its own head number.
    records.StepNumber = static_cast<float>(blocks.HeadNumbers[k]);
    if (!LoadStepBlock(in, base + ".kd2", records, failure)) return false;

    StepMaxima m;
    m.Step = x.Step;
    m.ExcavationDepth = x.ExcavationDepth;
    // Nodes are indexed from 1, and n == 1 seeds the maximum. A later node replaces it only with a
    // strictly larger magnitude.
    for (int n = 1; n <= records.NodeCount; ++n) {
      const ViewerNode& node = records.NodeValues[static_cast<std::size_t>(n)];
      if (n == 1 || std::fabs(node.Displacement) > std::fabs(m.Displacement)) {
        m.Displacement = node.Displacement;
        m.DisplacementDepth = node.Depth;
      }
    }
    // Extremes: largest shear, depth, smallest shear, depth, largest
    // moment, depth, smallest moment, depth.
    const bool lowerWins = std::fabs(x.Extremes[6]) > std::fabs(x.Extremes[4]);
    // A tie keeps the largest moment. For example, a largest moment of 12.5 and a smallest of -15
    // give -15, with its depth taken from entry 7.
    m.Moment = lowerWins ? x.Extremes[6] : x.Extremes[4];
    m.MomentDepth = lowerWins ? x.Extremes[7] : x.Extremes[5];
    AddLargest("strut", x.Struts, m.Supports);
    AddLargest("anchor", x.Anchors, m.Supports);
    AddLargest("slab", x.Slabs, m.Supports);
    steps.push_back(std::move(m));
  }
  return true;
}

std::vector<std::string> StepMaximaTable(const std::vector<StepMaxima>& steps,
                                         const std::string& unitSystem) {
  const std::string force = unitSystem == "S" ? "kN" : "t";
  std::vector<std::string> table;
  table.push_back("step  excavation  displacement         bending moment            support force");
  for (const StepMaxima& m : steps) {
    // The columns are padded to 6, 12, 21 and 26 characters. Longer text is never cut, so it
    // shifts the columns after it.
    std::string line = PadTo(std::to_string(m.Step), 6);
    line += PadTo(Num(m.ExcavationDepth, 1) + " m", 12);
    // Displacement is stored in metres and printed in mm: 0.0123 prints as 12.3 mm.
    line += PadTo(Num(1000.0 * m.Displacement, 1) + " mm at " + Num(m.DisplacementDepth, 1) + " m", 21);
    line += PadTo(Num(m.Moment, 2) + " " + force + "-m/m at " + Num(m.MomentDepth, 1) + " m", 26);
    if (m.Supports.empty()) line += "none";
    for (std::size_t i = 0; i < m.Supports.size(); ++i) {
      const LargestSupportForce& s = m.Supports[i];
      if (i > 0) line += "; ";
      // Slab forces are per metre of wall, so their unit gets "/m".
      line += s.Kind + " " + std::to_string(s.Number) + " " + Num(s.Force, 1) + " " + force +
              (s.Kind == "slab" ? "/m" : "") + " at " + Num(s.Depth, 1) + " m";
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    table.push_back(std::move(line));
  }
  return table;
}

}  // namespace kadon

// kdcheck mea-from-kd2: a measurement file made from a graphic result file,
// so that a back analysis can be given the displacements of a forward run as
// its field measurements (the synthetic back analysis of the tests and the
// example).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/textfile.h"
#include "tests/kdcheck/kdcheck.h"

namespace kadon {
namespace {

// A measurement set holds at most this many displacement points.
constexpr int kMaxSetPoints = 80;

// Splits on '\n' and strips one trailing '\r', so CR LF and LF files give the same lines. A last
// line without a line end is kept, and a final line end adds no empty element.
std::vector<std::string> FileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(bytes);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Splits on any run of whitespace; a blank line gives no words.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole text must be a base-10 integer: an empty text, trailing characters as in "12x", or a
// value out of range for long are rejected.
bool ParseInt(const std::string& text, int& value) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || errno != 0) return false;
  value = static_cast<int>(v);
  return true;
}

// The whole text must be a number in any strtod form, so "1e-3" is accepted and "2.5m" is not.
bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0';
}

// A depth as a plain decimal with its leading digit (the measurement reader
// takes a data line only when it starts with a digit).
std::string DepthText(double depth) {
  char buf[64];
  // Six fixed decimals, then trailing zeros and a bare point are cut. For example 2.5 becomes
  // "2.500000" and then "2.5"; 3 becomes "3."; then "3"; -0.0000001 becomes "-0.000000" and then
  // "-0", which is returned as "0".
  std::snprintf(buf, sizeof buf, "%.6f", depth);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// Holds the header counts, the node depths, and where the step blocks begin, as ReadHeader finds
// them.
struct GraphicModel {
  int Profiles = 0, Nodes = 0, Struts = 0, Anchors = 0, Slabs = 0, Walls = 0;
  std::vector<double> Depths;  // node depths, node 1 first
  size_t FirstBlockLine = 0;   // index of the line after the header
};

// The third line holds the counts. After it come Profiles lines that are skipped, then one line
// per node whose second word is its depth, then one line per strut, anchor, slab and wall, all
// skipped.
bool ReadHeader(const std::vector<std::string>& lines, GraphicModel& m, std::string& failure) {
  if (lines.size() < 3) {
    failure = "the file ends within its header";
    return false;
  }
  // Six counts of four columns each, without gaps.
  const std::string& counts = lines[2];
  int* fields[] = {&m.Profiles, &m.Nodes, &m.Struts, &m.Anchors, &m.Slabs, &m.Walls};
  for (int i = 0; i < 6; ++i) {
    const size_t at = static_cast<size_t>(4 * i);
    // Each count must be the only word in its 4-character column. A column past the line's end is
    // empty and fails; so does "1 2" inside one column, and so does a negative count.
    const std::string text = at < counts.size() ? counts.substr(at, 4) : "";
    const std::vector<std::string> w = Words(text);
    if (w.size() != 1 || !ParseInt(w[0], *fields[i]) || *fields[i] < 0) {
      failure = "line 3 does not hold the six counts";
      return false;
    }
  }
  // Indexes 0 to 2 are the first three lines, so the node lines begin after the Profiles lines
  // that follow them.
  size_t line = 3 + static_cast<size_t>(m.Profiles);
  for (int i = 1; i <= m.Nodes; ++i, ++line) {
    const std::vector<std::string> w = line < lines.size() ? Words(lines[line]) : std::vector<std::string>{};
    double depth = 0;
    if (w.size() < 2 || !ParseNumber(w[1], depth)) {
      failure = "node line " + std::to_string(i) + " of the header cannot be read";
      return false;
    }
    m.Depths.push_back(depth);
  }
  m.FirstBlockLine = line + static_cast<size_t>(m.Struts + m.Anchors + m.Slabs + m.Walls);
  // At least one node is required: the caller takes Depths.back(), and StepDisplacements computes
  // n - 1 on a size_t.
  if (m.Nodes < 1 || m.FirstBlockLine > lines.size()) {
    failure = "the file ends within its header";
    return false;
  }
  return true;
}

// The step number of a block's head line ("STEP", blanks, the number).
bool IsBlockHead(const std::string& line, int& step) {
  // The line must begin with "STEP" and have exactly two words, the first exactly "STEP". So
  // "STEPS 3", "  STEP 3" and "STEP 3 x" are not heads.
  const std::vector<std::string> w = Words(line);
  return line.rfind("STEP", 0) == 0 && w.size() == 2 && w[0] == "STEP" && ParseInt(w[1], step);
}

// The node displacements (m) of the last block of `step`.
bool StepDisplacements(const std::vector<std::string>& lines, const GraphicModel& m, int step,
                       std::vector<double>& disp, std::string& failure) {
  bool found = false;
  const size_t n = static_cast<size_t>(m.Nodes);
  // These are the lines a block holds after its head. For 10 nodes and 3 supports that is 2 + 10 +
  // 9 + 3 + 1 = 25, so the next head is sought 26 lines below this one. The node lines begin 3
  // lines below the head.
  const size_t fixedLines = 2 + n + (n - 1) +
                            static_cast<size_t>(m.Struts + m.Anchors + m.Slabs + m.Walls) + 1;
  size_t line = m.FirstBlockLine;
  while (line < lines.size()) {
    int number = 0;
    if (!IsBlockHead(lines[line], number)) {
      ++line;  // a message line of the block before
      continue;
    }
    // A head numbered -1000 ends the scan, and no block after it is read.
    if (number == -1000) break;
    if (line + 1 + fixedLines > lines.size()) {
      failure = "the block of step " + std::to_string(number) + " is cut short";
      return false;
    }
    // A later block of the same step clears and refills `disp`, so the last such block wins.
    if (number == step) {
      disp.clear();
      for (size_t i = 0; i < n; ++i) {
        const std::vector<std::string> w = Words(lines[line + 3 + i]);
        double value = 0;
        if (w.size() < 2 || !ParseNumber(w[1], value)) {
          failure = "node line " + std::to_string(i + 1) + " of step " + std::to_string(step) +
                    " cannot be read";
          return false;
        }
        disp.push_back(value);
      }
      found = true;
    }
    // The whole block is stepped over unread, so a body line that begins with "STEP" is never
    // taken for a head.
    line += 1 + fixedLines;
  }
  if (!found) failure = "no block of step " + std::to_string(step);
  return found;
}

int MeaFromKd2(const std::vector<std::string>& args) {
  const char* usage = "usage: kdcheck mea-from-kd2 FILE.kd2 OUT.mea STEP Y M D [STEP Y M D]...\n";
  // The first two arguments are the input and output files, and the rest must be whole groups of
  // four, with at least one group.
  if (args.size() < 6 || (args.size() - 2) % 4 != 0) {
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
  struct Set {
    int Step, Y, M, D;
  };
  std::vector<Set> sets;
  for (size_t a = 2; a < args.size(); a += 4) {
    Set s{};
    if (!ParseInt(args[a], s.Step) || !ParseInt(args[a + 1], s.Y) || !ParseInt(args[a + 2], s.M) ||
        !ParseInt(args[a + 3], s.D)) {
      std::fprintf(stderr, "%s", usage);
      return 2;
    }
    // Dates compare as (year, month, day) tuples, and equal dates pass. For example 2005 2 28
    // after 2005 3 1 is rejected.
    if (!sets.empty() && std::tie(s.Y, s.M, s.D) < std::tie(sets.back().Y, sets.back().M, sets.back().D)) {
      std::fprintf(stderr, "kdcheck: the dates must ascend (%d %d %d comes after %d %d %d)\n", s.Y,
                   s.M, s.D, sets.back().Y, sets.back().M, sets.back().D);
      return 2;
    }
    sets.push_back(s);
  }
  // The file is opened in binary mode so the CR bytes reach FileLines, which strips them.
  std::ifstream in(args[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "kdcheck: cannot read %s\n", args[0].c_str());
    return 1;
  }
  const std::vector<std::string> lines =
      FileLines(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  GraphicModel model;
  std::string failure;
  if (!ReadHeader(lines, model, failure)) {
    std::fprintf(stderr, "kdcheck: %s: %s\n", args[0].c_str(), failure.c_str());
    return 1;
  }
  // Only nodes strictly shallower than the last node are written; a node at the same depth as the
  // last one is left out.
  const double bottom = model.Depths.back();
  std::vector<std::string> out;
  for (const Set& s : sets) {
    std::vector<double> disp;
    if (!StepDisplacements(lines, model, s.Step, disp, failure)) {
      std::fprintf(stderr, "kdcheck: %s: %s\n", args[0].c_str(), failure.c_str());
      return 1;
    }
    out.push_back("# " + std::to_string(s.Y) + " " + std::to_string(s.M) + " " + std::to_string(s.D));
    int points = 0;
    for (size_t i = 0; i < model.Depths.size(); ++i) {
      if (!(model.Depths[i] < bottom)) continue;
      // The count fails on the 81st point, before it is added to `out`, and nothing is written.
      if (++points > kMaxSetPoints) {
        std::fprintf(stderr,
                     "kdcheck: step %d has more than %d nodes above the wall bottom; a measurement "
                     "set holds at most %d points\n",
                     s.Step, kMaxSetPoints, kMaxSetPoints);
        return 1;
      }
      // Metres become millimetres with the sign flipped. A displacement of 0.0123 gives -12.3, and
      // a reader that stores -mm / 1000 gets 0.0123 back.
      double mm = -1000.0 * disp[i];
      // -0.0 compares equal to 0, so this assignment drops the sign bit.
      if (mm == 0) mm = 0;  // no "-0"
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.6f", mm);
      out.push_back(DepthText(model.Depths[i]) + " " + buf);
    }
  }
  out.push_back("");  // the reader never takes the last line as data
  TextWriter w;
  // The output is opened only after every set has been built, so a failure above leaves no file.
  if (!w.Open(args[1])) {
    std::fprintf(stderr, "kdcheck: cannot write %s\n", args[1].c_str());
    return 1;
  }
  for (const std::string& l : out) w.WriteLine(l);
  // The result of Close is checked as well as that of Open.
  if (!w.Close()) {
    std::fprintf(stderr, "kdcheck: cannot write %s\n", args[1].c_str());
    return 1;
  }
  return 0;
}

// The object at namespace scope registers the command under "mea-from-kd2".
KdcheckCommand meaFromKd2(
    "mea-from-kd2", "mea-from-kd2 FILE.kd2 OUT.mea STEP Y M D [STEP Y M D]...",
    "writes a measurement file: for each (step, date), in the order given, the set \"# Y M D\" "
    "and one line \"depth mm\" for every node above the last one, mm = -1000 x the node's "
    "displacement in that step's block; an empty line ends the file",
    MeaFromKd2);

}  // namespace
}  // namespace kadon

#include "viewer/resultfiles.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string_view>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/textutil.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "viewer/stepblocks.h"
#include "viewer/stepheadline.h"

namespace kadon {

namespace {

constexpr double kEndStep = -1000;

// A number of a message, without the leading blank of its print form.
std::string NumberText(double v) {
  std::string text = Str(v);
  return text.starts_with(' ') ? text.substr(1) : text;
}

struct Damage {
  std::string what;
};

// A field that is a number and nothing else: a sign, digits with at most
// one point, an exponent (E or D). The runner writes no other form; the
// viewer and the print program split and convert a field differently once
// it holds anything else.
bool IsNumberText(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digits = false;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, digits = true;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, digits = true;
  }
  if (!digits) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const size_t exponent = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    if (i == exponent) return false;
  }
  return i == t.size();
}

// The lines of the file, as the text readers cut them (CR LF, LF or CR).
std::vector<std::string_view> CutLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t end = i;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    lines.push_back(bytes.substr(i, end - i));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
    i = end + 1;
  }
  return lines;
}

std::string Nth(const char* what, int k, int count) {
  return std::string(what) + " " + std::to_string(k) + " of " + std::to_string(count);
}

class LineReader {
 public:
  LineReader(const std::string& path, std::vector<std::string_view> lines) : path_(path), lines_(std::move(lines)) {}

  bool AtEnd() const { return next_ >= lines_.size(); }
  size_t LineNumber() const { return next_; }  // of the line read last, from 1
  std::string_view Peek() const { return lines_[next_]; }
  std::string_view Take() { return lines_[next_++]; }

  // The next fixed line, `what`, of the place `where` ("" for the header
  // and the model section, "step block k (STEP n)" in a block): its
  // fields, of which it holds `fields` (exactly, or at least), each a
  // finite number.
  std::vector<double> Fixed(const std::string& where, const std::string& what, int fields, bool exactly) {
    if (AtEnd()) Fail(where, (where.empty() ? "" : "is cut short: ") + std::string("the file ends where ") + what +
                                 " was expected");
    const std::string_view line = Take();
    double number = 0;
    if (!where.empty() && IsStepHeadLine(line, number)) {
      Fail(where, "is cut short: line " + std::to_string(next_) + " is a step head line where " + what +
                      " was expected");
    }
    for (const char c : line) {
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
        Fail(where, "line " + std::to_string(next_) + ", " + what + ", holds a control character");
      }
    }
    const Fields f(line, 100);
    if (f.Count() < fields || (exactly && f.Count() > fields)) {
      Fail(where, "line " + std::to_string(next_) + ", " + what + ", holds " + std::to_string(f.Count()) +
                      (f.Count() == 1 ? " value" : " values") + " where " + (exactly ? "" : "at least ") +
                      std::to_string(fields) + " are expected: " + Quoted(line));
    }
    std::vector<double> values;
    for (int k = 1; k <= fields; ++k) {
      const std::string& text = f.Text(k);
      const double v = f.Double(k);
      if (!IsNumberText(text) || !(std::fabs(v) <= FLT_MAX)) {
        Fail(where, "line " + std::to_string(next_) + ", " + what + ": value " + std::to_string(k) + " (" +
                        TextForMessage(Cp949ToUtf8(text)) + ") is not a finite number");
      }
      values.push_back(v);
    }
    return values;
  }

  // A record number of a table of `count` records.
  int Record(const std::string& where, const std::string& what, double v, int from, int count) {
    if (v != std::floor(v) || v < from || v > count) {
      Fail(where, "line " + std::to_string(next_) + ", " + what + ", has the record number " + NumberText(v) +
                      ", expected " + std::to_string(from) + " to " + std::to_string(count));
    }
    return static_cast<int>(v);
  }

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw Damage{path_ + ": " + (where.empty() ? "" : where + (what.starts_with("is ") ? " " : ": ")) + what};
  }

 private:
  static std::string Quoted(std::string_view line) {
    std::string quoted(1, '"');
    quoted += TextForMessage(Cp949ToUtf8(line));
    quoted += '"';
    return quoted;
  }

  const std::string& path_;
  std::vector<std::string_view> lines_;
  size_t next_ = 0;
};

void ReadHeaderAndModel(LineReader& in, GraphicResultFacts& facts) {
  if (in.AtEnd()) in.Fail("", "the file is empty");
  in.Take();  // the title: free text
  in.Fixed("", "the wall bottom", 1, true);
  const std::vector<double> counts = in.Fixed("", "the six counts", 6, true);
  for (size_t g = 0; g < 6; ++g) {
    if (counts[g] != std::floor(counts[g]) || counts[g] < 0 || counts[g] > 32767) {
      in.Fail("", "line 3: count " + std::to_string(g + 1) + " is " + NumberText(counts[g]) +
                      ", expected a whole number from 0 to 32767");
    }
    facts.Counts[g] = static_cast<int>(counts[g]);
  }
  const char* names[] = {"profile line", "node line", "strut line", "anchor line", "slab line", "inner-wall line"};
  const int values[] = {2, 3, 2, 3, 2, 3};
  for (size_t g = 0; g < 6; ++g) {
    for (int k = 1; k <= facts.Counts[g]; ++k) {
      const std::string what = "the model section's " + Nth(names[g], k, facts.Counts[g]);
      const std::vector<double> v = in.Fixed("", what, values[g], true);
      in.Record("", what, v[0], 0, facts.Counts[g]);
    }
  }
}

// One table of a step block: `count` lines of at least `fields` fields,
// each record named once.
void ReadTable(LineReader& in, const std::string& block, const char* name, int count, int fields) {
  std::vector<char> seen(static_cast<size_t>(count) + 1, 0);
  for (int k = 1; k <= count; ++k) {
    const std::string what = Nth(name, k, count);
    const std::vector<double> v = in.Fixed(block, what, fields, false);
    const int n = in.Record(block, what, v[0], 0, count);
    if (n == 0 || seen[static_cast<size_t>(n)] != 0) {
      in.Fail(block, "line " + std::to_string(in.LineNumber()) + ", " + what + ", names record " +
                         std::to_string(n) +
                         (n == 0 ? ", which is no record" : ", which an earlier line named") +
                         ": the table is short of a line");
    }
    seen[static_cast<size_t>(n)] = 1;
  }
}

void ReadBlocks(LineReader& in, GraphicResultFacts& facts) {
  const std::array<int, 6>& c = facts.Counts;
  // Up to the first head line the runner writes nothing; both programs
  // look past such lines.
  double number = 0;
  while (!in.AtEnd() && !IsStepHeadLine(in.Peek(), number)) in.Take();
  bool ended = false;
  int k = 0;
  while (!in.AtEnd()) {
    const std::string_view head = in.Take();
    if (!IsStepHeadLine(head, number)) continue;  // a message line
    if (ended) {
      in.Fail("", "line " + std::to_string(in.LineNumber()) + " is a step head line after the end line");
    }
    if (number == kEndStep) {
      ended = true;
      continue;
    }
    // The viewer takes such a block for one of initial strut loads, the
    // print program for an end line.
    if (number < kEndStep) {
      in.Fail("", "line " + std::to_string(in.LineNumber()) + " is a step head line numbered below " +
                      NumberText(kEndStep) + ", the end line's number");
    }
    ++k;
    const size_t word = head.find("STEP");
    const std::string shownHead(head.substr(word, head.find_last_not_of(' ') + 1 - word));
    const std::string block = "step block " + std::to_string(k) + " (" + TextForMessage(shownHead) + ")";
    if (in.AtEnd()) in.Fail(block, "is cut short: the file ends where the step name was expected");
    in.Take();  // the name: free text
    in.Fixed(block, "the value line", 5, true);
    ReadTable(in, block, "node line", c[1], 3);
    ReadTable(in, block, "element line", c[1] > 0 ? c[1] - 1 : 0, 5);
    ReadTable(in, block, "strut line", c[2], 2);
    ReadTable(in, block, "anchor line", c[3], 2);
    ReadTable(in, block, "slab line", c[4], 2);
    ReadTable(in, block, "inner-wall line", c[5], 2);
    in.Fixed(block, "the iteration line", 2, false);
    facts.HeadNumbers.push_back(number);
    if (number > 0) ++facts.Steps;
  }
}

std::string ErrnoText(int error) { return std::strerror(error != 0 ? error : EIO); }

}  // namespace

bool ReadGraphicResultFile(const std::string& kd2Path, GraphicResultFacts& facts, std::string& failure) {
  facts = GraphicResultFacts{};
  std::string bytes;
  errno = 0;
  if (!ReadWholeFile(kd2Path, bytes)) {
    failure = kd2Path + ": the file cannot be read (" + ErrnoText(errno) + ")";
    return false;
  }
  LineReader in(kd2Path, CutLines(bytes));
  try {
    ReadHeaderAndModel(in, facts);
    ReadBlocks(in, facts);
  } catch (const Damage& d) {
    failure = d.what;
    return false;
  }
  return true;
}

bool ReadRunSummaryFile(const std::string& kd3Path, RunSummaryFacts& facts, std::string& reason) {
  facts = RunSummaryFacts{};
  std::string bytes;
  errno = 0;
  if (!ReadWholeFile(kd3Path, bytes)) {
    reason = ErrnoText(errno);
    return false;
  }
  const std::vector<std::string_view> lines = CutLines(bytes);
  if (lines.size() < 2) {
    reason = "no step to show: line 2 gives no step count";
    return false;
  }
  const Fields f(lines[1], 100);
  int* counts[] = {&facts.Steps, &facts.Nodes, &facts.Struts, &facts.Anchors, &facts.Slabs};
  facts.FieldsGiven = std::min(f.Count(), 5);
  for (int k = 1; k <= facts.FieldsGiven; ++k) {
    const double v = f.Double(k);
    if (!IsNumberText(f.Text(k)) || v != std::floor(v) || v < 0 || v > 32767) {
      reason = "line 2: count " + std::to_string(k) + " is " + TextForMessage(Cp949ToUtf8(f.Text(k))) +
               ", expected a whole number from 0 to 32767";
      return false;
    }
    *counts[k - 1] = static_cast<int>(v);
  }
  if (facts.Steps < 1) {
    reason = "no step to show: line 2 gives no step count";
    return false;
  }
  return true;
}

ResultVerdict JudgeResultFiles(const std::string& kd2Path, const std::string& kd3Path) {
  ResultVerdict v;
  if (!ReadGraphicResultFile(kd2Path, v.Graphic, v.Text)) {
    v.Fault = ResultFault::GraphicDamaged;
    return v;
  }
  const std::vector<double>& heads = v.Graphic.HeadNumbers;
  if (FileStatus(kd3Path) == 2) {
    v.Fault = ResultFault::SummaryMissing;
    v.Text = ErrnoText(ENOENT);
    return v;
  }
  if (!ReadRunSummaryFile(kd3Path, v.Summary, v.Text)) {
    v.Fault = ResultFault::SummaryDamaged;
    return v;
  }
  const RunSummaryFacts& s = v.Summary;
  // The counts both files carry must be one model's.
  const struct {
    int field;
    int given;
    int inGraphic;
    const char* what;
  } same[] = {{2, s.Nodes, v.Graphic.Counts[1], "nodes"},
              {4, s.Anchors, v.Graphic.Counts[3], "anchors"},
              {5, s.Slabs, v.Graphic.Counts[4], "slabs"}};
  for (const auto& c : same) {
    if (c.field <= s.FieldsGiven && c.given != c.inGraphic) {
      v.Fault = ResultFault::SummaryDamaged;
      v.Text = "line 2 counts " + std::to_string(c.given) + " " + c.what + " where " + kd2Path + " has " +
               std::to_string(c.inGraphic) + ": the two files are not of one run";
      return v;
    }
  }
  // The viewer's bound: steps and struts (the blocks of initial strut
  // loads), cut at a block numbered 0.
  v.StepBound = std::min<int>(s.Steps + s.Struts, static_cast<int>(heads.size()));
  int zeroAt = 0;
  for (size_t k = 0; k < heads.size(); ++k) {
    if (heads[k] == 0) {
      zeroAt = static_cast<int>(k) + 1;
      break;
    }
  }
  if (zeroAt > 0) v.StepBound = std::min(v.StepBound, zeroAt - 1);
  int shown = 0;
  for (int k = 0; k < v.StepBound; ++k) shown += heads[static_cast<size_t>(k)] > 0 ? 1 : 0;

  const int steps = v.Graphic.Steps;
  if (steps < s.Steps) {
    v.Fault = ResultFault::NotOneRun;
    v.Text = CutResultText(kd2Path, steps, kd3Path, s.Steps);
  } else if (steps > s.Steps) {
    v.Fault = ResultFault::NotOneRun;
    v.Text = MoreStepsText(kd2Path, steps, kd3Path, s.Steps);
  } else if (shown < steps && zeroAt > 0 && zeroAt <= v.StepBound + 1) {
    v.Fault = ResultFault::GraphicDamaged;
    v.Text = kd2Path + ": step block " + std::to_string(zeroAt) +
             " (STEP   0) is numbered 0; the runner numbers its steps from 1, and the viewer stops there";
  } else if (shown < steps) {
    v.Fault = ResultFault::SummaryDamaged;
    v.Text = "line 2 counts " + std::to_string(s.Struts) + " struts, too few for the blocks of initial strut loads of " +
             kd2Path + ": its " + std::to_string(s.Steps) + " steps and " + std::to_string(s.Struts) +
             " struts bound the " + std::to_string(heads.size()) + " blocks at " + std::to_string(v.StepBound);
  }
  return v;
}

std::string SummaryFaultText(const std::string& kd3Path, const std::string& reason, const std::string& kd2Path) {
  return kd3Path + ": the run summary cannot be read (" + reason + "); the steps of " + kd2Path +
         " cannot be checked against it.";
}

}  // namespace kadon

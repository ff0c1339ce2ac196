#include "viewer/resultfiles.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/textutil.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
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

// The lines of the file one after another, as the text readers cut them
// (CR LF, LF or CR). A result file runs to a hundred megabytes: no table of
// all its lines is built.
class LineCursor {
 public:
  explicit LineCursor(std::string_view bytes) : bytes_(bytes) {}
  bool Valid() const { return begin_ < bytes_.size(); }
  std::string_view Text() {
    Cut();
    return bytes_.substr(begin_, end_ - begin_);
  }
  size_t Begin() const { return begin_; }
  // The line's number in the file, from 1.
  size_t Number() const { return number_; }
  void Advance() {
    Cut();
    MoveTo(next_);
  }
  // Moves to the line that starts at `next`, the line after this one, its
  // end found by the caller.
  void MoveTo(size_t next) {
    ++number_;
    begin_ = next;
    cut_ = false;
  }

 private:
  // Finds the line's end when it is first asked for: most lines are record
  // lines, whose reader finds the end as it goes.
  void Cut() {
    if (cut_) return;
    cut_ = true;
    const char* data = bytes_.data();
    const size_t n = bytes_.size();
    const size_t i = begin_;
    if (i >= n) {
      end_ = next_ = n;
      return;
    }
    // A byte at a time: the lines cut here are few and short (the record
    // lines, nearly all of a file, are cut by their reader), and a search
    // for the LF first would run to the file's end on every line of a file
    // whose lines end in CR alone.
    size_t at = i;
    while (at < n && data[at] != '\r' && data[at] != '\n') ++at;
    end_ = at;
    next_ = at < n && data[at] == '\r' && at + 1 < n && data[at + 1] == '\n' ? at + 2 : std::min(at + 1, n);
  }

  std::string_view bytes_;
  size_t begin_ = 0;
  size_t end_ = 0;
  size_t next_ = 0;
  size_t number_ = 1;
  bool cut_ = false;
};

// What a fixed line is, for a message: "node line 2 of 5", or a name alone
// when `count` is 0. Built only when a line is damaged: a file has millions
// of fixed lines.
struct LineName {
  const char* name;
  int k = 0;
  int count = 0;
  std::string Text() const {
    return count == 0 ? std::string(name)
                      : std::string(name) + " " + std::to_string(k) + " of " + std::to_string(count);
  }
};

// A record line of plain fields, judged without converting a number: the
// record number written as digits alone (at most nine), then `fields` - 1
// numbers, each a sign, digits with at most one point and an exponent (E or
// D) of at most four digits, below 10^38 by its digits before the point
// (leading zeros dropped) and its exponent, so within the single range;
// blanks, commas and TABs between them; with `exactly`, nothing after them,
// else any further fields; no control character. The line starts at
// `begin`, the file ends at `end`; the record number, with `next` the start
// of the following line (after CR LF, LF or CR), or -1 for any other line:
// that one is judged by the full rule, which also words what is wrong. A
// file has millions of record lines, so this one look is all most lines
// get, their end found on the way.
int PlainRecordLine(const char* begin, const char* end, int fields, bool exactly, const char*& next) {
  const auto* p = reinterpret_cast<const unsigned char*>(begin);
  const auto* const e = reinterpret_cast<const unsigned char*>(end);
  auto separator = [](unsigned char c) { return c == ' ' || c == ',' || c == '\t'; };
  auto lineEnd = [](unsigned char c) { return c == '\r' || c == '\n'; };
  auto digit = [](unsigned char c) { return static_cast<unsigned>(c - '0') < 10; };
  auto fieldEnds = [&](const unsigned char* q) { return q == e || separator(*q) || lineEnd(*q); };
  while (p < e && separator(*p)) ++p;
  const auto* const first = p;
  // Only the first nine digits are taken: a longer number cannot be a
  // record's and is refused below, and its value would not fit.
  int number = 0;
  for (; p < e && digit(*p); ++p) {
    if (p - first < 9) number = number * 10 + (*p - '0');
  }
  if (p == first || p - first > 9 || !fieldEnds(p)) return -1;
  for (int k = 2; k <= fields; ++k) {
    while (p < e && separator(*p)) ++p;
    if (p < e && (*p == '+' || *p == '-')) ++p;
    const auto* const start = p;
    while (p < e && *p == '0') ++p;
    const auto* const whole = p;
    while (p < e && digit(*p)) ++p;
    const auto wholeDigits = p - whole;
    bool any = p > start;
    if (p < e && *p == '.') {
      const auto* const fraction = ++p;
      while (p < e && digit(*p)) ++p;
      any = any || p > fraction;
    }
    int exponent = 0;
    if (any && p < e && ((*p | 0x20) == 'e' || (*p | 0x20) == 'd')) {
      ++p;
      const bool negative = p < e && *p == '-';
      if (p < e && (*p == '+' || *p == '-')) ++p;
      const auto* const digits = p;
      for (; p < e && digit(*p); ++p) {
        if (p - digits < 4) exponent = exponent * 10 + (*p - '0');
      }
      if (p == digits || p - digits > 4) return -1;
      if (negative) exponent = -exponent;
    }
    if (!any || wholeDigits > 38 || wholeDigits + exponent > 38 || !fieldEnds(p)) return -1;
  }
  if (exactly) {
    while (p < e && separator(*p)) ++p;
  } else {
    for (; p < e && !lineEnd(*p); ++p) {
      if (*p < 0x20 && *p != '\t') return -1;
    }
  }
  if (p < e && !lineEnd(*p)) return -1;
  if (p < e && *p++ == '\r' && p < e && *p == '\n') ++p;
  next = reinterpret_cast<const char*>(p);
  return number;
}

class LineReader {
 public:
  LineReader(const std::string& path, std::string_view bytes) : path_(path), bytes_(bytes), at_(bytes) {}

  bool AtEnd() const { return !at_.Valid(); }
  size_t LineNumber() const { return taken_; }  // of the line read last, from 1
  std::string_view Peek() { return at_.Text(); }
  size_t PeekBegin() const { return at_.Begin(); }
  std::string_view Take() {
    const std::string_view line = at_.Text();
    taken_ = at_.Number();
    at_.Advance();
    return line;
  }

  // The next fixed line, `what`, of the place `where` ("" for the header
  // and the model section, "step block k (STEP n)" in a block): its
  // fields, of which it holds `fields` (exactly, or at least), each a
  // finite number.
  std::vector<double> Fixed(const std::string& where, const LineName& what, int fields, bool exactly) {
    if (AtEnd()) {
      Fail(where, (where.empty() ? "" : "is cut short: ") + std::string("the file ends where ") + what.Text() +
                      " was expected");
    }
    return Judge(Take(), where, what, fields, exactly);
  }

  // The same for a record line of a table of `count` records: its record
  // number, which must lie from `from` to `count`. A line of plain fields
  // (digits, a point, a sign) is judged here; any other is judged by the
  // full rule, which also words the failure.
  int Record(const std::string& where, const LineName& what, int fields, bool exactly, int from, int count) {
    if (!AtEnd()) {
      const char* next = nullptr;
      const int n = PlainRecordLine(bytes_.data() + at_.Begin(), bytes_.data() + bytes_.size(), fields, exactly, next);
      if (n >= from && n <= count) {
        taken_ = at_.Number();
        at_.MoveTo(static_cast<size_t>(next - bytes_.data()));
        return n;
      }
    }
    const std::vector<double> v = Fixed(where, what, fields, exactly);
    return RecordNumber(where, what, v[0], from, count);
  }

  // The record number that the next line names when it reads as a record
  // line of a table of `count` records, of exactly `fields` values (each a
  // finite number, the first a record's); 0 when it does not. Takes nothing.
  int PeekRecord(int fields, int count) {
    const std::string_view line = at_.Text();
    for (const char c : line) {
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return 0;
    }
    const Fields f(line, 100);
    if (f.Count() != fields) return 0;
    for (int k = 1; k <= fields; ++k) {
      if (!IsNumberText(f.Text(k)) || !(std::fabs(f.Double(k)) <= FLT_MAX)) return 0;
    }
    const double v = f.Double(1);
    return v == std::floor(v) && v >= 1 && v <= count ? static_cast<int>(v) : 0;
  }

  // A record number of a table of `count` records.
  int RecordNumber(const std::string& where, const LineName& what, double v, int from, int count) const {
    if (v != std::floor(v) || v < from || v > count) {
      Fail(where, "line " + std::to_string(taken_) + ", " + what.Text() + ", has the record number " + NumberText(v) +
                      ", expected " + std::to_string(from) + " to " + std::to_string(count));
    }
    return static_cast<int>(v);
  }

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw Damage{path_ + ": " + (where.empty() ? "" : where + (what.starts_with("is ") ? " " : ": ")) + what};
  }

 private:
  std::vector<double> Judge(std::string_view line, const std::string& where, const LineName& what, int fields,
                            bool exactly) const {
    // A step head where a line of a block, or of a table of the model
    // section, stands: the block, or the table, ends early.
    double number = 0;
    if ((!where.empty() || what.count > 0) && IsStepHeadLine(line, number)) {
      const std::string head = "line " + std::to_string(taken_) + " is a step head line where " + what.Text() +
                               " was expected";
      Fail(where, where.empty() ? head + ": the table ends early" : "is cut short: " + head);
    }
    for (const char c : line) {
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
        Fail(where, "line " + std::to_string(taken_) + ", " + what.Text() + ", holds a control character");
      }
    }
    const Fields f(line, 100);
    if (f.Count() < fields || (exactly && f.Count() > fields)) {
      Fail(where, "line " + std::to_string(taken_) + ", " + what.Text() + ", holds " + std::to_string(f.Count()) +
                      (f.Count() == 1 ? " value" : " values") + " where " + (exactly ? "" : "at least ") +
                      std::to_string(fields) + " are expected: " + Quoted(line));
    }
    std::vector<double> values;
    for (int k = 1; k <= fields; ++k) {
      const std::string& text = f.Text(k);
      const double v = f.Double(k);
      if (!IsNumberText(text) || !(std::fabs(v) <= FLT_MAX)) {
        Fail(where, "line " + std::to_string(taken_) + ", " + what.Text() + ": value " + std::to_string(k) + " (" +
                        TextForMessage(Cp949ToUtf8(text)) + ") is not a finite number");
      }
      values.push_back(v);
    }
    return values;
  }

  static std::string Quoted(std::string_view line) {
    std::string quoted(1, '"');
    quoted += TextForMessage(Cp949ToUtf8(line));
    quoted += '"';
    return quoted;
  }

  const std::string& path_;
  std::string_view bytes_;
  LineCursor at_;
  size_t taken_ = 0;
};

// One table of the model section or of a step block: `count` lines of
// `fields` fields (exactly, or at least), each record named once. `seen` is
// the caller's, to spare an allocation per table.
void ReadTable(LineReader& in, const std::string& where, const char* name, int count, int fields, bool exactly,
               std::vector<char>& seen) {
  seen.assign(static_cast<size_t>(count) + 1, 0);
  for (int k = 1; k <= count; ++k) {
    const LineName what{name, k, count};
    const int n = in.Record(where, what, fields, exactly, 0, count);
    // The runner numbers a table's records from 1 and writes each once: a
    // number named before means that a line is missing and the lines after
    // it have moved up.
    if (n == 0) {
      in.Fail(where, "line " + std::to_string(in.LineNumber()) + ", " + what.Text() +
                         ", names record 0, which is no record: a table's records are numbered from 1");
    }
    if (seen[static_cast<size_t>(n)] != 0) {
      in.Fail(where, "line " + std::to_string(in.LineNumber()) + ", " + what.Text() + ", names record " +
                         std::to_string(n) + ", which an earlier line named: the table is short of a line");
    }
    seen[static_cast<size_t>(n)] = 1;
  }
}

void ReadHeaderAndModel(LineReader& in, GraphicResultFacts& facts) {
  if (in.AtEnd()) in.Fail("", "the file is empty");
  in.Take();  // the title: free text
  in.Fixed("", {"the wall bottom"}, 1, true);
  const std::vector<double> counts = in.Fixed("", {"the six counts"}, 6, true);
  for (size_t g = 0; g < 6; ++g) {
    if (counts[g] != std::floor(counts[g]) || counts[g] < 0 || counts[g] > 32767) {
      in.Fail("", "line 3: count " + std::to_string(g + 1) + " is " + NumberText(counts[g]) +
                      ", expected a whole number from 0 to 32767");
    }
    facts.Counts[g] = static_cast<int>(counts[g]);
  }
  const char* names[] = {"the model section's profile line", "the model section's node line",
                         "the model section's strut line",   "the model section's anchor line",
                         "the model section's slab line",    "the model section's inner-wall line"};
  const int values[] = {2, 3, 2, 3, 2, 3};
  std::vector<char> seen;
  size_t last = 6;  // the last table that holds a line
  for (size_t g = 0; g < 6; ++g) {
    ReadTable(in, "", names[g], facts.Counts[g], values[g], true, seen);
    if (facts.Counts[g] > 0) last = g;
  }
  // A line written twice before the last of the model section is told
  // above: its table names a record twice, or a later table takes a line of
  // another form. A copy of the last line stands after the model section,
  // where the runner writes nothing and both programs look past what
  // stands: a line there that reads as one more record of the last table
  // is that table holding more lines than its count says.
  if (last < 6 && !in.AtEnd()) {
    const int n = in.PeekRecord(values[last], facts.Counts[last]);
    if (n > 0) {
      in.Fail("", "line " + std::to_string(in.LineNumber() + 1) + ", after " + names[last] + " " +
                      std::to_string(facts.Counts[last]) + " of " + std::to_string(facts.Counts[last]) +
                      ", names record " + std::to_string(n) +
                      " once more: the table holds more lines than its count says");
    }
  }
}

// What a block's number stands for in a message.
std::string StepOfBlock(double number) {
  return number > 0 ? "step " + NumberText(number) : "the initial strut loads of step " + NumberText(-number);
}

// The place of a block's head number in the run's order: step s's block of
// initial strut loads (-s) right before step s itself. The runner writes
// each step once and in order, so the places grow from block to block.
double OrderOf(double number) { return 2 * std::fabs(number) + (number > 0 ? 1 : 0); }

void ReadBlocks(LineReader& in, GraphicResultFacts& facts, std::string_view bytes) {
  const std::array<int, 6>& c = facts.Counts;
  // Up to the first head line the runner writes nothing; both programs
  // look past such lines.
  double number = 0;
  size_t wordAt = 0;
  while (!in.AtEnd() && !IsStepHeadLine(in.Peek(), number)) in.Take();
  bool ended = false;
  int k = 0;
  // The last block numbered other than 0 (a block numbered 0 is no step:
  // the viewer stops before it), for the order of the steps.
  int earlier = 0;
  double earlierNumber = 0;
  size_t earlierLine = 0;
  std::vector<char> seen;
  size_t chunkBegin = 0;
  auto closeChunk = [&](size_t end) {
    if (k > 0 && facts.Chunks.size() < static_cast<size_t>(k)) {
      facts.Chunks.push_back(bytes.substr(chunkBegin, end - chunkBegin));
    }
  };
  while (!in.AtEnd()) {
    const size_t lineBegin = in.PeekBegin();
    const std::string_view head = in.Take();
    if (!IsStepHeadLine(head, number, wordAt)) continue;  // a message line
    closeChunk(lineBegin);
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
    const std::string shownHead(head.substr(wordAt, head.find_last_not_of(' ') + 1 - wordAt));
    const std::string block = "step block " + std::to_string(k) + " (" + TextForMessage(shownHead) + ")";
    // A step number that repeats or goes back: the viewer would show, and
    // the print program print, one step's results under another's number.
    if (number != 0) {
      if (earlier > 0 && OrderOf(number) <= OrderOf(earlierNumber)) {
        in.Fail(block, "line " + std::to_string(in.LineNumber()) +
                           (number == earlierNumber ? " repeats " + StepOfBlock(number)
                                                    : " goes back to " + StepOfBlock(number) + " after " +
                                                          StepOfBlock(earlierNumber)) +
                           " (step block " + std::to_string(earlier) + ", line " + std::to_string(earlierLine) +
                           "); the runner writes each step once, in order");
      }
      earlier = k;
      earlierNumber = number;
      earlierLine = in.LineNumber();
    }
    chunkBegin = lineBegin + wordAt + 4;
    if (in.AtEnd()) in.Fail(block, "is cut short: the file ends where the step name was expected");
    in.Take();  // the name: free text
    in.Fixed(block, {"the value line"}, 5, true);
    ReadTable(in, block, "node line", c[1], 3, false, seen);
    ReadTable(in, block, "element line", c[1] > 0 ? c[1] - 1 : 0, 5, false, seen);
    ReadTable(in, block, "strut line", c[2], 2, false, seen);
    ReadTable(in, block, "anchor line", c[3], 2, false, seen);
    ReadTable(in, block, "slab line", c[4], 2, false, seen);
    ReadTable(in, block, "inner-wall line", c[5], 2, false, seen);
    in.Fixed(block, {"the iteration line"}, 2, false);
    facts.HeadNumbers.push_back(number);
    if (number > 0) ++facts.Steps;
  }
  closeChunk(bytes.size());
}

std::string ErrnoText(int error) { return std::strerror(error != 0 ? error : EIO); }

}  // namespace

bool ReadGraphicResultFile(const std::string& kd2Path, GraphicResultFacts& facts, std::string& failure) {
  facts = GraphicResultFacts{};
  auto bytes = std::make_shared<std::string>();
  errno = 0;
  if (!ReadWholeFile(kd2Path, *bytes)) {
    failure = kd2Path + ": the file cannot be read (" + ErrnoText(errno) + ")";
    return false;
  }
  facts.Bytes = bytes;
  LineReader in(kd2Path, *bytes);
  try {
    ReadHeaderAndModel(in, facts);
    ReadBlocks(in, facts, *bytes);
  } catch (const Damage& d) {
    facts = GraphicResultFacts{};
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
  LineCursor line(bytes);
  if (line.Valid()) line.Advance();
  if (!line.Valid()) {
    reason = "no step to show: line 2 gives no step count";
    return false;
  }
  const Fields f(line.Text(), 100);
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

std::string CutResultText(const std::string& kd2Path, int blocks, const std::string& kd3Path, int steps) {
  return kd2Path + ": the file holds " + std::to_string(blocks) + " of the " + std::to_string(steps) +
         " steps that " + kd3Path + " counts; the file may be cut. Run the analysis again.";
}

std::string MoreStepsText(const std::string& kd2Path, int blocks, const std::string& kd3Path, int steps) {
  return kd2Path + ": the file holds " + std::to_string(blocks) + " steps, more than the " +
         std::to_string(steps) + " that " + kd3Path +
         " counts; the two files are not of one run. Run the analysis again.";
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

/*
 * Reads the graphic result file's header and model section, and a step block from a one-step file,
 * into ViewerRecords. Faults found while reading are thrown as ReadFailure by ValueReader or
 * BlockLineReader and caught by each public procedure, which copies the message into `failure` and
 * returns false. ReadGraphicHeader must run first: it sets the counts and sizes every table that
 * LoadModelSection and LoadStepBlock index by record number. ReadGraphicModel parses only the
 * lines before the first head line when that succeeds, and otherwise falls back to the whole file.
 */
#include "viewer/graphicresult.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/textutil.h"
#include "platform/core/textfile.h"
#include "viewer/stepheadline.h"

namespace kadon {

namespace {

// A damaged file: the reading stops and the public procedure reports it.
struct ReadFailure {
  // The full message, already prefixed with the file name and, for block lines, the step block.
  std::string what;
};

// Delimited values of the header and the model section.
class ValueReader {
 public:
  ValueReader(DelimitedReader& in, const std::string& fileName) : in_(in), file_(fileName) {}

  // The next delimited value, which may stand on a later line; none left ends the read.
  float Single(const std::string& expected) {
    float v = 0;
    if (!in_.NextSingle(v)) Fail("the file ends where " + expected + " was expected");
    return v;
  }

  // A record number of a table sized 0 to `count`.
  int RecordNumber(const char* table, int count) {
    // Tables hold count + 1 entries, so the range check 0 to `count` keeps the number a valid
    // index.
    const int n = CInt(Single(std::string("the ") + table + " number"));
    if (n < 0 || n > count) {
      Fail(std::string(table) + " number " + std::to_string(n) + " lies outside 0 to " +
           std::to_string(count));
    }
    return n;
  }

  [[noreturn]] void Fail(const std::string& what) { throw ReadFailure{file_ + ": " + what}; }

 private:
  DelimitedReader& in_;
  // A reference to the caller's string, which must outlive this reader.
  const std::string& file_;
};

template <typename T>
void Size(std::vector<T>& table, int count) {
  // Example: count 3 gives entries 0 to 3, entry 0 unused. Assign replaces every entry with a
  // default T, so a new header empties the table.
  table.assign(static_cast<size_t>(count) + 1, T{});
}

// Whole lines of a step block.
class BlockLineReader {
 public:
  BlockLineReader(DelimitedReader& in, const std::string& fileName, float stepNumber)
      : in_(in), file_(fileName), step_(stepNumber) {}

  // A record line split into at most n fields; an empty one (after
  // trimming) gives way to the next, once.
  Fields RecordLine(const std::string& expected, int n) {
    std::string line = Line(expected);
    // An empty line here is the remainder of the delimited value line. Only one is skipped, so a
    // second empty line is read as the record line.
    if (TrimBlanks(line).empty()) line = Line(expected);
    return Fields(line, n);
  }

  std::string Line(const std::string& expected) {
    std::string line;
    if (!in_.NextLine(line)) Fail("the block ends where " + expected + " was expected");
    return line;
  }

  // The record number of a line: its first field.
  int RecordNumber(const Fields& line, const std::string& table, int count) {
    const int n = CInt(line.Single(1));
    if (n < 0 || n > count) {
      Fail(table + " number " + std::to_string(n) + " lies outside 0 to " + std::to_string(count));
    }
    return n;
  }

  // The record number of line k of a table of `count` lines, whose lines
  // may come in any order but name each record once: a number named
  // before means that a line of the table is missing and the lines after
  // it have moved up. Records are numbered from 1: 0 is none.
  int TableRecord(const Fields& line, const std::string& table, int k, int count, std::vector<char>& seen) {
    const int n = RecordNumber(line, table, count);
    // `seen` is reset at each table's first line, so one vector serves every table of a block in
    // turn.
    if (k == 1) seen.assign(static_cast<size_t>(count) + 1, 0);
    if (n == 0) {
      Fail("line " + std::to_string(k) + " of " + std::to_string(count) + " of the " + table + " table names " +
           table + " 0, which is no " + table + ": a table's records are numbered from 1");
    }
    if (seen[static_cast<size_t>(n)] != 0) {
      Fail("the " + table + " table is short: its line " + std::to_string(k) + " of " + std::to_string(count) +
           " names " + table + " " + std::to_string(n) + ", which an earlier line named");
    }
    seen[static_cast<size_t>(n)] = 1;
    return n;
  }

  [[noreturn]] void Fail(const std::string& what) {
    throw ReadFailure{file_ + ": step block " + StepNumberText() + ": " + what};
  }

 private:
  std::string StepNumberText() const {
    // A leading blank, when Str gives one, is dropped so the message reads "step block 2".
    std::string text = Str(step_);
    return text.starts_with(' ') ? text.substr(1) : text;
  }

  DelimitedReader& in_;
  const std::string& file_;
  float step_;
};

std::string Nth(const char* what, int k, int count) {
  return std::string(what) + " " + std::to_string(k) + " of " + std::to_string(count);
}

void ReadSupportLines(BlockLineReader& lines, const char* what, int count,
                      std::vector<SupportState>& table) {
  std::vector<char> seen;
  for (int k = 1; k <= count; ++k) {
    const Fields line = lines.RecordLine(Nth(what, k, count), 3);
    SupportState& s = table[static_cast<size_t>(lines.TableRecord(line, what, k, count, seen))];
    s.Force = line.Single(2);
    // A force of 0 marks the support as carrying nothing in this step.
    s.Active = s.Force != 0 ? 1 : 0;
  }
}

}  // namespace

bool ReadGraphicHeader(DelimitedReader& in, const std::string& fileName, ViewerRecords& r,
                       std::string& failure) {
  try {
    ValueReader v(in, fileName);
    if (!in.NextLine(r.ProjectTitle)) v.Fail("the file is empty");
    // The wall bottom is read only to step past it.
    v.Single("the wall bottom");
    const char* names[] = {"the profile count", "the node count", "the strut count",
                           "the anchor count",  "the slab count", "the inner-wall count"};
    int16_t* counts[] = {&r.ProfileCount, &r.NodeCount, &r.StrutCount,
                         &r.AnchorCount,  &r.SlabCount, &r.WallCount};
    // Each count is read as a float and converted by CInt. A negative count is refused because it
    // could not size a table.
    for (int k = 0; k < 6; ++k) {
      *counts[k] = CInt(v.Single(names[k]));
      if (*counts[k] < 0) v.Fail(std::string(names[k]) + " is negative");
    }
  } catch (const ReadFailure& e) {
    failure = e.what;
    return false;
  }
  // The tables are sized only after the whole header has been read without a fault.
  Size(r.ProfileTops, r.ProfileCount);
  Size(r.NodeValues, r.NodeCount);
  Size(r.NodePressures, r.NodeCount);
  Size(r.ElementForces, r.NodeCount);
  Size(r.StrutStates, r.StrutCount);
  Size(r.AnchorStates, r.AnchorCount);
  Size(r.SlabStates, r.SlabCount);
  Size(r.WallStates, r.WallCount);
  // The water levels are emptied along with the tables.
  r.WaterLevels = {};
  return true;
}

bool LoadModelSection(DelimitedReader& in, const std::string& fileName, ViewerRecords& r,
                      std::string& failure) {
  try {
    ValueReader v(in, fileName);
    // Each loop reads `count` records, each led by its number, which addresses the entry. The
    // records may come in any order.
    for (int k = 0; k < r.ProfileCount; ++k) {
      const int n = v.RecordNumber("profile", r.ProfileCount);
      r.ProfileTops[n] = v.Single("a profile top");
    }
    for (int k = 0; k < r.NodeCount; ++k) {
      ViewerNode& node = r.NodeValues[v.RecordNumber("node", r.NodeCount)];
      node.Depth = v.Single("a node depth");
      node.Kind = CInt(v.Single("a node kind"));
    }
    for (int k = 0; k < r.StrutCount; ++k) {
      SupportState& s = r.StrutStates[v.RecordNumber("strut", r.StrutCount)];
      s.Depth = v.Single("a strut depth");
    }
    for (int k = 0; k < r.AnchorCount; ++k) {
      AnchorState& a = r.AnchorStates[v.RecordNumber("anchor", r.AnchorCount)];
      a.Depth = v.Single("an anchor depth");
      a.Angle = v.Single("an anchor angle");
    }
    for (int k = 0; k < r.SlabCount; ++k) {
      SupportState& s = r.SlabStates[v.RecordNumber("slab", r.SlabCount)];
      s.Depth = v.Single("a slab depth");
    }
    for (int k = 0; k < r.WallCount; ++k) {
      WallState& w = r.WallStates[v.RecordNumber("inner wall", r.WallCount)];
      w.Top = v.Single("an inner-wall top");
      w.Bottom = v.Single("an inner-wall bottom");
    }
  } catch (const ReadFailure& e) {
    failure = e.what;
    return false;
  }
  return true;
}

bool ReadGraphicModel(const std::string& kd2Path, ViewerRecords& records, std::string& failure) {
  TextReader reader;
  std::vector<std::string> lines;
  // An error code of 0 is replaced by EIO, so the message always gives a reason.
  auto unreadable = [&](int error) {
    failure = kd2Path + ": the file cannot be read (" + std::strerror(error != 0 ? error : EIO) + ")";
    return false;
  };
  if (!reader.Open(kd2Path)) return unreadable(errno);
  // The model section stands before the step blocks: the lines up to the
  // first head line are read first, and a large file's blocks are not
  // converted at all. Should the reader get to the end of those lines (a
  // title that reads like a head line), the whole file is read, as if no
  // line had been left out.
  std::string line;
  bool more = false;
  // Lines are gathered up to and including the first head line.
  while (reader.ReadLine(line)) {
    lines.push_back(line);
    double number = 0;
    if (IsStepHeadLine(line, number)) {
      more = true;
      break;
    }
  }
  if (more) {
    // The partial parse may change counts and tables, so this copy restores them if the parse
    // fails.
    const ViewerRecords kept = records;
    DelimitedReader in;
    in.Assign(lines);
    std::string why;
    if (ReadGraphicHeader(in, kd2Path, records, why) &&
        LoadModelSection(in, kd2Path, records, why) && in.FirstUntouchedLine() < lines.size()) {
      return true;
    }
    records = kept;
    while (reader.ReadLine(line)) lines.push_back(line);
  }
  // A read error in either loop is reported as such, not as a parse of a cut-off file.
  if (reader.ErrorCode() != 0) return unreadable(reader.ErrorCode());
  DelimitedReader in;
  in.Assign(std::move(lines));
  return ReadGraphicHeader(in, kd2Path, records, failure) &&
         LoadModelSection(in, kd2Path, records, failure);
}

bool LoadStepBlock(DelimitedReader& in, const std::string& fileName, ViewerRecords& r,
                   std::string& failure) {
  // Failure messages take the step number from the records, so StepNumber must be set before this
  // call.
  BlockLineReader lines(in, fileName, r.StepNumber);
  try {
    // The name is cut to kStepNameWidth, measured in CP949 width.
    r.StepName = CutToCp949Width(lines.Line("the step name"), kStepNameWidth);

    const char* values[] = {"the excavation depth", "the wall-side water level",
                            "the excavation-side water level", "the fourth step value",
                            "the fill level"};
    float* targets[] = {&r.StepDepth, &r.WaterLevels[1].WallSide, &r.WaterLevels[1].ExcavationSide,
                        &r.StepValue4, &r.StepValue5};
    // The five values are read delimited and may span lines. The empty remainder they leave is
    // skipped by RecordLine.
    for (int k = 0; k < 5; ++k) {
      float value = 0;
      if (!in.NextSingle(value)) {
        lines.Fail(std::string("the block ends where ") + values[k] + " was expected");
      }
      *targets[k] = value;
    }

    const int nodes = r.NodeCount;
    std::vector<char> seen;
    for (int k = 1; k <= nodes; ++k) {
      const Fields line = lines.RecordLine(Nth("node line", k, nodes), 4);
      const int n = lines.TableRecord(line, "node", k, nodes, seen);
      r.NodeValues[n].Displacement = line.Single(2);
      r.NodePressures[n] = line.Single(3);
    }
    // There is one element line fewer than nodes: 5 nodes give 4 element lines. With 0 or 1 node
    // no element line is read.
    for (int k = 1; k <= nodes - 1; ++k) {
      const Fields line = lines.RecordLine(Nth("element line", k, nodes - 1), 6);
      // ElementForces is sized by NodeCount, so element numbers up to nodes - 1 always fit.
      ElementForce& e = r.ElementForces[lines.TableRecord(line, "element", k, nodes - 1, seen)];
      e = {line.Single(2), line.Single(3), line.Single(4), line.Single(5)};
    }
    ReadSupportLines(lines, "strut", r.StrutCount, r.StrutStates);
    for (int k = 1; k <= r.AnchorCount; ++k) {
      const Fields line = lines.RecordLine(Nth("anchor", k, r.AnchorCount), 3);
      AnchorState& a = r.AnchorStates[lines.TableRecord(line, "anchor", k, r.AnchorCount, seen)];
      a.Force = line.Single(2);
      a.Active = a.Force != 0 ? 1 : 0;
    }
    ReadSupportLines(lines, "slab", r.SlabCount, r.SlabStates);
    for (int k = 1; k <= r.WallCount; ++k) {
      const Fields line = lines.RecordLine(Nth("inner wall", k, r.WallCount), 3);
      r.WallStates[lines.TableRecord(line, "inner wall", k, r.WallCount, seen)].Installed = CInt(line.Single(2));
    }

    // The message is cleared before the iteration line, so a block that fails there keeps no
    // message from the block before.
    r.StepMessage.clear();
    const Fields iteration = lines.RecordLine("the iteration line", 3);
    r.StepIterations = iteration.Single(1);
    r.StepMaxError = iteration.Single(2);
  } catch (const ReadFailure& e) {
    failure = e.what;
    return false;
  }

  // The message runs to the file's end, or to a line that reads as the
  // start of another step.
  std::string line;
  // Each message line is kept with CR LF appended. The test looks at the first four characters
  // after trimming, in any case.
  while (in.NextLine(line)) {
    if (Upper(TrimBlanks(line).substr(0, 4)) == "STEP") break;
    r.StepMessage += line;
    r.StepMessage += CRLF;
  }
  return true;
}

bool ReadOneStepFile(const std::string& kdx2Path, ViewerRecords& records, std::string& failure) {
  // Here the failure names the one-step file itself.
  return ReadOneStepFile(kdx2Path, kdx2Path, records, failure);
}

bool ReadOneStepFile(const std::string& kdx2Path, const std::string& blockSource, ViewerRecords& records,
                     std::string& failure) {
  DelimitedReader in;
  std::string head;
  // A file that cannot be opened and an empty file give the same failure.
  if (!in.Open(kdx2Path) || !in.NextLine(head)) {
    failure = kdx2Path + ": the one-step file cannot be read";
    return false;
  }
  // Field 2 of "STEP  n"; it is negative for the initial strut-load pass.
  records.StepNumber = Fields(head, 2).Single(2);
  return LoadStepBlock(in, blockSource, records, failure);
}

}  // namespace kadon

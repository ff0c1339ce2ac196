/*
 * Reads the graphic result file. It has a header (title, wall bottom, six counts), a model section
 * with one line per record, then step blocks. Each block is a head line, a name line, a value
 * line, node, element and support lines, and an iteration line. ResultInput turns read errors,
 * early ends and cut-short blocks into ResultFileError, naming the file and what was expected.
 * BuildStepTable lists the steps using an input of its own. OpenResultSet, RewindToFirstStep and
 * ReadStepBlock share SharedInput with the page walks, and OpenResultSet must run first.
 */
#include "printer/resultreader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/genSub.h"
#include "common/textutil.h"
#include "printer/printvalues.h"
#include "viewer/stepheadline.h"

namespace kadon::kdp {

// The one file shared by the readers and the page walks. Each Open closes whatever was open
// before.
ResultInput SharedInput;

namespace {

// Block label for messages: "block ", the index, " (STEP", Str of the rounded head number, ")".
std::string Name(int index, double number) {
  return "block " + std::to_string(index) + " (STEP" + Str(CIntValue(number)) + ")";
}

std::string Nth(const char* what, int i, int count) {
  return std::string(what) + " " + std::to_string(i) + " of " + std::to_string(count);
}

// The header's counts in file order: profiles, nodes, struts, anchors, slabs, inner walls, as
// Apply assigns them.
struct Counts {
  std::int16_t c[6] = {0, 0, 0, 0, 0, 0};
};

// Title, wall bottom and the six counts.
Counts ReadHeader(ResultInput& in) {
  // Each header read sets the ProjectTitle global. The next line is read only to move past it.
  ProjectTitle = in.Expect("the project title (line 1)");
  in.Expect("the wall's bottom depth (line 2)");
  const Fields line(in.Expect("the six counts (line 3)"), 6);
  Counts counts;
  for (int i = 0; i < 6; ++i) {
    const double v = line.Double(i + 1);
    // The range check keeps CInt within std::int16_t. A count below 0 or above 32767 throws,
    // naming its field and text.
    if (v < 0 || v > 32767) {
      throw ResultFileError("graphic result file " + in.Path() + ": count " + std::to_string(i + 1) +
                            " of line 3 is " + TextForMessage(line.Text(i + 1)) +
                            ", expected a count of 0 or more");
    }
    counts.c[i] = CInt(v);
  }
  return counts;
}

void Apply(const Counts& c, ResultSet& r) {
  r.ProfileCount = c.c[0];
  r.NodeCount = c.c[1];
  r.StrutCount = c.c[2];
  r.AnchorCount = c.c[3];
  r.SlabCount = c.c[4];
  r.WallCount = c.c[5];
}

// Names in the same order as Counts, for messages.
const char* const kGroupNames[6] = {"profile line", "node line", "strut line",
                                    "anchor line", "slab line", "inner-wall line"};

// Passes over the model section's lines.
void SkipModelSection(ResultInput& in, const Counts& c) {
  // Reads exactly the lines the counts announce and throws if the file ends first.
  for (int g = 0; g < 6; ++g)
    for (int i = 1; i <= c.c[g]; ++i) in.Expect("the model section's " + Nth(kGroupNames[g], i, c.c[g]));
}

// The next head line from the current position; false at the file's end.
bool NextHeadLine(ResultInput& in, double& number) {
  // Skips non-head lines. It returns false only at a clean end of file.
  std::string line;
  while (in.ReadLine(line))
    if (IsResultHeadLine(line, number)) return true;
  return false;
}

// Accepts a record number from 0 to count. The negated comparison also rejects a value that is not
// a number.
int CheckedIndex(ResultInput& in, const Fields& line, const std::string& where, int count) {
  const double v = line.Double(1);
  if (!(v >= 0 && v <= count)) {
    throw ResultFileError("graphic result file " + in.Path() + ": " + where + " has the record number " +
                          TextForMessage(line.Text(1)) + ", expected 0 to " + std::to_string(count));
  }
  return CInt(v);
}

}  // namespace

void ResultInput::Open(const std::string& path) {
  reader_.Close();
  // The path is kept before opening, so that failure messages and Path() name it even when the
  // open fails.
  path_ = path;
  if (!reader_.Open(path)) {
    throw ResultFileError("graphic result file " + path + " cannot be opened: " + std::strerror(errno));
  }
}

bool ResultInput::ReadLine(std::string& line) {
  // Returns false only at a clean end, and throws on a read error.
  if (reader_.ReadLine(line)) return true;
  if (reader_.ErrorCode() != 0) {
    throw ResultFileError("graphic result file " + path_ + " cannot be read: " +
                          std::strerror(reader_.ErrorCode()));
  }
  return false;
}

std::string ResultInput::Expect(const std::string& what) {
  std::string line;
  if (!ReadLine(line))
    throw ResultFileError("graphic result file " + path_ + " ends where " + what + " was expected");
  return line;
}

std::string ResultInput::ExpectInBlock(const std::string& block, const std::string& what) {
  std::string line;
  if (!ReadLine(line)) {
    throw ResultFileError("graphic result file " + path_ + ": " + block + " is cut short: the file ends where " +
                          what + " was expected");
  }
  double number = 0;
  // A head line inside a block means the block ended early. Throwing keeps the next block's head
  // from being read as data.
  if (IsResultHeadLine(line, number)) {
    throw ResultFileError("graphic result file " + path_ + ": " + block + " is cut short: a head line stands where " +
                          what + " was expected");
  }
  return line;
}

bool IsResultHeadLine(const std::string& line, double& number) { return IsStepHeadLine(line, number); }

bool BuildStepTable(const std::string& path, std::string& failure) {
  // Clears StepTable first, so a failure leaves it partly filled with the steps listed so far.
  ClearStepTable();
  ResultInput in;
  try {
    in.Open(path);
    const Counts c = ReadHeader(in);
    SkipModelSection(in, c);
    // Counts the lines after a block's value line: n node lines, n-1 element lines, the support
    // and inner-wall lines, and one iteration line. With 10 nodes, 2 struts and nothing else,
    // 2*10-1+2+1 = 22.
    const int fixedAfterValue = 2 * c.c[1] - 1 + c.c[2] + c.c[3] + c.c[4] + c.c[5] + 1;
    int ordinal = 0;
    double number = 0;
    bool haveHead = NextHeadLine(in, number);
    while (haveHead) {
      ++ordinal;
      std::string name;
      const bool haveName = in.ReadLine(name);
      // Head lines with a number of 0 or less still advance the ordinal but are not listed. The
      // ordinal is capped at 32767 to fit the int16 field.
      if (number > 0) {
        if (StepTableCount >= kMaxStepEntries) {
          failure = "graphic result file " + path + " holds more than " + std::to_string(kMaxStepEntries) +
                    " steps";
          return false;
        }
        StepEntry& e = StepTable[static_cast<size_t>(++StepTableCount)];
        e.Ordinal = static_cast<std::int16_t>(ordinal > 32767 ? 32767 : ordinal);
        e.StepNumber = CInt(number);
        // Stores the title in the same Fields form that StepBlockMatches compares, or empty when
        // the name line is missing.
        e.Title = Fields(haveName ? name : "", 40).Rest(1);
        e.Selected = kStepNotChosen;
      }
      if (!haveName) break;
      // The fixed lines are never head lines; one in head-line form means
      // the block was cut short, and the listing goes on from there.
      haveHead = false;
      std::string line;
      bool ended = false;
      // Reads the value line and the fixed lines. A head line among them ends the loop, and the
      // while loop handles it as the next block's head.
      for (int j = 0; j < 1 + fixedAfterValue && !haveHead; ++j) {
        if (!in.ReadLine(line)) {
          ended = true;
          break;
        }
        haveHead = IsResultHeadLine(line, number);
      }
      if (ended) break;
      // A block longer than expected is passed over up to the next head line.
      if (!haveHead) haveHead = NextHeadLine(in, number);
    }
  } catch (const ResultFileError& e) {
    failure = e.what();
    return false;
  }
  return true;
}

// Reads the header into r and skips the model section. Then, for up to 100 blocks, it raises r's
// maxima with the absolute node displacement and pressure and both ends' shear and moment; the
// other lines are only checked to be present. It finishes by reopening the file and rereading the
// header, which leaves SharedInput at the model section.
void ScanResultMaxima(ResultSet& r) {
  ResultInput& in = SharedInput;
  in.Open(GraphicResultPath());
  Counts c = ReadHeader(in);
  Apply(c, r);
  SkipModelSection(in, c);
  double number = 0;
  bool haveHead = NextHeadLine(in, number);
  for (int block = 1; block <= 100 && haveHead; ++block) {
    // A head number at or below kGraphicEndStep ends the scan.
    if (number <= kGraphicEndStep) break;
    const std::string name = Name(block, number);
    in.Expect("the name line of " + name);
    in.ExpectInBlock(name, "the value line");
    for (int i = 1; i <= r.NodeCount; ++i) {
      const Fields line(in.ExpectInBlock(name, Nth("node line", i, r.NodeCount)), 3);
      r.MaxDisplacement = std::max(r.MaxDisplacement, std::fabs(line.Single(2)));
      r.MaxPressure = std::max(r.MaxPressure, std::fabs(line.Single(3)));
    }
    for (int i = 1; i <= r.NodeCount - 1; ++i) {
      const Fields line(in.ExpectInBlock(name, Nth("element line", i, r.NodeCount - 1)), 5);
      r.MaxShear = std::max({r.MaxShear, std::fabs(line.Single(2)), std::fabs(line.Single(3))});
      r.MaxMoment = std::max({r.MaxMoment, std::fabs(line.Single(4)), std::fabs(line.Single(5))});
    }
    const int supports = r.StrutCount + r.AnchorCount + r.SlabCount + r.WallCount;
    for (int i = 1; i <= supports; ++i) in.ExpectInBlock(name, Nth("support or inner-wall line", i, supports));
    in.ExpectInBlock(name, "the iteration line");
    haveHead = NextHeadLine(in, number);
  }
  // Reopens the file so that the caller can go on with the model section.
  in.Open(GraphicResultPath());
  c = ReadHeader(in);
  Apply(c, r);
}

void ReadModelSection(ResultSet& r) {
  ResultInput& in = SharedInput;
  for (int i = 1; i <= r.ProfileCount; ++i) {
    const std::string where = Nth("profile line", i, r.ProfileCount);
    const Fields line(in.Expect("the " + where), 2);
    // Lines are placed by the record number in field 1, not by their order in the file.
    r.ProfileTable[static_cast<size_t>(CheckedIndex(in, line, where, r.ProfileCount))] = line.Single(2);
  }
  for (int i = 1; i <= r.NodeCount; ++i) {
    const std::string where = Nth("node line", i, r.NodeCount);
    const Fields line(in.Expect("the model section's " + where), 3);
    NodeRecord& n = r.NodeTable[static_cast<size_t>(CheckedIndex(in, line, where, r.NodeCount))];
    n.Depth = line.Single(2);
    n.Kind = line.Single(3);
  }
  for (int i = 1; i <= r.StrutCount; ++i) {
    const std::string where = Nth("strut line", i, r.StrutCount);
    const Fields line(in.Expect("the model section's " + where), 2);
    r.StrutTable[static_cast<size_t>(CheckedIndex(in, line, where, r.StrutCount))].Depth = line.Single(2);
  }
  for (int i = 1; i <= r.AnchorCount; ++i) {
    const std::string where = Nth("anchor line", i, r.AnchorCount);
    const Fields line(in.Expect("the model section's " + where), 3);
    AnchorRecord& a = r.AnchorTable[static_cast<size_t>(CheckedIndex(in, line, where, r.AnchorCount))];
    a.Depth = line.Single(2);
    a.Angle = line.Single(3);
  }
  for (int i = 1; i <= r.SlabCount; ++i) {
    const std::string where = Nth("slab line", i, r.SlabCount);
    const Fields line(in.Expect("the model section's " + where), 2);
    r.SlabTable[static_cast<size_t>(CheckedIndex(in, line, where, r.SlabCount))].Depth = line.Single(2);
  }
  for (int i = 1; i <= r.WallCount; ++i) {
    const std::string where = Nth("inner-wall line", i, r.WallCount);
    const Fields line(in.Expect("the model section's " + where), 3);
    InnerWallRecord& w = r.WallTable[static_cast<size_t>(CheckedIndex(in, line, where, r.WallCount))];
    w.Top = line.Single(2);
    w.Bottom = line.Single(3);
  }
}

// Resets r, then reads the header to size the tables before ScanResultMaxima. The scan rereads the
// header, and the tables are sized again from those counts. Only the displacement maximum is
// multiplied by 1000. Reading the model section leaves SharedInput at the first step head line.
void OpenResultSet(ResultSet& r) {
  r = ResultSet{};
  SharedInput.Open(GraphicResultPath());
  const Counts c = ReadHeader(SharedInput);
  Apply(c, r);
  r.SizeTables();
  ScanResultMaxima(r);
  r.SizeTables();
  r.MaxDisplacement *= 1000;
  ReadModelSection(r);
}

void RewindToFirstStep(ResultSet& r) {
  SharedInput.Open(GraphicResultPath());
  const Counts c = ReadHeader(SharedInput);
  // Keeps the old counts so the tables are resized only when the reopened header's counts differ.
  const Counts before = {{r.ProfileCount, r.NodeCount, r.StrutCount, r.AnchorCount, r.SlabCount, r.WallCount}};
  Apply(c, r);
  if (std::memcmp(c.c, before.c, sizeof c.c) != 0) r.SizeTables();
  ReadModelSection(r);
}

// Expects the input right after a block's name line. Value 5 goes to the StepValue5 global, not to
// r.
void ReadStepBlock(ResultSet& r, const std::string& block) {
  ResultInput& in = SharedInput;
  const Fields values(in.ExpectInBlock(block, "the value line"), 5);
  r.StepDepth = values.Double(1);
  r.WaterLevels[1].WallSide = values.Single(2);
  r.WaterLevels[1].ExcavationSide = values.Single(3);
  r.StepValue4 = values.Double(4);
  StepValue5 = values.Double(5);
  // A table's lines may come in any order but name each record once: a
  // number named before means that a line is missing and the lines after
  // it have moved up. Records are numbered from 1: 0 is none.
  std::vector<char> seen;
  auto index = [&](const Fields& line, const std::string& where, int i, int count) {
    const double v = line.Double(1);
    if (!(v >= 0 && v <= count)) {
      throw ResultFileError("graphic result file " + in.Path() + ": " + block + ", " + where +
                            " has the record number " + TextForMessage(line.Text(1)) + ", expected 0 to " + std::to_string(count));
    }
    const size_t n = static_cast<size_t>(CInt(v));
    // Resets the seen flags at each table's first line, sized count+1 so record numbers 1 to count
    // index it directly. For example, node lines numbered 1, 2, 2 throw at the third line.
    if (i == 1) seen.assign(static_cast<size_t>(count) + 1, 0);
    if (n == 0 || seen[n] != 0) {
      throw ResultFileError("graphic result file " + in.Path() + ": " + block + ", " + where +
                            " has the record number " + TextForMessage(line.Text(1)) +
                            (n == 0 ? ", which is no record: a table's records are numbered from 1"
                                    : ", which an earlier line named: the table is short of a line"));
    }
    seen[n] = 1;
    return n;
  };
  for (int i = 1; i <= r.NodeCount; ++i) {
    const std::string where = Nth("node line", i, r.NodeCount);
    const Fields line(in.ExpectInBlock(block, where), 3);
    const size_t n = index(line, where, i, r.NodeCount);
    r.NodeTable[n].Displacement = line.Single(2);
    r.NodePressureTable[n] = line.Single(3);
  }
  for (int i = 1; i <= r.NodeCount - 1; ++i) {
    const std::string where = Nth("element line", i, r.NodeCount - 1);
    const Fields line(in.ExpectInBlock(block, where), 5);
    ElementRecord& e = r.ElementTable[index(line, where, i, r.NodeCount - 1)];
    e.Shear1 = line.Single(2);
    e.Shear2 = line.Single(3);
    e.Moment1 = line.Single(4);
    e.Moment2 = line.Single(5);
  }
  auto force = [&](const char* what, int i, int count, float& active) {
    const std::string where = Nth(what, i, count);
    const Fields line(in.ExpectInBlock(block, where), 2);
    const size_t n = index(line, where, i, count);
    // A record counts as active (1) when its force is nonzero, otherwise 0.
    active = line.Single(2) != 0 ? 1.0f : 0.0f;
    return std::make_pair(n, line.Single(2));
  };
  for (int i = 1; i <= r.StrutCount; ++i) {
    float active = 0;
    auto [n, f] = force("strut line", i, r.StrutCount, active);
    r.StrutTable[n].Force = f;
    r.StrutTable[n].Active = active;
  }
  for (int i = 1; i <= r.AnchorCount; ++i) {
    float active = 0;
    auto [n, f] = force("anchor line", i, r.AnchorCount, active);
    r.AnchorTable[n].Force = f;
    r.AnchorTable[n].Active = active;
  }
  for (int i = 1; i <= r.SlabCount; ++i) {
    float active = 0;
    auto [n, f] = force("slab line", i, r.SlabCount, active);
    r.SlabTable[n].Force = f;
    r.SlabTable[n].Active = active;
  }
  for (int i = 1; i <= r.WallCount; ++i) {
    const std::string where = Nth("inner-wall line", i, r.WallCount);
    const Fields line(in.ExpectInBlock(block, where), 2);
    // The inner wall's field 2 is stored in Installed as read.
    r.WallTable[index(line, where, i, r.WallCount)].Installed = line.Single(2);
  }
}

}  // namespace kadon::kdp

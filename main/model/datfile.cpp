// The main program's reader and writer of the analysis input file.
#include "main/model/datfile.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <map>
#include <utility>
#include <string_view>
#include <vector>

#include "common/genSub.h"
#include "common/modelparse.h"
#include "common/numtext.h"
#include "common/stepkeywords.h"
#include "common/textutil.h"
#include "main/model/config.h"
#include "main/model/datlines.h"
#include "main/model/filestamp.h"
#include "main/model/modeldata.h"
#include "platform/core/filecheck.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"

namespace kadon {

// ---------------------------------------------------------------------------
// Shared line helpers

std::string LinePrefix(std::string_view line, size_t letters) {
  return Upper(TrimBlanks(line, TrimEnds::Both, " \t").substr(0, letters));
}

int16_t FieldInt(const Fields& line, int k) { return CInt(static_cast<double>(line.Single(k))); }

FixedLine& FixedLine::At(int column) {
  long used = Cp949Length(text_);
  if (used < column - 1) text_.append(static_cast<size_t>(column - 1 - used), ' ');
  return *this;
}

FixedLine& FixedLine::Int(int16_t v) {
  text_ += Str(v);
  text_ += ' ';
  return *this;
}

FixedLine& FixedLine::Single(float v) {
  text_ += Str(v);
  text_ += ' ';
  return *this;
}

namespace {

// ---------------------------------------------------------------------------
// Writer

// The lines of the model section kept as read, by the record they
// followed: each is written back after that record, in the file's order.
class KeptByPlace {
public:
  KeptByPlace() {
    for (const KeptModelLine& k : KeptModelLines) {
      // A line that switches the runner's echo off goes when the page has
      // the echo on: it is that switch, whatever else it says.
      if (SwitchesEchoOff(k.text)) {
        if (ProjectData.noEcho != -1) continue;
        echoOff_ = true;
      }
      lines_[{k.after, k.row}].push_back(&k.text);
    }
  }
  bool SwitchesEchoOff() const { return echoOff_; }
  // The lines after the records `first` to `last` of `place` (all of a
  // place by default), in the file's order. True when a line was written.
  bool Write(std::vector<std::string>& out, ModelRecord place, int first = std::numeric_limits<int>::min(),
             int last = std::numeric_limits<int>::max()) const {
    bool wrote = false;
    for (auto it = lines_.lower_bound({place, first}); it != lines_.end() && it->first.first == place &&
                                                        it->first.second <= last;
         ++it) {
      for (const std::string* line : it->second) out.push_back(*line);
      wrote = true;
    }
    return wrote;
  }

private:
  static bool SwitchesEchoOff(const std::string& line) {
    const KeywordRow* row = KeywordOfLine(line, kModelRoles);
    return row != nullptr && row->record == ModelRecord::NoEcho;
  }
  std::map<std::pair<ModelRecord, int>, std::vector<const std::string*>> lines_;
  bool echoOff_ = false;
};

// A table's rows, each followed by the kept lines that followed it. The
// keyword stands on the first row, as many blanks on the others; a row
// after kept lines (which end the group for every reader) starts a group of
// its own with the keyword, so that it is read as the table's row it is.
template <typename RowLines>
void WriteTable(std::vector<std::string>& out, const KeptByPlace& kept, ModelRecord place, int count,
                int capacity, RowLines rowLines) {
  const int rows = std::min(count, capacity);
  bool opens = true;
  const std::string keyword = RowOfRecord(place)->keyword;
  const std::string blanks(keyword.size(), ' ');
  for (int i = 1; i <= rows; ++i) {
    rowLines(i, opens ? keyword : blanks);
    // The lines of records the page deleted stay after the last one left.
    opens = kept.Write(out, place, i == 1 ? std::numeric_limits<int>::min() : i,
                       i == rows ? std::numeric_limits<int>::max() : i);
  }
  if (rows <= 0) kept.Write(out, place);
  out.emplace_back();
}

// The project line and what followed it.
void WriteProjectLines(std::vector<std::string>& out, const KeptByPlace& kept) {
  kept.Write(out, ModelRecord::None);
  out.push_back("PROJECT    " + ProjectData.name);
  kept.Write(out, ModelRecord::Project);
  out.emplace_back();
}

// The SOIL table: a line of number and name, a line of values.
void WriteSoilLines(std::vector<std::string>& out, const KeptByPlace& kept) {
  WriteTable(out, kept, ModelRecord::Soil, RecordCounts.soils, kSoilCapacity,
             [&](int i, const std::string& key) {
               const SoilRecord& s = SoilData[i];
               out.push_back(FixedLine(key).Blanks(2).Int(s.number).Blanks(2).Text(s.name).str());
               FixedLine values;
               values.Blanks(10).Single(s.unitWeight)
                   .At(20).Single(s.submergedWeight)
                   .At(28).Single(s.cohesionTop)
                   .At(36).Single(s.frictionTop)
                   .At(43).Single(s.subgradeTop)
                   .At(55).Single(s.cohesionBottom)
                   .At(65).Single(s.frictionBottom)
                   .At(72).Single(s.subgradeBottom);
               // A row in the layer form holds nine values: the last is
               // its bottom subgrade reaction, which the analysis reads.
               if (s.ninthValue && SoilRowInLayerForm(s.subgradeTop)) values.At(82).Single(*s.ninthValue);
               out.push_back(values.str());
             });
}

// The PROFILE table. A file without one is written without one: the seed
// the soils gave the page is no profile of the runner's.
void WriteProfileLines(std::vector<std::string>& out, const KeptByPlace& kept) {
  if (ProfileIsTheSoilsSeed()) {
    kept.Write(out, ModelRecord::Profile);
    return;
  }
  WriteTable(out, kept, ModelRecord::Profile, RecordCounts.profiles, kProfileCapacity,
             [&](int i, const std::string& key) {
               const ProfileRecord& p = ProfileData[i];
               out.push_back(FixedLine(key)
                                 .Blanks(2).Int(p.number)
                                 .At(15).Single(p.bottomDepth)
                                 .At(25).Int(p.retainedSoil)
                                 .At(32).Int(p.excavationSoil)
                                 .str());
             });
}

// The VWALL table of the wall sections.
void WriteVWallLines(std::vector<std::string>& out, const KeptByPlace& kept) {
  WriteTable(out, kept, ModelRecord::VWall, RecordCounts.vwalls, kVWallCapacity,
             [&](int i, const std::string& key) {
               const VWallRecord& v = VWallData[i];
               out.push_back(FixedLine(key)
                                 .Blanks(2).Int(v.number)
                                 .At(13).Single(v.depth)
                                 .At(21).Single(v.area)
                                 .At(38).Single(v.inertia)
                                 .At(53).Single(v.modulus)
                                 .At(65).Single(v.spacing)
                                 .At(74).Single(v.passiveWidth)
                                 .At(81).Single(v.activeWidth)
                                 .At(87).Single(v.yieldMoment)
                                 .str());
             });
}

// The STRUT table.
void WriteStrutLines(std::vector<std::string>& out, const KeptByPlace& kept) {
  WriteTable(out, kept, ModelRecord::Strut, RecordCounts.struts, kStrutCapacity,
             [&](int i, const std::string& key) {
               const StrutRecord& s = StrutData[i];
               out.push_back(FixedLine(key)
                                 .Blanks(2).Int(s.number)
                                 .At(13).Single(s.depth)
                                 .At(21).Single(s.area)
                                 .At(38).Single(s.length)
                                 .At(53).Single(s.spacing)
                                 .At(61).Single(s.initialForce)
                                 .At(69).Single(s.loss)
                                 .At(77).Single(s.initialDisplacement)
                                 .At(85).Single(s.rakerAngle)
                                 .str());
             });
}

// The ANCHOR table.
void WriteAnchorLines(std::vector<std::string>& out, const KeptByPlace& kept) {
  WriteTable(out, kept, ModelRecord::Anchor, RecordCounts.anchors, kAnchorCapacity,
             [&](int i, const std::string& key) {
               const AnchorRecord& a = AnchorData[i];
               out.push_back(FixedLine(key)
                                 .Blanks(2).Int(a.number)
                                 .At(13).Single(a.depth)
                                 .At(21).Single(a.area)
                                 .At(36).Single(a.angle)
                                 .At(43).Single(a.freeLength)
                                 .At(50).Single(a.spacing)
                                 .At(60).Single(a.initialTension)
                                 .At(68).Single(a.loss)
                                 .At(73).Single(a.initialDisplacement)
                                 .str());
             });
}

// The SLAB table.
void WriteSlabLines(std::vector<std::string>& out, const KeptByPlace& kept) {
  WriteTable(out, kept, ModelRecord::Slab, RecordCounts.slabs, kSlabCapacity,
             [&](int i, const std::string& key) {
               const SlabRecord& s = SlabData[i];
               out.push_back(FixedLine(key)
                                 .Blanks(2).Int(s.number)
                                 .At(13).Single(s.depth)
                                 .At(21).Single(s.thickness)
                                 .At(31).Single(s.length)
                                 .At(41).Single(s.displacement)
                                 .str());
             });
}

// The WALL table of the inner walls.
void WriteInnerWallLines(std::vector<std::string>& out, const KeptByPlace& kept) {
  WriteTable(out, kept, ModelRecord::InnerWall, RecordCounts.innerWalls, kInnerWallCapacity,
             [&](int i, const std::string& key) {
               const InnerWallRecord& w = WallData[i];
               out.push_back(FixedLine(key)
                                 .Blanks(2).Int(w.number)
                                 .At(13).Single(w.topDepth)
                                 .At(23).Single(w.bottomDepth)
                                 .At(38).Single(w.thickness)
                                 .At(53).Single(w.plasticMoment)
                                 .str());
             });
}

// The single values of the model: division, solution, output and the print
// points, each followed by the kept lines that followed it (also when the
// value is no longer written).
void WriteSingleValueLines(std::vector<std::string>& out, const KeptByPlace& kept) {
  // A division is never read as 0: 0 is a model without the line, which the
  // runner divides by its own interval (a written 0 it refuses).
  if (ProjectData.division != 0) {
    out.push_back(FixedLine("Division").At(12).Single(ProjectData.division).str());
  }
  kept.Write(out, ModelRecord::Division);
  out.push_back(FixedLine("Solution").At(12).Int(ProjectData.solution).str());
  kept.Write(out, ModelRecord::Solution);
  out.push_back(FixedLine("Output").At(12).Int(ProjectData.output).str());
  kept.Write(out, ModelRecord::Output);
  // A kept line that switches the echo off (a note that begins "No ")
  // does what the writer's line would.
  if (ProjectData.noEcho == -1 && !kept.SwitchesEchoOff()) out.push_back("NO-ECHO");
  kept.Write(out, ModelRecord::NoEcho);
  if (!ProjectData.pointsPlus.empty()) {
    out.push_back(FixedLine("Point Plus").At(17).Text(ProjectData.pointsPlus).str());
  }
  kept.Write(out, ModelRecord::Point, kPointPlusRow, kPointPlusRow);
  if (!ProjectData.pointsMinus.empty()) {
    out.push_back(FixedLine("Point Minus").At(17).Text(ProjectData.pointsMinus).str());
  }
  kept.Write(out, ModelRecord::Point, kPointMinusRow, kPointMinusRow);
  out.emplace_back();
}

// The model section, table by table in the order the reader expects, the
// lines the page does not model each after the record it followed.
void WriteModelSection(std::vector<std::string>& out) {
  const KeptByPlace kept;
  WriteProjectLines(out, kept);
  WriteSoilLines(out, kept);
  WriteProfileLines(out, kept);
  WriteVWallLines(out, kept);
  WriteStrutLines(out, kept);
  WriteAnchorLines(out, kept);
  WriteSlabLines(out, kept);
  WriteInnerWallLines(out, kept);
  WriteSingleValueLines(out, kept);
}

// A step's line as read, after the writer's indent (no reader heeds the
// blanks and tabs before a line's first word); an empty line stays empty.
std::string StepLineText(const std::string& line) {
  if (line.empty()) return line;
  return "      " + line;
}

void WriteStepSection(std::vector<std::string>& out) {
  for (int i = 1; i <= RecordCounts.steps && i <= kStepCapacity; ++i) {
    const StepRecord& s = StepData[i];
    out.push_back(FixedLine("STEP ").Int(s.number).Blanks(1).Text(s.name).str());
    // Every line, an empty one inside the step included: the runner reads a
    // step up to the next STEP line.
    for (int j = 1; j <= s.lineCount; ++j) out.push_back(StepLineText(s.CommandLine(j)));
    out.emplace_back();
  }
  // The steps beyond the table, as they were read.
  out.insert(out.end(), KeptStepLines.begin(), KeptStepLines.end());
}

// The design block (written from the design data, or `asOnDisk`), then
// the step commands that stood after it.
void WriteDesignAndKeptLines(std::vector<std::string>& out, const std::vector<std::string>* asOnDisk = nullptr) {
  const size_t before = out.size();
  if (asOnDisk != nullptr) {
    out.insert(out.end(), asOnDisk->begin(), asOnDisk->end());
  } else {
    WriteDesignBlock(out);
  }
  if (KeptDesignLines.empty()) return;
  if (out.size() == before) {
    out.push_back("DESIGN");
    out.emplace_back();
  }
  out.insert(out.end(), KeptDesignLines.begin(), KeptDesignLines.end());
}

// The end line and what followed it in the file. A DEG end line stays
// where it stood, with what followed it, and END closes the file after them
// unless one is there: the file kdr's own rewrite makes of it, so that no
// run says the file has no end line.
void WriteEnd(std::vector<std::string>& out) {
  out.emplace_back();
  auto isEnd = [](const std::string& line) { return NormalisedStepLine(line).starts_with("END"); };
  if (!KeptTailLines.empty() && EndsStepSection(KeptTailLines.front()) && !isEnd(KeptTailLines.front())) {
    out.insert(out.end(), KeptTailLines.begin(), KeptTailLines.end());
    if (std::none_of(KeptTailLines.begin(), KeptTailLines.end(), isEnd)) out.push_back("END");
    return;
  }
  out.push_back("END");
  out.insert(out.end(), KeptTailLines.begin(), KeptTailLines.end());
}

}  // namespace

std::string BackupPathOf(const std::string& path) {
  size_t separator = path.find_last_of("/\\");
  size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < nameStart) return path + ".bak";
  return path.substr(0, dot) + ".bak";
}

std::vector<std::string> DesignBlockOf(const std::vector<std::string>& fileLines) {
  // Only the lines the file's parse says are a design block's, wherever
  // the blocks stand (between steps too): the steps, and the step commands
  // written after a block, the writer puts in place itself, and none of
  // them may be written twice. The blank lines after the last block belong
  // to the writer's layout.
  const ModelFileParse parse = ParseModelLines(fileLines);
  std::vector<std::string> block;
  for (size_t i = 0; i < fileLines.size(); ++i) {
    // The end line of a file without steps reads as a line of a design
    // block before it: the writer writes its own.
    if (parse.Lines[i].Kind == LineKind::Design && !EndsStepSection(fileLines[i])) block.push_back(fileLines[i]);
  }
  while (!block.empty() && TrimBlanks(block.back(), TrimEnds::Both, " \t").empty()) block.pop_back();
  return block;
}

std::vector<std::string> DatFileLines() {
  std::vector<std::string> out;
  WriteModelSection(out);
  WriteStepSection(out);
  WriteDesignAndKeptLines(out);
  WriteEnd(out);
  return out;
}

bool DSaveToDat() { return DSaveToDat(RecentFiles[1]); }

bool DSaveToDat(const std::string& path) {
  // A segment the design program could not be given would be lost without
  // a word: the design block stays as the file has it, the user is told
  // which row it is, and the rest of the model is saved.
  std::vector<std::string> lines;
  if (int row = FirstSegmentWithoutBlock(); row != 0) {
    ShowMessage("수직벽 구간 " + std::to_string(row) +
                    "의 부재종류를 알 수 없어 설계자료를 저장할 수 없습니다." + CRLF +
                    "설계자료는 파일에 있던 그대로 두고 나머지 자료를 저장합니다.",
                MsgIcon::Exclamation, "오류");
    WriteModelSection(lines);
    WriteStepSection(lines);
    std::vector<std::string> onDisk;
    std::vector<std::string> block;
    if (FileExists(path) && ReadAllLines(path, onDisk)) block = DesignBlockOf(onDisk);
    WriteDesignAndKeptLines(lines, &block);
    WriteEnd(lines);
  } else {
    lines = DatFileLines();
  }
  // Data read from a file that could not be read whole would replace the
  // whole model with the part read (or nothing).
  if (path == UnreadModelFile()) {
    ShowMessage(path + CRLF + "파일을 읽지 못해 저장하지 않았습니다. 기존 파일은 그대로 남아 있습니다.",
                MsgIcon::Critical);
    return false;
  }
  // A model its user may not write is not replaced (nor its backup made):
  // the rename would put a new file in its place.
  if (!MayRewrite(path)) {
    ShowMessage(path + " (" + std::strerror(errno) + ")" + CRLF +
                    "파일을 저장하지 못했습니다. 기존 파일은 그대로 남아 있습니다.",
                MsgIcon::Critical);
    return false;
  }
  // The backup holds the file as it was before this save, whole or not at
  // all. A model that is not on disk yet has nothing to back up; a failed
  // copy is no reason to lose the save, but the user must know that the
  // backup is not this file.
  if (FileExists(path) && !CopyFileWhole(path, BackupPathOf(path))) {
    const int error = errno != 0 ? errno : EIO;
    ShowMessage(BackupPathOf(path) + " (" + std::strerror(error) + ")" + CRLF +
                    "백업 파일을 만들지 못했습니다. 이전 백업 파일은 그대로 남아 있습니다.",
                MsgIcon::Exclamation);
  }

  if (!WriteAllLinesAtomic(path, lines)) {
    // The reason tells a read-only model from a full disk.
    ShowMessage(path + " (" + std::strerror(errno) + ")" + CRLF +
                    "파일을 저장하지 못했습니다. 기존 파일은 그대로 남아 있습니다.",
                MsgIcon::Critical);
    return false;
  }
  NoteOwnWrite(path);
  return true;
}

// ---------------------------------------------------------------------------
// Reader

namespace {

// A NO-ECHO line as the writer writes it (or NO ECHO), in any case and
// layout: the page's echo option, written back by the writer.
bool IsWritersNoEcho(std::string_view line) {
  const std::string t = NormalisedStepLine(line);
  return t == "NO-ECHO" || t == "NO ECHO";
}

// A line the runner passes over as it reads a step: empty, or blank once
// read as the runner reads it.
bool IsBlankStepLine(std::string_view line) { return NormalisedStepLine(line).empty(); }

// The text of the line from its field `field` on (fields split as
// SplitFields splits them), with each run of blanks and tabs one blank and
// one trailing blank: a title keeps its commas.
std::string TextFromField(std::string_view line, int field) {
  auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
  size_t i = 0;
  for (int k = 1; k < field; ++k) {
    while (i < line.size() && separator(line[i])) ++i;
    while (i < line.size() && !separator(line[i])) ++i;
  }
  while (i < line.size() && separator(line[i])) ++i;
  std::string text;
  bool blank = false;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    if (blank && !text.empty()) text += ' ';
    blank = false;
    text += c;
  }
  if (!text.empty()) text += ' ';
  return text;
}

void CapacityMessage(const char* keyword, int capacity) {
  ShowMessage(std::string(keyword) + " 자료는 " + std::to_string(capacity) +
                  "개까지만 읽을 수 있습니다. 나머지 자료는 읽지 않습니다.",
              MsgIcon::Exclamation);
}

// Reads the model, the steps and the design data from the file's one
// parse (ParseModelLines), which says what each line is as every program
// reads it.
class DatReader {
public:
  explicit DatReader(const std::vector<std::string>& lines) : lines_(lines), p_(ParseModelLines(lines)) {}
  void Run();

private:
  void ModelRecordLines(const ParsedRecord& r);
  void ReadProject(const std::string& line);
  void ReadDivision(const ParsedRecord& r);
  void ReadPoints(const std::string& line);
  void ReadSoils(const ParsedRecord& r);
  void ReadProfiles(const ParsedRecord& r);
  void ReadVWalls(const ParsedRecord& r);
  void ReadStruts(const ParsedRecord& r);
  void ReadAnchors(const ParsedRecord& r);
  void ReadSlabs(const ParsedRecord& r);
  void ReadInnerWalls(const ParsedRecord& r);
  // From the first STEP line to the end of the file: steps up to the end
  // line, design blocks among them, the rest kept.
  void ReadStepSection();
  int ModelEndLine() const;
  void StartStep(const std::string& line);
  void EndStep();
  void AddStepLine(const std::string& line);
  // The design block of lines [first, last): the design program's lines.
  void ReadDesign(int first, int last);
  void KeepModelLines(const ParsedRecord& r);
  // Keeps a line of the model section after the record read last.
  void Keep(const std::string& line);
  // The lines that follow a table's records stand after its record `count`.
  void AfterTable(ModelRecord place, int count);

  // The records of a table group: the keyword line (fields shifted by one)
  // and its rows, added after the records read so far (a table given in
  // several groups is the union of its groups); a record number given
  // again, in the group or an earlier one, replaces the earlier record in
  // its row, as the runner reads it. `fill` fills record `k` of `table`
  // from the split line, whose fields start at `f` + 1.
  template <typename Table, typename Fill>
  void ReadRows(const ParsedRecord& r, int split, Table& table, int16_t& count, ModelRecord place, Fill fill);

  const std::string& Line(int i) const { return lines_[static_cast<size_t>(i)]; }

  const std::vector<std::string>& lines_;
  const ModelFileParse p_;
  bool profileGiven_ = false;   // a PROFILE group has been read
  bool plusRead_ = false;       // a POINT PLUS line has been read
  bool minusRead_ = false;      // a POINT MINUS line has been read
  StepRecord* step_ = nullptr;  // the step being read; nullptr beyond the table
  bool keptStep_ = false;       // a step beyond the table is being read
  bool designSeenInLastStep_ = false;  // the last step holds a design block
  // The record read last in the model section: where a kept line stands.
  std::pair<ModelRecord, int> place_{ModelRecord::None, 0};
  // The empty lines read since the last line read or kept.
  std::vector<std::string> blanks_;
};

// The row of `table` (1 to `count`) that holds record `number`, or 0.
template <typename Table>
int RowOfNumber(const Table& table, int count, int number) {
  for (int k = 1; k <= count; ++k) {
    if (table[static_cast<size_t>(k)].number == number) return k;
  }
  return 0;
}

template <typename Table, typename Fill>
void DatReader::ReadRows(const ParsedRecord& r, int split, Table& table, int16_t& count, ModelRecord place,
                         Fill fill) {
  const int capacity = static_cast<int>(table.size()) - 1;
  bool warned = false;
  for (int k = 0; k < r.Count; ++k) {
    const Fields row(Line(r.First + k), split);
    const int f = k == 0 ? 1 : 0;
    // A keyword line without a record (no number) holds none: no program
    // reads it, and it stays as written.
    if (row.Single(f + 1) == 0) {
      Keep(Line(r.First + k));
      continue;
    }
    if (const int given = RowOfNumber(table, count, FieldInt(row, f + 1)); given != 0) {
      fill(row, given, f);
    } else if (count < capacity) {
      ++count;
      fill(row, count, f);
    } else if (!warned) {
      CapacityMessage(RowOfRecord(place)->keyword, capacity);
      warned = true;
    }
  }
  AfterTable(place, count);
}

// The end line of a file without steps: its last END line after every
// record (the writer's closing line), or the number of lines when it has
// none. An END among the records ends nothing and is kept where it stands.
int DatReader::ModelEndLine() const {
  const int n = static_cast<int>(lines_.size());
  if (p_.HasSteps()) return p_.FirstStepLine();
  for (int i = n - 1; i >= 0; --i) {
    const ParsedLine& line = p_.Lines[static_cast<size_t>(i)];
    if (line.Kind == LineKind::Record || line.Kind == LineKind::RecordRow) return n;
    if (line.Text.starts_with("END") && EndsStepSection(line.Text)) return i;
  }
  return n;
}

void DatReader::Run() {
  using M = ModelRecord;
  const int steps = ModelEndLine();
  // What follows the end line of a file without steps is kept after the
  // writer's END, as the tail of a file with steps is.
  for (int i = steps + 1; !p_.HasSteps() && i < static_cast<int>(lines_.size()); ++i) {
    KeptTailLines.push_back(Line(i));
  }
  for (int i = 0; i < steps;) {
    const ParsedLine& line = p_.Lines[static_cast<size_t>(i)];
    if (line.Kind == LineKind::Design) {
      int last = i;
      while (last < steps && p_.Lines[static_cast<size_t>(last)].Kind == LineKind::Design) ++last;
      ReadDesign(i, last);
      i = last;
      blanks_.clear();
      continue;
    }
    if (line.Kind == LineKind::Blank) {
      // Kept with the line kept after it (Keep): an empty line that ends a
      // table keeps the row after it out of the table. Before a record it
      // is the layout's, which the writer puts itself.
      blanks_.push_back(Line(i));
      ++i;
      continue;
    }
    if (line.Kind != LineKind::Record) {
      // A line no program reads (a comment, a row after the end of its
      // table, a misspelt keyword): kept where it stands.
      Keep(Line(i));
      ++i;
      continue;
    }
    const ParsedRecord& r = p_.Records[static_cast<size_t>(line.Record)];
    i = r.First + r.Count;
    switch (r.Model()) {
      case M::Project: ReadProject(Line(r.First)); break;
      case M::Profile: ReadProfiles(r); break;
      case M::Division: ReadDivision(r); break;
      case M::Solution:
        ProjectData.solution = FieldInt(Fields(Line(r.First), 2), 2);
        place_ = {ModelRecord::Solution, 0};
        break;
      case M::NoEcho:
        ProjectData.noEcho = -1;
        // The runner's echo switch is any line that begins NO- or NO (a
        // note such as "No groundwater in BH-1" too): only the line the
        // writer writes is the page's; any other stays as written.
        if (IsWritersNoEcho(Line(r.First))) {
          place_ = {ModelRecord::NoEcho, 0};
        } else {
          KeepModelLines(r);
        }
        break;
      case M::Output:
        ProjectData.output = FieldInt(Fields(Line(r.First), 2), 2);
        place_ = {ModelRecord::Output, 0};
        break;
      case M::Point: ReadPoints(Line(r.First)); break;
      case M::Soil: ReadSoils(r); break;
      case M::VWall: ReadVWalls(r); break;
      case M::Strut: ReadStruts(r); break;
      case M::Anchor: ReadAnchors(r); break;
      case M::Slab: ReadSlabs(r); break;
      case M::InnerWall: ReadInnerWalls(r); break;
      default: KeepModelLines(r); break;
    }
    blanks_.clear();
  }
  blanks_.clear();
  if (p_.HasSteps()) ReadStepSection();
}

void DatReader::ReadProject(const std::string& line) {
  // The whole name, commas included: a name of many words must survive a
  // save.
  ProjectData.name = TextFromField(line, 2);
  place_ = {ModelRecord::Project, 0};
}

void DatReader::ReadDivision(const ParsedRecord& r) {
  const float division = Fields(Line(r.First), 2).Single(2);
  if (division != 0) {
    ProjectData.division = division;
    place_ = {ModelRecord::Division, 0};
    return;
  }
  // A division of 0 is the runner's refusal, not a model without the line
  // (which the writer writes for a division of 0): the line is kept as
  // written, and no division of an earlier line is written after it.
  ProjectData.division = 0;
  KeepModelLines(r);
}

void DatReader::ReadPoints(const std::string& line) {
  const Fields f(line, kMaxFields);
  // PLUS or MINUS by the one rule of the runner (WordsOfLine).
  const LineWord word = WordsOfLine(line).Word;
  // The analysis reads every POINT line, and one holds 18 depths: a later
  // line of a side is kept as written, after the side's first line, which
  // is the page's to edit. (The order of the lines means nothing to the
  // analysis; kept so, a second save writes what the first wrote.)
  if ((word == LineWord::Plus && plusRead_) || (word == LineWord::Minus && minusRead_)) {
    place_ = {ModelRecord::Point, word == LineWord::Plus ? kPointPlusRow : kPointMinusRow};
    Keep(line);
    return;
  }
  // A line without depths before the side's first line with depths means
  // nothing and is not written: the next line of its side is the page's.
  // After that line, one without depths is kept as written, as any later
  // line of the side is (the analysis reads no depth from it).
  if (word == LineWord::Plus) {
    ProjectData.pointsPlus = f.Rest(3);
    plusRead_ = !ProjectData.pointsPlus.empty();
    place_ = {ModelRecord::Point, kPointPlusRow};
  } else if (word == LineWord::Minus) {
    ProjectData.pointsMinus = f.Rest(3);
    minusRead_ = !ProjectData.pointsMinus.empty();
    place_ = {ModelRecord::Point, kPointMinusRow};
  } else {
    Keep(line);  // a POINT line of neither side is no one's: kept as written
  }
}

void DatReader::Keep(const std::string& line) {
  for (const std::string& blank : blanks_) KeptModelLines.push_back({place_.first, place_.second, blank});
  blanks_.clear();
  KeptModelLines.push_back({place_.first, place_.second, line});
}

void DatReader::KeepModelLines(const ParsedRecord& r) {
  for (int k = 0; k < r.Count; ++k) Keep(Line(r.First + k));
}

void DatReader::AfterTable(ModelRecord place, int count) {
  if (count > 0) place_ = {place, count};
}

// Two lines a soil; each soil also seeds the profile layer of its position
// (the soil's number for the layer and both sides, field 1 of the property
// line for the bottom), which a PROFILE group replaces. A soil number given
// again replaces the earlier soil in its row, as the runner reads it.
void DatReader::ReadSoils(const ParsedRecord& r) {
  bool warned = false;
  if (!p_.Lines[static_cast<size_t>(r.First)].SoilName) {
    KeepModelLines(r);  // a SOIL line without a soil: no program reads it
    return;
  }
  for (const ParsedSoil& soil : SoilsOfRecord(p_, r)) {
    const int numberField = soil.Name == r.First ? 2 : 1;
    const std::string& nameLine = Line(soil.Name);
    SoilRecord s;
    s.number = FieldInt(Fields(nameLine, numberField), numberField);
    s.name = SoilNameOfLine(nameLine, numberField);
    // The property line; a soil line without one gets zeros.
    ReadSoilValuesRow(soil.Values >= 0 ? Line(soil.Values) : std::string(), s);
    int n = RowOfNumber(SoilData, RecordCounts.soils, s.number);
    if (n == 0 && RecordCounts.soils >= kSoilCapacity) {
      if (!warned) CapacityMessage(RowOfRecord(ModelRecord::Soil)->keyword, kSoilCapacity);
      warned = true;
      continue;
    }
    if (n == 0) n = ++RecordCounts.soils;
    SoilData[static_cast<size_t>(n)] = s;
    // A PROFILE group read before the soils is the profile: no seed over it.
    if (!profileGiven_) {
      ProfileData[static_cast<size_t>(n)] = SeededLayer(s);
      RecordCounts.profiles = RecordCounts.soils;
      ProfileFromSoils = true;
    }
    // The notes that stood where its values do (read by no program) stay
    // with the soil, after its values, where every reader passes them over
    // and the next soil's row carries its keyword.
    blanks_.clear();
    place_ = {ModelRecord::Soil, n};
    for (const int note : soil.Notes) {
      if (p_.Lines[static_cast<size_t>(note)].Text.empty()) {
        blanks_.push_back(Line(note));
      } else {
        Keep(Line(note));
      }
    }
    blanks_.clear();
  }
  AfterTable(ModelRecord::Soil, RecordCounts.soils);
}

void DatReader::ReadProfiles(const ParsedRecord& r) {
  // The first PROFILE group replaces the layers the soils seeded; a later
  // group adds its layers to the earlier ones.
  if (!profileGiven_) RecordCounts.profiles = 0;
  profileGiven_ = true;
  ProfileFromSoils = false;
  ReadRows(r, 10, ProfileData, RecordCounts.profiles, ModelRecord::Profile, [](const Fields& row, int k, int f) {
    ProfileRecord p{FieldInt(row, f + 1), row.Single(f + 2), FieldInt(row, f + 3), FieldInt(row, f + 4)};
    // A row without an excavation soil has the retained one (the keyword
    // row keeps its 0, which the runner reads the same way).
    if (f == 0 && p.excavationSoil == 0) p.excavationSoil = p.retainedSoil;
    ProfileData[k] = p;
  });
}

void DatReader::ReadVWalls(const ParsedRecord& r) {
  ReadRows(r, 11, VWallData, RecordCounts.vwalls, ModelRecord::VWall, [](const Fields& row, int k, int f) {
    VWallRecord v;
    v.number = FieldInt(row, f + 1);
    v.depth = row.Single(f + 2);
    v.area = row.Single(f + 3);
    v.inertia = row.Single(f + 4);
    v.modulus = row.Single(f + 5);
    v.spacing = row.Single(f + 6);
    v.passiveWidth = row.Single(f + 7);
    v.activeWidth = row.Single(f + 8);
    v.yieldMoment = row.Single(f + 9);
    VWallData[k] = v;
  });
}

void DatReader::ReadStruts(const ParsedRecord& r) {
  ReadRows(r, 10, StrutData, RecordCounts.struts, ModelRecord::Strut, [](const Fields& row, int k, int f) {
    StrutRecord s;
    s.number = FieldInt(row, f + 1);
    s.depth = row.Single(f + 2);
    s.area = row.Single(f + 3);
    s.length = row.Single(f + 4);
    s.spacing = row.Single(f + 5);
    s.initialForce = row.Single(f + 6);
    s.loss = row.Single(f + 7);
    s.initialDisplacement = row.Single(f + 8);
    s.rakerAngle = row.Single(f + 9);
    StrutData[k] = s;
  });
}

void DatReader::ReadAnchors(const ParsedRecord& r) {
  ReadRows(r, 10, AnchorData, RecordCounts.anchors, ModelRecord::Anchor, [](const Fields& row, int k, int f) {
    AnchorRecord a;
    a.number = FieldInt(row, f + 1);
    a.depth = row.Single(f + 2);
    a.area = row.Single(f + 3);
    a.angle = row.Single(f + 4);
    a.freeLength = row.Single(f + 5);
    a.spacing = row.Single(f + 6);
    a.initialTension = row.Single(f + 7);
    a.loss = row.Single(f + 8);
    a.initialDisplacement = row.Single(f + 9);
    AnchorData[k] = a;
  });
}

void DatReader::ReadSlabs(const ParsedRecord& r) {
  ReadRows(r, 10, SlabData, RecordCounts.slabs, ModelRecord::Slab, [](const Fields& row, int k, int f) {
    SlabData[k] = SlabRecord{FieldInt(row, f + 1), row.Single(f + 2), row.Single(f + 3), row.Single(f + 4),
                             row.Single(f + 5)};
  });
}

void DatReader::ReadInnerWalls(const ParsedRecord& r) {
  ReadRows(r, 10, WallData, RecordCounts.innerWalls, ModelRecord::InnerWall, [](const Fields& row, int k, int f) {
    WallData[k] = InnerWallRecord{FieldInt(row, f + 1), row.Single(f + 2), row.Single(f + 3),
                                  row.Single(f + 4), row.Single(f + 5)};
  });
}

void DatReader::ReadStepSection() {
  const int end = p_.StepSectionEnd();
  const int lastHead = p_.StepHeads.back();
  for (int i = p_.FirstStepLine(); i < end;) {
    const ParsedLine& line = p_.Lines[static_cast<size_t>(i)];
    if (line.Kind == LineKind::StepHead) {
      EndStep();
      StartStep(Line(i));
      ++i;
    } else if (line.Kind == LineKind::Design) {
      int last = i;
      while (last < end && p_.Lines[static_cast<size_t>(last)].Kind == LineKind::Design) ++last;
      ReadDesign(i, last);
      i = last;
    } else {
      // A line after the design block of the last step stays after the
      // block the writer puts there; after a block between steps it stays
      // in its step, which the writer puts before the block: either way the
      // runner carries it out in the step it stands in.
      const bool afterLastBlock = i > lastHead && designSeenInLastStep_;
      if (afterLastBlock && !keptStep_ && line.Kind != LineKind::Blank) {
        KeptDesignLines.push_back(Line(i));
      } else if (!afterLastBlock) {
        AddStepLine(Line(i));
      }
      ++i;
    }
  }
  EndStep();
  // The runner reads nothing after its end line: what follows is kept as
  // it stands, a DEG line with it.
  if (p_.SectionEnd >= 0) {
    const int from = p_.Lines[static_cast<size_t>(p_.SectionEnd)].Text.starts_with("END") ? p_.SectionEnd + 1
                                                                                          : p_.SectionEnd;
    for (int i = from; i < static_cast<int>(lines_.size()); ++i) KeptTailLines.push_back(Line(i));
  }
}

void DatReader::ReadDesign(int first, int last) {
  if (first > p_.FirstStepLine() && first > p_.StepHeads.back()) designSeenInLastStep_ = true;
  std::vector<std::string> design(lines_.begin() + first, lines_.begin() + last);
  LineCursor designCursor(design);
  ReadDesignBlock(designCursor);
}

void DatReader::StartStep(const std::string& line) {
  step_ = nullptr;
  keptStep_ = false;
  if (RecordCounts.steps < kStepCapacity) {
    ++RecordCounts.steps;
    step_ = &StepData[RecordCounts.steps];
    *step_ = StepRecord{};
    const Fields head(line, kMaxFields);
    step_->number = FieldInt(head, 2);
    step_->name = TextFromField(line, 3);
  } else {
    // A step beyond the table is kept as it stands and written back after
    // the table's steps: the page edits none of them, and a save must not
    // drop the construction sequence's later stages.
    KeptStepLines.push_back(line);
    keptStep_ = true;
  }
}

void DatReader::AddStepLine(const std::string& line) {
  // Every line as written: the runner reads each (an empty one or one it
  // does not know it passes over, saying so), and a line kd rewrote could
  // read otherwise. Only the blanks and tabs before its first word, which
  // no reader heeds, give way to the writer's indent.
  if (keptStep_) {
    KeptStepLines.push_back(line);
  } else if (step_ != nullptr) {
    ++step_->lineCount;
    step_->SetCommandLine(step_->lineCount, TrimBlanks(line, TrimEnds::Leading, " \t"));
  }
}

void DatReader::EndStep() {
  // The blank lines at a step's end are the layout's; the writer puts its own.
  if (keptStep_) {
    while (!KeptStepLines.empty() && IsBlankStepLine(KeptStepLines.back())) {
      KeptStepLines.pop_back();
    }
    KeptStepLines.emplace_back();
  } else if (step_ != nullptr) {
    while (step_->lineCount > 0 && IsBlankStepLine(step_->CommandLine(step_->lineCount))) {
      step_->commandLines.resize(static_cast<size_t>(step_->lineCount));
      --step_->lineCount;
    }
  }
  keptStep_ = false;
  step_ = nullptr;
}

}  // namespace

namespace {
// The model file whose last read failed although it is there (a read
// error, a folder or a pipe in its place, no permission to read).
std::string g_unreadModelFile;
}  // namespace

const std::string& UnreadModelFile() { return g_unreadModelFile; }

bool ReadFromDat() { return ReadFromDat(RecentFiles[1]); }

namespace {

// The model's lines, past an editor's byte-order mark (never text of the
// model: left in, it would hide the first line's keyword). False (errno
// set) when the file cannot be read whole.
bool ReadModelLines(const std::string& path, std::vector<std::string>& lines) {
  return ReadAllLines(path, lines, /*skipByteOrderMark=*/true);
}

}  // namespace

bool ReadFromDat(const std::string& path) {
  RecordCountTable counts;  // every count 0, design counts included
  RecordCounts = counts;
  KeptModelLines.clear();
  KeptStepLines.clear();
  KeptDesignLines.clear();
  KeptTailLines.clear();
  ProfileFromSoils = false;
  ResetDesignDataForReading();

  std::vector<std::string> lines;
  if (!ReadModelLines(path, lines)) {
    // Taken before anything else can change errno: a read error names its
    // own reason, and only a model that does not exist may be saved anew.
    const int err = errno;
    g_unreadModelFile = err == ENOENT ? std::string() : path;
    const std::string reason = err != 0 ? std::strerror(err) : "cannot be read";
    ShowMessage("파일 error" + std::string(CRLF) + path + ": " + reason, MsgIcon::Critical);
    return false;
  }
  g_unreadModelFile.clear();
  DatReader(lines).Run();
  return true;
}

}  // namespace kadon

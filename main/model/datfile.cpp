// The main program's reader and writer of the analysis input file.
#include "main/model/datfile.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "common/genSub.h"
#include "common/numtext.h"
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

// A line the analysis runner carries out as a step command. The design
// program's lines never begin like one.
bool IsStepCommandLine(const std::string& line) {
  const std::string p = LinePrefix(line, 3);
  if (p == "PRO") return IsProfileChange(line);
  for (const char* k : {"BOT", "EXC", "ARC", "FIL", "VOI", "CON", "SLI", "REM", "SUR", "LOA", "SLO", "PRE", "OUT",
                        "RAN", "COU", "PEC", "EAR", "WAT", "GWL", "ITE", "MIN", "GAP", "EGA", "INS", "DEP", "GRO"}) {
    if (p == k) return true;
  }
  return false;
}


// ---------------------------------------------------------------------------
// Writer

// The keyword on a table's first row, as many blanks on the others.
std::string Keyword(const char* keyword, int row) {
  std::string k(keyword);
  return row == 1 ? k : std::string(k.size(), ' ');
}

// The project line and the lines of the model section kept as read.
void WriteProjectLines(std::vector<std::string>& out) {
  out.push_back("PROJECT    " + ProjectData.name);
  out.emplace_back();

  if (!KeptModelLines.empty()) {
    out.insert(out.end(), KeptModelLines.begin(), KeptModelLines.end());
    out.emplace_back();
  }
}

// The SOIL table: a line of number and name, a line of values.
void WriteSoilLines(std::vector<std::string>& out) {
  for (int i = 1; i <= RecordCounts.soils && i <= kSoilCapacity; ++i) {
    const SoilRecord& s = SoilData[i];
    out.push_back(FixedLine(Keyword("SOIL", i)).Blanks(2).Int(s.number).Blanks(2).Text(s.name).str());
    out.push_back(FixedLine()
                      .Blanks(10).Single(s.unitWeight)
                      .At(20).Single(s.submergedWeight)
                      .At(28).Single(s.cohesionTop)
                      .At(36).Single(s.frictionTop)
                      .At(43).Single(s.subgradeTop)
                      .At(55).Single(s.cohesionBottom)
                      .At(65).Single(s.frictionBottom)
                      .At(72).Single(s.subgradeBottom)
                      .str());
  }
  out.emplace_back();
}

// The PROFILE table.
void WriteProfileLines(std::vector<std::string>& out) {
  for (int i = 1; i <= RecordCounts.profiles && i <= kProfileCapacity; ++i) {
    const ProfileRecord& p = ProfileData[i];
    out.push_back(FixedLine(Keyword("PROFILE", i))
                      .Blanks(2).Int(p.number)
                      .At(15).Single(p.bottomDepth)
                      .At(25).Int(p.retainedSoil)
                      .At(32).Int(p.excavationSoil)
                      .str());
  }
  out.emplace_back();
}

// The VWALL table of the wall sections.
void WriteVWallLines(std::vector<std::string>& out) {
  for (int i = 1; i <= RecordCounts.vwalls && i <= kVWallCapacity; ++i) {
    const VWallRecord& v = VWallData[i];
    out.push_back(FixedLine(Keyword("VWALL", i))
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
  }
  out.emplace_back();
}

// The STRUT table.
void WriteStrutLines(std::vector<std::string>& out) {
  for (int i = 1; i <= RecordCounts.struts && i <= kStrutCapacity; ++i) {
    const StrutRecord& s = StrutData[i];
    out.push_back(FixedLine(Keyword("STRUT", i))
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
  }
  out.emplace_back();
}

// The ANCHOR table.
void WriteAnchorLines(std::vector<std::string>& out) {
  for (int i = 1; i <= RecordCounts.anchors && i <= kAnchorCapacity; ++i) {
    const AnchorRecord& a = AnchorData[i];
    out.push_back(FixedLine(Keyword("ANCHOR", i))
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
  }
  out.emplace_back();
}

// The SLAB table.
void WriteSlabLines(std::vector<std::string>& out) {
  for (int i = 1; i <= RecordCounts.slabs && i <= kSlabCapacity; ++i) {
    const SlabRecord& s = SlabData[i];
    out.push_back(FixedLine(Keyword("SLAB", i))
                      .Blanks(2).Int(s.number)
                      .At(13).Single(s.depth)
                      .At(21).Single(s.thickness)
                      .At(31).Single(s.length)
                      .At(41).Single(s.displacement)
                      .str());
  }
  out.emplace_back();
}

// The WALL table of the inner walls.
void WriteInnerWallLines(std::vector<std::string>& out) {
  for (int i = 1; i <= RecordCounts.innerWalls && i <= kInnerWallCapacity; ++i) {
    const InnerWallRecord& w = WallData[i];
    out.push_back(FixedLine(Keyword("WALL", i))
                      .Blanks(2).Int(w.number)
                      .At(13).Single(w.topDepth)
                      .At(23).Single(w.bottomDepth)
                      .At(38).Single(w.thickness)
                      .At(53).Single(w.plasticMoment)
                      .str());
  }
  out.emplace_back();
}

// The single values of the model: division, solution, output and the print points.
void WriteSingleValueLines(std::vector<std::string>& out) {
  out.push_back(FixedLine("Division").At(12).Single(ProjectData.division).str());
  out.push_back(FixedLine("Solution").At(12).Int(ProjectData.solution).str());
  out.push_back(FixedLine("Output").At(12).Int(ProjectData.output).str());
  if (ProjectData.noEcho == -1) out.push_back("NO-ECHO");
  if (!ProjectData.pointsPlus.empty()) {
    out.push_back(FixedLine("Point Plus").At(17).Text(ProjectData.pointsPlus).str());
  }
  if (!ProjectData.pointsMinus.empty()) {
    out.push_back(FixedLine("Point Minus").At(17).Text(ProjectData.pointsMinus).str());
  }
  out.emplace_back();
}

// The model section, table by table in the order the reader expects.
void WriteModelSection(std::vector<std::string>& out) {
  WriteProjectLines(out);
  WriteSoilLines(out);
  WriteProfileLines(out);
  WriteVWallLines(out);
  WriteStrutLines(out);
  WriteAnchorLines(out);
  WriteSlabLines(out);
  WriteInnerWallLines(out);
  WriteSingleValueLines(out);
}

void WriteStepSection(std::vector<std::string>& out) {
  for (int i = 1; i <= RecordCounts.steps && i <= kStepCapacity; ++i) {
    const StepRecord& s = StepData[i];
    out.push_back(FixedLine("STEP ").Int(s.number).Blanks(1).Text(s.name).str());
    // An empty command line ends the step's lines: the reader would end the
    // step there anyway.
    for (int j = 1; j <= s.lineCount && !s.CommandLine(j).empty(); ++j) {
      out.push_back("      " + s.CommandLine(j));
    }
    out.emplace_back();
  }
  // The steps beyond the table, as they were read.
  out.insert(out.end(), KeptStepLines.begin(), KeptStepLines.end());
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
  // The block runs from its DESIGN line to the file's closing END; the
  // blank lines before that END belong to the writer.
  size_t first = 0;
  while (first < fileLines.size() && LinePrefix(fileLines[first], 3) != "DES") ++first;
  if (first == fileLines.size()) return {};
  size_t last = fileLines.size();
  while (last > first + 1) {
    const std::string p = LinePrefix(fileLines[last - 1], 3);
    if (!p.empty() && p != "END") break;
    --last;
  }
  // A step command written there by hand was read into the last step,
  // which is written with it.
  std::vector<std::string> block;
  for (size_t i = first; i < last; ++i) {
    if (!IsStepCommandLine(fileLines[i])) block.push_back(fileLines[i]);
  }
  return block;
}

std::vector<std::string> DatFileLines() {
  std::vector<std::string> out;
  WriteModelSection(out);
  WriteStepSection(out);
  WriteDesignBlock(out);
  out.emplace_back();
  out.push_back("END");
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
    if (FileExists(path) && ReadAllLines(path, onDisk)) {
      const std::vector<std::string> block = DesignBlockOf(onDisk);
      lines.insert(lines.end(), block.begin(), block.end());
    }
    lines.emplace_back();
    lines.push_back("END");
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

// Model-section lines the main program keeps without modelling them.
bool IsKeptPrefix(const std::string& p) {
  for (const char* k : {"UNI", "GAP", "EGA", "MIN", "EAR", "EXC", "FIL"}) {
    if (p == k) return true;
  }
  return false;
}

// A continuation row of a kept line (an earth table's points): its first
// non-blank character is a digit, a sign or a point.
bool IsContinuationRow(std::string_view line) {
  const std::string t = TrimBlanks(line, TrimEnds::Both, " \t");
  if (t.empty()) return false;
  char c = t.front();
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// The keywords that end a table group or a soil group. A group other than
// the profile is not ended by its own keyword (a second keyword line inside
// the group is read as a row whose first value is 0, and skipped).
bool EndsGroup(const std::string& p, std::string_view own) {
  if (p.empty()) return true;
  if (p == own) return false;
  for (const char* k : {"PRO", "VWA", "STR", "ANC", "SLA", "WAL", "SOI", "DIV", "SOL", "POI",
                        "NO-", "OUT", "END", "STE"}) {
    if (p == k) return true;
  }
  // In the model section the kept lines end a group too, so that an earth
  // table's rows are never taken for soils or struts.
  return IsKeptPrefix(p);
}

// A step's command lines run on through OUTPUT (a step command) and, as
// the runner reads them, through every table keyword: the runner takes
// "PROFILE 2 1 1", "PRO 2 1 1" (its profile changes) or a STRUT line inside
// a step for a step command, so kd must not take them for a model table (a
// save would replace the profile) or drop them. The single settings and
// the empty line end the step's lines.
bool EndsStep(const std::string& line) {
  const std::string p = LinePrefix(line, 3);
  if (p.empty()) return true;
  for (const char* k : {"STE", "DES", "END", "DIV", "SOL", "POI", "NO-"}) {
    if (p == k) return true;
  }
  return false;
}

// After the first STEP line the runner reads no model table: a line that
// the main level would read as a table, or drop as unknown, belongs to the
// step above it (the runner carries it out there, an empty line between
// them or not). The steps, the design block, the end line, the settings
// (which the main level reads wherever they stand) and a UNIT line are the
// main level's.
bool BelongsToTheStepAbove(const std::string& p) {
  for (const char* k : {"STE", "DES", "END", "DIV", "SOL", "POI", "NO-", "OUT", "UNI"}) {
    if (p == k) return false;
  }
  return true;
}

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

class DatReader {
public:
  explicit DatReader(const std::vector<std::string>& lines) : cur_(lines) {}
  void Run();

private:
  void ReadProject();
  void ReadPoints();
  void ReadSoils();
  void ReadProfiles();
  void ReadVWalls();
  void ReadStruts();
  void ReadAnchors();
  void ReadSlabs();
  void ReadInnerWalls();
  void ReadStep();
  // The command lines from the current line on into `step` (nullptr: a step
  // beyond the table, kept as text), up to the line that ends them.
  void ReadCommandLines(StepRecord* step);
  void KeepModelLine();

  // The rows of a table group after its keyword line. `fill` fills record
  // `count` from the split row; the keyword line has been stored already.
  template <typename Fill>
  void ReadRows(const char* own, int split, int16_t& count, int capacity, const char* keyword,
                Fill fill);

  LineCursor cur_;
  bool stepSeen_ = false;
  bool pastEnd_ = false;            // the end line after the steps has been read
  bool inDesign_ = false;           // a design block after the steps, up to the next step
  StepRecord* lastStep_ = nullptr;  // the last step read; nullptr beyond the table
};

template <typename Fill>
void DatReader::ReadRows(const char* own, int split, int16_t& count, int capacity,
                         const char* keyword, Fill fill) {
  bool warned = false;
  cur_.Next();
  while (!cur_.AtEnd()) {
    if (EndsGroup(LinePrefix(cur_.Line(), 3), own)) return;
    const Fields row(cur_.Line(), split);
    if (row.Single(1) != 0) {
      if (count < capacity) {
        ++count;
        fill(row, count);
      } else if (!warned) {
        CapacityMessage(keyword, capacity);
        warned = true;
      }
    }
    cur_.Next();
  }
}

void DatReader::Run() {
  while (!cur_.AtEnd()) {
    const std::string& line = cur_.Line();
    std::string p = LinePrefix(line, 3);
    if (p.empty()) {
      cur_.Next();
    } else if (stepSeen_ && (pastEnd_ || inDesign_) && p != "STE" && p != "DES" && p != "END") {
      // After the end line, and in a design block among the steps, the
      // runner reads nothing: neither a table nor a step command is taken
      // from there.
      cur_.Next();
    } else if (stepSeen_ && BelongsToTheStepAbove(p)) {
      ReadCommandLines(lastStep_);
    } else if (p == "PRO") {
      std::string p4 = LinePrefix(line, 4);
      if (p4 == "PROJ") {
        ReadProject();
        cur_.Next();
      } else if (p4 == "PROF" && !IsProfileChange(line)) {
        ReadProfiles();
      } else {
        cur_.Next();  // a profile change outside a step, or an unknown PRO line
      }
    } else if (p == "DIV") {
      const Fields f(line, 2);
      ProjectData.division = f.Single(2) == 0 ? 0.5f : f.Single(2);
      cur_.Next();
    } else if (p == "SOL") {
      ProjectData.solution = FieldInt(Fields(line, 2), 2);
      cur_.Next();
    } else if (p == "NO-") {
      ProjectData.noEcho = -1;
      cur_.Next();
    } else if (p == "OUT") {
      ProjectData.output = FieldInt(Fields(line, 2), 2);
      cur_.Next();
    } else if (p == "POI") {
      ReadPoints();
      cur_.Next();
    } else if (p == "SOI") {
      ReadSoils();
    } else if (p == "VWA") {
      ReadVWalls();
    } else if (p == "STR") {
      ReadStruts();
    } else if (p == "ANC") {
      ReadAnchors();
    } else if (p == "SLA") {
      ReadSlabs();
    } else if (p == "WAL") {
      ReadInnerWalls();
    } else if (p == "STE") {
      stepSeen_ = true;
      inDesign_ = false;
      ReadStep();
    } else if (p == "DES") {
      inDesign_ = stepSeen_;
      ReadDesignBlock(cur_);
    } else if (!stepSeen_ && IsKeptPrefix(p)) {
      KeepModelLine();
    } else {
      if (p == "END" && stepSeen_) pastEnd_ = true;
      cur_.Next();  // END and anything unknown
    }
  }
}

void DatReader::ReadProject() {
  // The whole name, commas included: a name of many words must survive a
  // save.
  ProjectData.name = TextFromField(cur_.Line(), 2);
}

void DatReader::ReadPoints() {
  std::string upper = LinePrefix(cur_.Line(), std::string::npos);
  const Fields f(cur_.Line(), kMaxFields);
  if (upper.find("PLU") != std::string::npos) {
    ProjectData.pointsPlus = f.Rest(3);
  } else if (upper.find("MIN") != std::string::npos) {
    ProjectData.pointsMinus = f.Rest(3);
  }
}

void DatReader::KeepModelLine() {
  KeptModelLines.push_back(cur_.Line());
  cur_.Next();
  while (!cur_.AtEnd() && IsContinuationRow(cur_.Line())) {
    KeptModelLines.push_back(cur_.Line());
    cur_.Next();
  }
}

// Two lines a soil; each soil also seeds the profile layer of its position
// (the soil's number for the layer and both sides, field 1 of the property
// line for the bottom), which a PROFILE group replaces.
void DatReader::ReadSoils() {
  auto readSoil = [this](const Fields& soilLine, int k, int numberField) {
    SoilRecord s;
    s.number = FieldInt(soilLine, numberField);
    s.name = soilLine.Rest(numberField + 1);
    // The property line, whatever it holds; a soil line at the end of the
    // file has none and gets zeros.
    cur_.Next();
    ReadSoilPropertyLine(cur_.AtEnd() ? std::string() : cur_.Line(), s);
    SoilData[k] = s;
    ProfileData[k] = ProfileRecord{s.number, s.unitWeight, s.number, s.number};
    RecordCounts.soils = static_cast<int16_t>(k);
    RecordCounts.profiles = static_cast<int16_t>(k);
  };

  readSoil(Fields(cur_.Line(), kMaxFields), 1, 2);
  bool warned = false;
  while (!cur_.AtEnd()) {
    cur_.Next();
    if (cur_.AtEnd() || EndsGroup(LinePrefix(cur_.Line(), 3), "SOI")) return;
    const Fields row(cur_.Line(), kMaxFields);
    if (row.Single(1) != 0 && RecordCounts.soils < kSoilCapacity) {
      readSoil(row, RecordCounts.soils + 1, 1);
      continue;
    }
    // A row numbered 0, or one beyond the table, goes with its property
    // line, so that the soils after it stay in step.
    if (row.Single(1) != 0 && !warned) {
      CapacityMessage("SOIL", kSoilCapacity);
      warned = true;
    }
    cur_.Next();
  }
}

void DatReader::ReadProfiles() {
  const Fields first(cur_.Line(), 5);
  ProfileData[1] = ProfileRecord{FieldInt(first, 2), first.Single(3), FieldInt(first, 4), FieldInt(first, 5)};
  RecordCounts.profiles = 1;
  // Unlike the other groups, a profile group ends at its own keyword too.
  ReadRows("", 10, RecordCounts.profiles, kProfileCapacity, "PROFILE", [](const Fields& row, int k) {
    ProfileRecord p{FieldInt(row, 1), row.Single(2), FieldInt(row, 3), FieldInt(row, 4)};
    if (p.excavationSoil == 0) p.excavationSoil = p.retainedSoil;
    ProfileData[k] = p;
  });
}

void DatReader::ReadVWalls() {
  auto fill = [](const Fields& row, int k, int f) {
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
  };
  fill(Fields(cur_.Line(), 11), 1, 1);
  RecordCounts.vwalls = 1;
  ReadRows("VWA", 11, RecordCounts.vwalls, kVWallCapacity, "VWALL",
           [&](const Fields& row, int k) { fill(row, k, 0); });
}

void DatReader::ReadStruts() {
  auto fill = [](const Fields& row, int k, int f) {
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
  };
  fill(Fields(cur_.Line(), 10), 1, 1);
  RecordCounts.struts = 1;
  ReadRows("STR", 10, RecordCounts.struts, kStrutCapacity, "STRUT",
           [&](const Fields& row, int k) { fill(row, k, 0); });
}

void DatReader::ReadAnchors() {
  auto fill = [](const Fields& row, int k, int f) {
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
  };
  fill(Fields(cur_.Line(), 10), 1, 1);
  RecordCounts.anchors = 1;
  ReadRows("ANC", 10, RecordCounts.anchors, kAnchorCapacity, "ANCHOR",
           [&](const Fields& row, int k) { fill(row, k, 0); });
}

void DatReader::ReadSlabs() {
  auto fill = [](const Fields& row, int k, int f) {
    SlabData[k] = SlabRecord{FieldInt(row, f + 1), row.Single(f + 2), row.Single(f + 3),
                             row.Single(f + 4), row.Single(f + 5)};
  };
  fill(Fields(cur_.Line(), 10), 1, 1);
  RecordCounts.slabs = 1;
  ReadRows("SLA", 10, RecordCounts.slabs, kSlabCapacity, "SLAB",
           [&](const Fields& row, int k) { fill(row, k, 0); });
}

void DatReader::ReadInnerWalls() {
  auto fill = [](const Fields& row, int k, int f) {
    WallData[k] = InnerWallRecord{FieldInt(row, f + 1), row.Single(f + 2), row.Single(f + 3),
                                  row.Single(f + 4), row.Single(f + 5)};
  };
  fill(Fields(cur_.Line(), 10), 1, 1);
  RecordCounts.innerWalls = 1;
  ReadRows("WAL", 10, RecordCounts.innerWalls, kInnerWallCapacity, "WALL",
           [&](const Fields& row, int k) { fill(row, k, 0); });
}

void DatReader::ReadStep() {
  StepRecord* step = nullptr;
  if (RecordCounts.steps < kStepCapacity) {
    ++RecordCounts.steps;
    step = &StepData[RecordCounts.steps];
    *step = StepRecord{};
    const Fields head(cur_.Line(), kMaxFields);
    step->number = FieldInt(head, 2);
    step->name = TextFromField(cur_.Line(), 3);
  } else {
    // A step beyond the table is kept as it stands and written back after
    // the table's steps: the page edits none of them, and a save must not
    // drop the construction sequence's later stages.
    KeptStepLines.push_back(cur_.Line());
  }
  cur_.Next();
  lastStep_ = step;
  if (step == nullptr) KeptStepLines.emplace_back();
  ReadCommandLines(step);
}

void DatReader::ReadCommandLines(StepRecord* step) {
  // A kept step's lines go before the empty line that ends its block.
  const bool kept = step == nullptr && !KeptStepLines.empty() && KeptStepLines.back().empty();
  if (kept) KeptStepLines.pop_back();
  while (!cur_.AtEnd() && !EndsStep(cur_.Line())) {
    std::string command = Fields(cur_.Line(), kMaxFields).Rest(1);
    // A line of separators only would end the step at the next reading.
    if (step == nullptr && !command.empty()) KeptStepLines.push_back(cur_.Line());
    if (step != nullptr && !command.empty() && step->lineCount < INT16_MAX) {
      ++step->lineCount;
      step->SetCommandLine(step->lineCount, std::move(command));
    }
    cur_.Next();
  }
  if (kept) KeptStepLines.emplace_back();
}

}  // namespace

bool IsProfileChange(std::string_view line) {
  if (LinePrefix(line, 4) != "PROF") return false;
  const std::string second = Fields(line, 2).Text(2);
  return !second.empty() && (second[0] == 'C' || second[0] == 'c');
}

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

// The runner carries out a step command written after the design block (a
// hand edit of the last step lands there) in the last step. The design
// reading would drop it, and the next save with it: it is moved up to the
// end of the last step's lines, an earth table with its rows.
void MoveStepCommandsBeforeDesign(std::vector<std::string>& lines) {
  size_t design = 0;
  bool stepSeen = false;
  while (design < lines.size() && LinePrefix(lines[design], 3) != "DES") {
    stepSeen = stepSeen || LinePrefix(lines[design], 3) == "STE";
    ++design;
  }
  if (!stepSeen || design == lines.size()) return;
  std::vector<std::string> moved;
  std::vector<std::string> kept;
  bool tableRows = false;  // the rows of an earth table just moved
  for (size_t i = design + 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string p = LinePrefix(line, 3);
    if (p == "END" || p == "DEG") {
      kept.insert(kept.end(), lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end());
      break;
    }
    const bool row = tableRows && !p.empty() && static_cast<unsigned char>(p[0]) < 'A';
    if (row || IsStepCommandLine(line)) {
      moved.push_back(line);
      tableRows = row || p == "EAR";
    } else {
      kept.push_back(line);
      tableRows = false;
    }
  }
  if (moved.empty()) return;
  // After the last step's last line, before the blank lines that end it.
  size_t at = design;
  while (at > 0 && LinePrefix(lines[at - 1], 3).empty()) --at;
  std::vector<std::string> out(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(at));
  out.insert(out.end(), moved.begin(), moved.end());
  out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(at),
             lines.begin() + static_cast<std::ptrdiff_t>(design) + 1);
  out.insert(out.end(), kept.begin(), kept.end());
  lines = std::move(out);
}

}  // namespace

bool ReadFromDat(const std::string& path) {
  RecordCountTable counts;  // every count 0, design counts included
  RecordCounts = counts;
  KeptModelLines.clear();
  KeptStepLines.clear();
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
  MoveStepCommandsBeforeDesign(lines);
  DatReader(lines).Run();
  return true;
}

}  // namespace kadon

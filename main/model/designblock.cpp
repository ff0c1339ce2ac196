// The design block of the analysis input file, where the outside design
// program finds the design data.
// Declared in main/model/datlines.h.
//
// Layout: "DESIGN", an empty line, then one block per member, each followed
// by an empty line. Every value of a line is preceded by 4 blanks; numbers
// are the file's number text (sign slot, digits, one trailing blank), texts
// are written as held, an empty text as "0" so that the fields after it
// keep their places.
//
//   wall segment, by the first two letters of its size name (or, when they
//   are none of these, of its library kind's name, "HP" for "H-"):
//     H-  HPILE top bottom / HPSIZE name Z / HPOPTION factor unsupported used
//     SP  SHEET top bottom / SPSIZE name Z Aw / SPOPTION factor compression
//         shear bending-reduction shear-reduction used
//     CI  CIP top bottom / CISIZE name / CIOPTION factor concrete tension
//         rebar count shear-rebar spacing used
//     SC  SCW top bottom / SCSIZE name Z / SCOPTION factor diameter
//         hp-factor hp-unsupported used
//     DW  D-WALL top bottom / DWSIZE name / DWMETHOD method / DWOPTION
//         temporary permanent concrete rebar [step, when checked]
//   DSTRUT depth / STSIZE name I Z ix iy / STOPTION factor load span-strong
//     span-weak used / STCORNER spacing angle span-strong span-weak
//     bolt-stress bolt-area bolts
//   DWALE depth / WASIZE name A I Z / WAOPTION factor fixity span used
//   TIMBER top bottom / TIOPTION bending shear flange reduction
//   DANCHOR depth / ANSIZE name A fpu fpy / ANTAU ("  " layer "  " friction)
//     per profile layer / ANOPTION free anchorage drill axial safety method
//     margin set-loss
//
// Members are told by the first three letters of their first line; inside a
// member its own lines are read and every other line is passed over, up to
// the next member's first line.
#include <string_view>

#include "common/genSub.h"
#include "common/numtext.h"
#include "main/model/datlines.h"
#include "main/model/designdata.h"
#include "main/model/modeldata.h"
#include "platform/core/ui.h"

namespace kadon {
namespace {

// ---------------------------------------------------------------------------
// Writer

class DesignLine {
public:
  explicit DesignLine(const char* keyword) : text_(keyword) {}
  DesignLine& Num(float v) {
    text_ += "    " + Str(v) + " ";
    return *this;
  }
  DesignLine& Num(int16_t v) {
    text_ += "    " + Str(v) + " ";
    return *this;
  }
  DesignLine& Text(const std::string& s) {
    text_ += "    " + (s.empty() ? std::string("0") : s);
    return *this;
  }
  DesignLine& Blanks() {
    text_ += "    ";
    return *this;
  }
  operator std::string() const { return text_; }

private:
  std::string text_;
};

void WriteWallSegments(std::vector<std::string>& out) {
  int hpile = 0, sheet = 0, cip = 0, scw = 0, dwall = 0;
  for (int i = 1; i <= RecordCounts.designWalls && i <= kDesignWallCapacity; ++i) {
    const DesignWallSegmentRecord& s = DesignWallSegment[i];
    const std::string family = SegmentBlockFamily(s);
    // An option record beyond its table is never written.
    if (family == "H-") {
      out.push_back(DesignLine("HPILE").Num(s.topDepth).Num(s.bottomDepth));
      out.push_back(DesignLine("HPSIZE").Text(s.sizeName).Num(s.sectionModulus));
      if (++hpile <= kWallOptionCapacity) {
        const HPileOptionRecord& o = HPileOption[hpile];
        out.push_back(DesignLine("HPOPTION").Num(o.increaseFactor).Num(o.unsupportedLength)
                          .Num(o.usedReduction));
      }
    } else if (family == "SP") {
      out.push_back(DesignLine("SHEET").Num(s.topDepth).Num(s.bottomDepth));
      out.push_back(DesignLine("SPSIZE").Text(s.sizeName).Num(s.sectionModulus).Num(s.webArea));
      if (++sheet <= kWallOptionCapacity) {
        const SheetPileOptionRecord& o = SheetPileOption[sheet];
        out.push_back(DesignLine("SPOPTION").Num(o.increaseFactor).Num(o.allowCompression)
                          .Num(o.allowShear).Num(o.bendingReduction).Num(o.shearReduction)
                          .Num(o.usedReduction));
      }
    } else if (family == "CI") {
      out.push_back(DesignLine("CIP").Num(s.topDepth).Num(s.bottomDepth));
      out.push_back(DesignLine("CISIZE").Text(s.sizeName));
      if (++cip <= kWallOptionCapacity) {
        const CipOptionRecord& o = CipOption[cip];
        out.push_back(DesignLine("CIOPTION").Num(o.increaseFactor).Num(o.concreteStrength)
                          .Num(o.rebarAllowTension).Text(o.rebarSpec).Num(o.minRebarCount)
                          .Text(o.shearRebarSpec).Num(o.shearRebarSpacing).Num(o.usedReduction));
      }
    } else if (family == "SC") {
      out.push_back(DesignLine("SCW").Num(s.topDepth).Num(s.bottomDepth));
      out.push_back(DesignLine("SCSIZE").Text(s.sizeName).Num(s.sectionModulus));
      if (++scw <= kWallOptionCapacity) {
        const ScwOptionRecord& o = ScwOption[scw];
        out.push_back(DesignLine("SCOPTION").Num(o.increaseFactor).Num(o.diameter)
                          .Num(o.hpIncreaseFactor).Num(o.hpUnsupportedLength)
                          .Num(o.usedReduction));
      }
    } else if (family == "DW") {
      out.push_back(DesignLine("D-WALL").Num(s.topDepth).Num(s.bottomDepth));
      out.push_back(DesignLine("DWSIZE").Text(s.sizeName));
      if (++dwall <= kWallOptionCapacity) {
        const DWallOptionRecord& o = DWallOption[dwall];
        out.push_back(DesignLine("DWMETHOD").Num(o.designMethod));
        DesignLine line("DWOPTION");
        line.Num(o.temporaryFactor).Num(o.permanentFactor).Num(o.concreteStrength)
            .Num(o.rebarStrength);
        // Without the permanent-state check the line ends with the blanks
        // that would have preceded the step.
        if (o.permanentCheck == -1) {
          line.Num(o.permanentStep);
        } else {
          line.Blanks();
        }
        out.push_back(line);
      }
    } else {
      continue;  // no family: the segment is not written
    }
    out.emplace_back();
  }
}

void WriteStruts(std::vector<std::string>& out) {
  for (int i = 1; i <= RecordCounts.designStruts && i <= kDesignStrutCapacity; ++i) {
    const DesignStrutRecord& s = DesignStrut[i];
    out.push_back(DesignLine("DSTRUT").Num(s.depth));
    out.push_back(DesignLine("STSIZE").Text(s.sizeName).Num(s.inertia).Num(s.sectionModulus)
                      .Num(s.radiusX).Num(s.radiusY));
    out.push_back(DesignLine("STOPTION").Num(s.increaseFactor).Num(s.selfWeightLoad)
                      .Num(s.spanStrong).Num(s.spanWeak).Num(s.usedReduction));
    out.push_back(DesignLine("STCORNER").Num(s.cornerSpacing).Num(s.cornerAngle)
                      .Num(s.cornerSpanStrong).Num(s.cornerSpanWeak).Num(s.boltStress)
                      .Num(s.boltArea).Num(s.minBolts));
    out.emplace_back();
  }
}

void WriteWales(std::vector<std::string>& out) {
  for (int i = 1; i <= RecordCounts.designWales && i <= kDesignWaleCapacity; ++i) {
    const DesignWaleRecord& w = DesignWale[i];
    out.push_back(DesignLine("DWALE").Num(w.depth));
    out.push_back(DesignLine("WASIZE").Text(w.sizeName).Num(w.area).Num(w.inertia)
                      .Num(w.sectionModulus));
    out.push_back(DesignLine("WAOPTION").Num(w.increaseFactor).Num(w.fixity)
                      .Num(w.tributarySpan).Num(w.usedReduction));
    out.emplace_back();
  }
}

void WriteTimbers(std::vector<std::string>& out) {
  for (int i = 1; i <= RecordCounts.designTimbers && i <= kDesignTimberCapacity; ++i) {
    const DesignTimberRecord& t = DesignTimber[i];
    out.push_back(DesignLine("TIMBER").Num(t.topDepth).Num(t.bottomDepth));
    out.push_back(DesignLine("TIOPTION").Num(t.allowBending).Num(t.allowShear)
                      .Num(t.flangeWidth).Num(t.pressureReduction));
    out.emplace_back();
  }
}

// "ANTAU", then per profile layer two blanks, the layer's number, two
// blanks and the friction, each number with its sign slot and no trailing
// blank.
std::string FrictionLine(const DesignAnchorRecord& a) {
  std::string line = "ANTAU";
  for (int k = 1; k <= RecordCounts.profiles && k <= kFrictionLayers; ++k) {
    line += "  " + Str(ProfileData[k].number) + "  " + Str(a.friction[k]);
  }
  return line;
}

void WriteAnchors(std::vector<std::string>& out) {
  for (int i = 1; i <= RecordCounts.designAnchors && i <= kDesignAnchorCapacity; ++i) {
    const DesignAnchorRecord& a = DesignAnchor[i];
    out.push_back(DesignLine("DANCHOR").Num(a.depth));
    out.push_back(DesignLine("ANSIZE").Text(a.sizeName).Num(a.area).Num(a.tensileStrength)
                      .Num(a.yieldStrength));
    out.push_back(FrictionLine(a));
    out.push_back(DesignLine("ANOPTION").Num(a.minFreeLength).Num(a.minAnchorLength)
                      .Num(a.drillDiameter).Num(a.minAxialForce).Num(a.safetyFactor)
                      .Num(a.freeLengthMethod).Num(a.freeMargin).Num(a.setLoss));
    out.emplace_back();
  }
}

// ---------------------------------------------------------------------------
// Reader

enum class Member { None, HPile, Sheet, Cip, Scw, DWall, Strut, Wale, Timber, Anchor, Skipped };

Member MemberOf(const std::string& prefix) {
  struct Entry {
    const char* prefix;
    Member member;
  };
  static constexpr Entry kMembers[] = {
      {"HPI", Member::HPile}, {"SHE", Member::Sheet}, {"CIP", Member::Cip},
      {"SCW", Member::Scw},   {"D-W", Member::DWall}, {"DST", Member::Strut},
      {"DWA", Member::Wale},  {"TIM", Member::Timber}, {"DAN", Member::Anchor}};
  for (const Entry& e : kMembers) {
    if (prefix == e.prefix) return e.member;
  }
  return Member::None;
}

// A text field; "0" stands for an empty text.
std::string TextField(const Fields& line, int k) { return line.Text(k) == "0" ? std::string() : line.Text(k); }

// A reduction read as 0 is taken as no reduction.
float Reduction(const Fields& line, int k) { return line.Single(k) == 0 ? 1.0f : line.Single(k); }

void CapacityMessage(const std::string& member, int capacity) {
  ShowMessage("설계자료 " + member + ": " + std::to_string(capacity) +
                  "개까지만 읽을 수 있습니다. 나머지 자료는 읽지 않습니다.",
              MsgIcon::Exclamation);
}

class DesignReader {
public:
  explicit DesignReader(LineCursor& cur) : cur_(cur) {}
  void Run();

private:
  void StartMember(Member m);
  void StartWallSegment(Member m);
  bool Overflows(int count, int capacity, bool& warned, const std::string& member);
  void MemberLine();
  // One line of each member's block, told apart by its first three letters.
  void HPileLine(const std::string& prefix, DesignWallSegmentRecord& seg, int16_t segmentNo);
  void SheetPileLine(const std::string& prefix, DesignWallSegmentRecord& seg, int16_t segmentNo);
  void CipLine(const std::string& prefix, DesignWallSegmentRecord& seg, int16_t segmentNo);
  void ScwLine(const std::string& prefix, DesignWallSegmentRecord& seg, int16_t segmentNo);
  void DWallLine(const std::string& prefix, DesignWallSegmentRecord& seg, int16_t segmentNo);
  void StrutLine(const std::string& prefix);
  void WaleLine(const std::string& prefix);
  void TimberLine(const std::string& prefix);
  void AnchorLine(const std::string& prefix);

  LineCursor& cur_;
  std::string line_;  // the member's line being read
  Member member_ = Member::None;
  int segment_ = 0;
  int familyCount_[5] = {};  // H-pile, sheet pile, CIP, SCW, D-wall
  int option_ = 0;           // the current segment's option record
  int strut_ = 0, wale_ = 0, timber_ = 0, anchor_ = 0;
  bool warnedSegments_ = false, warnedStruts_ = false, warnedWales_ = false;
  bool warnedTimbers_ = false, warnedAnchors_ = false;
  bool warnedFamily_[5] = {};
};

void DesignReader::Run() {
  DesignSectionFlags.designBlock = -1;
  // Up to the first member: empty lines are passed over, anything else ends
  // the block and goes back to the main level.
  cur_.Next();
  while (!cur_.AtEnd()) {
    std::string prefix = LinePrefix(cur_.Line(), 3);
    if (prefix.empty()) {
      cur_.Next();
      continue;
    }
    if (MemberOf(prefix) == Member::None) return;
    break;
  }
  // From the first member on, every line belongs to a member: the lines
  // after the last member (END included) are passed over inside it.
  while (!cur_.AtEnd()) {
    StartMember(MemberOf(LinePrefix(cur_.Line(), 3)));
    cur_.Next();
    while (!cur_.AtEnd() && MemberOf(LinePrefix(cur_.Line(), 3)) == Member::None) {
      if (member_ != Member::Skipped) MemberLine();
      cur_.Next();
    }
  }
}

bool DesignReader::Overflows(int count, int capacity, bool& warned, const std::string& member) {
  if (count < capacity) return false;
  if (!warned) CapacityMessage(member, capacity);
  warned = true;
  member_ = Member::Skipped;
  return true;
}

void DesignReader::StartMember(Member m) {
  line_ = cur_.Line();
  // The member's line: its keyword and its depths.
  const Fields fields(line_, 3);
  switch (m) {
    case Member::HPile:
    case Member::Sheet:
    case Member::Cip:
    case Member::Scw:
    case Member::DWall:
      StartWallSegment(m);
      return;
    case Member::Strut:
      DesignSectionFlags.strutDesign = -1;
      if (Overflows(strut_, kDesignStrutCapacity, warnedStruts_, "스트러트(DSTRUT)")) return;
      RecordCounts.designStruts = static_cast<int16_t>(++strut_);
      if (fields.Single(2) != 0) DesignStrut[strut_].depth = fields.Single(2);
      break;
    case Member::Wale:
      DesignSectionFlags.waleOrTimberDesign = -1;
      if (Overflows(wale_, kDesignWaleCapacity, warnedWales_, "띠장(DWALE)")) return;
      RecordCounts.designWales = static_cast<int16_t>(++wale_);
      if (fields.Single(2) != 0) DesignWale[wale_].depth = fields.Single(2);
      break;
    case Member::Timber:
      DesignSectionFlags.waleOrTimberDesign = -1;
      if (Overflows(timber_, kDesignTimberCapacity, warnedTimbers_, "토류판(TIMBER)")) return;
      RecordCounts.designTimbers = static_cast<int16_t>(++timber_);
      if (fields.Single(3) != 0) {
        DesignTimber[timber_].topDepth = fields.Single(2);
        DesignTimber[timber_].bottomDepth = fields.Single(3);
      }
      break;
    case Member::Anchor:
      DesignSectionFlags.anchorDesign = -1;
      if (Overflows(anchor_, kDesignAnchorCapacity, warnedAnchors_, "앵커(DANCHOR)")) return;
      RecordCounts.designAnchors = static_cast<int16_t>(++anchor_);
      if (fields.Single(2) != 0) DesignAnchor[anchor_].depth = fields.Single(2);
      break;
    case Member::None:
    case Member::Skipped:
      break;
  }
  member_ = m;
}

void DesignReader::StartWallSegment(Member m) {
  DesignSectionFlags.wallDesign = -1;
  const int family = static_cast<int>(m) - static_cast<int>(Member::HPile);
  static const char* const kFamilyNames[] = {"HPILE", "SHEET", "CIP", "SCW", "D-WALL"};
  if (Overflows(segment_, kDesignWallCapacity, warnedSegments_, "벽체 구간")) return;
  if (Overflows(familyCount_[family], kWallOptionCapacity, warnedFamily_[family],
                std::string(kFamilyNames[family]) + " 구간")) {
    return;
  }
  ++segment_;
  option_ = ++familyCount_[family];
  RecordCounts.designWalls = static_cast<int16_t>(segment_);
  int16_t* optionCounts[] = {&RecordCounts.hpileOptions, &RecordCounts.sheetPileOptions,
                             &RecordCounts.cipOptions, &RecordCounts.scwOptions,
                             &RecordCounts.dwallOptions};
  *optionCounts[family] = static_cast<int16_t>(option_);

  const Fields fields(line_, 3);
  DesignWallSegmentRecord& s = DesignWallSegment[segment_];
  s.segmentNo = static_cast<int16_t>(segment_);
  static const char* const kFamilyLetters[] = {"H-", "SP", "CI", "SC", "DW"};
  s.readFamily = kFamilyLetters[family];
  // A sheet-pile or soil-cement segment takes its depths only when they
  // differ.
  bool equalDepthsKept = m == Member::Sheet || m == Member::Scw;
  if (!equalDepthsKept || fields.Single(2) != fields.Single(3)) {
    s.topDepth = fields.Single(2);
    s.bottomDepth = fields.Single(3);
  }
  member_ = m;
}

void DesignReader::MemberLine() {
  const std::string prefix = LinePrefix(cur_.Line(), 3);
  line_ = cur_.Line();
  const int16_t segmentNo = static_cast<int16_t>(segment_);
  DesignWallSegmentRecord& seg = DesignWallSegment[segment_];
  switch (member_) {
    case Member::HPile: HPileLine(prefix, seg, segmentNo); break;
    case Member::Sheet: SheetPileLine(prefix, seg, segmentNo); break;
    case Member::Cip: CipLine(prefix, seg, segmentNo); break;
    case Member::Scw: ScwLine(prefix, seg, segmentNo); break;
    case Member::DWall: DWallLine(prefix, seg, segmentNo); break;
    case Member::Strut: StrutLine(prefix); break;
    case Member::Wale: WaleLine(prefix); break;
    case Member::Timber: TimberLine(prefix); break;
    case Member::Anchor: AnchorLine(prefix); break;
    case Member::None:
    case Member::Skipped:
      break;
  }
}

void DesignReader::HPileLine(const std::string& prefix, DesignWallSegmentRecord& seg,
                             int16_t segmentNo) {
  if (prefix == "HPS") {
    const Fields fields(line_, 3);
    seg.sizeName = TextField(fields, 2);
    seg.sectionModulus = fields.Single(3);
  } else if (prefix == "HPO") {
    const Fields fields(line_, 4);
    HPileOptionRecord& o = HPileOption[option_];
    o.segmentNo = segmentNo;
    o.increaseFactor = fields.Single(2);
    o.unsupportedLength = fields.Single(3);
    o.usedReduction = Reduction(fields, 4);
  }
}

void DesignReader::SheetPileLine(const std::string& prefix, DesignWallSegmentRecord& seg,
                                 int16_t segmentNo) {
  if (prefix == "SPS") {
    const Fields fields(line_, 4);
    seg.sizeName = TextField(fields, 2);
    seg.sectionModulus = fields.Single(3);
    seg.webArea = fields.Single(4);
  } else if (prefix == "SPO") {
    const Fields fields(line_, 7);
    SheetPileOptionRecord& o = SheetPileOption[option_];
    o.segmentNo = segmentNo;
    o.increaseFactor = fields.Single(2);
    o.allowCompression = fields.Single(3);
    o.allowShear = fields.Single(4);
    o.bendingReduction = Reduction(fields, 5);
    o.shearReduction = Reduction(fields, 6);
    o.usedReduction = Reduction(fields, 7);
  }
}

void DesignReader::CipLine(const std::string& prefix, DesignWallSegmentRecord& seg,
                           int16_t segmentNo) {
  if (prefix == "CIS") {
    const Fields fields(line_, 3);
    seg.sizeName = TextField(fields, 2);
  } else if (prefix == "CIO") {
    const Fields fields(line_, 9);
    CipOptionRecord& o = CipOption[option_];
    o.segmentNo = segmentNo;
    o.increaseFactor = fields.Single(2);
    o.concreteStrength = fields.Single(3);
    o.rebarAllowTension = fields.Single(4);
    o.rebarSpec = TextField(fields, 5);
    o.minRebarCount = fields.Single(6);
    o.shearRebarSpec = TextField(fields, 7);
    o.shearRebarSpacing = fields.Single(8);
    o.usedReduction = Reduction(fields, 9);
  }
}

void DesignReader::ScwLine(const std::string& prefix, DesignWallSegmentRecord& seg,
                           int16_t segmentNo) {
  if (prefix == "SCS") {
    const Fields fields(line_, 3);
    seg.sizeName = TextField(fields, 2);
    seg.sectionModulus = fields.Single(3);
  } else if (prefix == "SCO") {
    const Fields fields(line_, 6);
    ScwOptionRecord& o = ScwOption[option_];
    o.segmentNo = segmentNo;
    o.increaseFactor = fields.Single(2);
    o.diameter = fields.Single(3);
    o.hpIncreaseFactor = fields.Single(4);
    o.hpUnsupportedLength = fields.Single(5);
    o.usedReduction = Reduction(fields, 6);
  }
}

void DesignReader::DWallLine(const std::string& prefix, DesignWallSegmentRecord& seg,
                             int16_t segmentNo) {
  if (prefix == "DWS") {
    const Fields fields(line_, 3);
    seg.sizeName = TextField(fields, 2);
    seg.sectionModulus = fields.Single(3);
  } else if (prefix == "DWM") {
    const Fields fields(line_, 2);
    DWallOption[option_].designMethod = FieldInt(fields, 2);
  } else if (prefix == "DWO") {
    const Fields fields(line_, 8);
    DWallOptionRecord& o = DWallOption[option_];
    o.segmentNo = segmentNo;
    o.temporaryFactor = fields.Single(2);
    o.permanentFactor = fields.Single(3);
    o.concreteStrength = fields.Single(4);
    o.rebarStrength = fields.Single(5);  // the leading number: a word reads as 0
    o.permanentStep = FieldInt(fields, 6);
    if (o.permanentStep != 0) o.permanentCheck = -1;
  }
}

void DesignReader::StrutLine(const std::string& prefix) {
  DesignStrutRecord& s = DesignStrut[strut_];
  if (prefix == "STS") {
    const Fields fields(line_, 6);
    s.sizeName = TextField(fields, 2);
    s.inertia = fields.Single(3);
    s.sectionModulus = fields.Single(4);
    s.radiusX = fields.Single(5);
    s.radiusY = fields.Single(6);
  } else if (prefix == "STO") {
    const Fields fields(line_, 6);
    s.increaseFactor = fields.Single(2);
    s.selfWeightLoad = fields.Single(3);
    s.spanStrong = fields.Single(4);
    s.spanWeak = fields.Single(5);
    s.usedReduction = Reduction(fields, 6);
  } else if (prefix == "STC") {
    const Fields fields(line_, 8);
    s.cornerSpacing = fields.Single(2);
    s.cornerAngle = fields.Single(3);
    s.cornerSpanStrong = fields.Single(4);
    s.cornerSpanWeak = fields.Single(5);
    s.boltStress = fields.Single(6);
    s.boltArea = fields.Single(7);
    s.minBolts = fields.Single(8);
  }
}

void DesignReader::WaleLine(const std::string& prefix) {
  DesignWaleRecord& w = DesignWale[wale_];
  if (prefix == "WAS") {
    const Fields fields(line_, 5);
    w.sizeName = TextField(fields, 2);
    w.area = fields.Single(3);
    w.inertia = fields.Single(4);
    w.sectionModulus = fields.Single(5);
  } else if (prefix == "WAO") {
    const Fields fields(line_, 5);
    w.increaseFactor = fields.Single(2);
    w.fixity = FieldInt(fields, 3);
    w.tributarySpan = fields.Single(4);
    w.usedReduction = Reduction(fields, 5);
  }
}

void DesignReader::TimberLine(const std::string& prefix) {
  if (prefix == "TIO") {
    const Fields fields(line_, 5);
    DesignTimberRecord& t = DesignTimber[timber_];
    t.allowBending = fields.Single(2);
    t.allowShear = fields.Single(3);
    t.flangeWidth = fields.Single(4);
    t.pressureReduction = fields.Single(5);
  }
}

void DesignReader::AnchorLine(const std::string& prefix) {
  DesignAnchorRecord& a = DesignAnchor[anchor_];
  if (prefix == "ANS") {
    const Fields fields(line_, 5);
    a.sizeName = TextField(fields, 2);
    a.area = fields.Single(3);
    a.tensileStrength = fields.Single(4);
    a.yieldStrength = fields.Single(5);
  } else if (prefix == "ANT") {
    // Pairs of layer number and friction after the keyword, taken by
    // position, up to the first layer number 0, at most one pair per
    // profile layer.
    int layers = RecordCounts.profiles < kFrictionLayers ? RecordCounts.profiles
                                                        : kFrictionLayers;
    const Fields fields(line_, 1 + 2 * (layers > 0 ? layers : 0));
    for (int k = 1; k <= layers && fields.Single(2 * k) != 0; ++k) {
      a.friction[k] = fields.Single(2 * k + 1);
    }
  } else if (prefix == "ANO") {
    const Fields fields(line_, 9);
    a.minFreeLength = fields.Single(2);
    a.minAnchorLength = fields.Single(3);
    a.drillDiameter = fields.Single(4);
    a.minAxialForce = fields.Single(5);
    a.safetyFactor = fields.Single(6);
    a.freeLengthMethod = FieldInt(fields, 7);
    a.freeMargin = fields.Single(8);
    a.setLoss = fields.Single(9);
  }
}

}  // namespace

int FirstSegmentWithoutBlock() {
  for (int i = 1; i <= RecordCounts.designWalls && i <= kDesignWallCapacity; ++i) {
    if (SegmentBlockFamily(DesignWallSegment[i]).empty()) return i;
  }
  return 0;
}

void WriteDesignBlock(std::vector<std::string>& out) {
  // Any design data at all makes a block: wales or timber alone included.
  const RecordCountTable& c = RecordCounts;
  if (c.designWalls <= 0 && c.hpileOptions <= 0 && c.sheetPileOptions <= 0 &&
      c.cipOptions <= 0 && c.scwOptions <= 0 && c.dwallOptions <= 0 &&
      c.designStruts <= 0 && c.designWales <= 0 && c.designTimbers <= 0 &&
      c.designAnchors <= 0) {
    return;
  }
  out.push_back("DESIGN");
  out.emplace_back();
  WriteWallSegments(out);
  WriteStruts(out);
  WriteWales(out);
  WriteTimbers(out);
  WriteAnchors(out);
}

void ReadDesignBlock(LineCursor& cur) { DesignReader(cur).Run(); }

}  // namespace kadon

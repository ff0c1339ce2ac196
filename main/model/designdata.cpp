// The design tables and their table-wide operations.
#include "main/model/designdata.h"

#include "main/model/datlines.h"
#include "main/model/memberlib.h"

namespace kadon {

// Each table has one slot more than its capacity, so rows 1..capacity index it directly and slot 0
// is never used as a row.
std::array<DesignWallSegmentRecord, kDesignWallCapacity + 1> DesignWallSegment;
std::array<HPileOptionRecord, kWallOptionCapacity + 1> HPileOption;
std::array<SheetPileOptionRecord, kWallOptionCapacity + 1> SheetPileOption;
std::array<CipOptionRecord, kWallOptionCapacity + 1> CipOption;
std::array<ScwOptionRecord, kWallOptionCapacity + 1> ScwOption;
std::array<DWallOptionRecord, kWallOptionCapacity + 1> DWallOption;
std::array<DesignStrutRecord, kDesignStrutCapacity + 1> DesignStrut;
std::array<DesignWaleRecord, kDesignWaleCapacity + 1> DesignWale;
std::array<DesignTimberRecord, kDesignTimberCapacity + 1> DesignTimber;
std::array<DesignAnchorRecord, kDesignAnchorCapacity + 1> DesignAnchor;
DesignFlags DesignSectionFlags;

namespace {

// The reset of one record: its reset values (the records' initial values),
// except the fields the reset leaves as they are.
void Reset(DesignWallSegmentRecord& r) {
  // The reset starts from a default-built record and copies back the fields it must keep: a
  // segment with area 120 keeps 120 and inertia as is, while sizeName becomes empty and every
  // other field goes to 0.
  DesignWallSegmentRecord fresh;
  fresh.area = r.area;
  fresh.inertia = r.inertia;
  r = fresh;
}

// A diaphragm-wall record keeps permanentFactor, designMethod, permanentCheck and permanentStep
// across a reset; every other field returns to its initial value.
void Reset(DWallOptionRecord& r) {
  DWallOptionRecord fresh;
  fresh.permanentFactor = r.permanentFactor;
  fresh.designMethod = r.designMethod;
  fresh.permanentCheck = r.permanentCheck;
  fresh.permanentStep = r.permanentStep;
  r = fresh;
}

// Only rakerAngle survives, because PrepareStrutsForSave refills it from the model struts.
void Reset(DesignStrutRecord& r) {
  DesignStrutRecord fresh;
  fresh.rakerAngle = r.rakerAngle;
  r = fresh;
}

// Used for the record types without their own overload above: the whole record takes its
// initializer values, such as usedReduction 1 and a CIP rebar text of "0".
template <typename Record>
void Reset(Record& r) {
  r = Record{};
}

template <typename Record, size_t N>
void DeleteTable(std::array<Record, N>& table, int16_t& count) {
  // The loop is bounded by both count and array size, so a count of 50 against 41 slots resets
  // rows 1..40, and a count of 0 or below resets nothing; the count becomes 0 either way.
  for (int i = 1; i <= count && i < static_cast<int>(N); ++i) Reset(table[static_cast<size_t>(i)]);
  count = 0;
}

template <typename Record, size_t N, typename Fill>
void ForRecords(std::array<Record, N>& table, int16_t count, Fill fill) {
  // The same bounds as DeleteTable; the callback gets each record by reference and edits it in
  // place, and the count is not changed.
  for (int i = 1; i <= count && i < static_cast<int>(N); ++i) fill(table[static_cast<size_t>(i)]);
}

// Only an exact 0 is replaced, so a value read as 0.001 or a negative number stays as read.
void Default(float& field, float value) {
  if (field == 0) field = value;
}

void DefaultRebar(std::string& text) {
  // "0" is the reset value of the rebar texts, so both it and an empty text count as unset.
  if (text.empty() || text == "0") text = "D19";
}

}  // namespace

// Model tables and counts are value-initialised first, then the design tables are wiped over their
// whole capacity, including the fields that DeleteDesignData keeps.
void ResetKdTables() {
  ProjectData = {};
  SoilData = {};
  ProfileData = {};
  VWallData = {};
  StrutData = {};
  AnchorData = {};
  SlabData = {};
  WallData = {};
  StepData = {};
  RecordCounts = {};
  KeptModelLines.clear();
  KeptStepLines.clear();
  KeptDesignLines.clear();
  KeptTailLines.clear();
  ProfileFromSoils = false;
  ResetDesignDataForReading();
}

// Each table is cleared through Reset, so fields such as segment area and inertia and strut
// rakerAngle survive in rows 1..count.
void DeleteDesignData() {
  RecordCountTable& c = RecordCounts;
  DeleteTable(DesignWallSegment, c.designWalls);
  DeleteTable(HPileOption, c.hpileOptions);
  DeleteTable(SheetPileOption, c.sheetPileOptions);
  DeleteTable(CipOption, c.cipOptions);
  DeleteTable(ScwOption, c.scwOptions);
  DeleteTable(DWallOption, c.dwallOptions);
  DeleteTable(DesignStrut, c.designStruts);
  DeleteTable(DesignWale, c.designWales);
  DeleteTable(DesignTimber, c.designTimbers);
  DeleteTable(DesignAnchor, c.designAnchors);
}

// Only rows 1..count of each table get defaults. Integer literals such as 1800 become float values
// when they are passed.
void DefaultData() {
  const RecordCountTable& c = RecordCounts;
  ForRecords(HPileOption, c.hpileOptions, [](HPileOptionRecord& r) {
    Default(r.increaseFactor, 1.5f);
    Default(r.usedReduction, 1.0f);
  });
  ForRecords(SheetPileOption, c.sheetPileOptions, [](SheetPileOptionRecord& r) {
    Default(r.increaseFactor, 1.5f);
    Default(r.allowCompression, 1800);
    Default(r.allowShear, 1000);
    Default(r.bendingReduction, 1.0f);
    Default(r.shearReduction, 1.0f);
    Default(r.usedReduction, 1.0f);
  });
  ForRecords(CipOption, c.cipOptions, [](CipOptionRecord& r) {
    Default(r.increaseFactor, 1.5f);
    Default(r.concreteStrength, 180);
    Default(r.rebarAllowTension, 1500);
    DefaultRebar(r.rebarSpec);
    Default(r.minRebarCount, 4);
    DefaultRebar(r.shearRebarSpec);
    Default(r.usedReduction, 1.0f);
  });
  ForRecords(ScwOption, c.scwOptions, [](ScwOptionRecord& r) {
    Default(r.increaseFactor, 3.0f);
    Default(r.diameter, 550);
    Default(r.hpIncreaseFactor, 1.5f);
    Default(r.usedReduction, 1.0f);
  });
  ForRecords(DWallOption, c.dwallOptions, [](DWallOptionRecord& r) {
    Default(r.temporaryFactor, 1.25f);
    Default(r.permanentFactor, 1.0f);
    Default(r.concreteStrength, 280);
    Default(r.rebarStrength, 1800);
  });
  ForRecords(DesignStrut, c.designStruts, [](DesignStrutRecord& r) {
    Default(r.increaseFactor, 1.5f);
    Default(r.selfWeightLoad, 0.5f);
    Default(r.boltStress, 900);
    Default(r.boltArea, 3.801f);
    Default(r.usedReduction, 1.0f);
  });
  ForRecords(DesignWale, c.designWales, [](DesignWaleRecord& r) {
    Default(r.increaseFactor, 1.5f);
    // fixity is an int16_t, not a float, so it is defaulted here rather than through Default.
    if (r.fixity == 0) r.fixity = 2;
    Default(r.usedReduction, 1.0f);
  });
  ForRecords(DesignTimber, c.designTimbers, [](DesignTimberRecord& r) {
    Default(r.allowBending, 135);
    Default(r.allowShear, 10.5f);
    Default(r.flangeWidth, 0.3f);
    Default(r.pressureReduction, 15);
  });
  ForRecords(DesignAnchor, c.designAnchors, [](DesignAnchorRecord& r) {
    Default(r.minFreeLength, 4.0f);
    Default(r.minAnchorLength, 4.0f);
    Default(r.minAxialForce, 33);
    Default(r.safetyFactor, 1.5f);
  });
}

void PrepareStrutsForSave() {
  ForRecords(DesignStrut, RecordCounts.designStruts, [](DesignStrutRecord& group) {
    for (int i = 1; i <= RecordCounts.struts && i <= kStrutCapacity; ++i) {
      if (StrutData[i].depth == group.depth) {
        group.rakerAngle = StrutData[i].rakerAngle;
        return;
      }
    }
  });
}

std::string WallFamilyOf(const std::string& sizeName) {
  // The family is whatever two-letter prefix LinePrefix returns, compared against exactly these
  // five codes.
  std::string letters = LinePrefix(sizeName, 2);
  for (const char* family : {"H-", "SP", "CI", "SC", "DW"}) {
    if (letters == family) return letters;
  }
  return "";
}

std::string KindFamilyOf(const std::string& kindName) {
  // A name shorter than two characters yields what it has, and never matches. Only ASCII a–z are
  // upper-cased, so "hp400" gives "HP".
  std::string letters = kindName.substr(0, 2);
  for (char& c : letters) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (const char* family : {"HP", "SP", "CI", "SC", "DW"}) {
    if (letters == family) return letters;
  }
  return "";
}

std::string BlockFamilyOfKindFamily(const std::string& kindFamily) {
  // Only the H-pile codes differ between the two spellings; every other code passes through
  // unchanged.
  return kindFamily == "HP" ? std::string("H-") : kindFamily;
}

std::string KindFamilyOfBlockFamily(const std::string& blockFamily) {
  return blockFamily == "H-" ? std::string("HP") : blockFamily;
}

// The segment's readFamily wins when it is a valid family code, so a segment with readFamily "SC"
// and sizeName "H-300x300x10x15" stays "SC".
std::string SegmentBlockFamily(const DesignWallSegmentRecord& segment) {
  if (!WallFamilyOf(segment.readFamily).empty()) return segment.readFamily;
  if (std::string family = WallFamilyOf(segment.sizeName); !family.empty()) return family;
  // The library kind is only consulted for a kindIndex in 1..kMaxWallKinds; a kindIndex of 0 gives
  // "".
  if (segment.kindIndex >= 1 && segment.kindIndex <= kMaxWallKinds) {
    return BlockFamilyOfKindFamily(
        KindFamilyOf(MemberLibrary.WallKinds[static_cast<size_t>(segment.kindIndex)].KindName));
  }
  return "";
}

std::string SegmentFamily(const DesignWallSegmentRecord& segment) {
  return KindFamilyOfBlockFamily(SegmentBlockFamily(segment));
}

// Whole arrays are replaced, slot 0 and the kept fields included. Only the ten design counts are
// zeroed, and the model counts stay as they are.
void ResetDesignDataForReading() {
  DesignWallSegment = {};
  HPileOption = {};
  SheetPileOption = {};
  CipOption = {};
  ScwOption = {};
  DWallOption = {};
  DesignStrut = {};
  DesignWale = {};
  DesignTimber = {};
  DesignAnchor = {};
  DesignSectionFlags = {};
  RecordCountTable& c = RecordCounts;
  c.designWalls = c.hpileOptions = c.sheetPileOptions = c.cipOptions = c.scwOptions =
      c.dwallOptions = c.designStruts = c.designWales = c.designTimbers = c.designAnchors = 0;
}

}  // namespace kadon

// The design data of a model: wall segments with the options of their wall
// family, strut groups, wales, timber lagging and anchors, which travel in
// the design block of the analysis input file to the outside design
// program.
//
// Tables follow the rules of the model tables (modeldata.h): fixed arrays
// used from index 1, counts in RecordCounts, records behind a count belong
// to no row. Stresses in kg/cm², depths in m.
//
// A wall segment's family is given by the first two letters of its size
// name, upper-cased after trimming: "H-" H-pile, "SP" sheet pile, "CI"
// cast-in-place pile, "SC" soil-cement wall, "DW" diaphragm wall. The k-th
// segment of a family, in row order, owns option record k of that family,
// whose segmentNo is the segment's row.
#ifndef KADON_MAIN_MODEL_DESIGNDATA_H
#define KADON_MAIN_MODEL_DESIGNDATA_H

#include <array>
#include <cstdint>
#include <string>

#include "main/model/modeldata.h"

namespace kadon {

constexpr int kDesignWallCapacity = 5;
constexpr int kWallOptionCapacity = 3;  // option records of one family
constexpr int kDesignStrutCapacity = 40;
constexpr int kDesignWaleCapacity = 10;
constexpr int kDesignTimberCapacity = 5;
constexpr int kDesignAnchorCapacity = 40;
constexpr int kFrictionLayers = 20;  // friction values per anchor: one per profile layer

// "Reset" below is what DeleteDesignData writes into a field; "default" is
// what DefaultData puts into a field that holds 0 (or an empty text).

struct DesignWallSegmentRecord {
  int16_t segmentNo = 0;  // its row
  float topDepth = 0;
  float bottomDepth = 0;
  std::string sizeName;  // its first two letters give the family
  int16_t kindIndex = 0;
  int16_t sizeIndex = 0;
  float area = 0;     // library property 1; in memory only, reset leaves it
  float inertia = 0;  // library property 2; in memory only, reset leaves it
  float webArea = 0;  // library property 4 (Aw, sheet piles)
  float sectionModulus = 0;  // library property 3 (Z)
  // The segment's family as size-name letters ("H-" for HPILE, "SP", "CI",
  // "SC", "DW"): the keyword line it was read under, or the library kind
  // the design window gave it. A size name need not carry its family's
  // letters (a soil-cement wall names its H-beam), and the segment must go
  // back under the keyword it came from, with its own options.
  std::string readFamily;
};

struct HPileOptionRecord {
  int16_t segmentNo = 0;
  float increaseFactor = 0;     // "할증율", default 1.5
  float unsupportedLength = 0;  // "비지지장", m, default 0
  float usedReduction = 1;      // "고재감소율", default and reset 1.0
};

struct SheetPileOptionRecord {
  int16_t segmentNo = 0;
  float increaseFactor = 0;    // default 1.5
  float allowCompression = 0;  // "허용압축응력", default 1800
  float allowShear = 0;        // "허용전단응력", default 1000
  float bendingReduction = 0;  // "휨응력감소율", default 1.0
  float shearReduction = 0;    // "전단응력감소율", default 1.0
  float usedReduction = 1;     // default and reset 1.0
};

struct CipOptionRecord {
  int16_t segmentNo = 0;
  float increaseFactor = 0;     // default 1.5
  float concreteStrength = 0;   // "콘크리트강도", default 180
  float rebarAllowTension = 0;  // "철근허용인장응력", default 1500
  std::string rebarSpec = "0";  // "철근재원", default "D19", reset "0"
  float minRebarCount = 0;      // default 4
  std::string shearRebarSpec = "0";  // default "D19", reset "0"
  float shearRebarSpacing = 0;  // m; 0 means no shear-rebar design
  float usedReduction = 1;      // default and reset 1.0
};

struct ScwOptionRecord {
  int16_t segmentNo = 0;
  float increaseFactor = 0;       // on the unconfined strength, default 3.0
  float diameter = 0;             // mm, default 550
  float hpIncreaseFactor = 0;     // default 1.5
  float hpUnsupportedLength = 0;  // m, default 0
  float usedReduction = 1;        // default and reset 1.0
};

struct DWallOptionRecord {
  int16_t segmentNo = 0;
  float temporaryFactor = 0;   // default 1.25
  float permanentFactor = 0;   // default 1.0; reset leaves it
  float concreteStrength = 0;  // default 280
  float rebarStrength = 0;     // default 1800
  int16_t designMethod = 0;    // 1 allowable stress, 2 strength; reset leaves it
  int16_t permanentCheck = 0;  // -1 when set; reset leaves it
  int16_t permanentStep = 0;   // reset leaves it
};

struct DesignStrutRecord {
  int16_t groupNo = 0;
  float depth = 0;  // the lowest strut of the group
  std::string sizeName;
  int16_t kindIndex = 0;
  int16_t sizeIndex = 0;
  float inertia = 0;         // library property 2
  float sectionModulus = 0;  // library property 3
  float radiusX = 0;         // library property 5
  float radiusY = 0;         // library property 6
  float increaseFactor = 0;  // default 1.5
  float selfWeightLoad = 0;  // t/m, default 0.5
  float spanStrong = 0;
  float spanWeak = 0;
  float rakerAngle = 0;  // of the model strut at this depth; in memory only, reset leaves it
  float cornerSpacing = 0;
  float cornerAngle = 0;
  float cornerSpanStrong = 0;
  float cornerSpanWeak = 0;
  float boltStress = 0;  // default 900
  float boltArea = 0;    // cm², default 3.801
  float minBolts = 0;
  float usedReduction = 1;  // default and reset 1.0
};

struct DesignWaleRecord {
  int16_t waleNo = 0;
  float depth = 0;
  int16_t kindIndex = 0;
  int16_t sizeIndex = 0;
  float sectionModulus = 0;
  std::string sizeName;
  float area = 0;
  float inertia = 0;
  float increaseFactor = 0;  // default 1.5
  float tributarySpan = 0;
  int16_t fixity = 0;        // 1 simple, 2 continuous beam; default 2
  float usedReduction = 1;   // default and reset 1.0
};

struct DesignTimberRecord {
  int16_t segmentNo = 0;
  float topDepth = 0;
  float bottomDepth = 0;
  float allowBending = 0;       // default 135
  float allowShear = 0;         // default 10.5
  float flangeWidth = 0;        // m, default 0.3
  float pressureReduction = 0;  // percent, default 15
};

struct DesignAnchorRecord {
  int16_t anchorNo = 0;
  float area = 0;             // library property 1
  float tensileStrength = 0;  // library property 7
  float yieldStrength = 0;    // library property 8
  float depth = 0;
  std::string sizeName;
  int16_t kindIndex = 0;
  int16_t sizeIndex = 0;
  std::array<float, kFrictionLayers + 1> friction{};  // by profile row 1..20
  float minFreeLength = 0;    // default 4.0
  float minAnchorLength = 0;  // default 4.0
  float drillDiameter = 0;    // mm
  float minAxialForce = 0;    // t, default 33
  float safetyFactor = 0;     // default 1.5
  int16_t freeLengthMethod = 0;  // 1 active zone + margin, 2 active zone + 0.3H
  float freeMargin = 0;
  float setLoss = 0;
};

// -1 when present: the file read last had a design block; wall segments;
// design struts; design anchors; wales or timber lagging.
struct DesignFlags {
  int16_t designBlock = 0;
  int16_t wallDesign = 0;
  int16_t strutDesign = 0;
  int16_t anchorDesign = 0;
  int16_t waleOrTimberDesign = 0;
};

// The tables carry the names of their records, as the design window
// addresses them ("record DesignStrut r").
extern std::array<DesignWallSegmentRecord, kDesignWallCapacity + 1> DesignWallSegment;
extern std::array<HPileOptionRecord, kWallOptionCapacity + 1> HPileOption;
extern std::array<SheetPileOptionRecord, kWallOptionCapacity + 1> SheetPileOption;
extern std::array<CipOptionRecord, kWallOptionCapacity + 1> CipOption;
extern std::array<ScwOptionRecord, kWallOptionCapacity + 1> ScwOption;
extern std::array<DWallOptionRecord, kWallOptionCapacity + 1> DWallOption;
extern std::array<DesignStrutRecord, kDesignStrutCapacity + 1> DesignStrut;
extern std::array<DesignWaleRecord, kDesignWaleCapacity + 1> DesignWale;
extern std::array<DesignTimberRecord, kDesignTimberCapacity + 1> DesignTimber;
extern std::array<DesignAnchorRecord, kDesignAnchorCapacity + 1> DesignAnchor;
extern DesignFlags DesignSectionFlags;

// kd's tables as at the program's start: every model, step and design
// table empty over its whole capacity (the fields a delete keeps as well),
// the counts 0, no kept model lines and no design block flags. For a
// start from nothing, such as a test's; opening a file uses the deletes.
void ResetKdTables();
// Resets records 1..count of every design table to their reset values and
// sets the ten design counts to 0; records behind a count are left alone.
void DeleteDesignData();
// Gives every field of records 1..count that has a default and holds
// exactly 0 its default; a wale's fixity 0 becomes 2, an empty or "0"
// rebar text of a CIP record becomes "D19".
void DefaultData();

// Copies into each design strut group the raker angle of the first model
// strut whose depth equals the group's depth exactly; a group without such
// a strut keeps its value. Run before the design window saves.
void PrepareStrutsForSave();

// The two letters that choose a wall segment's block ("H-", "SP", "CI",
// "SC", "DW"), or "" for a size name of none of them.
std::string WallFamilyOf(const std::string& sizeName);

// The wall family of a member kind's name: its first two letters,
// upper-cased ("HP", "SP", "CI", "SC", "DW"), or "" for any other name.
std::string KindFamilyOf(const std::string& kindName);

// The block a wall segment is written in, as size-name letters ("H-",
// "SP", "CI", "SC", "DW"): the segment's own family (the keyword line it
// was read under, or the library kind the design window gave it); for a
// segment without one, the family of its size name, or else of its library
// kind's name ("H-" for a kind "HP..."); "" for none of them. A size
// name of another family's letters (a soil-cement wall's H-beam
// "H-300x300x10x15") never changes the family.
std::string SegmentBlockFamily(const DesignWallSegmentRecord& segment);
// The same family as the design window names it ("HP", "SP", "CI", "SC",
// "DW"), or "".
std::string SegmentFamily(const DesignWallSegmentRecord& segment);
// A kind family ("HP" ...) as size-name letters ("H-" ...), and back.
std::string BlockFamilyOfKindFamily(const std::string& kindFamily);
std::string KindFamilyOfBlockFamily(const std::string& blockFamily);

}  // namespace kadon

#endif  // KADON_MAIN_MODEL_DESIGNDATA_H

// The main program's model: one excavation section at a time, held in
// module-level tables that every window of the main program reads and
// writes directly.
//
// Every table is a fixed array used from index 1 (index 0 exists and is
// never used); the records in use are 1 to the table's count in
// RecordCounts, and records above the count are ignored by every reader,
// whatever they hold. Whoever raises a count fills the new record
// completely. The order of the records is the order of the rows in the
// analysis input file.
//
// Units are those of the model: m and degrees, forces in t (kN in an SI
// model); initial displacements of struts and anchors in mm.
#ifndef KADON_MAIN_MODEL_MODELDATA_H
#define KADON_MAIN_MODEL_MODELDATA_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/stepkeywords.h"

namespace kadon {

constexpr int kSoilCapacity = 20;
constexpr int kProfileCapacity = 20;
constexpr int kVWallCapacity = 5;
constexpr int kStrutCapacity = 50;
constexpr int kAnchorCapacity = 50;
constexpr int kSlabCapacity = 50;
constexpr int kInnerWallCapacity = 50;
constexpr int kStepCapacity = 80;

struct ProjectRecord {
  std::string name;         // "Project명"
  float division = 0;       // "분할간격", m
  int16_t solution = 0;     // 0 without, 1 with plastic displacement
  int16_t noEcho = 0;       // -1 when the listing gets no echo (NO-ECHO)
  int16_t output = 0;       // output level 0..3
  std::string pointsPlus;   // "출력점추가": the text after POINT PLUS
  std::string pointsMinus;  // "출력점삭제": the text after POINT MINUS
};

struct SoilRecord {
  int16_t number = 0;
  std::string name;
  float unitWeight = 0;       // γt
  float submergedWeight = 0;  // γsub
  float cohesionTop = 0;
  float frictionTop = 0;      // Φ, degrees
  float subgradeTop = 0;      // ks
  float cohesionBottom = 0;
  float frictionBottom = 0;
  float subgradeBottom = 0;
  // The ninth value of a values row in the layer form (its fifth value 91
  // or less: a layer's bottom depth, then the eight values, so that the
  // eight above hold the depth and the first seven). The page shows and
  // edits the eight; a save writes the ninth after them while the row
  // stays in that form, so that the analysis of the file is kept.
  std::optional<float> ninthValue;
};

struct ProfileRecord {
  int16_t number = 0;
  float bottomDepth = 0;
  int16_t retainedSoil = 0;    // soil number on the retained (active) side
  int16_t excavationSoil = 0;  // soil number on the excavation (passive) side
  bool operator==(const ProfileRecord&) const = default;
};

// A vertical wall section. The member kind and size indexes and the section
// efficiency are not in the analysis input file: after a read they are 0
// until the model editor matches the section against the member library.
struct VWallRecord {
  int16_t number = 0;
  float depth = 0;  // depth to which the section reaches
  int16_t kindIndex = 0;
  int16_t sizeIndex = 0;
  float area = 0;
  float inertia = 0;     // second moment of area
  float efficiency = 0;  // "단면효율", percent; kept by the editor only
  float modulus = 0;
  float spacing = 0;
  float passiveWidth = 0;
  float activeWidth = 0;
  float yieldMoment = 0;
};

struct StrutRecord {
  int16_t number = 0;
  float depth = 0;
  int16_t kindIndex = 0;
  int16_t sizeIndex = 0;
  float area = 0;
  float length = 0;
  float spacing = 0;
  float initialForce = 0;         // "초기인장력"
  float loss = 0;                 // "손실율(%)"
  float initialDisplacement = 0;  // mm
  float rakerAngle = 0;           // degrees
};

struct AnchorRecord {
  int16_t number = 0;
  float depth = 0;
  int16_t kindIndex = 0;
  int16_t sizeIndex = 0;
  float area = 0;
  float angle = 0;  // degrees
  float freeLength = 0;
  float spacing = 0;
  float initialTension = 0;
  float loss = 0;                 // percent
  float initialDisplacement = 0;  // mm
};

struct SlabRecord {
  int16_t number = 0;
  float depth = 0;
  float thickness = 0;
  float length = 0;
  float displacement = 0;  // "SLAB 설치시의 변위"
};

struct InnerWallRecord {
  int16_t number = 0;
  float topDepth = 0;
  float bottomDepth = 0;
  float thickness = 0;
  float plasticMoment = 0;  // "벽체소성저항모멘트"
};

// A construction step: its command lines as text, never interpreted by the
// main program. The list grows as needed; command lines 1..lineCount are
// commandLines[1..lineCount] (entry 0 unused).
struct StepRecord {
  int16_t number = 0;  // as written on its STEP line
  std::string name;
  std::vector<std::string> commandLines = std::vector<std::string>(1);
  // As many as the step has: a count of 16 bits would drop the lines past
  // the 32,767th, and the later commands with them.
  int lineCount = 0;

  // Command line j (1-based); empty beyond the list.
  const std::string& CommandLine(int j) const;
  // Sets command line j, growing the list; lineCount is not changed.
  void SetCommandLine(int j, std::string text);
};

// The counts of all tables, kept together in this order: the eight model
// counts, then the ten design counts.
struct RecordCountTable {
  int16_t soils = 0;
  int16_t profiles = 0;
  int16_t vwalls = 0;
  int16_t struts = 0;
  int16_t anchors = 0;
  int16_t slabs = 0;
  int16_t innerWalls = 0;
  int16_t steps = 0;
  int16_t designWalls = 0;
  int16_t hpileOptions = 0;
  int16_t sheetPileOptions = 0;
  int16_t cipOptions = 0;
  int16_t scwOptions = 0;
  int16_t dwallOptions = 0;
  int16_t designStruts = 0;
  int16_t designWales = 0;
  int16_t designTimbers = 0;
  int16_t designAnchors = 0;
};

extern ProjectRecord ProjectData;
extern std::array<SoilRecord, kSoilCapacity + 1> SoilData;
extern std::array<ProfileRecord, kProfileCapacity + 1> ProfileData;
extern std::array<VWallRecord, kVWallCapacity + 1> VWallData;
extern std::array<StrutRecord, kStrutCapacity + 1> StrutData;
extern std::array<AnchorRecord, kAnchorCapacity + 1> AnchorData;
extern std::array<SlabRecord, kSlabCapacity + 1> SlabData;
extern std::array<InnerWallRecord, kInnerWallCapacity + 1> WallData;
extern std::array<StepRecord, kStepCapacity + 1> StepData;
extern RecordCountTable RecordCounts;

// A line of the model section that the model page does not model, kept as
// read: a comment, an empty line before such a line (an empty line that
// ends a table keeps the row after it out of the table), a row read into no
// table, a misspelt keyword, and the records only the runner reads (UNIT,
// GAP, EGAP, MINIMUM and the model-section EARTH, EXCAVATION and FILL lines
// with their rows). The writer puts each back after the record it followed,
// so that a save deletes nothing the engineer wrote and every program reads
// the saved file as the original.
//
// Where it stands: after the record it followed in the file, named by its
// keyword's record in the shared table of keywords (ModelRecord::None:
// before every record), and `row`: for a table the record (from 1, as
// read), for POINT its list (kPointPlusRow, kPointMinusRow), else 0.
constexpr int kPointPlusRow = 1;
constexpr int kPointMinusRow = 2;
struct KeptModelLine {
  ModelRecord after = ModelRecord::None;
  int row = 0;
  std::string text;
  bool operator==(const KeptModelLine&) const = default;
};
extern std::vector<KeptModelLine> KeptModelLines;

// The steps of the file beyond the step table, their lines kept as read
// (each step's STEP line and command lines, then an empty line), so that a
// save of a model with more steps than the table holds writes every step
// back.
extern std::vector<std::string> KeptStepLines;

// The step commands written after a design block (the runner carries them
// out in the step above the block), as read; the writer puts them after
// the design block it writes, so that the runner reads them there again.
extern std::vector<std::string> KeptDesignLines;

// The lines after the end line of the step section, as read: the runner
// never reads them, and a save writes them after its end line unchanged. A
// DEG end line is the first of them: the save keeps it as the end line.
extern std::vector<std::string> KeptTailLines;

// True when the profile layers are the ones each soil seeds (the file had
// no PROFILE group): such a profile is not written, for the runner makes
// none from those lines.
extern bool ProfileFromSoils;

// The profile layer a soil seeds while the file has no PROFILE group, as
// the analysis takes it from a row in the layer form (its first value the
// layer's bottom): the soil's number for the layer and for both sides.
ProfileRecord SeededLayer(const SoilRecord& soil);
// Whether the profile is the one the soils seed: no PROFILE group was read
// and each layer is still its soil's. No save writes such a profile.
bool ProfileIsTheSoilsSeed();
// The profile seeded again from the soils as they stand, a layer each.
void SeedProfileFromSoils();

// A soil's name as kd keeps it: every field of its name line after the
// soil number (field `numberField`), each followed by one blank, commas
// read as blanks. The model file, the soil list of the model page and its
// name box all hold a name so; however many words it has, none is cut.
std::string SoilNameOfLine(std::string_view line, int numberField);

// The second line of a soil, its eight properties (unit weight, submerged
// weight, then cohesion, friction angle and subgrade reaction at the top
// and at the bottom), into `soil`; its number, name and ninth value stay.
// Missing or empty fields read 0, as does an empty line (a soil line at
// the end of a file). The shared line buffer is left as it is.
void ReadSoilPropertyLine(const std::string& line, SoilRecord& soil);
// A soil's values row as the file holds it: the eight properties, and the
// ninth value of a row in the layer form when its ninth field begins with
// a number (a note or a sign there the analysis reads as 0, as it reads a
// row without a ninth field).
void ReadSoilValuesRow(const std::string& line, SoilRecord& soil);

// Clears ProjectData, the kept lines and the records 1..count of the seven
// model tables (soils to inner walls), and sets their counts to 0. Records
// above the old counts, the steps and the design data are left alone.
void DeleteModelData();
// Clears the steps 1..count, the kept steps beyond them and sets the step
// count to 0.
void DeleteStepData();

}  // namespace kadon

#endif  // KADON_MAIN_MODEL_MODELDATA_H

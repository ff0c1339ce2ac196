// What the print program reads from the graphic result file: the step
// table of the file, and the result set of one print or preview command
// (counts, model and step tables, step values and the largest results over
// every step). Single precision where the file's records are single.
#ifndef KADON_PRINTER_RESULTSET_H
#define KADON_PRINTER_RESULTSET_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kadon::kdp {

constexpr int kMaxStepEntries = 100;

// The step number of the graphic result file's end line ("STEP   -1000"):
// no step block follows it.
constexpr int kGraphicEndStep = -1000;

// StepEntry::Selected: whether the step is chosen for printing.
constexpr std::int16_t kStepChosen = -1;
constexpr std::int16_t kStepNotChosen = 0;

struct StepEntry {
  std::int16_t Ordinal = 0;     // position among all head lines of the file (1 = first)
  std::int16_t StepNumber = 0;  // always > 0
  std::string Title;            // the name line re-joined from its first 40 fields
  std::int16_t Selected = kStepNotChosen;  // kStepChosen: chosen for printing
};

// Entries 1..StepTableCount in file order (entry 0 holds nothing).
extern std::array<StepEntry, kMaxStepEntries + 1> StepTable;
extern std::int16_t StepTableCount;

// The file's first line, and value 5 (the fill level) of the step read last.
extern std::string ProjectTitle;
extern double StepValue5;

struct NodeRecord {
  float Depth = 0;         // m
  float Displacement = 0;  // m
  float Kind = 0;          // 1 = a print-out node
};
struct ElementRecord {
  float Shear1 = 0, Shear2 = 0, Moment1 = 0, Moment2 = 0;
};
struct SupportRecord {  // struts and slabs
  float Depth = 0, Active = 0, Force = 0;
};
struct AnchorRecord {
  float Depth = 0, Angle = 0, Active = 0, Force = 0;
};
struct InnerWallRecord {
  float Top = 0, Bottom = 0, Installed = 0;
};
struct WaterLevelRecord {
  float WallSide = 0, ExcavationSide = 0;
};

// The result set of one command; every table is indexed 1..its count.
struct ResultSet {
  std::int16_t ProfileCount = 0, NodeCount = 0, StrutCount = 0, AnchorCount = 0, SlabCount = 0,
               WallCount = 0;
  std::vector<float> ProfileTable;  // top depth of each layer
  std::vector<NodeRecord> NodeTable;
  std::vector<float> NodePressureTable;
  std::vector<ElementRecord> ElementTable;
  std::vector<SupportRecord> StrutTable;
  std::vector<AnchorRecord> AnchorTable;
  std::vector<SupportRecord> SlabTable;
  std::vector<InnerWallRecord> WallTable;
  std::array<WaterLevelRecord, 2> WaterLevels{};  // element 1 is filled
  double StepDepth = 0;
  double StepValue4 = 0;
  float MaxPressure = 0;
  float MaxDisplacement = 0;  // mm after the opening sequence
  float MaxShear = 0;
  float MaxMoment = 0;

  // Sizes every table for the counts (index 0 to count).
  void SizeTables();
  // The wall's bottom depth: the depth of the last node (0 without nodes).
  double WallDepth() const;
};

// Empties the step table (tests, a new start).
void ClearStepTable();

}  // namespace kadon::kdp

#endif  // KADON_PRINTER_RESULTSET_H

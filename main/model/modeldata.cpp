// The main program's model tables and their two resets.
#include "main/model/modeldata.h"

#include <algorithm>

#include "common/genSub.h"
#include "common/modelparse.h"
#include "common/numtext.h"

namespace kadon {

ProjectRecord ProjectData;
std::array<SoilRecord, kSoilCapacity + 1> SoilData;
std::array<ProfileRecord, kProfileCapacity + 1> ProfileData;
std::array<VWallRecord, kVWallCapacity + 1> VWallData;
std::array<StrutRecord, kStrutCapacity + 1> StrutData;
std::array<AnchorRecord, kAnchorCapacity + 1> AnchorData;
std::array<SlabRecord, kSlabCapacity + 1> SlabData;
std::array<InnerWallRecord, kInnerWallCapacity + 1> WallData;
std::array<StepRecord, kStepCapacity + 1> StepData;
RecordCountTable RecordCounts;
std::vector<KeptModelLine> KeptModelLines;
std::vector<std::string> KeptStepLines;
std::vector<std::string> KeptDesignLines;
std::vector<std::string> KeptTailLines;
bool ProfileFromSoils = false;

// Beyond the list it returns a reference to one static empty string, so callers may read any j. A
// reference into the list itself is invalidated when SetCommandLine grows it.
const std::string& StepRecord::CommandLine(int j) const {
  static const std::string empty;
  if (j < 1 || static_cast<size_t>(j) >= commandLines.size()) return empty;
  return commandLines[static_cast<size_t>(j)];
}

void StepRecord::SetCommandLine(int j, std::string text) {
  if (j < 1) return;
  if (static_cast<size_t>(j) >= commandLines.size()) commandLines.resize(static_cast<size_t>(j) + 1);
  commandLines[static_cast<size_t>(j)] = std::move(text);
}

namespace {

// Clears records 1..count (a count out of range is taken as far as the
// table goes) and sets the count to 0.
template <typename Record, size_t N>
void ClearTable(std::array<Record, N>& table, int16_t& count) {
  // Bounded by both the count and the table size, so a count above the capacity stops at the last
  // record and a count of 0 or below clears nothing.
  for (int i = 1; i <= count && i < static_cast<int>(N); ++i) table[static_cast<size_t>(i)] = Record{};
  count = 0;
}

}  // namespace

void DeleteModelData() {
  ProjectData = ProjectRecord{};
  // Each kept line names a record of these tables by row, so the kept lines are cleared together
  // with the tables.
  KeptModelLines.clear();
  ProfileFromSoils = false;
  ClearTable(SoilData, RecordCounts.soils);
  ClearTable(ProfileData, RecordCounts.profiles);
  ClearTable(VWallData, RecordCounts.vwalls);
  ClearTable(StrutData, RecordCounts.struts);
  ClearTable(AnchorData, RecordCounts.anchors);
  ClearTable(SlabData, RecordCounts.slabs);
  ClearTable(WallData, RecordCounts.innerWalls);
}

void DeleteStepData() {
  ClearTable(StepData, RecordCounts.steps);
  KeptStepLines.clear();
  KeptDesignLines.clear();
  KeptTailLines.clear();
}

ProfileRecord SeededLayer(const SoilRecord& soil) {
  // In the layer form the first value, held in unitWeight, is the layer's bottom depth: soil 3
  // with first value 12.5 seeds {3, 12.5, 3, 3}.
  return ProfileRecord{soil.number, soil.unitWeight, soil.number, soil.number};
}

bool ProfileIsTheSoilsSeed() {
  if (!ProfileFromSoils || RecordCounts.profiles != RecordCounts.soils) return false;
  for (int i = 1; i <= RecordCounts.profiles && i <= kProfileCapacity && i <= kSoilCapacity; ++i) {
    // Records compare field by field, so an edited depth or soil on any one layer means the
    // profile is no longer the seed.
    if (ProfileData[static_cast<size_t>(i)] != SeededLayer(SoilData[static_cast<size_t>(i)])) return false;
  }
  return true;
}

void SeedProfileFromSoils() {
  const int soils = std::min<int>(RecordCounts.soils, std::min(kSoilCapacity, kProfileCapacity));
  for (int i = 1; i <= soils; ++i) ProfileData[static_cast<size_t>(i)] = SeededLayer(SoilData[static_cast<size_t>(i)]);
  // Layers left above the new count are emptied: a profile of 5 layers seeded from 3 soils clears
  // layers 4 and 5.
  for (int i = soils + 1; i <= RecordCounts.profiles && i <= kProfileCapacity; ++i) {
    ProfileData[static_cast<size_t>(i)] = ProfileRecord{};
  }
  RecordCounts.profiles = static_cast<int16_t>(soils);
  ProfileFromSoils = true;
}

std::string SoilNameOfLine(std::string_view line, int numberField) { return WordsFrom(line, numberField + 1); }

void ReadSoilPropertyLine(const std::string& line, SoilRecord& soil) {
  const Fields f(line, 9);
  soil.unitWeight = f.Single(1);
  soil.submergedWeight = f.Single(2);
  soil.cohesionTop = f.Single(3);
  soil.frictionTop = f.Single(4);
  soil.subgradeTop = f.Single(5);
  soil.cohesionBottom = f.Single(6);
  soil.frictionBottom = f.Single(7);
  soil.subgradeBottom = f.Single(8);
}

void ReadSoilValuesRow(const std::string& line, SoilRecord& soil) {
  ReadSoilPropertyLine(line, soil);
  const Fields f(line, 9);
  // Reset first so that a row no longer in the layer form, or whose ninth field does not begin
  // with a number, loses a ninth value read earlier. The fifth value, which decides the form, sits
  // in subgradeTop.
  soil.ninthValue.reset();
  if (SoilRowInLayerForm(soil.subgradeTop) && BeginsWithNumber(f.Text(9))) soil.ninthValue = f.Single(9);
}

}  // namespace kadon

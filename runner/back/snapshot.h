// The model snapshot of a back analysis, its file and the restart file.
//
// Every evaluation of a group re-runs the group's steps from the state the
// model had before the group's first step, and the final run analyses all
// steps again from the state right after the model was read. The snapshot
// is the in-memory copy of what the analysis of a step changes: 18 tables
// and 8 values, in this order:
//
//    1 ProfileLayers     7 SlabSupports     13 ActiveSideNodes
//    2 WallSections      8 InnerWalls       14 PassiveSideNodes
//    3 LoadList          9 Pressure         15 WallNodes
//    4 PressureList     10 SlopeList        16 ElementResults
//    5 StrutSupports    11 Peck             17 Gwl
//    6 AnchorSupports   12 WaterDiagram     18 Earth
//
//    values: ExcavationDepth, PreviousExcavationDepth, FillTop,
//    ArchingActiveRatio, ArchingResidualRatio, ExcavationSideSurcharge,
//    WallSideSurcharge, BottomCondition.
//
// A search scores the same design many times and compares the scores, so an
// evaluation must not depend on the evaluations before it. The steps also
// change a few values outside those 18 tables and 8 values (the earlier
// excavation depth and excavated flag, the previous arching ratios, the
// minimum active pressure, the levels before the latest GWL and its change
// flag, the void and shear-averaging flags, the iteration settings and the
// refill modulus and gap); the snapshot keeps and puts back these too. The refill state of an inner wall lives in the wall
// nodes, so it is restored with them. What the snapshot leaves alone: the
// soil table (no step changes it), the solver's work arrays (the stiffness
// is reassembled after a restore), the output level, the step flags (cleared before every step) and the step-line
// cursor (the drivers position it).
#ifndef KADON_RUNNER_BACK_SNAPSHOT_H
#define KADON_RUNNER_BACK_SNAPSHOT_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/back/paramtables.h"
#include "runner/state/runcontext.h"
#include "runner/run/runanalysis.h"

namespace kadon {

struct ModelSnapshot {
  // The 18 tables.
  std::vector<ProfileLayer> ProfileLayers;
  std::vector<WallSection> WallSections;
  std::vector<LoadRecord> LoadList;
  std::vector<PressureRecord> PressureList;
  std::vector<StrutSupport> StrutSupports;
  std::vector<AnchorSupport> AnchorSupports;
  std::vector<SlabSupport> SlabSupports;
  std::vector<InnerWall> InnerWalls;
  PressureModel Pressure;
  std::vector<LoadRecord> SlopeList;
  PeckSettings Peck;
  WaterTable WaterDiagram;
  std::vector<ActiveSideNode> ActiveSideNodes;
  std::vector<PassiveSideNode> PassiveSideNodes;
  std::vector<WallNode> WallNodes;
  std::vector<ElementResult> ElementResults;
  GroundWater Gwl;
  EarthTable Earth;
  // The 8 values.
  float ExcavationDepth = 0;
  float PreviousExcavationDepth = 0;
  float FillTop = 0;
  float ArchingActiveRatio = 0;
  float ArchingResidualRatio = 0;
  float ExcavationSideSurcharge = 0;
  float WallSideSurcharge = 0;
  int BottomCondition = 0;
  // What else a step changes and a repeated evaluation must find as before.
  float EarlierExcavationDepth = 0;
  int ExcavatedFlag = 0;
  float PreviousArchingActiveRatio = 0;
  float PreviousArchingResidualRatio = 0;
  float MinActiveFactor = 0;
  float PreviousWallSideLevel = 0;
  float PreviousExcavationSideLevel = 0;
  int WaterLevelChanged = 0;
  int16_t VoidFlag = 0;
  int ShearAveragingFlag = 0;
  IterationSettings Iteration;
  float RefillModulus = 0;
  float RefillGap = 0;
};

// The snapshot's fields, each beside the model's field it keeps, in the
// order of the snapshot's declarations: `visit(modelField, snapshotField)`
// for each. Saving and restoring walk this one list in opposite directions,
// so a field added here is saved and restored alike. `Model` and `Snapshot`
// are RunModel and ModelSnapshot, either of them const.
template <typename Model, typename Snapshot, typename Visit>
void VisitSnapshotFields(Model& m, Snapshot& s, Visit&& visit) {
  visit(m.ProfileLayers, s.ProfileLayers);
  visit(m.WallSections, s.WallSections);
  visit(m.LoadList, s.LoadList);
  visit(m.PressureList, s.PressureList);
  visit(m.StrutSupports, s.StrutSupports);
  visit(m.AnchorSupports, s.AnchorSupports);
  visit(m.SlabSupports, s.SlabSupports);
  visit(m.InnerWalls, s.InnerWalls);
  visit(m.Pressure, s.Pressure);
  visit(m.SlopeList, s.SlopeList);
  visit(m.Peck, s.Peck);
  visit(m.WaterDiagram, s.WaterDiagram);
  visit(m.ActiveSideNodes, s.ActiveSideNodes);
  visit(m.PassiveSideNodes, s.PassiveSideNodes);
  visit(m.WallNodes, s.WallNodes);
  visit(m.ElementResults, s.ElementResults);
  visit(m.Gwl, s.Gwl);
  visit(m.Earth, s.Earth);
  visit(m.Excavation.ExcavationDepth, s.ExcavationDepth);
  visit(m.Excavation.PreviousExcavationDepth, s.PreviousExcavationDepth);
  visit(m.FillTop, s.FillTop);
  visit(m.ArchingActiveRatio, s.ArchingActiveRatio);
  visit(m.ArchingResidualRatio, s.ArchingResidualRatio);
  visit(m.ExcavationSideSurcharge, s.ExcavationSideSurcharge);
  visit(m.WallSideSurcharge, s.WallSideSurcharge);
  visit(m.BottomCondition, s.BottomCondition);
  visit(m.Excavation.EarlierExcavationDepth, s.EarlierExcavationDepth);
  visit(m.Excavation.ExcavatedFlag, s.ExcavatedFlag);
  visit(m.PreviousArchingActiveRatio, s.PreviousArchingActiveRatio);
  visit(m.PreviousArchingResidualRatio, s.PreviousArchingResidualRatio);
  visit(m.MinActiveFactor, s.MinActiveFactor);
  visit(m.PreviousWallSideLevel, s.PreviousWallSideLevel);
  visit(m.PreviousExcavationSideLevel, s.PreviousExcavationSideLevel);
  visit(m.WaterLevelChanged, s.WaterLevelChanged);
  visit(m.VoidFlag, s.VoidFlag);
  visit(m.ShearAveragingFlag, s.ShearAveragingFlag);
  visit(m.Iteration, s.Iteration);
  visit(m.RefillModulus, s.RefillModulus);
  visit(m.RefillGap, s.RefillGap);
}

// Copies the model's state into the snapshot. The storage of the snapshot
// is reused, so a snapshot taken once per group allocates nothing after the
// first.
void SaveModelSnapshot(const RunModel& model, ModelSnapshot& snapshot);
// Puts the snapshot back and sets RebuildStiffness to 1, so that the next
// solution assembles the wall's stiffness anew.
void RestoreModelSnapshot(const ModelSnapshot& snapshot, RunModel& model);

// The snapshot as bytes (little-endian, field by field) and back. False
// when the bytes are too short, too long or hold an impossible count.
std::string PackModelSnapshot(const ModelSnapshot& snapshot);
bool UnpackModelSnapshot(const std::string& bytes, ModelSnapshot& snapshot);

// <base>.stepsav of the input path: the snapshot of the model's state,
// written through a temporary file. False when the file cannot be written
// (the old file stays as it was).
std::string SnapshotFilePath(const std::string& inputPath);
bool WriteSnapshotFile(const std::string& inputPath, const RunModel& model);
// Reads it back into the model's state and sets RebuildStiffness to 1.
// False (the model untouched) when it is missing or damaged.
bool ReadSnapshotFile(const std::string& inputPath, RunModel& model);

// The restart file <base>.sav: four tagged numbers (a 16-bit type code, 2
// for a 16-bit integer or 4 for a 32-bit float, then the value), then the
// layer table and the support table whole, little-endian:
//
//   OFFSET  SIZE    DESCRIPTION
//        0  2+2|4   step count n
//        .  2+2|4   restart step (the step after which the file was written)
//        .  2+2|4   profile layer count P
//        .  2+2|4   support count S
//        .  64800   LayerParamTable: layer 1 steps 1..60, layer 2, ... 30;
//                   each record dt db KaOrg KaMax Ka KpOrg Kp Live Penalty
//        .  36000   SupportParamTable: support 1 steps 1..60, ...; each
//                   record Depth Creep dP Live Penalty
inline constexpr int kRestartTypeInt16 = 2;
inline constexpr int kRestartTypeFloat = 4;
inline constexpr long kRestartLayerBytes = 30L * 60 * 9 * 4;
inline constexpr long kRestartSupportBytes = 30L * 60 * 5 * 4;

struct TaggedNumber {
  int16_t Code = kRestartTypeInt16;
  double Value = 0;
};
struct RestartHeader {
  TaggedNumber StepCount;
  TaggedNumber RestartStep{kRestartTypeFloat, 0};
  TaggedNumber ProfileCount;
  TaggedNumber SupportCount;
};

std::string RestartFilePath(const std::string& inputPath);
// Packs and unpacks the whole file. Unpack fails on an unknown type code or
// bytes too short for the tables.
std::string PackRestartFile(const RestartHeader& header, const LayerParamTable& layers,
                            const SupportParamTable& supports);
bool UnpackRestartFile(const std::string& bytes, RestartHeader& header, LayerParamTable& layers,
                       SupportParamTable& supports);

// Writes <base>.sav through a temporary file; sets resultFlag to 1 on
// failure (the old file stays as it was).
void WriteRestartFile(const std::string& inputPath, int stepCount, float restartStep,
                      int profileCount, int supportCount, const LayerParamTable& layers,
                      const SupportParamTable& supports, int& resultFlag);
// Reads <base>.sav: the restart step and both tables come from the file.
// resultFlag becomes 1, the restart step 0 and both tables stay exactly as
// they were when the file is missing (silently) or refused: unreadable,
// damaged, of other counts, holding a value that is not a finite number,
// holding a value no run writes (Ka, KaOrg, Kp or KpOrg not above 0, a
// creep beyond `creepBound` in m, a restart step that is not a whole step
// number 0 to n), or with depths in its first column that differ from the
// model's layers and supports. A refusal is one warning in the listing and
// the run's messages and one box, each saying why. Otherwise resultFlag is
// left as it is.
void ReadRestartFile(RunContext& ctx, float& restartStep, LayerParamTable& layers,
                     SupportParamTable& supports, int& resultFlag, float creepBound);

// Whether a restart file's tables were recorded by this model: the
// recorded coefficients of the first column (KaOrg, KpOrg and KaMax of
// every layer row) and the support states of every step equal those of
// this model's recording run. A file written before the model was edited
// (a soil's friction angle, a support built at another step) holds the
// fit of another model. "" when they are equal, otherwise the first
// difference in words.
std::string RestartRecordingDiffers(const BackCounts& counts, const LayerParamTable& fileLayers,
                                    const SupportParamTable& fileSupports,
                                    const LayerParamTable& modelLayers,
                                    const SupportParamTable& modelSupports);

// The warning and box of a refused restart file.
void RefuseRestartFile(RunContext& ctx, const std::string& why);

// The state of the model at the end of a step of the recording run, as
// digests of its parts: what every input the analysis reads up to that
// step (soils, profile, wall, supports, water, loads, excavation, pressure
// commands, the division of the wall) comes to. The output level, the
// listed nodes, the title and the step names take no part. Entry 0 of a
// recording is the model as read, before its first step.
inline constexpr int kStateParts = 10;
using StateDigest = std::array<uint64_t, kStateParts>;
StateDigest DigestModelState(const RunModel& model);
// The part's name in the reason of a refused restart file.
const char* StatePartName(int part);

// <base>.savstate beside the restart file: the length and digest of the
// restart file it belongs to, then the recording run's state digests of
// steps 0..n of the model that wrote it, so that a continued run can tell
// whether the model it continues is the one the restart file was fitted
// for. The drivers write the two as one pair (WriteRestartPair). A pair
// that does not belong together is refused like a damaged file.
// WriteRestartStateFile writes the record alone, for the restart file as it
// lies on the disk (one patched by hand); false when it cannot be read or
// the record cannot be written.
std::string RestartStateFilePath(const std::string& inputPath);
bool WriteRestartStateFile(const std::string& inputPath, const std::vector<StateDigest>& states);
// Writes the restart file and its record as one pair: both are written
// whole to temporary files beside them before either is put in place, and
// the earlier pair is kept beside them until both renames have succeeded
// (CommitPair), so that a failure at any step (a write, flush, sync or
// close of either temporary file, either rename, the removal of the earlier
// restart file's kept name after them) leaves the earlier pair as it was. "" when both are written, otherwise the path of the file that
// failed, with errno set to the reason.
std::string WriteRestartPair(const std::string& inputPath, int stepCount, float restartStep, int profileCount,
                             int supportCount, const LayerParamTable& layers, const SupportParamTable& supports,
                             const std::vector<StateDigest>& states);
enum class RestartRecord {
  Matches,           // the record names the restart file beside it
  MissingOrDamaged,  // no record, or one that cannot be read
  OfAnotherFile,     // the restart file beside it is not the one it names
};
RestartRecord ReadRestartStateFile(const std::string& inputPath, std::vector<StateDigest>& states);
// "" when the states of steps 0..restartStep agree, otherwise the first
// difference in words.
std::string RestartStatesDiffer(const std::vector<StateDigest>& inFile,
                                const std::vector<StateDigest>& inModel, int restartStep);

// Opens the run files of a back analysis: the input for reading, the
// listing and the trace for appending (created when missing), the extremes,
// graphic result and run summary files emptied. No plot file. Every writer
// is registered so that ending at once loses nothing. False when a file
// cannot be opened (`failed` names it; what is open stays open for the
// caller to close).
bool OpenBackRunFiles(RunContext& ctx, const std::string& inputPath, ResultFiles& files,
                      std::string& failed);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_SNAPSHOT_H

#include "runner/back/snapshot.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <fstream>
#include <iterator>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/textutil.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/back/recordfields.h"
#include "runner/state/listing.h"

namespace kadon {

void SaveModelSnapshot(const RunModel& model, ModelSnapshot& snapshot) {
  VisitSnapshotFields(model, snapshot, [](const auto& m, auto& s) { s = m; });
}

void RestoreModelSnapshot(const ModelSnapshot& snapshot, RunModel& model) {
  VisitSnapshotFields(model, snapshot, [](auto& m, const auto& s) { m = s; });
  model.RebuildStiffness = 1;
}

namespace {

// A table as a count and its records (entry 0 included, so that the
// restored table has the same bounds).
template <typename Record>
void PackTable(ByteWriter& w, const std::vector<Record>& table) {
  w.Int32(static_cast<int32_t>(table.size()));
  for (const Record& r : table) {
    Record copy = r;
    VisitFields(w, copy);
  }
}

// No table of a run has more than this many records (999 nodes, 500 step
// lines): a larger count is a damaged file.
constexpr int32_t kMaxRecords = 100000;

template <typename Record>
bool UnpackTable(ByteReader& r, std::vector<Record>& table) {
  const int32_t count = r.Int32();
  if (!r.Good() || count < 0 || count > kMaxRecords) return false;
  table.assign(static_cast<std::size_t>(count), Record{});
  for (Record& rec : table) VisitFields(r, rec);
  return r.Good();
}

template <typename Visitor, typename Snapshot>
void VisitValues(Visitor& v, Snapshot& s) {
  v(s.ExcavationDepth);
  v(s.PreviousExcavationDepth);
  v(s.FillTop);
  v(s.ArchingActiveRatio);
  v(s.ArchingResidualRatio);
  v(s.ExcavationSideSurcharge);
  v(s.WallSideSurcharge);
  v(s.BottomCondition);
  v(s.EarlierExcavationDepth);
  v(s.ExcavatedFlag);
  v(s.PreviousArchingActiveRatio);
  v(s.PreviousArchingResidualRatio);
  v(s.MinActiveFactor);
  v(s.PreviousWallSideLevel);
  v(s.PreviousExcavationSideLevel);
  v(s.WaterLevelChanged);
  v(s.VoidFlag);
  v(s.ShearAveragingFlag);
  v(s.Iteration.MaxIterations);
  v(s.Iteration.Tolerance);
  v(s.Iteration.Relaxation);
  v(s.RefillModulus);
  v(s.RefillGap);
}

// "KDSNAP" and a layout version: a file of another layout is refused.
constexpr char kSnapshotMagic[] = "KDSNAP01";

}  // namespace

std::string PackModelSnapshot(const ModelSnapshot& snapshot) {
  ModelSnapshot& s = const_cast<ModelSnapshot&>(snapshot);  // the visitors only read
  ByteWriter w;
  w.Bytes(kSnapshotMagic, 8);
  PackTable(w, s.ProfileLayers);
  PackTable(w, s.WallSections);
  PackTable(w, s.LoadList);
  PackTable(w, s.PressureList);
  PackTable(w, s.StrutSupports);
  PackTable(w, s.AnchorSupports);
  PackTable(w, s.SlabSupports);
  PackTable(w, s.InnerWalls);
  VisitFields(w, s.Pressure);
  PackTable(w, s.SlopeList);
  VisitFields(w, s.Peck);
  VisitFields(w, s.WaterDiagram);
  PackTable(w, s.ActiveSideNodes);
  PackTable(w, s.PassiveSideNodes);
  PackTable(w, s.WallNodes);
  PackTable(w, s.ElementResults);
  VisitFields(w, s.Gwl);
  PackTable(w, s.Earth.Points);
  w(s.Earth.Count);
  VisitValues(w, s);
  return w.Take();
}

bool UnpackModelSnapshot(const std::string& bytes, ModelSnapshot& s) {
  ByteReader r(bytes);
  char magic[8] = {};
  r.Bytes(magic, 8);
  if (!r.Good() || std::memcmp(magic, kSnapshotMagic, 8) != 0) return false;
  bool ok = UnpackTable(r, s.ProfileLayers) && UnpackTable(r, s.WallSections) &&
            UnpackTable(r, s.LoadList) && UnpackTable(r, s.PressureList) &&
            UnpackTable(r, s.StrutSupports) && UnpackTable(r, s.AnchorSupports) &&
            UnpackTable(r, s.SlabSupports) && UnpackTable(r, s.InnerWalls);
  if (!ok) return false;
  VisitFields(r, s.Pressure);
  if (!UnpackTable(r, s.SlopeList)) return false;
  VisitFields(r, s.Peck);
  VisitFields(r, s.WaterDiagram);
  ok = UnpackTable(r, s.ActiveSideNodes) && UnpackTable(r, s.PassiveSideNodes) &&
       UnpackTable(r, s.WallNodes) && UnpackTable(r, s.ElementResults);
  if (!ok) return false;
  VisitFields(r, s.Gwl);
  if (!UnpackTable(r, s.Earth.Points)) return false;
  r(s.Earth.Count);
  VisitValues(r, s);
  return r.Good() && r.AtEnd();
}

std::string SnapshotFilePath(const std::string& inputPath) {
  return StripExtension(inputPath) + ".stepsav";
}

namespace {

bool WriteBytesAtomic(const std::string& path, const std::string& bytes) {
  AtomicTextFile file;
  if (!file.Begin(path)) return false;
  file.Writer().WriteRaw(bytes);
  return file.Commit();
}

// A read error, a folder or a pipe in place of the file is no file: the
// checked reader never takes them for a file's end (nor throws).
bool ReadFileBytes(const std::string& path, std::string& bytes) {
  return ReadWholeFile(path, bytes);
}

}  // namespace

bool WriteSnapshotFile(const std::string& inputPath, const RunModel& model) {
  ModelSnapshot snapshot;
  SaveModelSnapshot(model, snapshot);
  return WriteBytesAtomic(SnapshotFilePath(inputPath), PackModelSnapshot(snapshot));
}

bool ReadSnapshotFile(const std::string& inputPath, RunModel& model) {
  std::string bytes;
  ModelSnapshot snapshot;
  if (!ReadFileBytes(SnapshotFilePath(inputPath), bytes)) return false;
  if (!UnpackModelSnapshot(bytes, snapshot)) return false;
  RestoreModelSnapshot(snapshot, model);
  return true;
}

// The restart file.

std::string RestartFilePath(const std::string& inputPath) {
  return StripExtension(inputPath) + ".sav";
}

namespace {

void PackTagged(ByteWriter& w, const TaggedNumber& t) {
  w(t.Code);
  if (t.Code == kRestartTypeFloat) {
    float f = static_cast<float>(t.Value);
    w(f);
  } else {
    int16_t i = CInt(t.Value);
    w(i);
  }
}

bool UnpackTagged(ByteReader& r, TaggedNumber& t) {
  r(t.Code);
  if (!r.Good()) return false;
  if (t.Code == kRestartTypeFloat) {
    float f = 0;
    r(f);
    t.Value = f;
  } else if (t.Code == kRestartTypeInt16) {
    int16_t i = 0;
    r(i);
    t.Value = i;
  } else {
    return false;
  }
  return r.Good();
}

}  // namespace

std::string PackRestartFile(const RestartHeader& header, const LayerParamTable& layers,
                            const SupportParamTable& supports) {
  ByteWriter w;
  PackTagged(w, header.StepCount);
  PackTagged(w, header.RestartStep);
  PackTagged(w, header.ProfileCount);
  PackTagged(w, header.SupportCount);
  for (int L = 1; L <= kBackLayerRows; ++L) {
    for (int k = 1; k <= kBackStepColumns; ++k) {
      const LayerParam& rec = layers.At(k, L);
      for (const LayerField& f : kLayerFields) {
        float v = rec.*(f.Member);
        w(v);
      }
    }
  }
  for (int i = 1; i <= kBackSupports; ++i) {
    for (int k = 1; k <= kBackStepColumns; ++k) {
      const SupportParam& rec = supports.At(k, i);
      for (const SupportField& f : kSupportFields) {
        float v = rec.*(f.Member);
        w(v);
      }
    }
  }
  return w.Take();
}

bool UnpackRestartFile(const std::string& bytes, RestartHeader& header, LayerParamTable& layers,
                       SupportParamTable& supports) {
  ByteReader r(bytes);
  if (!UnpackTagged(r, header.StepCount) || !UnpackTagged(r, header.RestartStep) ||
      !UnpackTagged(r, header.ProfileCount) || !UnpackTagged(r, header.SupportCount)) {
    return false;
  }
  // The tables go in directly, as far as the file holds them.
  for (int L = 1; L <= kBackLayerRows; ++L) {
    for (int k = 1; k <= kBackStepColumns; ++k) {
      LayerParam& rec = layers.At(k, L);
      for (const LayerField& f : kLayerFields) r(rec.*(f.Member));
    }
  }
  for (int i = 1; i <= kBackSupports; ++i) {
    for (int k = 1; k <= kBackStepColumns; ++k) {
      SupportParam& rec = supports.At(k, i);
      for (const SupportField& f : kSupportFields) r(rec.*(f.Member));
    }
  }
  return r.Good();
}

void WriteRestartFile(const std::string& inputPath, int stepCount, float restartStep,
                      int profileCount, int supportCount, const LayerParamTable& layers,
                      const SupportParamTable& supports, int& resultFlag) {
  RestartHeader header;
  header.StepCount = {kRestartTypeInt16, static_cast<double>(stepCount)};
  header.RestartStep = {kRestartTypeFloat, restartStep};
  header.ProfileCount = {kRestartTypeInt16, static_cast<double>(profileCount)};
  header.SupportCount = {kRestartTypeInt16, static_cast<double>(supportCount)};
  if (!WriteBytesAtomic(RestartFilePath(inputPath), PackRestartFile(header, layers, supports))) {
    resultFlag = 1;
  }
}

namespace {

// Every value of the file that a run would use is a finite number: the
// four header numbers and the columns 1..n + 1 of the model's layer rows
// and supports.
bool RestartValuesFinite(const RestartHeader& h, const BackCounts& counts,
                         const LayerParamTable& layers, const SupportParamTable& supports) {
  for (const TaggedNumber* t : {&h.StepCount, &h.RestartStep, &h.ProfileCount, &h.SupportCount}) {
    if (!std::isfinite(t->Value)) return false;
  }
  for (int k = 1; k <= counts.Current(); ++k) {
    for (int L = 1; L <= counts.Profiles + 1; ++L) {
      for (const LayerField& f : kLayerFields) {
        if (!std::isfinite(layers.At(k, L).*(f.Member))) return false;
      }
    }
    for (int i = 1; i <= counts.Supports(); ++i) {
      for (const SupportField& f : kSupportFields) {
        if (!std::isfinite(supports.At(k, i).*(f.Member))) return false;
      }
    }
  }
  return true;
}

std::string Number(double v) { return TrimBlanks(PrintZone().Num(static_cast<float>(v)).str()); }

// A value that no run writes: the recorded and fitted coefficients are
// above 0 (the recording raises KaOrg to 0.05 at least, and the search
// keeps Ka at 0.01 at least), a creep lies within the creep bound, and the
// file was written after a group's last step (0: before the first, the
// start of every group taken from the file). Such a file was damaged or
// edited; its values would give a wall far off or no run at all.
std::string RestartValueImpossible(const RestartHeader& h, const BackCounts& counts,
                                   const LayerParamTable& layers, const SupportParamTable& supports,
                                   float creepBound) {
  const double step = h.RestartStep.Value;
  if (step != std::floor(step) || step < 0 || step > counts.Steps) {
    return "ITS RESTART STEP " + Number(step) + " IS NO STEP NUMBER OF THE MODEL (0 TO " +
           std::to_string(counts.Steps) + ")";
  }
  struct Coefficient {
    const char* Name;
    float LayerParam::*Member;
  };
  static constexpr Coefficient kPositive[] = {{"Ka", &LayerParam::Ka},
                                              {"KaOrg", &LayerParam::KaOrg},
                                              {"Kp", &LayerParam::Kp},
                                              {"KpOrg", &LayerParam::KpOrg}};
  // A creep at its bound may come back a rounding above it.
  const double bound = static_cast<double>(creepBound) * (1 + 1e-5) + 1e-9;
  // No soil's active coefficient comes near 10 nor its passive one near
  // 1000 (the recording holds KpOrg at 20 at most, and the fit moves Kp to
  // 5 KpOrg at most).
  static constexpr float kActiveBound = 10, kPassiveBound = 1000;
  for (int L = 1; L <= counts.Profiles + 1; ++L) {
    // The search keeps a fitted Ka at KaMax at most, an unfitted one is its
    // KaOrg: none lies above the larger of them, in any column.
    float largest = 0;
    for (int k = 1; k <= counts.Current(); ++k) {
      largest = std::max({largest, layers.At(k, L).KaMax, layers.At(k, L).KaOrg});
    }
    for (int k = 1; k <= counts.Current(); ++k) {
      const LayerParam& r = layers.At(k, L);
      for (const Coefficient& c : kPositive) {
        const float v = r.*(c.Member);
        if (!(v > 0)) {
          return "IT HOLDS " + std::string(c.Name) + " " + Number(v) + " OF LAYER " + std::to_string(L) +
                 " AT STEP " + std::to_string(k) + ", NOT ABOVE 0";
        }
        const bool active = c.Member == &LayerParam::Ka || c.Member == &LayerParam::KaOrg;
        if (v > (active ? kActiveBound : kPassiveBound)) {
          return "IT HOLDS " + std::string(c.Name) + " " + Number(v) + " OF LAYER " + std::to_string(L) +
                 " AT STEP " + std::to_string(k) + ", BEYOND " + Number(active ? kActiveBound : kPassiveBound);
        }
      }
      if (!(r.KaMax > 0) || r.KaMax > kActiveBound) {
        return "IT HOLDS KaMax " + Number(r.KaMax) + " OF LAYER " + std::to_string(L) + " AT STEP " +
               std::to_string(k) + ", NOT ABOVE 0 AND AT MOST " + Number(kActiveBound);
      }
      if (static_cast<double>(r.Ka) > static_cast<double>(largest) * (1 + 1e-5) + 1e-7) {
        return "IT HOLDS Ka " + Number(r.Ka) + " OF LAYER " + std::to_string(L) + " AT STEP " +
               std::to_string(k) + ", ABOVE ITS KaMax AND KaOrg";
      }
      if (r.Penalty < 0) {
        return "IT HOLDS A PENALTY OF " + Number(r.Penalty) + " OF LAYER " + std::to_string(L) + " AT STEP " +
               std::to_string(k) + ", BELOW 0";
      }
    }
  }
  for (int k = 1; k <= counts.Current(); ++k) {
    for (int i = 1; i <= counts.Supports(); ++i) {
      if (supports.At(k, i).Penalty < 0) {
        return "IT HOLDS A PENALTY OF " + Number(supports.At(k, i).Penalty) + " OF SUPPORT " + std::to_string(i) +
               " AT STEP " + std::to_string(k) + ", BELOW 0";
      }
      const float creep = supports.At(k, i).Creep;
      if (std::fabs(static_cast<double>(creep)) > bound) {
        return "IT HOLDS A CREEP OF " + Number(creep) + " m OF SUPPORT " + std::to_string(i) + " AT STEP " +
               std::to_string(k) + ", BEYOND THE CREEP BOUND " + Number(creepBound) + " m";
      }
    }
  }
  return "";
}

// Whether the first column's depths are the model's layers and supports: a
// file of another model with the same counts differs there.
bool RestartDepthsMatch(const RunContext& ctx, const BackCounts& counts,
                        const LayerParamTable& layers, const SupportParamTable& supports) {
  for (int L = 1; L <= counts.Profiles; ++L) {
    const LayerParam& rec = layers.At(1, L);
    const bool soilless = rec.dt == 100.0f && rec.db == -100.0f;
    const ProfileLayer* layer =
        L < static_cast<int>(ctx.ProfileLayers.size()) ? &ctx.ProfileLayers[L] : nullptr;
    const float top = layer ? layer->Top : 0, bottom = layer ? layer->Bottom : 0;
    if (!soilless && (rec.dt != top || rec.db != bottom)) return false;
  }
  for (int i = 1; i <= counts.Supports(); ++i) {
    float depth = 0;
    if (i <= counts.Struts) {
      if (i < static_cast<int>(ctx.StrutSupports.size())) depth = ctx.StrutSupports[i].Depth;
    } else if (i <= counts.Struts + counts.Anchors) {
      const int a = i - counts.Struts;
      if (a < static_cast<int>(ctx.AnchorSupports.size())) depth = ctx.AnchorSupports[a].Depth;
    } else {
      const int b = i - counts.Struts - counts.Anchors;
      if (b < static_cast<int>(ctx.SlabSupports.size())) depth = ctx.SlabSupports[b].Depth;
    }
    if (supports.At(1, i).Depth != depth) return false;
  }
  return true;
}

std::string Count(double v) {
  return std::isfinite(v) && std::fabs(v) < 1e9 ? std::to_string(static_cast<long long>(v)) : "?";
}
std::string CountText(double steps, double profiles, double supports) {
  return Count(steps) + " STEPS, " + Count(profiles) + " PROFILE LAYERS AND " + Count(supports) +
         " SUPPORTS";
}

}  // namespace

void RefuseRestartFile(RunContext& ctx, const std::string& why) {
  const std::string text =
      "RESTART FILE " + RestartFilePath(ctx.InputFilePath) + " : " + why + ", BACK ANALYSIS STARTS ANEW";
  ReportMessage(ctx, 1, text);
  // The engineer asked to continue: everything is fitted again, which the
  // box tells before the long run begins.
  ShowMessage(text);
}

void ReadRestartFile(RunContext& ctx, float& restartStep, LayerParamTable& layers,
                     SupportParamTable& supports, int& resultFlag, float creepBound) {
  const std::string path = RestartFilePath(ctx.InputFilePath);
  // The file is read into tables of its own: a refused file leaves nothing
  // behind, and the run starts anew exactly as without one.
  auto refuse = [&](const std::string& why) {
    resultFlag = 1;
    restartStep = 0;
    if (!why.empty()) RefuseRestartFile(ctx, why);
  };
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    refuse(FileExists(path) ? "IT CANNOT BE READ" : "");
    return;
  }
  RestartHeader header;
  auto fileLayers = std::make_unique<LayerParamTable>();
  auto fileSupports = std::make_unique<SupportParamTable>();
  if (!UnpackRestartFile(bytes, header, *fileLayers, *fileSupports)) {
    refuse("IT IS DAMAGED OR INCOMPLETE");
    return;
  }
  const BackCounts counts = BackCountsOf(ctx);
  if (header.StepCount.Value != counts.Steps || header.ProfileCount.Value != counts.Profiles ||
      header.SupportCount.Value != counts.Supports()) {
    refuse("IT HOLDS " +
           CountText(header.StepCount.Value, header.ProfileCount.Value, header.SupportCount.Value) +
           ", THE MODEL " + CountText(counts.Steps, counts.Profiles, counts.Supports()));
    return;
  }
  if (!RestartValuesFinite(header, counts, *fileLayers, *fileSupports)) {
    refuse("IT HOLDS A VALUE THAT IS NOT A NUMBER");
    return;
  }
  const std::string impossible = RestartValueImpossible(header, counts, *fileLayers, *fileSupports, creepBound);
  if (!impossible.empty()) {
    refuse(impossible);
    return;
  }
  if (!RestartDepthsMatch(ctx, counts, *fileLayers, *fileSupports)) {
    refuse("LAYER OR SUPPORT DEPTHS DIFFER FROM THE MODEL");
    return;
  }
  restartStep = static_cast<float>(header.RestartStep.Value);
  layers = *fileLayers;
  supports = *fileSupports;
}

std::string RestartRecordingDiffers(const BackCounts& counts, const LayerParamTable& fileLayers,
                                    const SupportParamTable& fileSupports,
                                    const LayerParamTable& modelLayers,
                                    const SupportParamTable& modelSupports) {
  struct Coefficient {
    const char* Name;
    float LayerParam::*Member;
  };
  static constexpr Coefficient kRecorded[] = {{"KaOrg", &LayerParam::KaOrg},
                                              {"KpOrg", &LayerParam::KpOrg},
                                              {"KaMax", &LayerParam::KaMax}};
  for (int L = 1; L <= counts.Profiles + 1; ++L) {
    for (const Coefficient& c : kRecorded) {
      const float inFile = fileLayers.At(1, L).*(c.Member);
      const float inModel = modelLayers.At(1, L).*(c.Member);
      if (inFile != inModel) {
        return std::string(c.Name) + " OF LAYER " + std::to_string(L) + " AT STEP 1 IS " + Number(inFile) +
               " IN THE FILE AND " + Number(inModel) + " IN THE MODEL";
      }
    }
  }
  for (int i = 1; i <= counts.Supports(); ++i) {
    for (int k = 1; k <= counts.Steps; ++k) {
      const float inFile = fileSupports.At(k, i).Live;
      const float inModel = modelSupports.At(k, i).Live;
      if (inFile != inModel) {
        return "THE STATE OF SUPPORT " + std::to_string(i) + " AT STEP " + std::to_string(k) + " IS " +
               Number(inFile) + " IN THE FILE AND " + Number(inModel) + " IN THE MODEL";
      }
    }
  }
  return "";
}

namespace {

uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

constexpr const char* kStatePartNames[kStateParts] = {
    "THE SOILS (UNIT WEIGHTS, COHESION, FRICTION ANGLES, SUBGRADE REACTIONS)",
    "THE SOIL PROFILE",       "THE WALL SECTIONS",         "THE LOADS, PRESSURES AND SLOPES",
    "THE SUPPORTS",           "THE EARTH-PRESSURE MODELS", "THE WATER",
    "THE SOIL AT THE NODES",  "THE WALL'S NODES, DISPLACEMENTS AND FORCES",
    "THE EXCAVATION AND THE STEP SETTINGS"};

// Version 3 names the restart file it belongs to (length and digest)
// before the state digests, of which the soils are the first part; a
// record of an earlier version is no record of any file.
constexpr char kStateMagic[] = "KDSAVST3";

}  // namespace

const char* StatePartName(int part) {
  return part >= 0 && part < kStateParts ? kStatePartNames[part] : "";
}

StateDigest DigestModelState(const RunModel& model) {
  ModelSnapshot s;
  SaveModelSnapshot(model, s);
  // Which nodes the listing shows is no part of the analysis. Nor is a
  // support's force of the step: the wall's displacements give it, and the
  // graphic result file raises a small one to 0.1 in its record only when
  // the step's output is written, so that it would tell a run at the
  // model's output level (the genetic algorithm's initial run) from a
  // silent one.
  for (WallNode& n : s.WallNodes) n.OutputFlag = 0;
  for (StrutSupport& st : s.StrutSupports) st.Force = 0;
  for (AnchorSupport& an : s.AnchorSupports) an.Force = 0;
  for (SlabSupport& sl : s.SlabSupports) sl.Force = 0;
  StateDigest d{};
  int part = 0;
  auto take = [&](ByteWriter& w) { d[static_cast<size_t>(part++)] = Fnv1a(w.Take()); };
  {
    // No step changes the soils; an edit of one shows first here, named
    // for what it is, before the states of the nodes it changes.
    ByteWriter w;
    w.Int32(static_cast<int32_t>(model.SoilProps.size()));
    for (const SoilProp& soil : model.SoilProps) {
      for (float v : {soil.rt, soil.rsub, soil.CTop, soil.PhiTop, soil.KsTop, soil.CBot, soil.PhiBot, soil.KsBot}) {
        w(v);
      }
    }
    take(w);
  }
  {
    ByteWriter w;
    PackTable(w, s.ProfileLayers);
    take(w);
  }
  {
    ByteWriter w;
    PackTable(w, s.WallSections);
    take(w);
  }
  {
    ByteWriter w;
    PackTable(w, s.LoadList);
    PackTable(w, s.PressureList);
    PackTable(w, s.SlopeList);
    take(w);
  }
  {
    ByteWriter w;
    PackTable(w, s.StrutSupports);
    PackTable(w, s.AnchorSupports);
    PackTable(w, s.SlabSupports);
    PackTable(w, s.InnerWalls);
    take(w);
  }
  {
    ByteWriter w;
    VisitFields(w, s.Pressure);
    VisitFields(w, s.Peck);
    PackTable(w, s.Earth.Points);
    w(s.Earth.Count);
    take(w);
  }
  {
    ByteWriter w;
    VisitFields(w, s.WaterDiagram);
    VisitFields(w, s.Gwl);
    take(w);
  }
  {
    ByteWriter w;
    PackTable(w, s.ActiveSideNodes);
    PackTable(w, s.PassiveSideNodes);
    take(w);
  }
  {
    ByteWriter w;
    PackTable(w, s.WallNodes);
    PackTable(w, s.ElementResults);
    take(w);
  }
  {
    ByteWriter w;
    VisitValues(w, s);
    take(w);
  }
  return d;
}

std::string RestartStateFilePath(const std::string& inputPath) {
  return StripExtension(inputPath) + ".savstate";
}

namespace {

// The record of the model beside the restart file whose bytes are `sav`.
std::string PackRestartState(const std::string& sav, const std::vector<StateDigest>& states) {
  const uint64_t savDigest = Fnv1a(sav);
  ByteWriter w;
  w.Bytes(kStateMagic, 8);
  w.Int32(static_cast<int32_t>(sav.size()));
  w.Int32(static_cast<int32_t>(static_cast<uint32_t>(savDigest & 0xFFFFFFFFu)));
  w.Int32(static_cast<int32_t>(static_cast<uint32_t>(savDigest >> 32)));
  w.Int32(static_cast<int32_t>(states.size()));
  for (const StateDigest& d : states) {
    for (const uint64_t h : d) {
      w.Int32(static_cast<int32_t>(static_cast<uint32_t>(h & 0xFFFFFFFFu)));
      w.Int32(static_cast<int32_t>(static_cast<uint32_t>(h >> 32)));
    }
  }
  return w.Take();
}

}  // namespace

bool WriteRestartStateFile(const std::string& inputPath, const std::vector<StateDigest>& states) {
  // The restart file as it lies on the disk now is the one this record
  // belongs to: its length and digest go first.
  std::string sav;
  if (!ReadFileBytes(RestartFilePath(inputPath), sav)) return false;
  return WriteBytesAtomic(RestartStateFilePath(inputPath), PackRestartState(sav, states));
}

std::string WriteRestartPair(const std::string& inputPath, int stepCount, float restartStep, int profileCount,
                             int supportCount, const LayerParamTable& layers, const SupportParamTable& supports,
                             const std::vector<StateDigest>& states) {
  RestartHeader header;
  header.StepCount = {kRestartTypeInt16, static_cast<double>(stepCount)};
  header.RestartStep = {kRestartTypeFloat, restartStep};
  header.ProfileCount = {kRestartTypeInt16, static_cast<double>(profileCount)};
  header.SupportCount = {kRestartTypeInt16, static_cast<double>(supportCount)};
  const std::string sav = PackRestartFile(header, layers, supports);
  AtomicTextFile savFile, recordFile;
  auto failed = [](AtomicTextFile& file, const std::string& path) {
    errno = file.ErrorCode() != 0 ? file.ErrorCode() : EIO;
    return path;
  };
  const std::string savPath = RestartFilePath(inputPath);
  const std::string recordPath = RestartStateFilePath(inputPath);
  if (!savFile.Begin(savPath)) return failed(savFile, savPath);
  savFile.Writer().WriteRaw(sav);
  if (!savFile.Prepare()) return failed(savFile, savPath);
  if (!recordFile.Begin(recordPath)) return failed(recordFile, recordPath);
  recordFile.Writer().WriteRaw(PackRestartState(sav, states));
  if (!recordFile.Prepare()) return failed(recordFile, recordPath);
  // Both are whole on the disk. The two renames are one pair: until both
  // have succeeded the earlier pair stays kept beside them, and any failure
  // (the last rename included) puts it back, so that a continued run finds
  // either the earlier pair or the new one, never a record of one run
  // beside the restart file of another.
  AtomicTextFile* failedFile = CommitPair(recordFile, savFile);
  if (failedFile == &recordFile) return failed(recordFile, recordPath);
  if (failedFile == &savFile) return failed(savFile, savPath);
  return "";
}

RestartRecord ReadRestartStateFile(const std::string& inputPath, std::vector<StateDigest>& states) {
  std::string bytes;
  if (!ReadFileBytes(RestartStateFilePath(inputPath), bytes)) return RestartRecord::MissingOrDamaged;
  ByteReader r(bytes);
  char magic[8] = {};
  r.Bytes(magic, 8);
  if (!r.Good() || std::memcmp(magic, kStateMagic, 8) != 0) return RestartRecord::MissingOrDamaged;
  const uint32_t savLength = static_cast<uint32_t>(r.Int32());
  const uint32_t savLo = static_cast<uint32_t>(r.Int32());
  const uint32_t savHi = static_cast<uint32_t>(r.Int32());
  const int32_t count = r.Int32();
  if (!r.Good() || count < 1 || count > kBackStepColumns + 1) return RestartRecord::MissingOrDamaged;
  states.assign(static_cast<size_t>(count), StateDigest{});
  for (StateDigest& d : states) {
    for (uint64_t& h : d) {
      const uint32_t lo = static_cast<uint32_t>(r.Int32());
      const uint32_t hi = static_cast<uint32_t>(r.Int32());
      h = (static_cast<uint64_t>(hi) << 32) | lo;
    }
  }
  if (!r.Good() || !r.AtEnd()) return RestartRecord::MissingOrDamaged;
  std::string sav;
  if (!ReadFileBytes(RestartFilePath(inputPath), sav)) return RestartRecord::OfAnotherFile;
  const uint64_t savDigest = (static_cast<uint64_t>(savHi) << 32) | savLo;
  if (sav.size() != savLength || Fnv1a(sav) != savDigest) return RestartRecord::OfAnotherFile;
  return RestartRecord::Matches;
}

std::string RestartStatesDiffer(const std::vector<StateDigest>& inFile,
                                const std::vector<StateDigest>& inModel, int restartStep) {
  for (int k = 0; k <= restartStep; ++k) {
    if (k >= static_cast<int>(inFile.size()) || k >= static_cast<int>(inModel.size())) {
      return "IT HOLDS NO RECORD OF THE MODEL AT STEP " + std::to_string(k);
    }
    for (int p = 0; p < kStateParts; ++p) {
      if (inFile[static_cast<size_t>(k)][static_cast<size_t>(p)] !=
          inModel[static_cast<size_t>(k)][static_cast<size_t>(p)]) {
        return std::string("THE MODEL WAS EDITED SINCE: ") + StatePartName(p) +
               (k == 0 ? std::string(" OF THE MODEL AS READ") : " AFTER STEP " + std::to_string(k)) +
               " DIFFER FROM THOSE OF THE MODEL THE FILE WAS WRITTEN FOR";
      }
    }
  }
  return "";
}

bool OpenBackRunFiles(RunContext& ctx, const std::string& inputPath, ResultFiles& files,
                      std::string& failed) {
  ctx.InputFilePath = inputPath;
  const std::string base = StripExtension(inputPath);
  if (!ctx.Input.Open(inputPath)) {
    failed = inputPath;
    return false;
  }
  struct Item {
    TextWriter* Writer;
    const char* Extension;
    TextWriter::Mode Mode;
  };
  const Item items[] = {
      {&ctx.Listing, ".out", TextWriter::Mode::Append},
      {&ctx.Trace, ".dbg", TextWriter::Mode::Append},
      {&files.Extremes, ".kd1", TextWriter::Mode::Create},
      {&files.Graphic, ".kd2", TextWriter::Mode::Create},
      {&files.Summary, ".kd3", TextWriter::Mode::Create},
  };
  for (const Item& item : items) {
    if (item.Writer->IsOpen()) item.Writer->Close();
    if (!item.Writer->Open(base + item.Extension, item.Mode)) {
      failed = base + item.Extension;
      return false;
    }
  }
  return true;
}

}  // namespace kadon

// The model snapshot, its file, the restart file and the run files of a
// back analysis.
#include "runner/back/snapshot.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/genSub.h"
#include "runner/back/groups.h"
#include "runner/back/recordfields.h"
#include "runner/input/stepreader.h"
#include "platform/core/textfile.h"
#include "runner/run/runanalysis.h"
#include "runner/state/earlierresults.h"
#include "tests/runner/back/tablestest.h"

namespace kadon {
namespace {

using test::ReadBytes;
using test::ScratchDir;
using test::ShapeModel;
using test::WriteBytes;

template <typename Record>
std::size_t ListedSize() {
  Record r{};
  LayoutSizer sizer;
  VisitFields(sizer, r);
  return sizer.Size();
}

TEST(SnapshotFields, EveryFieldOfEveryRecordIsListed) {
  EXPECT_EQ(ListedSize<ProfileLayer>(), sizeof(ProfileLayer));
  EXPECT_EQ(ListedSize<WallSection>(), sizeof(WallSection));
  EXPECT_EQ(ListedSize<StrutSupport>(), sizeof(StrutSupport));
  EXPECT_EQ(ListedSize<AnchorSupport>(), sizeof(AnchorSupport));
  EXPECT_EQ(ListedSize<SlabSupport>(), sizeof(SlabSupport));
  EXPECT_EQ(ListedSize<InnerWall>(), sizeof(InnerWall));
  EXPECT_EQ(ListedSize<LoadRecord>(), sizeof(LoadRecord));
  EXPECT_EQ(ListedSize<PressureRecord>(), sizeof(PressureRecord));
  EXPECT_EQ(ListedSize<PressureModel>(), sizeof(PressureModel));
  EXPECT_EQ(ListedSize<PeckSettings>(), sizeof(PeckSettings));
  EXPECT_EQ(ListedSize<EarthPoint>(), sizeof(EarthPoint));
  EXPECT_EQ(ListedSize<GroundWater>(), sizeof(GroundWater));
  EXPECT_EQ(ListedSize<WaterTable>(), sizeof(WaterTable));
  EXPECT_EQ(ListedSize<WallNode>(), sizeof(WallNode));
  EXPECT_EQ(ListedSize<ActiveSideNode>(), sizeof(ActiveSideNode));
  EXPECT_EQ(ListedSize<PassiveSideNode>(), sizeof(PassiveSideNode));
  EXPECT_EQ(ListedSize<ElementResult>(), sizeof(ElementResult));
}

// Walks every number of a model's or a snapshot's field: the numbers of
// each record of a table, the fields of a single record, the value itself.
template <typename V, typename Field>
void VisitNumbers(V& v, Field& field) {
  if constexpr (std::is_arithmetic_v<Field>) {
    v(field);
  } else if constexpr (std::is_same_v<Field, EarthTable>) {
    VisitNumbers(v, field.Points);
    v(field.Count);
  } else if constexpr (std::is_same_v<Field, IterationSettings>) {
    v(field.MaxIterations);
    v(field.Tolerance);
    v(field.Relaxation);
  } else if constexpr (requires { field.size(); }) {
    for (auto& record : field) VisitFields(v, record);
  } else {
    VisitFields(v, field);
  }
}

// Sets every number it is handed to the next of a sequence.
struct Numbering {
  int next;
  void operator()(float& v) { v = static_cast<float>(next++); }
  void operator()(int16_t& v) { v = static_cast<int16_t>(next++); }
  void operator()(int32_t& v) { v = next++; }
};

// Gives every listed field of the model numbers from `first` on, every
// table three records.
void NumberModel(RunModel& model, int first) {
  Numbering numbering{first};
  ModelSnapshot unused;
  VisitSnapshotFields(model, unused, [&](auto& field, auto&) {
    if constexpr (requires { field.resize(3); }) field.resize(3);
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, EarthTable>) field.Points.resize(3);
    VisitNumbers(numbering, field);
  });
}

// The bytes of each listed field of the model, in the list's order.
std::vector<std::string> ListedBytes(RunModel& model) {
  std::vector<std::string> fields;
  ModelSnapshot unused;
  VisitSnapshotFields(model, unused, [&](auto& field, auto&) {
    ByteWriter w;
    VisitNumbers(w, field);
    fields.push_back(w.Take());
  });
  return fields;
}

// The size the snapshot would have with exactly the listed fields, each at
// its natural alignment: sizeof(ModelSnapshot) unless one is left out.
class MemberSizer {
public:
  template <typename T> void operator()(const T&) {
    offset_ = (offset_ + alignof(T) - 1) / alignof(T) * alignof(T) + sizeof(T);
    if (alignof(T) > align_) align_ = alignof(T);
  }
  std::size_t Size() const { return (offset_ + align_ - 1) / align_ * align_; }

private:
  std::size_t offset_ = 0;
  std::size_t align_ = 1;
};

TEST(SnapshotFields, EveryFieldOfTheSnapshotIsListed) {
  RunModel model;
  ModelSnapshot snapshot;
  MemberSizer sizer;
  VisitSnapshotFields(model, snapshot, [&](auto&, auto& field) { sizer(field); });
  EXPECT_EQ(sizer.Size(), sizeof(ModelSnapshot));
}

// Every listed field changed after the save comes back as it was saved: a
// field saved and not restored (or restored and not saved) keeps the
// numbers of the change.
TEST(SnapshotFields, EveryListedFieldIsSavedAndRestored) {
  RunModel model;
  NumberModel(model, 1);
  const std::vector<std::string> saved = ListedBytes(model);
  ModelSnapshot snapshot;
  SaveModelSnapshot(model, snapshot);

  NumberModel(model, 20000);
  const std::vector<std::string> changed = ListedBytes(model);
  ASSERT_EQ(changed.size(), saved.size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    ASSERT_NE(changed[i], saved[i]) << "listed field " << i + 1 << " was not changed";
  }
  model.RebuildStiffness = 0;

  RestoreModelSnapshot(snapshot, model);
  const std::vector<std::string> restored = ListedBytes(model);
  ASSERT_EQ(restored.size(), saved.size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    EXPECT_EQ(restored[i], saved[i]) << "listed field " << i + 1 << " is not as saved";
  }
  EXPECT_EQ(model.RebuildStiffness, 1);
}

// The restart file.

float FloatAt(const std::string& bytes, std::size_t offset) {
  float f;
  std::memcpy(&f, bytes.data() + offset, 4);
  return f;
}
int16_t Int16At(const std::string& bytes, std::size_t offset) {
  return static_cast<int16_t>(static_cast<unsigned char>(bytes[offset]) |
                              static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

class RestartFile : public ::testing::Test {
protected:
  void SetUp() override {
    layers.Clear();
    supports.Clear();
    // 5 profile layers, 3 struts and 2 anchors, 6 steps.
    ShapeModel(ctx, 6, 5, 3, 2, 0);
    ctx.InputFilePath = dir / "model.dat";
    for (int L = 1; L <= 5; ++L) ctx.ProfileLayers[L] = {2.0f * (L - 1), 2.0f * L, 1, 1};
    for (int i = 1; i <= 3; ++i) ctx.StrutSupports[i].Depth = 0.5f * i;
    for (int i = 1; i <= 2; ++i) ctx.AnchorSupports[i].Depth = 3 + 0.5f * i;
    InitParamTables(ctx, layers, supports);
    InitLayerDefaults(BackCountsOf(ctx), layers);
    // Ka and Kp as the recording run leaves them.
    ClampRecordedCoefficients(BackCountsOf(ctx), layers);
  }
  void Write(int& flag, float step = 4) {
    WriteRestartFile(ctx.InputFilePath, 6, step, 5, 5, layers, supports, flag);
  }
  ScratchDir dir;
  RunContext ctx;
  static inline LayerParamTable layers, readLayers;
  static inline SupportParamTable supports, readSupports;
};

TEST_F(RestartFile, LayoutOfTheFourNumbersAndTheTables) {
  layers.At(2, 3).Kp = 7.25f;         // layer 3, step 2, field 7
  supports.At(5, 4).dP = -1.5f;       // support 4, step 5, field 3
  int flag = 0;
  Write(flag);
  ASSERT_EQ(flag, 0);
  const std::string bytes = ReadBytes(dir / "model.sav");
  // n, 4, 5 and 5, then 100,800 bytes of tables.
  ASSERT_EQ(bytes.size(), 4u + 6u + 4u + 4u + 100800u);
  EXPECT_EQ(Int16At(bytes, 0), 2);
  EXPECT_EQ(Int16At(bytes, 2), 6);
  EXPECT_EQ(Int16At(bytes, 4), 4);
  EXPECT_EQ(FloatAt(bytes, 6), 4.0f);
  EXPECT_EQ(Int16At(bytes, 10), 2);
  EXPECT_EQ(Int16At(bytes, 12), 5);
  EXPECT_EQ(Int16At(bytes, 14), 2);
  EXPECT_EQ(Int16At(bytes, 16), 5);
  const std::size_t tables = 18;
  // Layer records of 36 bytes, layer-major with 60 steps a layer.
  EXPECT_EQ(FloatAt(bytes, tables + ((3 - 1) * 60 + (2 - 1)) * 36 + 6 * 4), 7.25f);
  EXPECT_EQ(FloatAt(bytes, tables + ((3 - 1) * 60 + (2 - 1)) * 36 + 0 * 4), 4.0f);  // dt
  // Support records of 20 bytes after the 64,800 of the layers.
  EXPECT_EQ(FloatAt(bytes, tables + 64800 + ((4 - 1) * 60 + (5 - 1)) * 20 + 2 * 4), -1.5f);
  EXPECT_EQ(FloatAt(bytes, tables + 64800 + ((4 - 1) * 60 + (5 - 1)) * 20 + 4 * 4), 10.0f);
}

TEST_F(RestartFile, RoundTripIsBitForBit) {
  // Every field of every record distinct, a minus zero and a NaN among them.
  float v = 0.001f;
  for (int L = 1; L <= 30; ++L) {
    for (int k = 1; k <= 60; ++k) {
      for (const LayerField& f : kLayerFields) layers.At(k, L).*(f.Member) = (v += 0.37f);
    }
  }
  for (int i = 1; i <= 30; ++i) {
    for (int k = 1; k <= 60; ++k) {
      for (const SupportField& f : kSupportFields) supports.At(k, i).*(f.Member) = (v -= 0.53f);
    }
  }
  layers.At(60, 30).Penalty = -0.0f;
  supports.At(1, 1).Creep = std::nanf("");
  RestartHeader header;
  header.StepCount = {2, 6};
  header.RestartStep = {4, 4};
  header.ProfileCount = {2, 5};
  header.SupportCount = {2, 5};
  const std::string bytes = PackRestartFile(header, layers, supports);
  RestartHeader back;
  ASSERT_TRUE(UnpackRestartFile(bytes, back, readLayers, readSupports));
  EXPECT_EQ(PackRestartFile(back, readLayers, readSupports), bytes);
  EXPECT_TRUE(std::signbit(readLayers.At(60, 30).Penalty));
  EXPECT_TRUE(std::isnan(readSupports.At(1, 1).Creep));
}

TEST_F(RestartFile, WhichFilesAreUsed) {
  int written = 0;
  Write(written);
  const std::string good = ReadBytes(dir / "model.sav");
  // Codes 2 and 4 swapped for every number: the values still count.
  RestartHeader swapped;
  swapped.StepCount = {4, 6};
  swapped.RestartStep = {2, 4};
  swapped.ProfileCount = {4, 5};
  swapped.SupportCount = {4, 5};
  const std::string swappedBytes = PackRestartFile(swapped, layers, supports);
  std::string unknownCode = good;
  unknownCode[4] = 3;  // the restart step's code
  std::string depthMoved = good, supportMoved = good, soilless = good;
  auto putFloat = [](std::string& b, std::size_t offset, float f) {
    std::memcpy(b.data() + offset, &f, 4);
  };
  putFloat(depthMoved, 18 + (2 - 1) * 60 * 36 + 4, 4.5f);  // layer 2, step 1, db
  putFloat(supportMoved, 18 + 64800 + (5 - 1) * 60 * 20, 9.0f);  // support 5, step 1
  putFloat(soilless, 18 + 0, 100.0f);  // layer 1 soil-less in column 1
  putFloat(soilless, 18 + 4, -100.0f);
  RestartHeader thirteen;
  thirteen.StepCount = {2, 13};
  thirteen.ProfileCount = {2, 5};
  thirteen.SupportCount = {2, 5};
  std::string nanKa = good, nanStep = good;
  putFloat(nanKa, 18 + ((3 - 1) * 60 + (2 - 1)) * 36 + 4 * 4, std::nanf(""));  // layer 3, step 2, Ka
  putFloat(nanStep, 6, std::nanf(""));  // the restart step
  std::string infCreep = good;
  putFloat(infCreep, 18 + 64800 + ((2 - 1) * 60 + (7 - 1)) * 20 + 1 * 4, INFINITY);  // current column
  // Finite values that no run writes, and their neighbours that a run does.
  const std::size_t layer3step2 = 18 + ((3 - 1) * 60 + (2 - 1)) * 36;
  const std::size_t support2 = 18 + 64800 + (2 - 1) * 60 * 20;
  std::string zeroKa = good, negativeKpOrg = good, zeroKaOrgCurrent = good, hugeCreep = good;
  std::string creepAtBound = good, creepBeyond = good, halfStep = good, stepSeven = good;
  putFloat(zeroKa, layer3step2 + 4 * 4, 0.0f);
  putFloat(negativeKpOrg, layer3step2 + 5 * 4, -3.0f);
  putFloat(zeroKaOrgCurrent, 18 + ((6 - 1) * 60 + (7 - 1)) * 36 + 2 * 4, 0.0f);  // fill row, column n + 1
  putFloat(hugeCreep, support2 + (3 - 1) * 20 + 1 * 4, 1.0e6f);
  putFloat(creepAtBound, support2 + (3 - 1) * 20 + 1 * 4, -0.05f);
  putFloat(creepBeyond, support2 + (3 - 1) * 20 + 1 * 4, 0.0501f);
  putFloat(halfStep, 6, 2.5f);
  putFloat(stepSeven, 6, 7.0f);

  const std::string damaged = "IT IS DAMAGED OR INCOMPLETE";
  struct Case {
    const char* name;
    std::string bytes;  // "" : no file
    int flag;
    std::string why;    // of the warning; "" : none
  };
  const Case cases[] = {
      {"as written", good, 0, ""},
      {"codes swapped", swappedBytes, 0, ""},
      {"soil-less first layer", soilless, 0, ""},
      {"missing", "", 1, ""},
      {"truncated", good.substr(0, good.size() - 1), 1, damaged},
      {"header only", good.substr(0, 12), 1, damaged},
      {"unknown code", unknownCode, 1, damaged},
      {"another step count", PackRestartFile(thirteen, layers, supports), 1,
       "IT HOLDS 13 STEPS, 5 PROFILE LAYERS AND 5 SUPPORTS, THE MODEL 6 STEPS, 5 PROFILE LAYERS "
       "AND 5 SUPPORTS"},
      {"a layer depth differs", depthMoved, 1, "LAYER OR SUPPORT DEPTHS DIFFER FROM THE MODEL"},
      {"a support depth differs", supportMoved, 1, "LAYER OR SUPPORT DEPTHS DIFFER FROM THE MODEL"},
      {"a Ka is NaN", nanKa, 1, "IT HOLDS A VALUE THAT IS NOT A NUMBER"},
      {"the restart step is NaN", nanStep, 1, "IT HOLDS A VALUE THAT IS NOT A NUMBER"},
      {"a creep is infinite", infCreep, 1, "IT HOLDS A VALUE THAT IS NOT A NUMBER"},
      {"a Ka is 0", zeroKa, 1, "IT HOLDS Ka 0 OF LAYER 3 AT STEP 2, NOT ABOVE 0"},
      {"a KpOrg is negative", negativeKpOrg, 1, "IT HOLDS KpOrg -3 OF LAYER 3 AT STEP 2, NOT ABOVE 0"},
      {"the fill row's current KaOrg is 0", zeroKaOrgCurrent, 1,
       "IT HOLDS KaOrg 0 OF LAYER 6 AT STEP 7, NOT ABOVE 0"},
      {"a creep of a million metres", hugeCreep, 1,
       "IT HOLDS A CREEP OF 1000000 m OF SUPPORT 2 AT STEP 3, BEYOND THE CREEP BOUND .05 m"},
      {"a creep at its bound", creepAtBound, 0, ""},
      {"a creep just beyond its bound", creepBeyond, 1,
       "IT HOLDS A CREEP OF .0501 m OF SUPPORT 2 AT STEP 3, BEYOND THE CREEP BOUND .05 m"},
      {"the restart step is 2.5", halfStep, 1, "ITS RESTART STEP 2.5 IS NO STEP NUMBER OF THE MODEL (0 TO 6)"},
      {"the restart step is 7 of 6", stepSeven, 1, "ITS RESTART STEP 7 IS NO STEP NUMBER OF THE MODEL (0 TO 6)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir / "model.sav");
    if (!c.bytes.empty()) WriteBytes(dir / "model.sav", c.bytes);
    ctx.MessageText.clear();
    // The tables hold a marker: a refused file leaves them as they were.
    readLayers.Clear();
    readSupports.Clear();
    readLayers.At(2, 3).Ka = 0.123f;
    readSupports.At(7, 2).Creep = 0.005f;
    int flag = 0;
    float step = -1;
    ReadRestartFile(ctx, step, readLayers, readSupports, flag, 0.05f);
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(ctx.MessageText, c.why.empty() ? "" : std::string(CRLF) + "RESTART FILE " + dir.path() +
                                                     "/model.sav : " + c.why +
                                                     ", BACK ANALYSIS STARTS ANEW");
    if (c.flag == 0) {
      EXPECT_EQ(step, 4);
      EXPECT_EQ(readSupports.At(3, 2).Penalty, 10);
    } else {
      EXPECT_EQ(step, 0);
      EXPECT_EQ(readLayers.At(2, 3).Ka, 0.123f);
      EXPECT_EQ(readSupports.At(7, 2).Creep, 0.005f);
      EXPECT_EQ(readSupports.At(3, 2).Penalty, 0);
      EXPECT_EQ(readLayers.At(1, 1).dt, 0);
    }
  }
}

TEST_F(RestartFile, AFailedWriteKeepsTheOldFile) {
  int flag = 0;
  Write(flag, 2);
  const std::string old = ReadBytes(dir / "model.sav");
  AtomicTextFile::FailNextCommitForTesting();
  Write(flag, 4);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(ReadBytes(dir / "model.sav"), old);
  EXPECT_EQ(dir.Entries().size(), 1u);  // no temporary file left

  // A folder in the way.
  ScratchDir other;
  std::filesystem::create_directory(other / "model.sav");
  flag = 0;
  WriteRestartFile(other / "model.dat", 6, 4, 5, 5, layers, supports, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(other.Entries().size(), 1u);
}

// The restart file and the record of the model beside it are one pair: the
// record names the restart file by its length and digest. Written in the
// drivers' order (restart file, then record), a failed restart-file write
// leaves the older pair as it was; a restart file written without its
// record, a record without its restart file, and a record damaged or of
// the layout before are each told apart.
TEST_F(RestartFile, TheRecordNamesItsRestartFile) {
  const std::string input = ctx.InputFilePath;
  std::vector<StateDigest> states(7, StateDigest{});
  states[3][2] = 0x123456789ABCDEF0ull;
  std::vector<StateDigest> read;
  EXPECT_EQ(ReadRestartStateFile(input, read), RestartRecord::MissingOrDamaged);

  int flag = 0;
  Write(flag, 2);
  ASSERT_EQ(flag, 0);
  ASSERT_TRUE(WriteRestartStateFile(input, states));
  ASSERT_EQ(ReadRestartStateFile(input, read), RestartRecord::Matches);
  EXPECT_EQ(read, states);

  // The restart file cannot be written: no record follows, the pair stays.
  AtomicTextFile::FailNextCommitForTesting();
  layers.At(1, 1).Ka = 0.41f;
  Write(flag, 4);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(ReadRestartStateFile(input, read), RestartRecord::Matches);

  // A restart file written whose record could not follow.
  flag = 0;
  Write(flag, 4);
  ASSERT_EQ(flag, 0);
  EXPECT_EQ(ReadRestartStateFile(input, read), RestartRecord::OfAnotherFile);
  ASSERT_TRUE(WriteRestartStateFile(input, states));
  EXPECT_EQ(ReadRestartStateFile(input, read), RestartRecord::Matches);

  // A record beside no restart file, a record cut short, one of the layout
  // that named no restart file.
  std::filesystem::rename(dir / "model.sav", dir / "kept.sav");
  EXPECT_EQ(ReadRestartStateFile(input, read), RestartRecord::OfAnotherFile);
  std::filesystem::rename(dir / "kept.sav", dir / "model.sav");
  const std::string record = ReadBytes(dir / "model.savstate");
  WriteBytes(dir / "model.savstate", record.substr(0, record.size() - 1));
  EXPECT_EQ(ReadRestartStateFile(input, read), RestartRecord::MissingOrDamaged);
  std::string older = record;
  older.replace(0, 8, "KDSAVST1");
  WriteBytes(dir / "model.savstate", older);
  EXPECT_EQ(ReadRestartStateFile(input, read), RestartRecord::MissingOrDamaged);
}

// The drivers write the restart file and its record as one pair. Every
// step of the write fails in turn: a write, flush, sync or close of either
// temporary file, keeping either earlier file beside its place, either
// rename (the last included), letting go of the earlier restart file's kept
// name after them, and the removal of each kept name while the earlier
// pair is let go. After each, the earlier pair is on the disk
// byte for byte, with no temporary or kept file beside it, and a continued
// run reads it: its record names it and its restart step is 2. The same
// with no earlier pair: none is left. The box is told the file that failed
// and the system's reason. Once the restart file's kept name is gone the
// new pair is whole: a kept name of the record that stays is let go by the
// next run of the model.
TEST_F(RestartFile, AFailureAtAnyStepLeavesTheEarlierPair) {
  using Step = AtomicTextFile::Step;
  const std::string input = ctx.InputFilePath;
  std::vector<StateDigest> earlierStates(7, StateDigest{}), newStates(7, StateDigest{});
  earlierStates[3][2] = 0x123456789ABCDEF0ull;
  newStates[4][1] = 7;
  struct Case {
    const char* what;
    std::optional<Step> step;  // a step of a rewrite, its `passing` rewrites before
    int passing;
    std::optional<PairStep> pairStep;  // or a step of the pair's commit
    const char* failed;                 // "": the new pair is written
    int error;
    // The kept name whose removal fails, from `pairStep` on (which then
    // passes); the removals before it and after it pass.
    const char* removal = nullptr;
    bool earlierOnly = false;  // a row of an earlier pair only
  };
  // The restart file is written first, the record second; the record is
  // put in place first, the restart file last.
  const Case cases[] = {
      {"a write of the restart file", Step::Write, 0, {}, "model.sav", ENOSPC},
      {"a write of the record", Step::Write, 1, {}, "model.savstate", ENOSPC},
      {"the flush of the restart file", Step::Flush, 0, {}, "model.sav", EIO},
      {"the flush of the record", Step::Flush, 1, {}, "model.savstate", EIO},
      {"the sync of the restart file", Step::Sync, 0, {}, "model.sav", EIO},
      {"the sync of the record", Step::Sync, 1, {}, "model.savstate", EIO},
      {"the close of the restart file", Step::Close, 0, {}, "model.sav", EIO},
      {"the close of the record", Step::Close, 1, {}, "model.savstate", EIO},
      {"keeping the earlier record", {}, 0, PairStep::KeepFirst, "model.savstate", EMLINK},
      {"keeping the earlier restart file", {}, 0, PairStep::KeepSecond, "model.sav", EMLINK},
      {"the rename of the record", Step::Rename, 0, {}, "model.savstate", EIO},
      {"the rename of the restart file", Step::Rename, 1, {}, "model.sav", EIO},
      {"the restart file's rename refused", {}, 0, PairStep::PlaceSecond, "model.sav", EACCES},
      // After both renames: while the earlier restart file's kept name
      // stays, a later run puts the earlier pair back, the record too.
      {"letting go of the earlier restart file's kept name", {}, 0, PairStep::ForgetSecond, "model.sav", EIO},
      // A mark of no earlier restart file is removed before the earlier
      // file itself: the earlier file is still there to be put back.
      {"removing the mark of no earlier restart file", {}, 0, PairStep::ForgetSecond, "model.sav", EIO,
       ".model.sav.none"},
      // Without an earlier pair there is no kept copy: the pair is whole
      // once the mark is gone.
      {"removing the earlier restart file's kept copy", {}, 0, PairStep::ForgetSecond, "model.sav", EACCES,
       ".model.sav.earlier", true},
      {"removing the mark of no earlier record", {}, 0, PairStep::ForgetFirst, "", EIO, ".model.savstate.none"},
      {"removing the earlier record's kept copy", {}, 0, PairStep::ForgetFirst, "", EACCES,
       ".model.savstate.earlier"},
  };
  for (const bool earlierPair : {true, false}) {
    for (const Case& c : cases) {
      if (c.earlierOnly && !earlierPair) continue;
      SCOPED_TRACE(std::string(c.what) + (earlierPair ? "" : ", no earlier pair"));
      for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::filesystem::remove(entry.path());
      }
      if (earlierPair) {
        ASSERT_EQ(WriteRestartPair(input, 6, 2, 5, 5, layers, supports, earlierStates), "");
      }
      const std::string sav = earlierPair ? ReadBytes(dir / "model.sav") : "";
      const std::string record = earlierPair ? ReadBytes(dir / "model.savstate") : "";
      if (c.step) AtomicTextFile::FailStepForTesting(*c.step, c.passing);
      bool removing = false;
      if (c.pairStep) {
        SetPairStepHookForTesting([&c, &removing](PairStep at) {
          if (at != *c.pairStep) return true;
          if (c.removal != nullptr) return removing = true;
          errno = c.error;
          return false;
        });
      }
      if (c.removal != nullptr) {
        SetPairRemovalHookForTesting([&, kept = dir / c.removal](const std::string& path) {
          if (!removing || path != kept) return true;
          removing = false;
          errno = c.error;
          return false;
        });
      }
      errno = 0;
      const bool written = *c.failed == '\0';
      EXPECT_EQ(WriteRestartPair(input, 6, 4, 5, 5, layers, supports, newStates), written ? "" : dir / c.failed);
      if (!written) {
        EXPECT_EQ(errno, c.error);
      }
      SetPairStepHookForTesting({});
      SetPairRemovalHookForTesting({});
      if (written) {
        EXPECT_FALSE(removing) << "no removal of " << c.removal;
        // The next run of the model, before it reads the pair.
        EXPECT_EQ(RecoverPair(dir / "model.savstate", dir / "model.sav"), 0);
        EXPECT_EQ(dir.Entries().size(), 2u) << testing::PrintToString(dir.Entries());
        std::vector<StateDigest> read;
        EXPECT_EQ(ReadRestartStateFile(input, read), RestartRecord::Matches);
        EXPECT_EQ(read, newStates);
        continue;
      }
      if (!earlierPair) {
        EXPECT_TRUE(dir.Entries().empty()) << testing::PrintToString(dir.Entries());
        continue;
      }
      EXPECT_EQ(ReadBytes(dir / "model.sav"), sav);
      EXPECT_EQ(ReadBytes(dir / "model.savstate"), record);
      EXPECT_EQ(dir.Entries().size(), 2u) << testing::PrintToString(dir.Entries());
      std::vector<StateDigest> read;
      EXPECT_EQ(ReadRestartStateFile(input, read), RestartRecord::Matches);
      EXPECT_EQ(read, earlierStates);
      int flag = 0;
      float step = -1;
      ctx.MessageText.clear();
      ReadRestartFile(ctx, step, readLayers, readSupports, flag, 0.05f);
      EXPECT_EQ(flag, 0);
      EXPECT_EQ(step, 2);
    }
  }

  // A folder where either file goes: nothing is replaced.
  for (const char* folder : {"model.savstate", "model.sav"}) {
    SCOPED_TRACE(std::string("a folder as ") + folder);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
    ASSERT_EQ(WriteRestartPair(input, 6, 2, 5, 5, layers, supports, earlierStates), "");
    const std::string other = std::string(folder) == "model.sav" ? "model.savstate" : "model.sav";
    const std::string kept = ReadBytes(dir / other);
    std::filesystem::remove(dir / folder);
    std::filesystem::create_directory(dir / folder);
    errno = 0;
    EXPECT_EQ(WriteRestartPair(input, 6, 4, 5, 5, layers, supports, newStates), dir / folder);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(dir / folder));
    EXPECT_EQ(ReadBytes(dir / other), kept);
    EXPECT_EQ(dir.Entries().size(), 2u) << testing::PrintToString(dir.Entries());
  }

  // Written whole: the new pair, and nothing beside it.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
  ASSERT_EQ(WriteRestartPair(input, 6, 2, 5, 5, layers, supports, earlierStates), "");
  const std::string earlierSav = ReadBytes(dir / "model.sav");
  ASSERT_EQ(WriteRestartPair(input, 6, 4, 5, 5, layers, supports, newStates), "");
  EXPECT_NE(ReadBytes(dir / "model.sav"), earlierSav);
  std::vector<StateDigest> read;
  ASSERT_EQ(ReadRestartStateFile(input, read), RestartRecord::Matches);
  EXPECT_EQ(read, newStates);
  EXPECT_EQ(dir.Entries().size(), 2u);
}

// A run killed at any step of the pair's write (the process ends there, as
// a kill would end it) leaves what the next run of the model makes one
// pair again before it reads anything: the earlier pair while the new one
// is not whole and let go, the new one once it is. With no earlier pair,
// no pair or the new one. Nothing is left beside it.
TEST_F(RestartFile, ARunKilledWhileItReplacesThePairLeavesOnePair) {
  const std::string input = ctx.InputFilePath;
  std::vector<StateDigest> earlierStates(7, StateDigest{}), newStates(7, StateDigest{});
  earlierStates[3][2] = 11;
  newStates[3][2] = 12;
  struct Case {
    PairStep killedAt;
    bool newPair;  // the pair found afterwards is the new one
  };
  // Until the restart file's kept name is let go, the renames may have
  // happened or not: the earlier pair goes back.
  const Case cases[] = {
      {PairStep::KeepFirst, false},   {PairStep::KeepSecond, false},   {PairStep::PlaceFirst, false},
      {PairStep::PlaceSecond, false}, {PairStep::ForgetSecond, false}, {PairStep::ForgetFirst, true},
  };
  for (const bool earlierPair : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "killed before step " << static_cast<int>(c.killedAt)
                                      << (earlierPair ? "" : ", no earlier pair"));
      for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::filesystem::remove(entry.path());
      }
      if (earlierPair) {
        ASSERT_EQ(WriteRestartPair(input, 6, 2, 5, 5, layers, supports, earlierStates), "");
      }
      const std::string sav = earlierPair ? ReadBytes(dir / "model.sav") : "";
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        SetPairStepHookForTesting([&c](PairStep at) {
          if (at == c.killedAt) _exit(0);
          return true;
        });
        WriteRestartPair(input, 6, 4, 5, 5, layers, supports, newStates);
        _exit(1);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

      // The next run of the model, before anything else.
      RecoverInterruptedRun(dir / "model", RunNote::Finished);
      ClearStaleRunFiles(dir / "model");
      std::vector<StateDigest> read;
      if (!earlierPair && !c.newPair) {
        EXPECT_TRUE(dir.Entries().empty()) << testing::PrintToString(dir.Entries());
        continue;
      }
      EXPECT_EQ(dir.Entries().size(), 2u) << testing::PrintToString(dir.Entries());
      ASSERT_EQ(ReadRestartStateFile(input, read), RestartRecord::Matches);
      EXPECT_EQ(read, c.newPair ? newStates : earlierStates);
      if (!c.newPair) {
        EXPECT_EQ(ReadBytes(dir / "model.sav"), sav);
      }
    }
  }
}

// Runs of a real model.

// The model as a CP949 file in `dir`; returns its path.
std::string WriteModel(const ScratchDir& dir, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += Utf8ToCp949(l) + "\r\n";
  WriteBytes(dir / "model.dat", text);
  return dir / "model.dat";
}

const std::vector<std::string> kInnerWallModel{
    "PROJECT    Inner wall", "SOIL   1   Sand",
    "           1.8      1       0       30     2000        0         30     2000",
    "PROFILE   1    20        1      1",
    "VWALL   1    8       .01198           .000204        2.1E+07     1.5      .3     1.5   32.64",
    "STRUT   1    1       .01198           20             3       0       0       0       0",
    "WALL   1     .5        3              .3             10",
    "Division    .5", "Solution    0", "Output      0",
    "STEP  1  Excavation to 2 m", "      EXCAVATION 2",
    "STEP  2  Inner wall", "      CONSTRUCTION STRUT 1", "      CONSTRUCTION WALL 1",
    "      EXCAVATION 3",
    "STEP  3  Excavation to 4 m", "      EXCAVATION 4", "      ARCHING 0.2 0.1",
    "      MINIMUM ACTIVE 1",
    "END"};

TEST(ModelSnapshot, RestoreAfterTwoStepsPutsBackTheStateOfTheFirst) {
  ScratchDir dir;
  const std::string path = WriteModel(dir, kInnerWallModel);
  RunContext ctx;
  ModelSnapshot snapshot;
  RunModel before, after;
  bool restored = false;
  RunOptions options;
  options.AfterStep = [&](RunContext& c) {
    if (c.Counts.CurrentStep == 1) {
      SaveModelSnapshot(c, snapshot);
      before = c;
      ASSERT_TRUE(WriteSnapshotFile(path, c));
    } else if (c.Counts.CurrentStep == 3) {
      after = c;
      c.RebuildStiffness = 0;
      RestoreModelSnapshot(snapshot, c);
      restored = true;
    }
  };
  ASSERT_FALSE(RunAnalysisOn(ctx, nullptr, path, options).Refused);
  ASSERT_TRUE(restored);
  // The steps changed the state: the inner wall and the strut were built.
  ASSERT_EQ(after.InnerWalls[1].Installed, 1);
  ASSERT_NE(after.Excavation.ExcavationDepth, before.Excavation.ExcavationDepth);

  ModelSnapshot now, then;
  SaveModelSnapshot(ctx, now);
  SaveModelSnapshot(before, then);
  EXPECT_EQ(PackModelSnapshot(now), PackModelSnapshot(then));
  EXPECT_EQ(ctx.InnerWalls[1].Installed, 0);
  EXPECT_EQ(ctx.StrutSupports[1].State, 0);
  EXPECT_EQ(ctx.MinActiveFactor, 0);
  EXPECT_EQ(ctx.ArchingActiveRatio, 0);
  EXPECT_EQ(ctx.RebuildStiffness, 1);
  // What the snapshot leaves alone keeps what the steps left.
  EXPECT_EQ(ctx.StepCursor, after.StepCursor);
  EXPECT_EQ(ctx.Counts.CurrentStep, 3);
  EXPECT_EQ(ctx.StepName, after.StepName);

  // The snapshot file read into freshly zeroed tables gives the same.
  RunModel fresh;
  ASSERT_TRUE(ReadSnapshotFile(path, fresh));
  ModelSnapshot fromFile;
  SaveModelSnapshot(fresh, fromFile);
  EXPECT_EQ(PackModelSnapshot(fromFile), PackModelSnapshot(then));
  EXPECT_EQ(fresh.RebuildStiffness, 1);
  EXPECT_EQ(fresh.WallNodes.size(), before.WallNodes.size());

  // A damaged file is refused and leaves the model alone.
  std::string bytes = ReadBytes(SnapshotFilePath(path));
  WriteBytes(SnapshotFilePath(path), bytes.substr(0, bytes.size() - 1));
  RunModel untouched;
  EXPECT_FALSE(ReadSnapshotFile(path, untouched));
  EXPECT_TRUE(untouched.WallNodes.empty());
  WriteBytes(SnapshotFilePath(path), bytes + "x");
  EXPECT_FALSE(ReadSnapshotFile(path, untouched));
}

TEST(ModelSnapshot, AFailedSnapshotWriteKeepsTheOldFile) {
  ScratchDir dir;
  RunModel m;
  ShapeModel(m, 2, 1, 0, 0, 0);
  const std::string path = dir / "model.dat";
  ASSERT_TRUE(WriteSnapshotFile(path, m));
  const std::string old = ReadBytes(dir / "model.stepsav");
  m.FillTop = 3;
  AtomicTextFile::FailNextCommitForTesting();
  EXPECT_FALSE(WriteSnapshotFile(path, m));
  EXPECT_EQ(ReadBytes(dir / "model.stepsav"), old);
  EXPECT_EQ(dir.Entries().size(), 1u);
}

// The wall's displacements and support forces after re-running steps
// `start`..end from the snapshot with the strut's creep set to `creep`.
struct Evaluation {
  std::vector<float> Disp;
  std::vector<float> Forces;
  bool operator==(const Evaluation& o) const {
    return Disp.size() == o.Disp.size() &&
           std::memcmp(Disp.data(), o.Disp.data(), Disp.size() * sizeof(float)) == 0 &&
           Forces.size() == o.Forces.size() &&
           std::memcmp(Forces.data(), o.Forces.data(), Forces.size() * sizeof(float)) == 0;
  }
};

Evaluation Results(const RunModel& ctx);

Evaluation Rerun(RunContext& ctx, const ModelSnapshot& snapshot, int start, float creep) {
  RestoreModelSnapshot(snapshot, ctx);
  ctx.OutputOption = -1;
  AnalysisRun run(ctx, nullptr);
  run.Calls.DrawStepScreen = {};
  EXPECT_TRUE(SeekInputStep(ctx, start));
  while (InputLine.substr(0, 3) != "END") {
    ClearStepFlags(ctx);
    EXPECT_TRUE(run.Calls.ReadStep(run));
    for (std::size_t i = 1; i < ctx.StrutSupports.size(); ++i) {
      ctx.StrutSupports[i].RefDispExtra = creep;
    }
    if (ctx.InitialStrutLoadFlag == 1) InitialStrutPass(run);
    AnalyseStep(run);

  }
  return Results(ctx);
}

Evaluation Results(const RunModel& ctx) {
  Evaluation e;
  for (std::size_t i = 1; i < ctx.WallNodes.size(); ++i) e.Disp.push_back(ctx.WallNodes[i].Disp);
  for (std::size_t i = 1; i < ctx.StrutSupports.size(); ++i) {
    e.Forces.push_back(ctx.StrutSupports[i].Force);
  }
  return e;
}

TEST(ModelSnapshot, EvaluatingADesignAgainGivesTheSameResult) {
  // Later steps change the water, the Peck diagram, the minimum active
  // pressure, the arching and the iteration settings; a search evaluates
  // designs in any order after a forward run of all steps.
  ScratchDir dir;
  const std::string path = WriteModel(
      dir, {"UNIT M", "PROJECT    Repeat", "SOIL  1  Sand", "          1.8  1  0  30  2000  0  0  0",
            "PROFILE  1  12.0  1  1",
            "VWALL  1  12.0  .0119  .000398  2.1E+07  1  .5  .5  0",
            "STRUT   1    1.5       .01198           20             3       0       0       0       0",
            "Division   .5", "Output     0",
            "STEP 1 FIRST", "      EXCAVATION 2.0",
            "STEP 2 STRUT", "      CONSTRUCTION STRUT 1", "      EXCAVATION 4.0",
            "STEP 3 WATER", "      GWL 2 6", "      EXCAVATION 6.0", "      ARCHING 0.3 0.2",
            "STEP 4 PECK", "      PECK 0.65 0.25 0.25 0 0.5", "      MINIMUM ACTIVE 6",
            "      EXCAVATION 7", "      ITERATION 2 0.0001 30",
            "END"});
  RunContext ctx;
  ModelSnapshot snapshot;
  Evaluation forward, a0, a1, b, a2, a3;
  RunOptions options;
  options.AfterStep = [&](RunContext& c) {
    if (c.Counts.CurrentStep == 1) SaveModelSnapshot(c, snapshot);
    if (c.Counts.CurrentStep != 4) return;
    forward = Results(c);
    a0 = Rerun(c, snapshot, 2, 0);
    a1 = Rerun(c, snapshot, 2, 0.005f);
    b = Rerun(c, snapshot, 2, -0.01f);
    a2 = Rerun(c, snapshot, 2, 0.005f);
    a3 = Rerun(c, snapshot, 2, 0.005f);
  };
  ASSERT_FALSE(RunAnalysisOn(ctx, nullptr, path, options).Refused);
  ASSERT_FALSE(a1.Disp.empty());
  // The re-run of the forward run's own design repeats it exactly, although
  // the steps after the snapshot changed the settings of their commands.
  EXPECT_TRUE(a0 == forward);
  EXPECT_FALSE(a1 == b);
  EXPECT_TRUE(a1 == a2);
  EXPECT_TRUE(a2 == a3);
}

TEST(BackRunFiles, ListingAndTraceGoOnTheResultFilesStartEmpty) {
  ScratchDir dir;
  WriteBytes(dir / "m.dat", "PROJECT x\r\n");
  WriteBytes(dir / "m.out", "old listing\r\n");
  WriteBytes(dir / "m.dbg", "old trace\r\n");
  WriteBytes(dir / "m.kd1", "old extremes\r\n");
  WriteBytes(dir / "m.kd2", "old graphic\r\n");
  RunContext ctx;
  ResultFiles files;
  std::string failed;
  ASSERT_TRUE(OpenBackRunFiles(ctx, dir / "m.dat", files, failed));
  ctx.Listing.WriteLine("new");
  ctx.Trace.WriteLine("new");
  files.Graphic.WriteLine("new");
  ctx.Listing.Close();
  ctx.Trace.Close();
  files.Close();
  ctx.Input.Close();
  EXPECT_EQ(ReadBytes(dir / "m.out"), "old listing\r\nnew\r\n");
  EXPECT_EQ(ReadBytes(dir / "m.dbg"), "old trace\r\nnew\r\n");
  EXPECT_EQ(ReadBytes(dir / "m.kd1"), "");
  EXPECT_EQ(ReadBytes(dir / "m.kd2"), "new\r\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "m.kd3"));
  EXPECT_FALSE(std::filesystem::exists(dir / "m.plt"));

  RunContext missing;
  ResultFiles none;
  EXPECT_FALSE(OpenBackRunFiles(missing, dir / "absent.dat", none, failed));
  EXPECT_EQ(failed, dir / "absent.dat");
}

}  // namespace
}  // namespace kadon

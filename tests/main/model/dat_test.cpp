// The analysis input file as the main program reads and writes it: the
// writer's fixed columns against hand-written files, the reader's lenient
// grammar, and round trips.
#include "main/model/datfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "main/model/config.h"
#include "main/model/datlines.h"
#include "main/model/designdata.h"
#include "main/model/modeldata.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "tests/main/model/modeltest.h"
#include "tests/support/asuser.h"

namespace kadon {
namespace {

using test::MessageLog;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

const std::string kData = std::string(KADON_TEST_DATA) + "/model/";

std::string Crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

void Load(const std::string& path) {
  DeleteModelData();
  DeleteStepData();
  ReadFromDat(path);
}

class DatFile : public ::testing::Test {
protected:
  // Every table empty, over its whole capacity, whatever an earlier test
  // left behind.
  void SetUp() override { ResetKdTables(); }
  // Saves the model to a fresh file of the scratch folder; its bytes.
  std::string Save(const std::string& name = "model.dat") {
    std::string path = dir_ / name;
    EXPECT_TRUE(DSaveToDat(path));
    return ReadBytes(path);
  }
  ScratchDir dir_;
  MessageLog log_;
};

TEST_F(DatFile, EmptyModelWritesTheBareLayout) {
  const std::vector<std::string> expected = {
      "PROJECT    ", "", "", "", "", "", "", "", "",
      "Division    0 ", "Solution    0 ", "Output      0 ", "", "", "END"};
  EXPECT_EQ(Save(), Crlf(expected));
  EXPECT_TRUE(log_.Boxes().empty());
}

TEST_F(DatFile, HandWrittenLayoutReadsAndWritesBackUnchanged) {
  const std::string path = kData + "layout.dat";
  Load(path);
  EXPECT_EQ(RecordCounts.soils, 2);
  EXPECT_EQ(RecordCounts.profiles, 2);
  EXPECT_EQ(RecordCounts.vwalls, 1);
  EXPECT_EQ(RecordCounts.struts, 2);
  EXPECT_EQ(RecordCounts.anchors, 1);
  EXPECT_EQ(RecordCounts.slabs, 1);
  EXPECT_EQ(RecordCounts.innerWalls, 1);
  EXPECT_EQ(RecordCounts.steps, 2);
  EXPECT_EQ(ProjectData.name, "Layout test ");
  EXPECT_EQ(SoilData[2].name, "Weathered soil ");
  EXPECT_EQ(SoilData[2].cohesionTop, 1.5f);
  EXPECT_EQ(SoilData[2].subgradeBottom, 4000.0f);
  EXPECT_EQ(ProfileData[1].bottomDepth, 2.5f);
  EXPECT_EQ(VWallData[1].modulus, 2.1e7f);
  EXPECT_EQ(VWallData[1].yieldMoment, 32.64f);
  EXPECT_EQ(StrutData[2].rakerAngle, 30.0f);
  EXPECT_EQ(AnchorData[1].area, 0.000691f);
  EXPECT_EQ(AnchorData[1].initialDisplacement, 1e-5f);
  EXPECT_EQ(SlabData[1].displacement, -0.25f);
  EXPECT_EQ(WallData[1].plasticMoment, 120.0f);
  EXPECT_EQ(ProjectData.division, 0.5f);
  EXPECT_EQ(ProjectData.solution, 1);
  EXPECT_EQ(ProjectData.noEcho, -1);
  EXPECT_EQ(ProjectData.pointsPlus, "5 10 ");
  EXPECT_EQ(ProjectData.pointsMinus, "7.5 ");
  EXPECT_EQ(StepData[2].name, "Strut ");
  ASSERT_EQ(StepData[2].lineCount, 2);
  EXPECT_EQ(StepData[2].CommandLine(1), "CONSTRUCTION STRUT 1 ");
  EXPECT_EQ(Save(), ReadBytes(path));
  EXPECT_TRUE(log_.Boxes().empty());
}

TEST_F(DatFile, ColumnsOfTheFirstProfileRowAndTheDivision) {
  RecordCounts.profiles = 1;
  ProfileData[1] = ProfileRecord{1, 2.5f, 1, 1};
  ProjectData.division = 0.5f;
  std::vector<std::string> lines = test::CrlfLines(Save());
  const std::string& row = lines[3];  // after PROJECT, its empty line and the soils' one
  ASSERT_EQ(row.substr(0, 7), "PROFILE");
  EXPECT_EQ(row.substr(10, 1), "1");     // column 11
  EXPECT_EQ(row.substr(15, 3), "2.5");   // columns 16-18
  EXPECT_EQ(row.substr(25, 1), "1");     // column 26
  EXPECT_EQ(row.substr(32, 2), "1 ");    // column 33 and the trailing blank
  EXPECT_EQ(row.size(), 34u);
  const std::string& division = lines[10];
  EXPECT_EQ(division, "Division    .5 ");  // ".5" in columns 13-14
}

TEST_F(DatFile, WideValuesStillKeepOneBlankBetween) {
  RecordCounts.vwalls = 1;
  VWallData[1] = VWallRecord{};
  VWallData[1].number = 1;
  VWallData[1].depth = -1234567;    // reaches column 21
  VWallData[1].area = 1.234567e-12f;
  std::vector<std::string> lines = test::CrlfLines(Save());
  EXPECT_EQ(lines[4].substr(0, 40), "VWALL   1   -1234567  1.234567E-12    0 ");
}

TEST_F(DatFile, StepWritesItsLinesUpToTheFirstEmptyOne) {
  RecordCounts.steps = 1;
  StepData[1].number = 3;
  StepData[1].name = "Cut ";
  StepData[1].lineCount = 5;
  StepData[1].SetCommandLine(1, "EXCAVATION 2 ");
  StepData[1].SetCommandLine(2, "OUTPUT 1 ");
  StepData[1].SetCommandLine(4, "EXCAVATION 4 ");
  StepData[1].SetCommandLine(5, "EXCAVATION 5 ");
  std::vector<std::string> lines = test::CrlfLines(Save());
  const std::vector<std::string> tail(lines.end() - 6, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"STEP  3  Cut ", "      EXCAVATION 2 ",
                                            "      OUTPUT 1 ", "", "", "END"}));
}

TEST_F(DatFile, SaveKeepsTheFormerFileAsBackup) {
  const std::string path = dir_ / "my model.v2.dat";
  ProjectData.name = "first";
  ASSERT_TRUE(DSaveToDat(path));
  std::string first = ReadBytes(path);
  EXPECT_FALSE(test::Exists(dir_ / "my model.v2.bak"));  // nothing to back up yet
  ProjectData.name = "second";
  ASSERT_TRUE(DSaveToDat(path));
  EXPECT_EQ(ReadBytes(dir_ / "my model.v2.bak"), first);
  EXPECT_NE(ReadBytes(path), first);
  EXPECT_EQ(BackupPathOf("/a.b/model"), "/a.b/model.bak");
  EXPECT_EQ(BackupPathOf("C:\\x.y\\m.DAT"), "C:\\x.y\\m.bak");
}

// The backup is the former file whole or the backup before it, never a cut
// copy: a full disk while it is written, or a folder in its place, keeps
// the old backup, says that no backup was made, and the save goes on.
TEST_F(DatFile, BackupThatCannotBeMadeKeepsTheOldBackupAndSaysSo) {
  const std::string path = dir_ / "model.dat";
  const std::string bak = dir_ / "model.bak";
  ProjectData.name = "first";
  ASSERT_TRUE(DSaveToDat(path));
  ProjectData.name = "1차 굴착";
  ASSERT_TRUE(DSaveToDat(path));
  const std::string first = ReadBytes(bak);
  ASSERT_NE(first.find("first"), std::string::npos);
  ASSERT_TRUE(log_.Boxes().empty());

  ProjectData.name = "third";
  FailNextWholeCopyForTesting();
  EXPECT_TRUE(DSaveToDat(path));
  EXPECT_EQ(ReadBytes(bak), first);
  EXPECT_NE(ReadBytes(path).find("third"), std::string::npos);
  auto boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, bak + " (No space left on device)\\r\\n백업 파일을 만들지 못했습니다. 이전 "
                                 "백업 파일은 그대로 남아 있습니다.");
  // No temporary file is left beside it.
  std::vector<std::string> names = dir_.Entries();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"model.bak", "model.dat"}));

  // A folder where the backup goes.
  const std::string other = dir_ / "other.dat";
  ASSERT_TRUE(DSaveToDat(other));
  ASSERT_TRUE(std::filesystem::create_directory(dir_ / "other.bak"));
  EXPECT_TRUE(DSaveToDat(other));
  boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text.rfind(dir_ / "other.bak (Is a directory)", 0), 0u) << boxes[1].text;
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "other.bak"));
}

// An editor's byte-order mark before the first line is no text of the
// model: with the unit line first (an SI model) or the project line first,
// the model reads and saves back as without the mark, its first line kept.
TEST_F(DatFile, AByteOrderMarkLosesNoLine) {
  const std::string plain = ReadBytes(kData + "kept_lines.dat");
  // The same model with its first two lines (PROJECT, UNIT SI) swapped.
  const size_t first = plain.find("\r\n") + 2;
  const size_t second = plain.find("\r\n", first) + 2;
  const std::string unitFirst = plain.substr(first, second - first) + plain.substr(0, first) + plain.substr(second);
  for (const std::string& text : {plain, unitFirst}) {
    WriteBytes(dir_ / "plain.dat", text);
    WriteBytes(dir_ / "marked.dat", "\xEF\xBB\xBF" + text);
    Load(dir_ / "plain.dat");
    const std::string expected = Save("plain-saved.dat");
    ASSERT_NE(expected.find("UNIT SI"), std::string::npos);
    Load(dir_ / "marked.dat");
    EXPECT_EQ(ProjectData.name, "Kept lines ");
    EXPECT_EQ(Save("marked-saved.dat"), expected);
  }
  EXPECT_TRUE(log_.Boxes().empty());
}

// A model that is there but could not be read whole is not replaced by the
// part read: the read gives its one box, a save is refused with a box and
// leaves the file and its backup as they were.
TEST_F(DatFile, AReadErrorIsNoEndOfTheModel) {
  const std::string path = dir_ / "strutted.dat";
  std::filesystem::copy_file(std::string(KADON_TEST_DATA) + "/../../examples/strutted-wall.dat", path);
  const std::string model = ReadBytes(path);
  WriteBytes(dir_ / "strutted.bak", "older backup\r\n");
  FailReadsForTesting(path, 400);
  Load(path);
  FailReadsForTesting("", 0);
  auto boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "파일 error\\r\\n" + path + ": Input/output error");
  EXPECT_EQ(RecordCounts.steps, 0);
  EXPECT_EQ(UnreadModelFile(), path);

  EXPECT_FALSE(DSaveToDat(path));
  EXPECT_EQ(ReadBytes(path), model);
  EXPECT_EQ(ReadBytes(dir_ / "strutted.bak"), "older backup\r\n");
  boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, path + "\\r\\n파일을 읽지 못해 저장하지 않았습니다. 기존 파일은 그대로 남아 있습니다.");

  // Read whole again, it saves as before; a missing file may be made.
  Load(path);
  EXPECT_EQ(UnreadModelFile(), "");
  EXPECT_GT(RecordCounts.steps, 0);
  EXPECT_TRUE(DSaveToDat(path));
  EXPECT_EQ(ReadBytes(dir_ / "strutted.bak"), model);
  Load(dir_ / "missing.dat");
  EXPECT_EQ(UnreadModelFile(), "");
  EXPECT_TRUE(DSaveToDat(dir_ / "missing.dat"));
}

// A model its user may not write (mode 0444), in a folder they may write,
// is not replaced, and its old backup stays: one box names the file and
// the reason. The superuser writes anything, so the case runs as another
// user.
TEST_F(DatFile, AReadOnlyModelIsNotReplaced) {
  test::UserIds user;
  if (!test::UnprivilegedUser(user)) GTEST_SKIP() << "no unprivileged user on this machine";
  const std::string path = dir_ / "model.dat";
  ProjectData.name = "1차 굴착 모델";
  ASSERT_TRUE(DSaveToDat(path));
  ASSERT_TRUE(DSaveToDat(path));
  const std::string model = ReadBytes(path);
  const std::string backup = ReadBytes(dir_ / "model.bak");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  test::GiveTree(dir_.path(), user);
  test::GiveTree(log_.Folder(), user);
  ProjectData.name = "changed";
  const int status = test::RunAsUser(user, [&] { return DSaveToDat(path) ? 1 : 0; });
  if (status == test::kCannotBecomeUser) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(path), model);
  EXPECT_EQ(ReadBytes(dir_ / "model.bak"), backup);
  auto boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, path + " (Permission denied)\\r\\n파일을 저장하지 못했습니다. 기존 파일은 그대로 남아 있습니다.");
}

TEST_F(DatFile, FailedSaveKeepsTheOldFileAndSaysSo) {
  const std::string path = dir_ / "model.dat";
  ProjectData.name = "old";
  ASSERT_TRUE(DSaveToDat(path));
  std::string before = ReadBytes(path);
  ProjectData.name = "new";
  AtomicTextFile::FailNextCommitForTesting();
  EXPECT_FALSE(DSaveToDat(path));
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(ProjectData.name, "new");
  auto boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(path), std::string::npos);

  // A folder that does not exist: no file appears, the box names the path.
  const std::string nowhere = dir_ / "no-such-folder/model.dat";
  EXPECT_FALSE(DSaveToDat(nowhere));
  EXPECT_FALSE(test::Exists(nowhere));
  EXPECT_EQ(log_.Boxes().size(), 2u);
}

// ---------------------------------------------------------------------------
// Reader

TEST_F(DatFile, ReaderEdgeCases) {
  Load(kData + "reader_edges.dat");
  EXPECT_TRUE(log_.Boxes().empty());
  EXPECT_EQ(RecordCounts.soils, 3);
  ASSERT_EQ(RecordCounts.profiles, 1);  // the PROFILE row replaces the seeded layers
  EXPECT_EQ(ProfileData[1].bottomDepth, 4.5f);
  // The comment row is skipped without ending the group; the empty line
  // ends it, so the row after it is not a strut.
  ASSERT_EQ(RecordCounts.struts, 2);
  EXPECT_EQ(StrutData[2].depth, 4.0f);
  EXPECT_EQ(ProjectData.division, 0.5f);
  EXPECT_EQ(ProjectData.pointsPlus, "5 10 ");
  EXPECT_EQ(ProjectData.pointsMinus, "2.5 ");
  EXPECT_EQ(ProjectData.output, 1);  // the OUTPUT line after the step
  ASSERT_EQ(RecordCounts.steps, 1);
  const StepRecord& s = StepData[1];
  ASSERT_EQ(s.lineCount, 4);
  EXPECT_EQ(s.CommandLine(1), "EXCAVATION 2 ");
  EXPECT_EQ(s.CommandLine(2), "OUTPUT 3 ");
  EXPECT_EQ(s.CommandLine(3), "PROFILE CHANGE 1 2 2 ");
  EXPECT_EQ(s.CommandLine(4), "EXCAVATION 3 ");
}

TEST_F(DatFile, ProfileRowsTakeTheRetainedSoilForAMissingExcavationSoil) {
  const std::string path = dir_ / "p.dat";
  WriteBytes(path, "PROFILE  1  2  3  0\r\n  2  5  4  0\r\n  3  9  5  6\r\nPROJECT After\r\n"
                   "STRUT 1 2\r\nSTRUT 3 4\r\n  5 6\r\n");
  Load(path);
  EXPECT_EQ(ProjectData.name, "After ");  // PROJECT ends the profile group
  // A second STRUT line inside the group is a row without a number: passed
  // over, the group going on.
  ASSERT_EQ(RecordCounts.struts, 2);
  EXPECT_EQ(StrutData[1].depth, 2.0f);
  EXPECT_EQ(StrutData[2].number, 5);
  ASSERT_EQ(RecordCounts.profiles, 3);
  EXPECT_EQ(ProfileData[1].excavationSoil, 0);  // the keyword row keeps its 0
  EXPECT_EQ(ProfileData[2].excavationSoil, 4);
  EXPECT_EQ(ProfileData[3].excavationSoil, 6);
}

TEST_F(DatFile, FileThatCannotBeOpened) {
  RecordCounts.soils = 3;
  RecordCounts.steps = 2;
  ReadFromDat(dir_ / "missing.dat");
  auto boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "파일 error\\r\\n" + (dir_ / "missing.dat") + ": No such file or directory");
  EXPECT_EQ(RecordCounts.soils, 0);
  EXPECT_EQ(RecordCounts.steps, 0);
}

TEST_F(DatFile, EmptyFileGivesEmptyTablesQuietly) {
  const std::string path = dir_ / "empty.dat";
  WriteBytes(path, "");
  RecordCounts.struts = 4;
  ReadFromDat(path);
  EXPECT_EQ(RecordCounts.struts, 0);
  EXPECT_TRUE(log_.Boxes().empty());
}

TEST_F(DatFile, IntegersRoundHalfToEvenAndSaturate) {
  const std::string path = dir_ / "i.dat";
  WriteBytes(path, "SOLUTION 2.5\r\nOUTPUT 99999\r\nPROFILE 1.5 3 -0.5 3.5\r\n");
  Load(path);
  EXPECT_EQ(ProjectData.solution, 2);
  EXPECT_EQ(ProjectData.output, 32767);
  EXPECT_EQ(ProfileData[1].number, 2);
  EXPECT_EQ(ProfileData[1].retainedSoil, 0);
  EXPECT_EQ(ProfileData[1].excavationSoil, 4);
}

TEST_F(DatFile, ReadFillsRecordsWhole) {
  // Stale member indexes above the old count must not come back.
  VWallData[1].kindIndex = 7;
  VWallData[1].sizeIndex = 9;
  VWallData[1].efficiency = 80;
  Load(kData + "layout.dat");
  EXPECT_EQ(VWallData[1].kindIndex, 0);
  EXPECT_EQ(VWallData[1].sizeIndex, 0);
  EXPECT_EQ(VWallData[1].efficiency, 0.0f);
}

// ---------------------------------------------------------------------------
// Faults of the reader that would lose data

TEST_F(DatFile, RunnerOnlyModelLinesSurviveASave) {
  Load(kData + "kept_lines.dat");
  std::string once = Save("once.dat");
  EXPECT_EQ(once, ReadBytes(kData + "kept_lines.expected.dat"));
  Load(dir_ / "once.dat");
  EXPECT_EQ(Save("twice.dat"), once);
}

TEST_F(DatFile, LongCommandLinesAndManyLinesComeBackWhole) {
  Load(kData + "long_steps.dat");
  ASSERT_EQ(RecordCounts.steps, 2);
  EXPECT_EQ(StepData[1].CommandLine(1),
            "EARTH PRESSURE 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 ");
  ASSERT_EQ(StepData[2].lineCount, 20);
  EXPECT_EQ(StepData[2].CommandLine(20), "LOAD 20 1.5 2.5 ");
  std::string once = Save("once.dat");
  Load(dir_ / "once.dat");
  EXPECT_EQ(StepData[2].lineCount, 20);
  EXPECT_EQ(Save("twice.dat"), once);
}

TEST_F(DatFile, SoilRowNumberedZeroTakesItsPropertyLineAlong) {
  Load(kData + "soil_zero.dat");
  ASSERT_EQ(RecordCounts.soils, 2);
  EXPECT_EQ(SoilData[2].number, 2);
  EXPECT_EQ(SoilData[2].name, "Clay ");
  EXPECT_EQ(SoilData[2].unitWeight, 1.9f);
  EXPECT_EQ(SoilData[2].cohesionTop, 2.0f);
  EXPECT_EQ(RecordCounts.profiles, 2);
  EXPECT_EQ(ProfileData[2].retainedSoil, 2);
}

TEST_F(DatFile, LastLineIsReadWithoutEnd) {
  Load(kData + "noecho_last.dat");
  EXPECT_EQ(ProjectData.noEcho, -1);
  EXPECT_EQ(RecordCounts.struts, 1);

  const std::string path = dir_ / "soil-last.dat";
  WriteBytes(path, "PROJECT p\r\nSOIL  4  Last");
  Load(path);
  ASSERT_EQ(RecordCounts.soils, 1);
  EXPECT_EQ(SoilData[1].number, 4);
  EXPECT_EQ(SoilData[1].unitWeight, 0.0f);
}

struct OverfullCase {
  const char* name;
  std::string (*text)();
  int16_t RecordCountTable::*count;
  int16_t capacity;
  const char* keyword;
};

std::string Soils21() {
  std::string t;
  for (int i = 1; i <= 21; ++i) {
    t += (i == 1 ? "SOIL " : "     ") + std::to_string(i) + " S" + std::to_string(i) + "\r\n";
    t += "  " + std::to_string(i) + " .8 0 30 2000 0 30 2000\r\n";
  }
  return t + "DIVISION 2\r\n";
}

std::string Struts51() {
  std::string t;
  for (int i = 1; i <= 51; ++i) t += (i == 1 ? "STRUT " : "      ") + std::to_string(i) + " 1\r\n";
  return t + "DIVISION 2\r\n";
}

class Overfull : public DatFile, public ::testing::WithParamInterface<OverfullCase> {};

TEST_P(Overfull, OneMessageAndTheTableFull) {
  const OverfullCase& c = GetParam();
  const std::string path = dir_ / "big.dat";
  WriteBytes(path, c.text());
  Load(path);
  auto boxes = log_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(c.keyword), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find(std::to_string(c.capacity)), std::string::npos) << boxes[0].text;
  EXPECT_EQ(RecordCounts.*c.count, c.capacity);
  EXPECT_EQ(ProjectData.division, 2.0f) << "reading went on after the table";
}

void PrintTo(const OverfullCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Capacities, Overfull,
    ::testing::Values(OverfullCase{"Soils", Soils21, &RecordCountTable::soils, 20, "SOIL"},
                      OverfullCase{"Struts", Struts51, &RecordCountTable::struts, 50, "STRUT"}),
    [](const auto& info) { return std::string(info.param.name); });

// The steps beyond the step table are kept as they were read and written
// back after the table's steps: a save drops none of a long construction
// sequence, quietly, whatever the step names and commands hold.
TEST_F(DatFile, StepsBeyondTheTableAreWrittenBackUnchanged) {
  for (int count : {80, 81, 398}) {
    SCOPED_TRACE(count);
    std::string steps;
    for (int i = 1; i <= count; ++i) {
      steps += "STEP " + std::to_string(i) + (i % 2 ? " 1차 굴착 " : " 0.5 m excavation, ") +
               std::to_string(i) + "\r\n      EXCAVATION  " + std::to_string(0.05 * i) +
               "\r\n      CONSTRUCTION STRUT 1\r\n\r\n";
    }
    const std::string path = dir_ / "long.dat";
    WriteBytes(path, Utf8ToCp949("PROJECT 긴 모델\r\nSOIL 1 Clay\r\n  1.8 .8 2 0 2000 2 0 2000\r\n\r\n" +
                                 steps + "DIVISION 2\r\n"));
    SetUp();
    Load(path);
    EXPECT_TRUE(log_.Boxes().empty());
    EXPECT_EQ(RecordCounts.steps, std::min(count, kStepCapacity));
    EXPECT_EQ(ProjectData.division, 2.0f);
    const std::string saved = Save("saved.dat");
    // Every step block once, in order, with its name and commands.
    const std::vector<std::string> lines = test::CrlfLines(Cp949ToUtf8(saved));
    int seen = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
      if (lines[k].rfind("STEP", 0) != 0) continue;
      ++seen;
      EXPECT_EQ(std::atoi(lines[k].c_str() + 4), seen) << lines[k];
      EXPECT_NE(lines[k].find(seen % 2 ? "1차 굴착" : "0.5 m excavation"), std::string::npos) << lines[k];
      ASSERT_LT(k + 2, lines.size());
      EXPECT_NE(lines[k + 1].find("EXCAVATION"), std::string::npos) << lines[k + 1];
      EXPECT_NE(lines[k + 2].find("CONSTRUCTION STRUT 1"), std::string::npos) << lines[k + 2];
    }
    EXPECT_EQ(seen, count);
    // A second load and save is stable.
    Load(dir_ / "saved.dat");
    EXPECT_EQ(Save("again.dat"), saved);
  }
}

TEST_F(DatFile, SoilsWithinCapacityAfterOverflowStayInStep) {
  const std::string path = dir_ / "big.dat";
  WriteBytes(path, Soils21());
  Load(path);
  EXPECT_EQ(SoilData[20].number, 20);
  EXPECT_EQ(SoilData[20].unitWeight, 20.0f);
  EXPECT_EQ(RecordCounts.profiles, 20);
}

// ---------------------------------------------------------------------------
// Resets and round trips

TEST_F(DatFile, ResetsClearTheirOwnTablesOnly) {
  Load(kData + "layout.dat");
  StrutRecord above = StrutData[3];
  StrutData[3].depth = 99;  // a record above the count
  DeleteModelData();
  EXPECT_EQ(RecordCounts.soils, 0);
  EXPECT_EQ(RecordCounts.struts, 0);
  EXPECT_EQ(SoilData[1].name, "");
  EXPECT_EQ(StrutData[1].depth, 0.0f);
  EXPECT_EQ(StrutData[3].depth, 99.0f);
  EXPECT_EQ(ProjectData.name, "");
  EXPECT_EQ(ProjectData.division, 0.0f);
  EXPECT_EQ(RecordCounts.steps, 2);
  EXPECT_EQ(StepData[1].name, "First excavation ");
  DeleteStepData();
  EXPECT_EQ(RecordCounts.steps, 0);
  EXPECT_EQ(StepData[1].name, "");
  EXPECT_EQ(StepData[2].CommandLine(1), "");
  StrutData[3] = above;
}

TEST_F(DatFile, EveryFixtureIsStableAfterOneRoundTrip) {
  for (const char* name : {"layout.dat", "kept_lines.dat", "long_steps.dat", "soil_zero.dat",
                           "noecho_last.dat", "reader_edges.dat", "design_full.dat",
                           "design_dwall.dat", "design_partial.dat"}) {
    SCOPED_TRACE(name);
    Load(kData + name);
    RecordCountTable firstCounts = RecordCounts;
    ProjectRecord firstProject = ProjectData;
    std::string once = Save("once.dat");
    Load(dir_ / "once.dat");
    EXPECT_EQ(std::memcmp(&firstCounts, &RecordCounts, sizeof firstCounts), 0);
    EXPECT_EQ(ProjectData.name, firstProject.name);
    EXPECT_EQ(ProjectData.pointsPlus, firstProject.pointsPlus);
    EXPECT_EQ(ProjectData.noEcho, firstProject.noEcho);
    EXPECT_EQ(Save("twice.dat"), once);
  }
}

TEST_F(DatFile, ExampleModelIsInTheWritersOwnLayout) {
  const std::string path = std::string(KADON_TEST_DATA) + "/../../examples/ss1.DAT";
  Load(path);
  EXPECT_EQ(RecordCounts.soils, 3);
  EXPECT_EQ(RecordCounts.struts, 2);
  EXPECT_EQ(RecordCounts.steps, 5);
  EXPECT_EQ(RecordCounts.designWalls, 1);
  EXPECT_EQ(RecordCounts.designStruts, 1);
  EXPECT_EQ(Save(), ReadBytes(path));
}

// A profile change is a PROFILE line whose second word begins with C; the
// test splits the line itself and leaves what the program split before.
TEST(ProfileChangeTest, SecondWordAndTheLineBufferLeftAlone) {
  const struct {
    const char* line;
    bool change;
  } cases[] = {
      {"PROFILE CHANGE 1 2 2", true},
      {"  profile,change", true},
      {"PROF c", true},
      {"PROFILE   1    4   1  1", false},
      {"PROFILE", false},
      {"PRO CHANGE", false},
      {"SOIL CHANGE", false},
  };
  for (const auto& c : cases) {
    InputLine = "STEP 9 굴착";
    SplitFields(3);
    EXPECT_EQ(IsProfileChange(c.line), c.change) << c.line;
    EXPECT_EQ(InputLine, "STEP 9 굴착");
    EXPECT_EQ(FieldText[1], "STEP");
    EXPECT_EQ(FieldSingle[2], 9);
    EXPECT_EQ(FieldText[3], "굴착");
  }
}

}  // namespace
}  // namespace kadon

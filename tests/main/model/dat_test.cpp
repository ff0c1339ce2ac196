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
#include "common/modelparse.h"
#include "common/stepkeywords.h"
#include "common/textutil.h"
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
      "Solution    0 ", "Output      0 ", "", "", "END"};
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

// An empty line inside a step is the runner's too: it reads on to the next
// STEP line, so the lines after it stay in the step.
TEST_F(DatFile, StepWritesEveryLineAnEmptyOneIncluded) {
  RecordCounts.steps = 1;
  StepData[1].number = 3;
  StepData[1].name = "Cut ";
  StepData[1].lineCount = 5;
  StepData[1].SetCommandLine(1, "EXCAVATION 2 ");
  StepData[1].SetCommandLine(2, "OUTPUT 1 ");
  StepData[1].SetCommandLine(4, "EXCAVATION 4 ");
  StepData[1].SetCommandLine(5, "EXCAVATION 5 ");
  std::vector<std::string> lines = test::CrlfLines(Save());
  const std::vector<std::string> tail(lines.end() - 9, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"STEP  3  Cut ", "      EXCAVATION 2 ", "      OUTPUT 1 ", "",
                                            "      EXCAVATION 4 ", "      EXCAVATION 5 ", "", "", "END"}));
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
  // The comment row ends the group, as every reader of the file takes it:
  // the rows after it are no struts (the runner never reads them either).
  ASSERT_EQ(RecordCounts.struts, 1);
  EXPECT_EQ(StrutData[1].depth, 1.5f);
  // DIVISION 0, which the runner refuses, is kept as written, not read as
  // the 0.5 of a model without the line.
  EXPECT_EQ(ProjectData.division, 0.0f);
  EXPECT_NE(std::find_if(KeptModelLines.begin(), KeptModelLines.end(),
                         [](const KeptModelLine& k) { return k.text == "DIVISION 0"; }),
            KeptModelLines.end());
  EXPECT_EQ(ProjectData.pointsPlus, "5 10 ");
  EXPECT_EQ(ProjectData.pointsMinus, "2.5 ");
  // The OUTPUT line after the step's empty line is still in the step for the
  // runner, which changes the level there: it stays the step's.
  EXPECT_EQ(ProjectData.output, 2);
  ASSERT_EQ(RecordCounts.steps, 1);
  const StepRecord& s = StepData[1];
  ASSERT_EQ(s.lineCount, 6);
  EXPECT_EQ(s.CommandLine(1), "EXCAVATION 2");
  EXPECT_EQ(s.CommandLine(2), "OUTPUT 3");
  EXPECT_EQ(s.CommandLine(3), "PROFILE CHANGE 1 2 2");
  EXPECT_EQ(s.CommandLine(4), "EXCAVATION 3");
  EXPECT_EQ(s.CommandLine(5), "");
  EXPECT_EQ(s.CommandLine(6), "OUTPUT 1");
}

TEST_F(DatFile, ProfileRowsTakeTheRetainedSoilForAMissingExcavationSoil) {
  const std::string path = dir_ / "p.dat";
  WriteBytes(path, "PROFILE  1  2  3  0\r\n  2  5  4  0\r\n  3  9  5  6\r\nPROJECT After\r\n"
                   "STRUT 1 2\r\nSTRUT 3 4\r\n  5 6\r\n");
  Load(path);
  EXPECT_EQ(ProjectData.name, "After ");  // PROJECT ends the profile group
  // A second STRUT line starts a group of its own: the table is both
  // groups, as the runner reads it.
  ASSERT_EQ(RecordCounts.struts, 3);
  EXPECT_EQ(StrutData[1].depth, 2.0f);
  EXPECT_EQ(StrutData[2].number, 3);
  EXPECT_EQ(StrutData[3].number, 5);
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

// The analysis reads every POINT line, 18 depths a line: a model that
// lists more depths than one line holds writes a second. A save keeps
// every line's depths, the first line of each side as the page's, the
// later ones as written.
TEST_F(DatFile, EveryPointLineComesBackThroughASave) {
  // The depths of each side's POINT lines, in the file's order.
  const auto depths = [](const std::string& bytes, const std::string& side) {
    std::vector<std::string> out;
    for (const std::string& line : test::CrlfLines(bytes)) {
      const Fields f(line, kMaxFields);
      std::string first = f.Text(1), second = f.Text(2);
      for (std::string* w : {&first, &second}) {
        for (char& c : *w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
      if (first != "POINT" || second != side) continue;
      for (int k = 3; k <= f.Count(); ++k) out.push_back(f.Text(k));
    }
    return out;
  };
  std::string twenty = "Point Plus";
  for (int k = 0; k < 20; ++k) twenty += " " + std::to_string(k + 1) + ".3";
  const struct {
    const char* name;
    std::vector<std::string> lines;
    const char* plus;  // the page's list of the first PLUS line
  } cases[] = {
      {"two of each side, interleaved",
       {"Point Plus 0.7", "Point Minus 2", "Point Plus 3.3 5.7", "POINT MINUS 4.5"}, "0.7 "},
      {"a line of 20 depths, 18 read, and the next line", {twenty, "Point Plus 21.3 22.3"}, ""},
      {"a second line after another record", {"Point Plus 0.7", "Division .5", "point plus 6.3"}, "0.7 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = {"PROJECT    출력점 (output points)", "", "SOIL   1   모래",
                                      "           1.8  1  0  30  2000  0  30  2000", "",
                                      "VWALL   1    10      .01198  .000204  2.1E+07  1.5  .3  1.5  32.64", ""};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.insert(lines.end(), {"", "STEP  1  cut", "      EXCAVATION 2", "", "END"});
    const std::string written = Utf8ToCp949(Crlf(lines));
    WriteBytes(dir_ / "points.dat", written);
    Load(dir_ / "points.dat");
    if (c.plus[0] != '\0') {
      EXPECT_EQ(ProjectData.pointsPlus, c.plus);
    }
    const std::string once = Save("once.dat");
    for (const char* side : {"PLUS", "MINUS"}) {
      EXPECT_EQ(depths(once, side), depths(written, side)) << side << "\n" << once;
    }
    Load(dir_ / "once.dat");
    EXPECT_EQ(Save("twice.dat"), once);
  }
}

// Two POINT lines in every pair of forms (each side, spelt in full, cut
// short, in capitals or not, after blanks, a tab or a comma, with ALL,
// without depths, with 20 depths), the second right after the first,
// after another record or before the soils: a save keeps what the
// analysis reads of each side (fields 3 to 20 of every line of the side,
// in any order), and a second save writes what the first wrote.
TEST_F(DatFile, EveryPairOfPointLinesMeansTheSameAfterASave) {
  // What the analysis takes of the POINT lines of `side`: the texts of the
  // fields it reads as depths, sorted.
  const auto read = [](const std::string& bytes, LineWord side) {
    std::vector<std::string> out;
    for (const std::string& line : test::CrlfLines(bytes)) {
      const Fields f(line, 20);
      std::string keyword = f.Text(1).substr(0, 3);
      for (char& c : keyword) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (keyword != "POI" || WordsOfLine(line).Word != side) continue;
      for (int k = 3; k <= f.Count(); ++k) out.push_back(f.Text(k));
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  std::string twenty;
  for (int k = 0; k < 20; ++k) twenty += " " + std::to_string(k + 1) + ".7";
  // {} stands for the line's depths.
  const std::vector<std::string> forms = {"Point Plus {}",       "POINT PLUS {}",    "  point plus,{}",
                                          "\tPOINT PLU {}",       "Point Plus ALL {}", "Point Plus",
                                          "Point Plus" + twenty, "Point Minus {}",   "POINT MIN {}"};
  const auto line = [](std::string form, const std::string& depths) {
    const size_t at = form.find("{}");
    if (at != std::string::npos) form.replace(at, 2, depths);
    return form;
  };
  enum Place { Next, AfterDivision, BeforeSoils };
  int n = 0;
  for (const std::string& first : forms) {
    for (const std::string& second : forms) {
      for (const Place place : {Next, AfterDivision, BeforeSoils}) {
        const std::string a = line(first, "0.7 3.3"), b = line(second, "5.3, 6.8");
        SCOPED_TRACE("[" + a + "] then [" + b + "], " +
                     (place == Next ? "next" : place == AfterDivision ? "after Division" : "before the soils"));
        std::vector<std::string> lines = {"PROJECT    출력점 (output points)", ""};
        if (place == BeforeSoils) lines.insert(lines.end(), {b, ""});
        lines.insert(lines.end(), {"SOIL   1   모래", "           1.8  1  0  30  2000  0  30  2000", "",
                                   "VWALL   1    10      .01198  .000204  2.1E+07  1.5  .3  1.5  32.64", "", a});
        if (place == AfterDivision) lines.push_back("Division    .5");
        if (place != BeforeSoils) lines.push_back(b);
        lines.insert(lines.end(), {"", "STEP  1  cut", "      EXCAVATION 2", "", "END"});
        const std::string written = Utf8ToCp949(Crlf(lines));
        // Each line with depths is read as a POINT line of its side.
        if (first != "Point Plus") {
          ASSERT_FALSE(read(written, LineWord::Plus).empty() && read(written, LineWord::Minus).empty());
        }
        const std::string name = "points" + std::to_string(++n) + ".dat";
        WriteBytes(dir_ / name, written);
        Load(dir_ / name);
        const std::string once = Save("once.dat");
        for (const LineWord side : {LineWord::Plus, LineWord::Minus}) {
          EXPECT_EQ(read(once, side), read(written, side)) << Cp949ToUtf8(once);
        }
        Load(dir_ / "once.dat");
        EXPECT_EQ(Save("twice.dat"), once);
      }
    }
  }
}

TEST_F(DatFile, LongCommandLinesAndManyLinesComeBackWhole) {
  Load(kData + "long_steps.dat");
  ASSERT_EQ(RecordCounts.steps, 2);
  EXPECT_EQ(StepData[1].CommandLine(1),
            "EARTH PRESSURE 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18");
  ASSERT_EQ(StepData[2].lineCount, 20);
  EXPECT_EQ(StepData[2].CommandLine(20), "LOAD 20 1.5 2.5");
  std::string once = Save("once.dat");
  Load(dir_ / "once.dat");
  EXPECT_EQ(StepData[2].lineCount, 20);
  EXPECT_EQ(Save("twice.dat"), once);

  // A step of more lines than a 16-bit count holds (a generated load
  // history), then a later step: every line comes back, in its step.
  std::vector<std::string> generated = {"PROJECT    Load history", "", "STEP  1  history"};
  const int lines = 40000;
  for (int i = 1; i <= lines; ++i) generated.push_back("      LOAD " + std::to_string(i) + " 1.5 2.5");
  generated.insert(generated.end(), {"      EXCAVATION 3", "", "STEP  2  last", "      EXCAVATION 4", "", "END"});
  const std::string path = dir_ / "history.dat";
  WriteBytes(path, Crlf(generated));
  Load(path);
  ASSERT_EQ(RecordCounts.steps, 2);
  ASSERT_EQ(StepData[1].lineCount, lines + 1);
  EXPECT_EQ(StepData[1].CommandLine(32768), "LOAD 32768 1.5 2.5");
  EXPECT_EQ(StepData[1].CommandLine(lines + 1), "EXCAVATION 3");
  const std::vector<std::string> saved = test::CrlfLines(Save("history-saved.dat"));
  const auto step2 = std::find(saved.begin(), saved.end(), "STEP  2  last ");
  ASSERT_NE(step2, saved.end());
  const auto step1 = std::find(saved.begin(), saved.end(), "STEP  1  history ");
  ASSERT_NE(step1, saved.end());
  EXPECT_EQ(std::vector<std::string>(step1 + 1, step2),
            std::vector<std::string>(generated.begin() + 3, generated.begin() + 3 + lines + 2));
  EXPECT_EQ(*(step2 + 1), "      EXCAVATION 4");
}

// A soil's name is every word of its line after the number, however many
// (a boring log's description runs long), commas read as blanks: the
// keyword line's soil and a later one alike, through a save.
TEST_F(DatFile, ASoilNameOfAnyLengthComesBackWhole) {
  std::string written1, written2, kept1, kept2;
  for (int k = 1; k <= 120; ++k) {
    const std::string word = "점토" + std::to_string(k);
    written1 += word + (k % 10 == 0 ? ", " : " ");
    kept1 += word + " ";
    if (k <= 105) {
      written2 += "풍화" + std::to_string(k) + (k % 7 == 0 ? ",," : "\t");
      kept2 += "풍화" + std::to_string(k) + " ";
    }
  }
  const std::string path = dir_ / "long names.dat";
  WriteBytes(path, Utf8ToCp949(Crlf({"PROJECT    긴 이름", "", "SOIL   1   " + written1,
                                     "           1.8  1  0  30  2000  0  30  2000", "       2   " + written2,
                                     "           1.9  1  2  28  4000  2  28  4000", "", "STEP  1  cut",
                                     "      EXCAVATION 2", "", "END"})));
  Load(path);
  ASSERT_EQ(RecordCounts.soils, 2);
  EXPECT_EQ(SoilData[1].name, kept1);
  EXPECT_EQ(SoilData[2].name, kept2);
  const std::string once = Save("once.dat");
  Load(dir_ / "once.dat");
  EXPECT_EQ(SoilData[1].name, kept1);
  EXPECT_EQ(SoilData[2].name, kept2);
  EXPECT_EQ(Save("twice.dat"), once);
}

// A soil row numbered 0 ends the group, as the runner reads it: the soils
// after it are not the model's.
TEST_F(DatFile, SoilRowNumberedZeroEndsTheGroup) {
  Load(kData + "soil_zero.dat");
  ASSERT_EQ(RecordCounts.soils, 1);
  EXPECT_EQ(SoilData[1].name, "Sand ");
  EXPECT_EQ(SoilData[1].unitWeight, 1.8f);
  EXPECT_EQ(RecordCounts.profiles, 1);
}

// A values row whose fifth value is 91 or less is in the layer form: a
// layer bottom depth, then the eight values, the last of them ninth. The
// page holds eight; the ninth comes back after them, so that the bottom
// subgrade reaction the analysis reads is the file's. A row in the
// property form is written as eight values, whatever follows them.
TEST_F(DatFile, ALayerFormRowKeepsItsNinthValue) {
  const struct Case {
    const char* row;
    bool ninth;
    float value;
    const char* saved;  // the saved row's fields, single blanks between
  } cases[] = {
      {"4.0  1.8  1  0  30  2000  0  30  6000", true, 6000, "4 1.8 1 0 30 2000 0 30 6000"},
      {"15.0\t1.9\t1\t2\t28\t4000\t2\t28\t9000", true, 9000, "15 1.9 1 2 28 4000 2 28 9000"},
      // Units written apart: nine fields before the last unit, the ninth
      // the bottom subgrade reaction as the analysis reads it.
      {"1.8 t/m3 1 t/m3 0 t/m2 30 deg 2000 t/m3", true, 2000, "1.8 0 1 0 0 0 30 0 2000"},
      {"4.0  1.8  1  0  30  2000  0  30  6E3t/m3", true, 6000, "4 1.8 1 0 30 2000 0 30 6000"},
      // No value in the ninth place: a note, a sign, nothing.
      {"4.0  1.8  1  0  30  2000  0  30  (BH-1)", false, 0, "4 1.8 1 0 30 2000 0 30"},
      {"4.0  1.8  1  0  30  2000  0  30  -", false, 0, "4 1.8 1 0 30 2000 0 30"},
      {"4.0  1.8  1  0  30  2000  0  30", false, 0, "4 1.8 1 0 30 2000 0 30"},
      // The property form: its fifth value above 91.
      {"1.8  1  0  30  2000  0  30  2000  12", false, 0, "1.8 1 0 30 2000 0 30 2000"},
      {"1.8  1  0  30  91.5  0  30  2000  12", false, 0, "1.8 1 0 30 91.5 0 30 2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string row = c.row;
    const std::string path = dir_ / "layers.dat";
    WriteBytes(path, Crlf({"PROJECT    층 형식 (layer form)", "", "SOIL   1   모래 (sand)", "           " + row, "",
                           "STEP  1  cut", "      EXCAVATION 2", "", "END"}));
    Load(path);
    ASSERT_EQ(RecordCounts.soils, 1);
    EXPECT_EQ(SoilData[1].ninthValue.has_value(), c.ninth);
    if (c.ninth) {
      EXPECT_EQ(*SoilData[1].ninthValue, c.value);
    }
    const std::vector<std::string> lines = test::CrlfLines(Save());
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[2], "SOIL   1   모래 (sand) ");
    const Fields saved(lines[3], kMaxFields);
    EXPECT_EQ(saved.Rest(1), std::string(c.saved) + " ");
    // The ninth stands where no other value of the row can.
    if (c.ninth) {
      EXPECT_EQ(lines[3].find_last_of(' ', lines[3].size() - 2), 81u) << lines[3];
    }
    // Read back, the row is the same.
    Load(dir_ / "model.dat");
    EXPECT_EQ(SoilData[1].ninthValue.has_value(), c.ninth);
  }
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
    const std::string saved = Save("saved.dat");
    // The DIVISION line stands in the last step, where the runner reads it
    // (after any the model section has): it stays there.
    EXPECT_NE(saved.find("DIVISION 2\r\n\r\n"), std::string::npos);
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
// The step section as the runner reads it

// sixteen.dat's text with its one PROFILE CHANGE step line written another
// way (CP949 bytes).
std::string SixteenWith(const std::string& stepLine) {
  std::string text = ReadBytes(kData + "sixteen.dat");
  const std::string line = "      PROFILE CHANGE 2 1 1\r\n";
  const size_t at = text.find(line);
  EXPECT_NE(at, std::string::npos);
  return text.replace(at, line.size(), stepLine + "\r\n");
}

// The runner takes every line of a step for a step command, and any line
// whose first three letters are PRO for a profile change: "PROFILE 2 1 1"
// is no PROFILE table there. Whatever the spelling, a save keeps the three
// layers and writes the line in its step; the file is the one written for
// the PROFILE CHANGE spelling but for that line.
TEST_F(DatFile, AProfileChangeInEverySpellingStaysAStepLine) {
  Load(kData + "sixteen.dat");
  const std::string reference = Save("reference.dat");
  const std::string written = "      PROFILE CHANGE 2 1 1\r\n";
  ASSERT_NE(reference.find(written), std::string::npos);
  const struct {
    const char* line;   // as the file has it
    const char* saved;  // as the save writes it
  } cases[] = {
      {"      PROFILE 2 1 1", "      PROFILE 2 1 1"},
      {"      PRO 2 1 1", "      PRO 2 1 1"},
      {"      PROF 2 1 1", "      PROF 2 1 1"},
      {"      profile 2 1 1", "      profile 2 1 1"},
      {"\tPROFILE 2 1 1", "      PROFILE 2 1 1"},
      {"PROFILE 2 1 1", "      PROFILE 2 1 1"},
      {"      PROFILE 2 10 1 1", "      PROFILE 2 10 1 1"},
      {"      PROFILE CHANGE 2 1 1", "      PROFILE CHANGE 2 1 1"},
      {"      PROFILE  CHANGE  2  1  1  ", "      PROFILE  CHANGE  2  1  1  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string path = dir_ / "spelling.dat";
    WriteBytes(path, SixteenWith(c.line));
    SetUp();
    Load(path);
    ASSERT_EQ(RecordCounts.profiles, 3);
    EXPECT_EQ(ProfileData[2].bottomDepth, 10.0f);
    EXPECT_EQ(ProfileData[3].retainedSoil, 3);
    ASSERT_EQ(RecordCounts.steps, 8);
    ASSERT_EQ(StepData[7].lineCount, 2);
    EXPECT_EQ(StepData[8].name, "앵커 1 해체 ");
    std::string expected = reference;
    expected.replace(expected.find(written), written.size(), std::string(c.saved) + "\r\n");
    EXPECT_EQ(Cp949ToUtf8(Save()), Cp949ToUtf8(expected));
  }
}

// Every line of the step section that is no step, design block or end line
// is read by the runner's step reader, whatever its keyword: no model table
// or setting is taken from it, and a command after an empty line inside a
// step stays in that step, as written. What follows the end line is kept
// after it.
TEST_F(DatFile, StepSectionLinesAreNeverModelTables) {
  const std::string path = dir_ / "steps.dat";
  WriteBytes(path, Utf8ToCp949(
      "PROJECT    단면 A, 2차\r\nSOIL 1 Clay\r\n 1.8 .8 2 0 2000 2 0 2000\r\n     2 Sand\r\n"
      " 1.9 1 0 30 3000 0 30 3000\r\n\r\nPROFILE 1 3 1 1\r\n        2 20 2 2\r\n\r\n"
      "STRUT 1 1.5 .01 20 3 0 0 0 0\r\n\r\nDivision 1\r\n\r\n"
      "STEP 1 굴착, GL-2m\r\n      EXCAVATION 2\r\n\r\n      CONSTRUCTION STRUT 1\r\n"
      "STRUT 1 9 .5 9 9 9 9 9 9\r\nDIVISION 0.25\r\nSOIL 7 Rock\r\n\r\n"
      "STEP 2 PRO\r\n      PRO 2 1 1\r\n      NO-ECHO\r\n      VOID 2\r\n\r\n"
      "DESIGN\r\n\r\nPROFILE 1 1 1\r\n\r\nEND\r\nSTRUT 5 5\r\n"));
  Load(path);
  EXPECT_EQ(ProjectData.name, "단면 A, 2차 ");
  EXPECT_EQ(RecordCounts.soils, 2);
  EXPECT_EQ(RecordCounts.profiles, 2);
  EXPECT_EQ(ProfileData[2].bottomDepth, 20.0f);
  ASSERT_EQ(RecordCounts.struts, 1);
  EXPECT_EQ(StrutData[1].depth, 1.5f);
  EXPECT_EQ(ProjectData.division, 1.0f);
  EXPECT_EQ(ProjectData.noEcho, 0);
  ASSERT_EQ(RecordCounts.steps, 2);
  EXPECT_EQ(StepData[1].name, "굴착, GL-2m ");
  ASSERT_EQ(StepData[1].lineCount, 6);
  EXPECT_EQ(StepData[1].CommandLine(2), "");
  EXPECT_EQ(StepData[1].CommandLine(3), "CONSTRUCTION STRUT 1");
  EXPECT_EQ(StepData[1].CommandLine(4), "STRUT 1 9 .5 9 9 9 9 9 9");
  EXPECT_EQ(StepData[1].CommandLine(5), "DIVISION 0.25");
  EXPECT_EQ(StepData[1].CommandLine(6), "SOIL 7 Rock");
  ASSERT_EQ(StepData[2].lineCount, 3);
  EXPECT_EQ(StepData[2].CommandLine(1), "PRO 2 1 1");
  EXPECT_EQ(StepData[2].CommandLine(2), "NO-ECHO");
  EXPECT_EQ(StepData[2].CommandLine(3), "VOID 2");
  EXPECT_EQ(KeptTailLines, std::vector<std::string>{"STRUT 5 5"});
  // Written back in their steps, and read back the same.
  const std::string once = Save("once.dat");
  const std::vector<std::string> lines = test::CrlfLines(Cp949ToUtf8(once));
  EXPECT_EQ(lines.front(), "PROJECT    단면 A, 2차 ");
  const auto step1 = std::find(lines.begin(), lines.end(), "STEP  1  굴착, GL-2m ");
  ASSERT_NE(step1, lines.end());
  EXPECT_EQ(std::vector<std::string>(step1, step1 + 8),
            (std::vector<std::string>{"STEP  1  굴착, GL-2m ", "      EXCAVATION 2", "",
                                      "      CONSTRUCTION STRUT 1", "      STRUT 1 9 .5 9 9 9 9 9 9",
                                      "      DIVISION 0.25", "      SOIL 7 Rock", ""}));
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), (std::vector<std::string>{"END", "STRUT 5 5"}));
  Load(dir_ / "once.dat");
  EXPECT_EQ(RecordCounts.struts, 1);
  EXPECT_EQ(RecordCounts.profiles, 2);
  EXPECT_EQ(StepData[1].lineCount, 6);
  EXPECT_EQ(Save("twice.dat"), once);
}

// A segment's family is its keyword line's: a soil-cement wall that names
// its H-beam (an H-pile size) goes back as a soil-cement wall with its own
// options, whichever family's letters its size name has.
TEST_F(DatFile, ASegmentKeepsTheFamilyOfItsKeywordLine) {
  const std::string original = ReadBytes(kData + "design_full.dat");
  const struct {
    const char* from;
    const char* to;
  } cases[] = {
      {"SCSIZE    SCW-H-300x300x10x15     .00136 ", "SCSIZE    H-300x300x10x15     .00136 "},
      {"SCSIZE    SCW-H-300x300x10x15     .00136 ", "SCSIZE    DW-H300     .00136 "},
      {"HPSIZE    H-300x300x10x15     .00136 ", "HPSIZE    SCW-H-300x300x10x15     .00136 "},
      {"SPSIZE    SPIII-400x125x13.0     .00134      81.25 ", "SPSIZE    CIP-Sheet     .00134      81.25 "},
      {"CISIZE    CIP-D400", "CISIZE    SP-D400"},
      {"DWSIZE    DW-D800", "DWSIZE    H-800"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = original;
    ASSERT_NE(text.find(c.from), std::string::npos);
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    const std::string path = dir_ / "family.dat";
    WriteBytes(path, text);
    SetUp();
    Load(path);
    EXPECT_EQ(Save(), text);
  }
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

// A step command typed after the design block (the runner carries it out
// in the last step, saying where it stands) is kept after the block, as
// written; the design block itself reads as without it, and the last step
// keeps its own lines.
TEST_F(DatFile, AStepCommandAfterTheDesignBlockIsKeptAfterTheBlock) {
  const std::string example = ReadBytes(std::string(KADON_TEST_DATA) + "/../../examples/ss1.DAT");
  std::vector<std::string> lines = test::CrlfLines(example);
  ASSERT_EQ(lines.back(), "END");
  const std::string plain = dir_ / "plain.dat";
  WriteBytes(plain, example);
  Load(plain);
  const RecordCountTable counts = RecordCounts;
  const int steps = RecordCounts.steps;
  const int last = StepData[steps].lineCount;

  struct Case {
    const char* what;
    std::vector<std::string> added;     // before END
    std::vector<std::string> expected;  // kept after the design block
  } const cases[] = {
      {"one excavation", {"      EXCAVATION 10"}, {"      EXCAVATION 10"}},
      {"a profile change spelt PROFILE", {"PROFILE 3 2 2"}, {"PROFILE 3 2 2"}},
      {"a profile change spelt PRO", {"  PRO 3 2 2"}, {"  PRO 3 2 2"}},
      {"between the design lines", {"", "  gwl 3 5", ""}, {"  gwl 3 5"}},
      {"an earth table with its rows", {"EARTH PRESSURE 0 0 5 3", "  10 6"}, {"EARTH PRESSURE 0 0 5 3", "  10 6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> edited = lines;
    edited.insert(edited.end() - 1, c.added.begin(), c.added.end());
    const std::string path = dir_ / "edited.dat";
    WriteBytes(path, Crlf(edited));
    Load(path);
    EXPECT_EQ(std::memcmp(&counts, &RecordCounts, sizeof counts), 0);
    EXPECT_EQ(StepData[steps].lineCount, last);
    EXPECT_EQ(KeptDesignLines, c.expected);
    const std::vector<std::string> saved = test::CrlfLines(Save("saved.dat"));
    const auto design = std::find(saved.begin(), saved.end(), "DESIGN");
    ASSERT_NE(design, saved.end());
    // Written once, after the design block, before the end line.
    ASSERT_GE(saved.size(), c.expected.size() + 2);
    EXPECT_EQ(std::vector<std::string>(saved.end() - 2 - static_cast<std::ptrdiff_t>(c.expected.size()),
                                       saved.end() - 2),
              c.expected);
    for (const std::string& e : c.expected) {
      EXPECT_EQ(std::count(saved.begin(), saved.end(), e), 1) << e;
    }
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

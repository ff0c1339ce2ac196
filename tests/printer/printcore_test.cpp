// The print program's start-up values, configuration file, port switch and
// graphic result readers, without a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/core/files.h"
#include "platform/core/printerrecord.h"
#include "platform/core/ui.h"
#include "printer/printconfig.h"
#include "printer/printerport.h"
#include "printer/resultreader.h"
#include "printer/startup.h"
#include "tests/printer/printtest.h"

namespace kadon::kdp {
namespace {

using test::PrintJob;
using test::Step;

// The fixture starts every test from the print program's start-up values and sends its message
// boxes to messages.log in a scratch folder named by KADON_MSGLOG, so each test sees only its own
// boxes.
class PrintCoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // ResetProgram clears the print values, the step table, the project title and StepValue5, so
    // that a value left by an earlier test cannot pass a check.
    test::ResetProgram();
    setenv("KADON_MSGLOG", (log.path() + "/messages.log").c_str(), 1);
    unsetenv("KADON_ANSWERS");
    ResetUiServiceForTesting();
  }
  void TearDown() override {
    unsetenv("KADON_MSGLOG");
    ResetUiServiceForTesting();
  }
  // The log is read again on each call, so the count grows as boxes are added during a test; index
  // 0 is the first box the test caused.
  std::vector<std::string> Messages() const { return test::LogLines(log.path() + "/messages.log"); }
  kadon::test::ScratchDir log;
};

TEST_F(PrintCoreTest, ConfigurationLinesAndFurtherNames) {
  PrintJob job;
  struct Case {
    const char* what;
    std::vector<std::string> extra;  // lines after line 9
    bool ok;
    int further;
  } cases[] = {
      {"nine lines", {}, true, 0},
      {"names, an empty line and more", {"a.dat", "b.dat", "", "c.dat"}, true, 2},
      {"five names", {"1", "2", "3", "4", "5"}, true, 5},
      {"a sixth name", {"1", "2", "3", "4", "5", "6"}, false, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = job.CfgLines("인쇄  12.5     -3", "확대  abc     .9");
    lines.resize(9);
    lines.insert(lines.end(), c.extra.begin(), c.extra.end());
    test::WriteCp949Lines(job.Cfg(), lines);
    ASSERT_EQ(ReadPrintConfig(job.Cfg()), c.ok) << c.what;
    if (!c.ok) continue;
    EXPECT_EQ(PrintSettings.LeftMargin, 12.5f) << c.what;
    EXPECT_EQ(PrintSettings.TopMargin, -3.0f) << c.what;
    EXPECT_EQ(PrintSettings.WidthScale, 0.0f) << c.what;
    EXPECT_EQ(PrintSettings.HeightScale, 0.9f) << c.what;
    EXPECT_EQ(PrintSettings.DataFilePath, job.dat) << c.what;
    int n = 0;
    while (n < kMaxFurtherNames && !PrintSettings.FurtherNames[static_cast<size_t>(n) + 1].empty()) ++n;
    EXPECT_EQ(n, c.further) << c.what;
  }
  test::WriteCp949Lines(job.Cfg(), {"1", "2", "3", "4", "5", "6", "7", "8"});
  EXPECT_FALSE(ReadPrintConfig(job.Cfg()));
}

TEST_F(PrintCoreTest, UnitLine) {
  struct Case {
    std::vector<std::string> lines;
    const char* unit;
  } cases[] = {
      {{"PROJECT X", "uni si"}, "S"},
      {{"  UNIT   SI"}, "S"},
      {{"UNIT METRIC"}, "M"},
      {{"UNIT KN"}, "M"},
      {{"PROJECT X"}, "M"},
      // Every program takes the unit as the runner does: S when a unit line
      // of the model section says so, wherever it stands.
      {{"UNIT MT", "UNIT SI"}, "S"},
      {{"\tUNIT SI"}, "S"},
      {{"PROJECT X", "STEP 1", "UNIT SI", "END"}, "M"},
  };
  kadon::test::ScratchDir dir;
  for (const Case& c : cases) {
    test::WriteCp949Lines(dir / "m.dat", c.lines);
    // The placeholder "?" makes sure the check sees a value that ReadUnitSystem wrote, not one
    // left from the case before.
    UnitSystem = "?";
    ASSERT_TRUE(ReadUnitSystem(dir / "m.dat"));
    EXPECT_EQ(UnitSystem, c.unit) << c.lines.back();
  }
  EXPECT_FALSE(ReadUnitSystem(dir / "missing.dat"));
}

TEST_F(PrintCoreTest, SaveRewritesOnlyLinesSevenAndEight) {
  PrintJob job;
  std::vector<std::string> lines = job.CfgLines();
  lines.insert(lines.end(), {"", "kept after an empty line"});
  test::WriteCp949Lines(job.Cfg(), lines);
  PrintSettings.LeftMargin = 12.5f;
  PrintSettings.TopMargin = -3;
  PrintSettings.WidthScale = 1;
  PrintSettings.HeightScale = 0.9f;
  ASSERT_TRUE(SavePrintConfig(job.Cfg()));
  std::vector<std::string> expected = lines;
  // The saved lines have their own spacing: three spaces after the word, and -3 and .9 written
  // without a leading zero or fraction.
  expected[6] = "인쇄   12.5     -3";
  expected[7] = "확대   1      .9";
  EXPECT_EQ(test::ReadUtf8Lines(job.Cfg()), expected);

  std::filesystem::remove(job.Cfg());
  // With the file gone, the save fails and makes no new file. The box's text holds the two
  // characters \r and \n as written, not a line break.
  EXPECT_FALSE(SavePrintConfig(job.Cfg()));
  EXPECT_FALSE(std::filesystem::exists(job.Cfg()));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("CFG파일 에러\\r\\n" + job.Cfg() + ": No such file or directory"), std::string::npos)
      << Messages()[0];
  // Too short to hold lines 7 and 8: the box says so, the file stays.
  test::WriteCp949Lines(job.Cfg(), {"Notepad.exe", "M.exe", "", "", "", "1"});
  // These bytes are kept so the test can show that the refused save left the six-line file as it
  // was.
  const std::string shortFile = kadon::test::ReadBytes(job.Cfg());
  EXPECT_FALSE(SavePrintConfig(job.Cfg()));
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_NE(Messages()[1].find("CFG파일 에러\\r\\n" + job.Cfg() + ": has 6 lines; lines 7 and 8 are rewritten"),
            std::string::npos)
      << Messages()[1];
  EXPECT_EQ(kadon::test::ReadBytes(job.Cfg()), shortFile);
}

// A read of kadon.cfg that fails after its first lines is no short file to
// be rewritten: the recent files after line 9 stay, nothing is written.
TEST_F(PrintCoreTest, AReadErrorKeepsTheConfigurationFile) {
  PrintJob job;
  std::vector<std::string> lines = job.CfgLines();
  lines.insert(lines.end(), {"/models/1차 굴착.dat", "/models/wall.dat"});
  test::WriteCp949Lines(job.Cfg(), lines);
  std::ifstream in(job.Cfg(), std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PrintSettings.LeftMargin = 12.5f;
  // Reads of the file fail ten bytes short of its size, which is inside its last lines. A file
  // that breaks off there must not be taken for a short file and rewritten.
  FailReadsForTesting(job.Cfg(), static_cast<long>(before.size()) - 10);
  const bool saved = SavePrintConfig(job.Cfg());
  // The failure is switched off before the checks, so the checks' own reads of the file succeed.
  FailReadsForTesting("", 0);
  EXPECT_FALSE(saved);
  EXPECT_EQ(test::ReadUtf8Lines(job.Cfg()), lines);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("CFG파일 에러"), std::string::npos);
}

TEST_F(PrintCoreTest, StartUpOutcomes) {
  {
    PrintJob job;
    // With the model's .kd2 present, start-up reads the UNIT SI line of the .dat file and makes
    // one step-table entry. Without the .kd2 it ends silently; without the .dat it fails with one
    // box.
    EXPECT_EQ(StartPrintProgram(job.Cfg()), StartOutcome::ShowWindow);
    EXPECT_EQ(UnitSystem, "S");
    EXPECT_EQ(StepTableCount, 1);
    std::filesystem::remove(job.kd2);
    EXPECT_EQ(StartPrintProgram(job.Cfg()), StartOutcome::Silent);
    EXPECT_TRUE(Messages().empty());
    std::filesystem::remove(job.dat);
    EXPECT_EQ(StartPrintProgram(job.Cfg()), StartOutcome::Failed);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("Error In Configuration File, Kadon.cfg"), std::string::npos);
  }
  {
    std::vector<test::BlockSpec> many;
    // 101 step blocks are refused at start-up; 100 are listed in full.
    for (int k = 1; k <= 101; ++k) many.push_back(Step(k, "S"));
    PrintJob job(many);
    EXPECT_EQ(StartPrintProgram(job.Cfg()), StartOutcome::Failed);
    many.pop_back();
    job.WriteKd2(many);
    EXPECT_EQ(StartPrintProgram(job.Cfg()), StartOutcome::ShowWindow);
    EXPECT_EQ(StepTableCount, 100);
  }
}

// A metric model (no unit line) whose read breaks off: the box names the
// model and the read's reason, not an empty one.
TEST_F(PrintCoreTest, AReadErrorOfAMetricModelGivesItsReason) {
  PrintJob job;
  test::WriteCp949Lines(job.dat, {"PROJECT A", "SOIL 1 SAND", " 1.8 1 0 30 3000", "END"});
  // The model has no unit line, so the unit is metric. Reads of its .dat fail after 20 bytes, and
  // the box must carry the read's reason.
  FailReadsForTesting(job.dat, 20);
  const StartOutcome outcome = StartPrintProgram(job.Cfg());
  FailReadsForTesting("", 0);
  EXPECT_EQ(outcome, StartOutcome::Failed);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("line 9 names " + job.dat + ": the file cannot be read (Input/output error)"),
            std::string::npos)
      << Messages()[0];
}

TEST_F(PrintCoreTest, StepTableOrdinalsAndTitles) {
  struct Case {
    const char* what;
    std::vector<test::BlockSpec> blocks;
    std::string title;
    std::vector<std::tuple<int, int, std::string>> entries;
  } cases[] = {
      {"steps 0, 1, 2", {Step(0, "A"), Step(1, "B"), Step(2, "C")}, "TEST WALL", {{2, 1, "B "}, {3, 2, "C "}}},
      {"comma in the name", {Step(1, "CUT,  TO 5M")}, "TEST WALL", {{1, 1, "CUT TO 5M "}}},
      {"STEP in title and names",
       {Step(1, "STEP-1 EXCAVATION"), Step(2, "STEP 2")},
       "STEEL SHEET PILE WALL",
       {{1, 1, "STEP-1 EXCAVATION "}, {2, 2, "STEP 2 "}}},
      {"initial strut loads", {Step(1, "A"), Step(-2, "DISPLACEMENT"), Step(2, "B")}, "T",
       {{1, 1, "A "}, {3, 2, "B "}}},
  };
  for (const Case& c : cases) {
    PrintJob job(c.blocks);
    job.WriteKd2(c.blocks, c.title);
    std::string failure;
    ASSERT_TRUE(BuildStepTable(job.kd2, failure)) << failure;
    ASSERT_EQ(StepTableCount, static_cast<int>(c.entries.size())) << c.what;
    for (size_t i = 0; i < c.entries.size(); ++i) {
      // StepTable is indexed from 1.
      const StepEntry& e = StepTable[i + 1];
      EXPECT_EQ(e.Ordinal, std::get<0>(c.entries[i])) << c.what;
      EXPECT_EQ(e.StepNumber, std::get<1>(c.entries[i])) << c.what;
      EXPECT_EQ(e.Title, std::get<2>(c.entries[i])) << c.what;
    }
  }
}

TEST_F(PrintCoreTest, BlockCutShortDoesNotStopTheListing) {
  std::vector<test::BlockSpec> blocks = test::ExcSteps(3);
  blocks[1].elements.resize(2);  // block 2 ends two element lines early
  blocks[1].supports.clear();
  blocks[1].iteration.clear();
  blocks[1].message.clear();
  PrintJob job(blocks);
  std::vector<std::string> lines = test::Kd2Lines(blocks);
  // Drop the empty iteration line the block description left.
  lines.erase(std::remove(lines.begin() + 12, lines.end(), std::string()), lines.end());
  test::WriteCp949Lines(job.kd2, lines);
  std::string failure;
  ASSERT_TRUE(BuildStepTable(job.kd2, failure)) << failure;
  // Building the step table still finds all three heads, even though block 2 is cut short; only
  // OpenResultSet refuses the block.
  ASSERT_EQ(StepTableCount, 3);
  EXPECT_EQ(StepTable[3].Ordinal, 3);
  EXPECT_EQ(StepTable[3].Title, "EXC 3 ");

  PrintSettings.DataFilePath = job.dat;
  ResultSet r;
  try {
    OpenResultSet(r);
    FAIL() << "a block cut short was read";
  } catch (const ResultFileError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find(job.kd2), std::string::npos) << m;
    EXPECT_NE(m.find("block 2"), std::string::npos) << m;
    EXPECT_NE(m.find("cut short"), std::string::npos) << m;
  }
}

TEST_F(PrintCoreTest, OpeningSequenceCountsAndMaxima) {
  PrintJob job;
  PrintSettings.DataFilePath = job.dat;
  ResultSet r;
  OpenResultSet(r);
  EXPECT_EQ(ProjectTitle, "TEST WALL");
  // The counts come from the third header line, "2 5 1 1 0 0": layers, nodes, struts, anchors,
  // slabs and walls in that order.
  EXPECT_EQ(r.ProfileCount, 2);
  EXPECT_EQ(r.NodeCount, 5);
  EXPECT_EQ(r.StrutCount, 1);
  EXPECT_EQ(r.AnchorCount, 1);
  EXPECT_EQ(r.SlabCount, 0);
  EXPECT_EQ(r.WallCount, 0);
  // The largest absolute values of the block: pressure 4, displacement
  // .004 m = 4 mm, shear 2, moment 2.5.
  EXPECT_FLOAT_EQ(r.MaxPressure, 4);
  EXPECT_FLOAT_EQ(r.MaxDisplacement, 4);
  EXPECT_FLOAT_EQ(r.MaxShear, 2);
  EXPECT_FLOAT_EQ(r.MaxMoment, 2.5);
  // The layer and node tables are 1-based. Layer 2 lies at 4 m, node 4 at 7.5 m, and node 3 has
  // kind 0.
  EXPECT_FLOAT_EQ(r.ProfileTable[2], 4);
  EXPECT_FLOAT_EQ(r.NodeTable[4].Depth, 7.5);
  EXPECT_EQ(r.NodeTable[3].Kind, 0.0f);
  EXPECT_FLOAT_EQ(r.AnchorTable[1].Angle, 30);
  // The file stands at the first head line.
  std::string line;
  // After opening, the shared input stands at block 1's head; the second read takes the step's
  // name line, so ReadStepBlock starts at the values line.
  ASSERT_TRUE(SharedInput.ReadLine(line));
  EXPECT_EQ(line, "STEP   1");
  ASSERT_TRUE(SharedInput.ReadLine(line));
  ReadStepBlock(r, "block 1");
  // The values line " 3 8 9 0 -1 " gives the step depth 3, water levels 8 and 9, and StepValue5
  // -1.
  EXPECT_EQ(r.StepDepth, 3);
  EXPECT_FLOAT_EQ(r.WaterLevels[1].WallSide, 8);
  EXPECT_FLOAT_EQ(r.WaterLevels[1].ExcavationSide, 9);
  EXPECT_EQ(StepValue5, -1);
  EXPECT_FLOAT_EQ(r.NodeTable[3].Displacement, 0.004f);
  EXPECT_FLOAT_EQ(r.NodePressureTable[4], 4);
  EXPECT_FLOAT_EQ(r.ElementTable[2].Moment2, -2.5);
  EXPECT_EQ(r.StrutTable[1].Active, 1.0f);
  EXPECT_FLOAT_EQ(r.AnchorTable[1].Force, 12.5);
  // SharedInput is shared state, so it is closed before the test ends.
  SharedInput.Close();
}

TEST_F(PrintCoreTest, MaximaEdgeCases) {
  // Over 100 blocks only the first 100 count: block 101 has the largest
  // pressure of all.
  std::vector<test::BlockSpec> many;
  for (int k = 1; k <= 101; ++k) many.push_back(Step(k, "S"));
  // many[100] is block 101; its node 2 pressure of 99 would be the maximum if that block were
  // read.
  many[100].nodes[1] = " 2   .002   99 ";
  PrintJob job(many);
  PrintSettings.DataFilePath = job.dat;
  ResultSet r;
  OpenResultSet(r);
  EXPECT_FLOAT_EQ(r.MaxPressure, 4);

  // All displacements 0 keep 0; a support force 0 reads the active flag 0.
  test::BlockSpec still = Step(1, "A");
  // substr keeps the node number " 1 " etc. and sets the displacement to 0 and the pressure to 1.
  for (auto& n : still.nodes) n = n.substr(0, 3) + "   0   1 ";
  test::BlockSpec free = still;
  free.head = "STEP   2";
  // The first support line's force of 0 is what turns the strut's Active flag to 0.
  free.supports[0] = "   1    0";
  job.WriteKd2({still, free});
  OpenResultSet(r);
  EXPECT_EQ(r.MaxDisplacement, 0);
  std::string line;
  // The loop skips to block 2's head, and the next read takes its name line.
  while (SharedInput.ReadLine(line) && line != "STEP   2") {
  }
  SharedInput.ReadLine(line);
  ReadStepBlock(r, "block 2");
  EXPECT_EQ(r.StrutTable[1].Active, 0.0f);
  SharedInput.Close();
}

TEST_F(PrintCoreTest, RecordNumberOutsideItsTable) {
  PrintJob job;
  std::vector<std::string> lines = test::Kd2Lines({Step(1, "A")});
  // Index 6 is node record 2 of the header; it is renumbered to 7 while the model has only 5
  // nodes.
  lines[6] = " 7   2.5   1 ";  // node record 7 of 5
  test::WriteCp949Lines(job.kd2, lines);
  PrintSettings.DataFilePath = job.dat;
  ResultSet r;
  try {
    OpenResultSet(r);
    FAIL();
  } catch (const ResultFileError& e) {
    EXPECT_NE(std::string(e.what()).find("record number 7"), std::string::npos) << e.what();
  }
  SharedInput.Close();
}

// Only the first occurrence is replaced, and only where the case matches exactly; a buffer shorter
// than the old port is left alone.
TEST(ReplacePortBytes, Rules) {
  auto bytes = [](const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); };
  struct Case {
    const char* what;
    std::string buffer, oldPort, newPort, expected;
  } cases[] = {
      {"first occurrence only", std::string("P\0LPT1:\0LPT1:\0", 14), "LPT1:", "FILE:",
       std::string("P\0FILE:\0LPT1:\0", 14)},
      {"case counts", std::string("P\0lpt1:\0", 8), "LPT1:", "FILE:", std::string("P\0lpt1:\0", 8)},
      {"another port", std::string("P\0USB001\0", 9), "LPT1:", "FILE:", std::string("P\0USB001\0", 9)},
      {"match ending at the last byte", "xxLPT1:", "LPT1:", "FILE:", "xxLPT1:"},
      {"match one byte before the end", "xLPT1:y", "LPT1:", "FILE:", "xFILE:y"},
      {"shorter buffer", "LPT1", "LPT1:", "FILE:", "LPT1"},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> b = bytes(c.buffer);
    ReplacePortBytes(b, c.oldPort, c.newPort);
    EXPECT_EQ(b, bytes(c.expected)) << c.what;
  }
}

TEST_F(PrintCoreTest, PortSwitchOnTheRecord) {
  kadon::test::ScratchDir home;
  // The printer record is kept under KADON_HOME, so a scratch folder keeps the test away from any
  // real record.
  setenv("KADON_HOME", home.path().c_str(), 1);
  EXPECT_EQ(PrinterPort("default"), "LPT1:");
  ASSERT_TRUE(SetPrinterPort("default", "LPT1:", "FILE:"));
  EXPECT_EQ(PrinterPort("default"), "FILE:");
  EXPECT_EQ(PrinterPort("other"), "LPT1:");
  // A printer whose port is not the given old port is left unchanged, and no box is shown.
  EXPECT_FALSE(SetPrinterPort("default", "USB001", "LPT1:"));
  EXPECT_TRUE(Messages().empty());
  ASSERT_TRUE(SetCurrentPrinterName("other"));
  EXPECT_EQ(CurrentPrinterName("sys"), "other");
  // Choosing another current printer leaves the default printer's recorded port as it is.
  EXPECT_EQ(PrinterPort("default"), "FILE:");

  std::filesystem::remove(PrinterRecordPath());
  // A folder in place of the record makes the write fail. The record is then read as missing, so
  // the default port is back to LPT1:.
  std::filesystem::create_directory(PrinterRecordPath());
  EXPECT_FALSE(SetPrinterPort("default", "LPT1:", "FILE:"));
  EXPECT_EQ(PrinterPort("default"), "LPT1:");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("프린터 열기 실패"), std::string::npos);

  std::filesystem::remove(PrinterRecordPath());
  // The record's second line is no port entry, so reading it fails and a different box is shown.
  kadon::test::WriteBytes(PrinterRecordPath(), "default\r\nbroken record\r\n");
  EXPECT_FALSE(SetPrinterPort("default", "LPT1:", "FILE:"));
  EXPECT_NE(Messages().back().find("프린터 정보 읽기 실패"), std::string::npos);
  unsetenv("KADON_HOME");
}

}  // namespace
}  // namespace kadon::kdp

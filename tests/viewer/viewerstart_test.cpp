// What the viewer reads at its start: kadon.cfg, the unit line and the
// bound of the step blocks.
#include "viewer/viewerstart.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/files.h"
#include "tests/viewer/viewertest.h"

namespace kadon {
namespace {

using test::ScratchDir;
using test::WriteBytes;

struct UnitCase {
  const char* name;
  const char* text;
  const char* unit;
};

class UnitLine : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitLine, DecidesTheUnitSystem) {
  ScratchDir dir;
  WriteBytes(dir / "m.dat", GetParam().text);
  std::string unit = "?";
  ASSERT_TRUE(ReadUnitSystem(dir / "m.dat", unit));
  EXPECT_EQ(unit, GetParam().unit);
}

const UnitCase kUnitCases[] = {
    {"SiWithComma", "PROJECT A\r\nUNIT,SI\r\n", "S"},
    {"LowerCase", "  unit si\r\n", "S"},
    {"Metric", "UNIT M\r\n", "M"},
    {"NoSecondField", "UNIT\r\n", "M"},
    {"ThreeLettersSuffice", "UNI S\r\n", "S"},
    {"NoUnitLine", "PROJECT A\r\nEND\r\n", "M"},
    {"TabLed", "\tUNIT SI\r\n", "S"},
    {"AnyLineOfTheModelSectionCounts", "UNIT M\r\nUNIT SI\r\n", "S"},
    {"NotInAStep", "STEP 1\r\nUNIT SI\r\nEND\r\n", "M"},
    // An editor's byte-order mark is no text of the first line.
    {"AfterAByteOrderMark", "\xEF\xBB\xBFUNIT  S\r\nPROJECT A\r\n", "S"},
};

INSTANTIATE_TEST_SUITE_P(Cases, UnitLine, ::testing::ValuesIn(kUnitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewerConfig, LinesAreReadWholeAndLine9NamesTheModel) {
  ScratchDir dir;
  WriteBytes(dir / "m.dat", "UNIT SI\r\n");
  WriteBytes(dir / "kadon.cfg",
             "gedit,--new-window\r\nM.exe\r\nr3\r\nr4, x\r\nr5\r\n1\r\nx\r\ny\r\n" +
                 (dir / "m.dat") + "\r\n/recent.dat\r\n");
  ViewerStart start;
  ASSERT_TRUE(ReadViewerConfig(dir / "kadon.cfg", start));
  EXPECT_EQ(start.DataFilePath, dir / "m.dat");
  EXPECT_EQ(start.ReservedLines[1], "r4, x");
  EXPECT_EQ(start.UnitSystem, "S");

  WriteBytes(dir / "kadon.cfg", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n");
  EXPECT_FALSE(ReadViewerConfig(dir / "kadon.cfg", start));
}

// A metric model (no unit line) is read to its end for the unit line: a
// read that breaks off there is the model's fault, named with its reason,
// not an empty one.
TEST(ViewerConfig, AReadErrorOfAMetricModelGivesItsReason) {
  ScratchDir dir;
  const std::string model = dir / "m.dat";
  WriteBytes(model, "PROJECT A\r\nSOIL 1 SAND\r\n 1.8 1 0 30 3000\r\nEND\r\n");
  WriteBytes(dir / "kadon.cfg", "a\r\nb\r\nc\r\nd\r\ne\r\n1\r\nx\r\ny\r\n" + model + "\r\n");
  ViewerStart start;
  std::string fault;
  FailReadsForTesting(model, 20);
  const bool read = ReadViewerConfig(dir / "kadon.cfg", start, fault);
  FailReadsForTesting("", 0);
  EXPECT_FALSE(read);
  EXPECT_EQ(fault, "line 9 names " + model + ": the file cannot be read (Input/output error)");
  ASSERT_TRUE(ReadViewerConfig(dir / "kadon.cfg", start, fault)) << fault;
  EXPECT_EQ(start.UnitSystem, "M");
}

TEST(StepBound, StepsPlusStruts) {
  struct Case {
    const char* line2;
    bool ok;
    int bound;
  };
  const Case cases[] = {
      {" 4   30   2   1   0 ", true, 6}, {"2", true, 2},
      {"0 5 0 0 0", false, 0},           {"1.5 5 1", true, 2},
      {"32767 1 1", false, 0},           {"-3 1 1", false, 0},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteBytes(dir / "t.kd3", std::string("TITLE\r\n") + c.line2 + "\r\n");
    int bound = 0;
    EXPECT_EQ(ReadStepBound(dir / "t.kd3", bound), c.ok) << c.line2;
    if (c.ok) {
      EXPECT_EQ(bound, c.bound) << c.line2;
    }
  }
  ScratchDir dir;
  WriteBytes(dir / "t.kd3", "TITLE only\r\n");
  int bound = 0;
  EXPECT_FALSE(ReadStepBound(dir / "t.kd3", bound));
  EXPECT_FALSE(ReadStepBound(dir / "none.kd3", bound));
}

// A read that fails inside the counts line (a flaky network share) gave a
// part of it, which would count fewer steps: it is a failure, as the file's
// end before the line is. The full-line count of steps comes with it.
TEST(StepBound, AReadErrorInTheCountsLineIsAFailure) {
  ScratchDir dir;
  const std::string bytes = "TITLE\r\n 3 , 30 , 12 , 0 , 0 \r\n";
  WriteBytes(dir / "t.kd3", bytes);
  int bound = 0, steps = 0;
  ASSERT_TRUE(ReadStepBound(dir / "t.kd3", bound, steps));
  EXPECT_EQ(bound, 15);
  EXPECT_EQ(steps, 3);
  for (const long after : {9L, 12L, static_cast<long>(bytes.size()) - 3}) {
    FailReadsForTesting(dir / "t.kd3", after);
    bound = 0;
    EXPECT_FALSE(ReadStepBound(dir / "t.kd3", bound)) << after;
    FailReadsForTesting("", 0);
  }
}

}  // namespace
}  // namespace kadon

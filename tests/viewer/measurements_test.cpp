// The measured steps of the command file and the mean measured
// displacements of the measurement file.
#include "viewer/measurements.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/viewer/viewertest.h"

namespace kadon {
namespace {

using test::Crlf;
using test::MessageLog;
using test::ScratchDir;
using test::WriteBytes;

// Loads the measurements of a model whose .back and .mea hold the given
// texts (nullptr: no such file).
struct Loaded {
  Loaded(const char* back, const char* mea) {
    if (back) WriteBytes(base + ".back", back);
    if (mea) WriteBytes(base + ".mea", mea);
    LoadBackCommands(base, m);
    LoadMeasurements(base, m);
  }
  const MeasuredPoint& Point(int step, int k) const { return m.MeasuredDisplacements[step][k]; }
  ScratchDir dir;
  std::string base = dir / "t1";
  MessageLog log;
  Measurements m;
};

std::string BackMessage(const std::string& base) {
  return "역해석 명령파일 " + base + ".back을 읽을 수가 없습니다.\\r\\n확인후 다시 실행하십시오";
}
std::string MeaMessage(const std::string& base) {
  return "계측치 파일 " + base + ".mea을 읽을 수가 없습니다.\\r\\n확인후 다시 실행하십시오";
}

TEST(Measurements, NoCommandFileLoadsNothing) {
  Loaded t(nullptr, "#1 2024 3 10\r\n0 10\r\n\r\n");
  EXPECT_EQ(t.m.LastMeasuredStep, 0);
  EXPECT_EQ(t.Point(1, 1).Value, 0);
  EXPECT_TRUE(t.log.Boxes().empty());
}

TEST(Measurements, CommandFileWithoutMeasurementFile) {
  Loaded t(
      "\t step 2 2024 3 10 2024 3 12\r\nCAL\r\nSAV\r\nLFA 1\r\nSAV\r\n"
      "STEP 1 2024 3 9\r\nCONTINUE\r\nEND\r\n",
      nullptr);
  EXPECT_EQ(t.m.LastMeasuredStep, 1);  // the last step line, not the largest
  EXPECT_EQ(t.m.BackStepTable[2].Date1, "2024 3 10 ");
  EXPECT_EQ(t.m.BackStepTable[2].Date2, "2024 3 12 ");
  EXPECT_EQ(t.m.BackStepTable[2].CalcFlag, 21);
  EXPECT_EQ(t.m.BackStepTable[1].Date1, "2024 3 9 ");
  EXPECT_EQ(t.m.BackStepTable[1].Date2, "2024 3 9 ");  // date 1 stands for date 2
  EXPECT_EQ(t.m.BackStepTable[1].CalcFlag, 0);
  EXPECT_EQ(t.Point(2, 1).Value, 0);
  EXPECT_TRUE(t.log.Boxes().empty());
}

TEST(Measurements, MeanOfTheSetsInTheWindowTakenNegativeInMetres) {
  Loaded t("STEP 1 2024 3 10 2024 3 12\r\nCAL\r\nEND\r\n",
           "#A 2024 3 9\r\n0 99\r\n"
           "#B 2024 3 10\r\n\t0 10\r\n1.5 4\r\nS 1 20\r\nA 1 30\r\n-2 5\r\n.5 5\r\n"
           "#C 2024 3 12\r\n0 20\r\n1.0 8\r\n"
           "#D 2024 3 13\r\n0 50\r\n\r\n");
  EXPECT_FLOAT_EQ(t.Point(1, 1).Value, -0.015f);  // (10 + 20) / 2 mm
  // The sets are matched by depth: 1.0 m and 1.5 m are each read by one
  // set only, and each keeps its own reading, top down.
  EXPECT_EQ(t.Point(1, 2).Depth, 1.0f);
  EXPECT_FLOAT_EQ(t.Point(1, 2).Value, -0.008f);
  EXPECT_EQ(t.Point(1, 3).Depth, 1.5f);
  EXPECT_FLOAT_EQ(t.Point(1, 3).Value, -0.004f);
  EXPECT_EQ(t.Point(1, 4).Value, 0);  // "-", ".", "S" and "A" lines passed over
  EXPECT_EQ(t.m.BackStepTable[1].CalcFlag, 1);
  EXPECT_TRUE(t.log.Boxes().empty());
}

// A "#" line without a whole date (year, month and day) is a comment: the
// set goes on after it, as the runner reads it; also a comment that begins
// with a number, which is no set of the year 2, 10 or 2020.
TEST(Measurements, ACommentInsideASetLetsTheSetGoOn) {
  for (const char* comment : {"# probe turned", "# 2nd probe", "# 10 m casing extension", "# 2020 casing replaced"}) {
    SCOPED_TRACE(comment);
    Loaded t("STEP 1 2024 3 10\r\nCAL\r\nEND\r\n", (std::string("# comment before the sets\r\n#1 2024 3 10\r\n1 10\r\n") +
                                                    comment + "\r\n2 20\r\n\r\n")
                                                       .c_str());
    EXPECT_EQ(t.Point(1, 1).Depth, 1.0f);
    EXPECT_FLOAT_EQ(t.Point(1, 1).Value, -0.010f);
    EXPECT_EQ(t.Point(1, 2).Depth, 2.0f);
    EXPECT_FLOAT_EQ(t.Point(1, 2).Value, -0.020f);
    EXPECT_EQ(t.m.BackStepTable[1].CalcFlag, 1);
    EXPECT_TRUE(t.log.Boxes().empty());
  }
}

// Every line of the measurement file is read, the last one included with
// or without its line end, by the reader the back analysis shares: the sets
// are the runner's sets. Step 1 is the day 2024 3 10.
TEST(Measurements, EveryLineIsReadTheLastIncluded) {
  struct Case {
    const char* name;
    const char* mea;
    std::vector<std::pair<float, float>> points;  // depth (m), value (m)
    float flag;
  };
  const Case cases[] = {
      {"the last line a reading without a line end", "#1 2024 3 10\r\n0 10\r\n1 20", {{0, -0.01f}, {1, -0.02f}}, 1},
      {"the last line a reading with its line end", "#1 2024 3 10\r\n0 10\r\n1 20\r\n", {{0, -0.01f}, {1, -0.02f}}, 1},
      {"LF and CR line ends", "#1 2024 3 10\n0 10\r1 20\r", {{0, -0.01f}, {1, -0.02f}}, 1},
      {"tab-led header and readings", "\t#1 2024 3 10\r\n\t0 10\r\n \t1 20\r\n", {{0, -0.01f}, {1, -0.02f}}, 1},
      {"a header on the last line: a set without readings", "#1 2024 3 9\r\n0 10\r\n#2 2024 3 10", {}, 1},
      {"a date written another way begins no set of the window", "#1 2024 3 10\r\n0 10\r\n# 2024 3\r\n1 20\r\n",
       {{0, -0.01f}}, 1},
      {"nor does a date and a time", "# 20240310 10:30\r\n0 10\r\n", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded t("STEP 1 2024 3 10\r\nCAL\r\nEND\r\n", c.mea);
    for (size_t k = 0; k < c.points.size(); ++k) {
      EXPECT_EQ(t.Point(1, static_cast<int>(k) + 1).Depth, c.points[k].first) << k;
      EXPECT_FLOAT_EQ(t.Point(1, static_cast<int>(k) + 1).Value, c.points[k].second) << k;
    }
    EXPECT_FALSE(t.Point(1, static_cast<int>(c.points.size()) + 1).Read);
    EXPECT_EQ(t.m.BackStepTable[1].CalcFlag, c.flag);
    EXPECT_TRUE(t.log.Boxes().empty());
  }
}

TEST(Measurements, SingleValuePointsAreHalfAMetreApart) {
  Loaded t("STEP 1 2024 3 10\r\nEND\r\n", "#1 2024 3 10\r\n4\r\n6\r\n8\r\n\r\n");
  EXPECT_EQ(t.Point(1, 1).Depth, 0);
  EXPECT_EQ(t.Point(1, 2).Depth, 0.5f);
  EXPECT_EQ(t.Point(1, 3).Depth, 1.0f);
  EXPECT_FLOAT_EQ(t.Point(1, 3).Value, -0.008f);
}

TEST(Measurements, ASetWrittenDeepestFirstIsReadTopDown) {
  Loaded t("STEP 1 2024 3 10\r\nCAL\r\nEND\r\n", "#1 2024 3 10\r\n12.5 0\r\n3 30\r\n1 10\r\n2 20\r\n\r\n");
  const float depths[] = {1, 2, 3, 12.5f};
  const float values[] = {-0.010f, -0.020f, -0.030f, 0};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(t.Point(1, k).Depth, depths[k - 1]) << k;
    EXPECT_FLOAT_EQ(t.Point(1, k).Value, values[k - 1]) << k;
  }
}

TEST(Measurements, WindowsOfSuccessiveSteps) {
  // Step 1 is the one day 3-10 and takes the set of that day; the set of
  // 3-11 ends its scan and is the first one step 2 examines. Step 3 finds
  // nothing: its flag becomes 0 and step 4 scans from the file's start.
  Loaded t(
      "STEP 1 2024 3 10\r\nCAL\r\nSTEP 2 2024 3 11 2024 3 11\r\nCAL\r\n"
      "STEP 3 2024 5 1\r\nCAL\r\nSTEP 4 2024 3 10\r\nCAL\r\nEND\r\n",
      "#1 2024 3 10\r\n0 10\r\n#2 2024 3 11\r\n0 20\r\n\r\n");
  EXPECT_FLOAT_EQ(t.Point(1, 1).Value, -0.010f);
  EXPECT_FLOAT_EQ(t.Point(2, 1).Value, -0.020f);
  EXPECT_EQ(t.Point(3, 1).Value, 0);
  EXPECT_EQ(t.m.BackStepTable[3].CalcFlag, 0);
  EXPECT_FLOAT_EQ(t.Point(4, 1).Value, -0.010f);
  EXPECT_EQ(t.m.BackStepTable[4].CalcFlag, 1);
  EXPECT_EQ(t.m.BackStepTable[2].CalcFlag, 1);
}

TEST(Measurements, ReadErrorsShowTheirMessages) {
  {  // A command file ending inside a step's block keeps the rows before.
    Loaded t("STEP 1 2024 3 10\r\nCAL\r\nSTEP 2 2024 3 11\r\nCAL\r\n", nullptr);
    ASSERT_EQ(t.log.Boxes().size(), 1u);
    EXPECT_EQ(t.log.Boxes()[0].text, BackMessage(t.base));
    EXPECT_EQ(t.m.BackStepTable[1].CalcFlag, 1);
    EXPECT_EQ(t.m.BackStepTable[2].Date1, "2024 3 11 ");
  }
  {  // A step number outside the table.
    Loaded t("STEP 101 2024 3 10\r\nCAL\r\nEND\r\n", nullptr);
    ASSERT_EQ(t.log.Boxes().size(), 1u);
    EXPECT_EQ(t.log.Boxes()[0].text, BackMessage(t.base));
  }
  {  // An empty measurement file.
    Loaded t("STEP 1 2024 3 10\r\nEND\r\n", "");
    ASSERT_EQ(t.log.Boxes().size(), 1u);
    EXPECT_EQ(t.log.Boxes()[0].text, MeaMessage(t.base));
  }
  {  // A set of 201 points: the set's message, then the file's.
    std::string mea = "#1 2024 3 10\r\n";
    for (int k = 1; k <= 201; ++k) mea += std::to_string(k) + "\r\n";
    Loaded t("STEP 1 2024 3 10\r\nEND\r\n", (mea + "\r\n").c_str());
    ASSERT_EQ(t.log.Boxes().size(), 2u);
    EXPECT_EQ(t.log.Boxes()[0].text, MeaMessage(t.base));
    EXPECT_EQ(t.log.Boxes()[1].text, MeaMessage(t.base));
    EXPECT_FLOAT_EQ(t.Point(1, 200).Value, -0.2f);
  }
}

TEST(Measurements, AStepNumberAboveTheTableAddressesNoRow) {
  // The failed step line still sets the last step; the measurement reading
  // stops at row 100.
  Loaded t("STEP 100 2024 3 10\r\nCAL\r\nSTEP 101 2024 3 10\r\nEND\r\n",
           "#1 2024 3 10\r\n0 10\r\n\r\n");
  EXPECT_EQ(t.m.LastMeasuredStep, 101);
  EXPECT_FLOAT_EQ(t.Point(100, 1).Value, -0.010f);
  ASSERT_EQ(t.log.Boxes().size(), 1u);
}

// A two-digit year of the command file matches the set the measurement
// file dates in full, as the back analysis matches it.
TEST(Measurements, TwoDigitYearOfTheCommandFile) {
  Loaded t("STE 2 20 1 10\r\nCAL\r\nEND\r\n", "# 2020 1 10\r\n0 10\r\n\r\n");
  EXPECT_EQ(t.m.BackStepTable[2].CalcFlag, 1);
  EXPECT_FLOAT_EQ(t.Point(2, 1).Value, -0.01f);
  EXPECT_TRUE(t.log.Boxes().empty());
}

struct DateCase {
  const char* name;
  int y1, m1, d1;
  int y2, m2, d2;  // the same day
};

class DateRule : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateRule, CarriesAsTheCalendarDoes) {
  const DateCase& c = GetParam();
  EXPECT_EQ(DaySerial(c.y1, c.m1, c.d1), DaySerial(c.y2, c.m2, c.d2));
}

const DateCase kDateCases[] = {
    {"Month13", 2023, 13, 5, 2024, 1, 5},
    {"Month0", 2024, 0, 5, 2023, 12, 5},
    {"MonthMinus13", 2024, -13, 1, 2022, 11, 1},
    {"Day32", 2024, 1, 32, 2024, 2, 1},
    {"Day0", 2024, 3, 0, 2024, 2, 29},
    {"DayMinus1LeapYear", 2024, 3, -1, 2024, 2, 28},
    {"Feb29In1900IsMarch1", 1900, 2, 29, 1900, 3, 1},
    {"TwoDigitYear24", 24, 3, 10, 2024, 3, 10},
    {"TwoDigitYear29", 29, 1, 1, 2029, 1, 1},
    {"TwoDigitYear30", 30, 1, 1, 1930, 1, 1},
    {"TwoDigitYear99", 99, 12, 31, 1999, 12, 31},
};

INSTANTIATE_TEST_SUITE_P(Cases, DateRule, ::testing::ValuesIn(kDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DateRule, DaysAreConsecutive) {
  EXPECT_EQ(DaySerial(2024, 3, 1) - DaySerial(2024, 2, 28), 2);  // leap year
  EXPECT_EQ(DaySerial(2023, 3, 1) - DaySerial(2023, 2, 28), 1);
  EXPECT_EQ(DaySerial(1970, 1, 1), 0);
  EXPECT_EQ(DaySerial(2000, 1, 1), 10957);  // 30 years with 7 leap days
}

}  // namespace
}  // namespace kadon

// The measurement file: windows, sets, means, loads and their carrying,
// the last-line rule, failures, warnings and the trace tables.
#include "runner/back/meafile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "common/genSub.h"
#include "common/numtext.h"
#include "platform/core/files.h"
#include "tests/runner/back/backtest.h"
#include "viewer/measurements.h"

namespace kadon::testing {
namespace {

struct PointExpect {
  float depth, value;
};
struct LoadExpect {
  float load;
  int count;
};

struct MeaCase {
  const char* name;
  std::vector<std::string> back;
  std::vector<std::string> mea;  // empty: no file
  int16_t error;
  int messages;
  std::map<std::pair<int, int>, PointExpect> points;  // (step, point); all others 0
  std::map<std::pair<int, int>, LoadExpect> loads;    // (step, support); all others 0
  std::map<int, float> flags;                         // all others 0
};

// The fixture has 7 steps, struts 1 and 2, anchor 1 (support 3) and slab 1
// (support 4).
const std::vector<MeaCase>& MeaCases() {
  static const std::vector<MeaCase> cases = {
      {"two sets averaged",
       {"STE 1 2005 3 10 2005 3 14", "CAL", "END"},
       {"# 2005 3 10", "2 10", "# 2005 3 12", "2 14", ""}, 0, 0,
       {{{1, 1}, {2, -0.012f}}}, {}, {{1, 1}}},
      {"one-value lines go down by 0.5 m",
       {"STE 1 2005 3 10", "CAL", "END"},
       {"# 2005 3 10", "5", "6", "7", ""}, 0, 0,
       {{{1, 1}, {0, -0.005f}}, {{1, 2}, {0.5f, -0.006f}}, {{1, 3}, {1.0f, -0.007f}}}, {},
       {{1, 1}}},
      {"minus and point lines are ignored, a negative value goes depth first",
       {"STE 1 2005 3 10", "CAL", "END"},
       {"헤더 설명", "# 2005 3 10", "-3", ".5 3", "x 4", "2 -3", ""}, 0, 0,
       {{{1, 1}, {2, 0.003f}}}, {}, {{1, 1}}},
      {"sets written deepest first and in mixed order are read top down",
       {"STE 1 2005 3 10 2005 3 14", "CAL", "END"},
       {"# 2005 3 10", "3 30", "2 20", "1 10", "# 2005 3 12", "1 12", "3 32", "2 22", ""}, 0, 0,
       {{{1, 1}, {1, -0.011f}}, {{1, 2}, {2, -0.021f}}, {{1, 3}, {3, -0.031f}}}, {}, {{1, 1}}},
      {"a set one day after the window serves the next step",
       {"STE 1 2005 3 10", "CAL", "STE 2 2005 3 11", "CAL", "END"},
       {"# 2005 3 10", "2 10", "# 2005 3 11", "2 20", ""}, 0, 0,
       {{{1, 1}, {2, -0.01f}}, {{2, 1}, {2, -0.02f}}}, {}, {{1, 1}, {2, 1}}},
      {"a window without a set clears Flag and rewinds",
       {"STE 1 2005 3 12", "CAL", "STE 2 2005 3 20", "CAL", "STE 3 2005 3 10", "SAV", "END"},
       {"# 2005 3 10", "2 10", "# 2005 3 12", "2 12", ""}, 0, 0,
       {{{1, 1}, {2, -0.012f}}, {{3, 1}, {2, -0.01f}}}, {}, {{1, 1}, {3, 10}}},
      {"month and day carry, second date before the first",
       {"STE 1 2005 13 1", "CAL", "STE 2 2006 3 0", "CAL", "STE 3 2006 3 5 2006 3 1", "CAL",
        "END"},
       {"# 2006 1 1", "2 10", "# 2006 2 28", "2 20", "# 2006 3 3", "2 30", "# 2006 3 5", "2 40",
        ""},
       0, 0, {{{1, 1}, {2, -0.01f}}, {{2, 1}, {2, -0.02f}}, {{3, 1}, {2, -0.04f}}}, {},
       {{1, 1}, {2, 1}, {3, 1}}},
      {"a TAB-indented header is a header wherever it stands",
       {"STE 1 2005 3 10", "CAL", "END"},
       {"measurements", "\t# 2005 3 10", "2 10", ""}, 0, 0, {{{1, 1}, {2, -0.01f}}}, {}, {{1, 1}}},
      {"a TAB-indented first line is read",
       {"STE 1 2005 3 10", "CAL", "END"},
       {"\t# 2005 3 10", "\t2 10", ""}, 0, 0, {{{1, 1}, {2, -0.01f}}}, {}, {{1, 1}}},
      // Strut 3.5 rounds to 4, which the model does not have: not read
      // (a warning), and slabs are never measured.
      {"strut and anchor slots, comma form, carried loads",
       {"STE 2 2005 3 10", "CAL", "STE 5 2005 4 10", "CAL", "END"},
       {"# 2005 3 10", "S 1 20", "ANCHOR 1 15", "S 2.5 7", "# 2005 4 10", "S 1 30",
        "STRUT,1,34", "S 3.5 9", ""},
       0, 0, {},
       {{{2, 1}, {20, 1}}, {{3, 1}, {20, 0}}, {{4, 1}, {20, 0}}, {{5, 1}, {32, 2}},
        {{6, 1}, {32, 0}}, {{7, 1}, {32, 0}},
        {{2, 2}, {7, 1}}, {{3, 2}, {7, 0}}, {{4, 2}, {7, 0}}, {{5, 2}, {7, 0}},
        {{6, 2}, {7, 0}}, {{7, 2}, {7, 0}},
        {{2, 3}, {15, 1}}, {{3, 3}, {15, 0}}, {{4, 3}, {15, 0}}, {{5, 3}, {15, 0}},
        {{6, 3}, {15, 0}}, {{7, 3}, {15, 0}}},
       {{2, 1}, {5, 1}}},
      {"the last line is read, ended by one line end",
       {"STE 1 2005 3 10", "CAL", "END"},
       {"# 2005 3 10", "2 10"}, 0, 0, {{{1, 1}, {2, -0.01f}}}, {}, {{1, 1}}},
      {"the top read down and back up: every reading kept, top down",
       {"STE 1 2005 3 10", "CAL", "END"},
       {"# 2005 3 10", "0 4", "1 3", "2 2", "2 2", "1 3", "0 4", ""}, 0, 0,
       {{{1, 1}, {0, -0.004f}}, {{1, 2}, {0, -0.004f}}, {{1, 3}, {1, -0.003f}}, {{1, 4}, {1, -0.003f}},
        {{1, 5}, {2, -0.002f}}, {{1, 6}, {2, -0.002f}}},
       {}, {{1, 1}}},
      {"word lines that are no load form are not read",
       {"STE 1 2005 3 10", "CAL", "END"},
       {"# 2005 3 10", "Anchor head 38", "S1 120", "STRUTS 1 5", "A 1 12", ""}, 0, 0, {},
       {{{1, 3}, {12, 1}}, {{2, 3}, {12, 0}}, {{3, 3}, {12, 0}}, {{4, 3}, {12, 0}}, {{5, 3}, {12, 0}},
        {{6, 3}, {12, 0}}, {{7, 3}, {12, 0}}},
       {{1, 1}}},
      {"missing file", {"STE 1 2005 3 10", "CAL", "END"}, {}, 1, 1, {}, {}, {{1, 1}}},
      // A support number the model does not have is a line not read, with
      // its warning; the set goes on.
      {"strut 31 is not read, the set goes on",
       {"STE 1 2005 3 10", "CAL", "END"},
       {"# 2005 3 10", "2 10", "S 31 5", "3 10", ""}, 0, 0,
       {{{1, 1}, {2, -0.01f}}, {{1, 2}, {3, -0.01f}}}, {}, {{1, 1}}},
      {"anchor 29 and anchor 0 are not read", {"STE 1 2005 3 10", "CAL", "END"},
       {"# 2005 3 10", "A 29 5", "A 0 38", "1 4", ""}, 0, 0, {{{1, 1}, {1, -0.004f}}}, {}, {{1, 1}}},
  };
  return cases;
}

void CheckTables(const BackInputsRun& r, const MeaCase& c) {
  for (int s = 1; s <= kBackMaxSteps; ++s) {
    const auto f = c.flags.find(s);
    EXPECT_EQ(r.steps[static_cast<size_t>(s)].Flag, f == c.flags.end() ? 0 : f->second)
        << "flag of step " << s;
    for (int j = 1; j <= kBackMaxPoints; ++j) {
      const auto it = c.points.find({s, j});
      const PointExpect want = it == c.points.end() ? PointExpect{0, 0} : it->second;
      const MeasuredPoint& got = r.disp[static_cast<size_t>(s)][static_cast<size_t>(j)];
      EXPECT_FLOAT_EQ(got.Depth, want.depth) << "step " << s << " point " << j;
      EXPECT_FLOAT_EQ(got.Value, want.value) << "step " << s << " point " << j;
    }
    for (int m = 1; m <= kBackMaxSupports; ++m) {
      const auto it = c.loads.find({s, m});
      const LoadExpect want = it == c.loads.end() ? LoadExpect{0, 0} : it->second;
      const MeasuredLoad& got = r.loads[static_cast<size_t>(s)][static_cast<size_t>(m)];
      EXPECT_FLOAT_EQ(got.load, want.load) << "step " << s << " support " << m;
      EXPECT_EQ(got.count, want.count) << "step " << s << " support " << m;
    }
  }
}

TEST(MeaFile, TableOfFiles) {
  for (const MeaCase& c : MeaCases()) {
    SCOPED_TRACE(c.name);
    BackInputsRun r;
    r.WriteBack(c.back);
    if (!c.mea.empty()) r.WriteMea(c.mea);
    r.Read(1);
    EXPECT_EQ(r.error, c.error);
    CheckTables(r, c);
    const auto log = r.run.MessageLog();
    ASSERT_EQ(static_cast<int>(log.size()), c.messages);
    const std::string base = StripExtension(r.run.InputPath());
    for (const std::string& line : log) {
      EXPECT_NE(line.find("계측치 파일 " + base + ".mea을 읽을 수가 없습니다."), std::string::npos)
          << line;
      EXPECT_NE(line.find("확인후 다시 실행하십시오"), std::string::npos);
    }
    // The trace tables follow only a complete read.
    EXPECT_EQ(LinesFrom(r.Trace(), "Measured Load Data").empty(), c.error == 1);
  }
}

TEST(MeaFile, EightyOnePointsFail) {
  std::vector<std::string> mea = {"# 2005 3 10"};
  for (int i = 1; i <= 81; ++i) mea.push_back(std::to_string(i));
  mea.push_back("");
  BackInputsRun r;
  r.WriteBack({"STE 1 2005 3 10", "CAL", "END"});
  r.WriteMea(mea);
  r.Read(0);
  EXPECT_EQ(r.error, 1);
  // One box that names the limit.
  const auto log = r.run.MessageLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("A SET HOLDS AT MOST 80 READINGS (STEP 1)"), std::string::npos) << log[0];
  // The eighty points read before the failure stay.
  EXPECT_FLOAT_EQ(r.disp[1][80].Value, -0.080f);
  EXPECT_FLOAT_EQ(r.disp[1][80].Depth, 39.5f);
}

// A read of the measurement file or the command file that fails part way
// is no end of the file: the reader reports the file as unreadable (error
// 1, its box), instead of analysing the sets read before the failure. Each
// offset cuts into a different place: a set, its points, the next window.
TEST(MeaFile, AReadErrorIsNoEndOfTheFile) {
  const std::vector<std::string> mea = {"# 2005 3 10", "0 10", "1 8", "2 6",
                                        "# 2005 3 12", "0 12", "1 9", "2 7", ""};
  const std::vector<std::string> back = {"STE 1 2005 3 10", "CAL", "STE 2 2005 3 12", "CAL", "END", ""};
  struct Case {
    const char* ext;
    long after;
  };
  for (const Case c : {Case{".mea", 5}, Case{".mea", 20}, Case{".mea", 40}, Case{".back", 20}}) {
    SCOPED_TRACE(std::string(c.ext) + " " + std::to_string(c.after));
    BackInputsRun r("back/wall.dat");
    r.WriteBack(back);
    r.WriteMea(mea);
    const std::string file = StripExtension(r.run.InputPath()) + c.ext;
    FailReadsForTesting(file, c.after);
    r.Read(0);
    FailReadsForTesting("", 0);
    EXPECT_EQ(r.error, 1);
    const auto log = r.run.MessageLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find(file + "을 읽을 수가 없습니다."), std::string::npos) << log[0];
  }
}

// The bound of a load follows the model's unit: 200 t, or 2000 kN in an SI
// model, where 250 kN is an ordinary strut load.
TEST(MeaFile, TheLoadBoundFollowsTheUnitSystem) {
  std::ifstream in(std::string(KADON_TEST_DATA) + "/runner/back/wall.dat", std::ios::binary);
  std::string model((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = model.find("UNIT  M");
  ASSERT_NE(at, std::string::npos);
  model.replace(at, 7, "UNIT  S");
  BackInputsRun r(RunDriver::FromBytes(model));
  r.WriteBack({"STE 2 2005 3 10", "CAL", "END"});
  r.WriteMea({"# 2005 3 10", "S 1 250", "S 2 1999", "A 1 2500", ""});
  r.Read(0);
  ASSERT_EQ(r.error, 0);
  EXPECT_FLOAT_EQ(r.loads[2][1].load, 250);
  EXPECT_FLOAT_EQ(r.loads[2][3].load, 2500);
  const auto listing = r.run.ListingLines();
  size_t warned = 0;
  for (const std::string& l : listing) warned += l.find("is too big") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warned, 1u);
  EXPECT_NE(std::find(listing.begin(), listing.end(),
                      "Measured Load = 2500.000  is too big at step  2  at Anchor =  1 "),
            listing.end());
}

TEST(MeaFile, TooBigValuesAreWarnedAndUsed) {
  BackInputsRun r;
  r.WriteBack({"STE 2 2005 3 10", "CAL", "END"});
  r.WriteMea({"# 2005 3 10", "S 1 250", "A 1 300.5", "3.5 1200", ""});
  r.Read(0);
  ASSERT_EQ(r.error, 0);
  EXPECT_FLOAT_EQ(r.loads[2][1].load, 250);
  EXPECT_FLOAT_EQ(r.loads[2][3].load, 300.5f);
  EXPECT_FLOAT_EQ(r.disp[2][1].Value, -1.2f);
  const auto listing = r.run.ListingLines();
  const std::vector<std::string> want = {
      "Measured Load =  250.000  is too big at step  2  at Strut =  1 ",
      "Measured Load =  300.500  is too big at step  2  at Anchor =  1 ",
      "Measured displacement  1200.000  is too big at step  2  at depth =  3.5 ",
  };
  for (const std::string& w : want) {
    EXPECT_NE(std::find(listing.begin(), listing.end(), w), listing.end()) << w;
  }
}

// A line of a set read for a step that is none of the line forms is
// warned about with the file, its line number and its text; empty lines,
// loads, headers and the lines of sets no window reads are not.
TEST(MeaFile, LinesThatAreNotReadAreWarned) {
  BackInputsRun r;
  r.WriteBack({"STE 2 2005 3 10", "CAL", "END"});
  r.WriteMea({"Inclinometer I-3", "# 2005 3 9", "-1 5", "# 2005 3 10", "-0.5 3", "", ".5 1.2", "S 1 20",
              "  Depth  mm", "0 4", "# 2005 3 11", "x", ""});
  r.Read(0);
  ASSERT_EQ(r.error, 0);
  EXPECT_FLOAT_EQ(r.disp[2][1].Value, -0.004f);
  const std::string mea = StripExtension(r.run.InputPath()) + ".mea";
  const std::string tail =
      "; A READING IS A DEPTH IN m FROM THE WALL TOP AND A DISPLACEMENT IN mm, OR A DISPLACEMENT ALONE";
  std::vector<std::string> warned;
  for (const std::string& line : r.run.ListingLines()) {
    if (line.find("WARNING") != std::string::npos) warned.push_back(line);
  }
  EXPECT_EQ(warned, (std::vector<std::string>{
                        " ***** WARNING IN BACK ANALYSIS: LINE 5 OF " + mea + " IS NOT READ: \"-0.5 3\"" + tail,
                        " ***** WARNING IN BACK ANALYSIS: LINE 7 OF " + mea + " IS NOT READ: \".5 1.2\"" + tail,
                        " ***** WARNING IN BACK ANALYSIS: LINE 9 OF " + mea + " IS NOT READ: \"Depth  mm\"" + tail,
                    }));
}

// Twelve one-value points in one set (1 to 12 mm at 0, 0.5, ... 5.5 m) at
// step 1; a load of strut 2 and one in the slab's slot (strut 4 of a model
// with two struts and one anchor) at step 2.
TEST(MeaFile, TraceTables) {
  BackInputsRun r;
  r.WriteBack({"STE 1 2005 3 10", "CAL", "STE 2 2005 3 11", "CAL", "END"});
  std::vector<std::string> mea = {"# 2005 3 10"};
  for (int i = 1; i <= 12; ++i) mea.push_back(std::to_string(i));
  mea.insert(mea.end(), {"#2 2005 3 11", "S 2 12.5", "A 1 4", ""});
  r.WriteMea(mea);
  r.Read(1);
  ASSERT_EQ(r.error, 0);

  // Fixed-width numbers as the trace writes them, worked by hand.
  auto d43 = [](int k) {  // FmtN(depth 0.5 (k - 1), 4, 3): 8 wide
    const char* t[] = {"   0.000", "   0.500", "   1.000", "   1.500", "   2.000", "   2.500",
                       "   3.000", "   3.500", "   4.000", "   4.500", "   5.000", "   5.500"};
    return std::string(t[k - 1]);
  };
  auto v43 = [](int k) {  // FmtN(-k, 4, 3): the sign takes a blank place
    return std::string(k < 10 ? "  -" : " -") + std::to_string(k) + ".000";
  };
  std::string depths1 = "Depth       ", values1 = "measured    ";
  for (int k = 1; k <= 10; ++k) {
    depths1 += d43(k);
    values1 += v43(k);
  }
  const std::vector<std::string> step1 = {
      "", "Step =   1  2005 3 10   2005 3 10 ", "Measuerd Date =   2005   3  10", "",
      "Measured and Calculated Displacement", "", depths1, values1, "",
      "Depth       " + d43(11) + d43(12), "measured    " + v43(11) + v43(12)};
  const auto trace = r.Trace();
  const auto from1 = LinesFrom(trace, "Step =   1  2005 3 10   2005 3 10 ");
  ASSERT_GE(from1.size(), step1.size() - 1);
  for (size_t i = 1; i < step1.size(); ++i) EXPECT_EQ(from1[i - 1], step1[i]) << i;

  // Rows of five: number (7), depth (3.1), value (4.1).
  auto cell = [](int k) {
    const char* depth[] = {"  0.0", "  0.5", "  1.0", "  1.5", "  2.0", "  2.5",
                           "  3.0", "  3.5", "  4.0", "  4.5", "  5.0", "  5.5"};
    const std::string number = "      " + std::string(k < 10 ? " " : "") + std::to_string(k);
    const std::string value = std::string(k < 10 ? "  -" : " -") + std::to_string(k) + ".0";
    return number.substr(number.size() - 7) + depth[k - 1] + value;
  };
  std::vector<std::string> table = {"Measured Displacement Data", "", "Step =     1"};
  table.push_back(cell(1) + cell(2) + cell(3) + cell(4) + cell(5));
  table.push_back(cell(6) + cell(7) + cell(8) + cell(9) + cell(10));
  table.push_back(cell(11) + cell(12));
  table.push_back("Step =     2");
  table.push_back("");  // no points: the empty row
  table.push_back("Step =     3");
  const auto fromTable = LinesFrom(trace, "Measured Displacement Data");
  ASSERT_GE(fromTable.size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(fromTable[i], table[i]) << i;

  const std::vector<std::string> loads = {
      "Measured Load Data", "", "Step =     1", "Step =     2",
      "               Strut      2     12.50", "               Anchor     1      4.00",
      "Step =     3",
      "               Strut      2     12.50", "               Anchor     1      4.00"};
  const auto fromLoads = LinesFrom(trace, "Measured Load Data");
  ASSERT_GE(fromLoads.size(), loads.size());
  for (size_t i = 0; i < loads.size(); ++i) EXPECT_EQ(fromLoads[i], loads[i]) << i;

  BackInputsRun quiet;
  quiet.WriteBack({"STE 1 2005 3 10", "CAL", "END"});
  quiet.WriteMea(mea);
  quiet.Read(0);
  EXPECT_TRUE(LinesFrom(quiet.Trace(), "Measured Displacement Data").empty());
  EXPECT_TRUE(LinesFrom(quiet.Trace(), "Measuerd Date =   2005   3  10").empty());
}

TEST(MeaFile, CalendarDays) {
  // Counted from 1 January 1970; months and days carry as a date serial.
  EXPECT_EQ(CalendarDay(1970, 1, 1), 0);
  EXPECT_EQ(CalendarDay(2000, 3, 1) - CalendarDay(2000, 2, 28), 2);  // leap year
  EXPECT_EQ(CalendarDay(1900, 3, 1) - CalendarDay(1900, 2, 28), 1);
  EXPECT_EQ(CalendarDay(2005, 13, 1), CalendarDay(2006, 1, 1));
  EXPECT_EQ(CalendarDay(2005, 0, 1), CalendarDay(2004, 12, 1));
  EXPECT_EQ(CalendarDay(2005, 3, 0), CalendarDay(2005, 2, 28));
  EXPECT_EQ(CalendarDay(2005, 1, 32), CalendarDay(2005, 2, 1));
  EXPECT_EQ(CalendarDay(2005, -11, 1), CalendarDay(2004, 1, 1));
  EXPECT_EQ(CalendarDayOfText("2005 3 12 "), CalendarDay(2005, 3, 12));
  // The viewer's year rule: 0 to 29 the 2000s, 30 to 99 the 1900s.
  EXPECT_EQ(CalendarDay(20, 1, 10), CalendarDay(2020, 1, 10));
  EXPECT_EQ(CalendarDay(0, 1, 1), CalendarDay(2000, 1, 1));
  EXPECT_EQ(CalendarDay(30, 1, 1), CalendarDay(1930, 1, 1));
  EXPECT_EQ(CalendarDay(99, 12, 31), CalendarDay(1999, 12, 31));
  EXPECT_EQ(CalendarDayOfText("2005 2.5 12.5 "), CalendarDay(2005, 2, 12));  // half to even
  // The reader's current line and its fields stay as they were: the dates
  // are split apart from them.
  InputLine = "# 2020 1 3";
  SplitFields(4);
  EXPECT_EQ(CalendarDayOfText("2005, 3, 12"), CalendarDay(2005, 3, 12));
  EXPECT_EQ(InputLine, "# 2020 1 3");
  EXPECT_EQ(FieldText[1], "#");
  EXPECT_EQ(FieldSingle[2], 2020);
  EXPECT_EQ(FieldSingle[3], 1);
  EXPECT_EQ(FieldSingle[4], 3);
}


// The warnings of the back analysis in the listing of a reader run.
std::vector<std::string> Warned(const BackInputsRun& r) {
  std::vector<std::string> warned;
  for (const std::string& line : r.run.ListingLines()) {
    if (line.find(" ***** WARNING IN ") != std::string::npos) warned.push_back(line);
  }
  return warned;
}

// The lines an engineer's field file holds that the readers once passed
// over in silence, or read wrongly: load lines of supports the model does
// not have (wall.dat: struts 1 and 2, anchor 1), loads not above 0, a
// comment inside a set (also one that begins with a number), a date
// written another way, two sets of one window that read other depths,
// a last line cut short, and a line not read among displacements written
// alone. Each is one counted warning naming the line (or the window), and
// what is read is the table given; sets that share their depths are not
// told.
TEST(MeaFile, EveryLineNotReadIsTold) {
  struct Case {
    const char* name;
    std::vector<std::string> mea;
    bool cut;                                      // the last line without its line end
    std::vector<std::pair<float, float>> points;   // step 1: depth (m), value (m)
    std::map<int, LoadExpect> loads;               // step 1 by support
    std::vector<std::string> warnings;             // each the text after "WARNING IN BACK ANALYSIS: "
  };
  const std::string window = "STE 1 2005 3 10 2005 3 14";
  const std::string tail =
      "; A READING IS A DEPTH IN m FROM THE WALL TOP AND A DISPLACEMENT IN mm, OR A DISPLACEMENT ALONE";
  const std::string otherwise =
      "; A SET BEGINS WITH # AND ITS DATE AS THREE NUMBERS, YEAR MONTH DAY (# 2020 3 15), WHICH A TIME MAY FOLLOW: "
      "THE READINGS AFTER IT, UP TO THE NEXT SET, ARE NOT READ";
  const Case cases[] = {
      {"strut 3 of two, strut 4.5",
       {"# 2005 3 10", "S 3 50", "S 1 20", "S 4.5 7", "2 10", ""}, false, {{2, -0.01f}}, {{1, {20, 1}}},
       {"LINE 2 OF @ IS NOT READ: \"S 3 50\"; THE MODEL HAS 2 STRUTS, NUMBERED 1 TO 2",
        "LINE 4 OF @ IS NOT READ: \"S 4.5 7\"; THE MODEL HAS 2 STRUTS, NUMBERED 1 TO 2"}},
      {"anchor 0 and anchor 2 of one",
       {"# 2005 3 10", "A 0 38", "anchor 2 10", "A 1 36", "2 10", ""}, false, {{2, -0.01f}}, {{3, {36, 1}}},
       {"LINE 2 OF @ IS NOT READ: \"A 0 38\"; THE MODEL HAS 1 ANCHOR, NUMBERED 1 TO 1",
        "LINE 3 OF @ IS NOT READ: \"anchor 2 10\"; THE MODEL HAS 1 ANCHOR, NUMBERED 1 TO 1"}},
      {"a load of 0 and a negative one",
       {"# 2005 3 10", "S 2 0", "S 2 -5", "S 1 12", "2 10", ""}, false, {{2, -0.01f}}, {{1, {12, 1}}, {2, {0, 0}}},
       {"LINE 2 OF @ IS NOT READ: \"S 2 0\"; A MEASURED LOAD IS A FORCE ABOVE 0",
        "LINE 3 OF @ IS NOT READ: \"S 2 -5\"; A MEASURED LOAD IS A FORCE ABOVE 0"}},
      {"a comment inside a set, the set goes on",
       {"# 2005 3 10", "1 10", "# probe turned at 1 m", "#", "2 20", "3 30", ""}, false,
       {{1, -0.01f}, {2, -0.02f}, {3, -0.03f}}, {}, {}},
      {"comments that begin with a number, the set goes on",
       {"# 2005 3 10", "1 10", "# 2nd probe", "2 20", "# 10 m casing extension", "3 30", "# 2020 casing replaced",
        "4 40", "#3 2005 3 12 after rain", "1 14", "2 24", "3 34", "4 44", ""},
       false, {{1, -0.012f}, {2, -0.022f}, {3, -0.032f}, {4, -0.042f}}, {}, {}},
      {"a date written another way is no set header, its readings are in no set, and it is told",
       {"# 2005 3 10", "1 10", "# 2005-3-12", "2 20", "# 2005 3", "3 30", "# 2005.03.12 B", "4 40", ""}, false,
       {{1, -0.01f}}, {},
       {"LINE 3 OF @ IS NO SET HEADER: \"# 2005-3-12\"" + otherwise,
        "LINE 5 OF @ IS NO SET HEADER: \"# 2005 3\"" + otherwise,
        "LINE 7 OF @ IS NO SET HEADER: \"# 2005.03.12 B\"" + otherwise}},
      {"the second set re-reads the top at its end",
       {"# 2005 3 10", "0 4", "1 3", "2 2", "# 2005 3 12", "0 6", "1 5", "2 4", "0 8", ""}, false,
       {{0, -0.005f}, {0, -0.008f}, {1, -0.004f}, {2, -0.003f}}, {},
       {"THE 2 SETS OF @ DATED FROM 2005 3 10 TO 2005 3 14, THE WINDOW OF STEP 1, DO NOT READ THE SAME DEPTHS: "
        "0 m IS READ BY SOME OF THEM ONLY; EACH DEPTH IS THE MEAN OF THE SETS THAT READ IT"}},
      {"the second set one depth fewer",
       {"# 2005 3 10", "1 10", "2 20", "3 30", "# 2005 3 12", "1 12", "3 32", ""}, false,
       {{1, -0.011f}, {2, -0.02f}, {3, -0.031f}}, {},
       {"THE 2 SETS OF @ DATED FROM 2005 3 10 TO 2005 3 14, THE WINDOW OF STEP 1, DO NOT READ THE SAME DEPTHS: "
        "2 m IS READ BY SOME OF THEM ONLY; EACH DEPTH IS THE MEAN OF THE SETS THAT READ IT"}},
      {"three sets of the same depths in other orders",
       {"# 2005 3 10", "1 10", "2 20", "# 2005 3 11", "2 22", "1 12", "# 2005 3 12", "1 14", "2 24", ""}, false,
       {{1, -0.012f}, {2, -0.022f}}, {}, {}},
      {"a file cut inside its last number",
       {"# 2005 3 10", "1 10", "2 35."}, true, {{1, -0.01f}, {2, -0.035f}}, {},
       {"LINE 3 OF @, ITS LAST, HAS NO LINE END; THE FILE MAY BE CUT: \"2 35.\" IS READ AS IT STANDS"}},
      {"a negative displacement alone among displacements alone",
       {"# 2005 3 10", "5", "6", "-3", "7", "8", ""}, false,
       {{0, -0.005f}, {0.5f, -0.006f}, {1, -0.007f}, {1.5f, -0.008f}}, {},
       {"LINE 4 OF @ IS NOT READ: \"-3\"" + tail +
        "; THE 2 DISPLACEMENTS WRITTEN ALONE AFTER IT ARE READ AT 1 TO 1.5 m, EACH 0.5 m BELOW THE READING BEFORE "
        "IT: THIS LINE TAKES NO DEPTH"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackInputsRun r;
    r.WriteBack({window, "CAL", "END"});
    std::string bytes = Cp949Text(c.mea);
    if (c.cut) bytes.resize(bytes.size() - 2);
    r.WriteSide(".mea", bytes);
    r.Read(0);
    ASSERT_EQ(r.error, 0);
    EXPECT_TRUE(r.run.MessageLog().empty()) << ::testing::PrintToString(r.run.MessageLog());
    const std::vector<MeasuredPoint>& row = r.disp[1];
    for (size_t j = 0; j < c.points.size(); ++j) {
      EXPECT_FLOAT_EQ(row[j + 1].Depth, c.points[j].first) << "point " << j + 1;
      EXPECT_FLOAT_EQ(row[j + 1].Value, c.points[j].second) << "point " << j + 1;
    }
    EXPECT_FALSE(row[c.points.size() + 1].Read) << "points beyond " << c.points.size();
    for (const auto& [support, want] : c.loads) {
      EXPECT_FLOAT_EQ(r.loads[1][static_cast<size_t>(support)].load, want.load) << "support " << support;
      EXPECT_EQ(r.loads[1][static_cast<size_t>(support)].count, want.count) << "support " << support;
    }
    const std::string mea = StripExtension(r.run.InputPath()) + ".mea";
    std::vector<std::string> want;
    for (std::string w : c.warnings) {
      w.replace(w.find('@'), 1, mea);
      want.push_back(" ***** WARNING IN BACK ANALYSIS: " + w);
    }
    EXPECT_EQ(Warned(r), want);
  }
}

// On a model with one anchor and no strut, a strut line is not read (it
// used to be averaged into the anchor's load), and anchor 0 makes the file
// no less readable.
TEST(MeaFile, LoadLinesOfAModelWithAnchorsOnly) {
  BackInputsRun r("back/anchor-coulomb.dat");
  r.WriteBack({"STE 2 2005 3 10", "CAL", "END"});
  r.WriteMea({"# 2005 3 10", "A 1 36", "S 1 20", "A 0 38", "2 10", ""});
  r.Read(0);
  ASSERT_EQ(r.error, 0);
  EXPECT_TRUE(r.run.MessageLog().empty()) << ::testing::PrintToString(r.run.MessageLog());
  EXPECT_FLOAT_EQ(r.loads[2][1].load, 36);
  EXPECT_EQ(r.loads[2][1].count, 1);
  EXPECT_FLOAT_EQ(r.disp[2][1].Value, -0.01f);
  const std::string mea = StripExtension(r.run.InputPath()) + ".mea";
  EXPECT_EQ(Warned(r), (std::vector<std::string>{
                           " ***** WARNING IN BACK ANALYSIS: LINE 3 OF " + mea +
                               " IS NOT READ: \"S 1 20\"; THE MODEL HAS NO STRUT",
                           " ***** WARNING IN BACK ANALYSIS: LINE 4 OF " + mea +
                               " IS NOT READ: \"A 0 38\"; THE MODEL HAS 1 ANCHOR, NUMBERED 1 TO 1",
                       }));
}

// The readings of each step as the rule says: the k-th reading at a depth
// of every set of the step's window averaged, depths top down, in metres
// (sets: step -> its sets, each depth in half metres -> its readings in mm).
using StepSets = std::map<int, std::vector<std::map<int, std::vector<double>>>>;
void ExpectTheMeansOfTheirSets(const BackInputsRun& r, const StepSets& sets) {
  for (const auto& [step, stepSets] : sets) {
    // depth -> occurrence -> readings of the sets that have it.
    std::map<int, std::vector<std::vector<double>>> matched;
    for (const auto& set : stepSets) {
      for (const auto& [d, readings] : set) {
        auto& occurrences = matched[d];
        if (occurrences.size() < readings.size()) occurrences.resize(readings.size());
        for (size_t k = 0; k < readings.size(); ++k) occurrences[k].push_back(readings[k]);
      }
    }
    std::vector<std::pair<double, double>> want;
    for (const auto& [d, occurrences] : matched) {
      for (const auto& readings : occurrences) {
        double sum = 0;
        for (double mm : readings) sum += mm;
        want.emplace_back(d / 2.0, -sum / static_cast<double>(readings.size()) / 1000.0);
      }
    }
    const std::vector<MeasuredPoint>& row = r.disp[static_cast<size_t>(step)];
    ASSERT_LE(want.size(), 80u);
    for (size_t j = 0; j < want.size(); ++j) {
      EXPECT_FLOAT_EQ(row[j + 1].Depth, static_cast<float>(want[j].first)) << "step " << step << " point " << j + 1;
      EXPECT_NEAR(row[j + 1].Value, want[j].second, 1e-6) << "step " << step << " point " << j + 1;
    }
    EXPECT_FALSE(row[want.size() + 1].Read) << "step " << step;
  }
}

// Generated measurement files, each checked against the tables a simple
// rule written here gives from the file: random sets in three windows
// (one to three sets each, readings in any order on a grid of half metres,
// depths repeated, added or missing from set to set, comment lines and
// empty lines among them), load lines of every support number from -1 to
// 5 with forces from -5 to 60, sets outside every window, and sometimes a
// last line without its line end. The rule: the k-th reading at a depth in
// a set is matched with the k-th reading at that depth of the other sets
// of the window and is their mean (minus mm / 1000), top down; a load line
// is read when its support is one of the model's (wall.dat: struts 1 and
// 2, anchor 1) and its force is above 0, and a support's load of a step is
// the mean of its lines read there, carried to later steps without one.
// Warnings: one per load line not read, one per window whose sets differ,
// one for a cut last line.
TEST(MeaFile, GeneratedFilesReadAsTheRuleSays) {
  std::mt19937 random(20260913);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  struct Window {
    int step, day1, day2;
  };
  const Window windows[] = {{2, 10, 10}, {4, 12, 14}, {6, 20, 21}};
  for (int file = 0; file < 120; ++file) {
    SCOPED_TRACE("file " + std::to_string(file));
    std::vector<std::string> mea = {"Inclinometer I-3, loads of struts and anchors"};
    // Expected: per step, depth -> readings per set in order; loads.
    StepSets sets;  // depth in half metres
    std::map<int, std::map<int, std::vector<double>>> loadLines;           // step, support -> forces
    int warnings = 0;
    bool lastIsData = false;
    for (const Window& w : windows) {
      // A set on the day before the window belongs to none.
      if (pick(0, 3) == 0) mea.insert(mea.end(), {"# 2005 3 " + std::to_string(w.day1 - 1), "1 99", "S 1 99"});
      const int count = pick(1, 3);
      std::vector<int> base;  // the depths of the window's first set
      for (int d = 0; d <= 20; ++d) {
        if (pick(0, 2) > 0) base.push_back(d);
      }
      if (base.empty()) base.push_back(pick(0, 20));
      std::set<std::vector<int>> kinds;
      for (int k = 0; k < count; ++k) {
        const int day = w.day1 + std::min(k, w.day2 - w.day1);
        mea.push_back("#" + std::to_string(k + 1) + " 2005 3 " + std::to_string(day));
        std::vector<int> depths = base;
        if (pick(0, 2) == 0) depths.push_back(pick(0, 20));                    // a depth added or re-read
        if (pick(0, 2) == 0 && depths.size() > 1) depths.erase(depths.begin() + pick(0, static_cast<int>(depths.size()) - 1));
        std::shuffle(depths.begin(), depths.end(), random);
        std::vector<int> sorted = depths;
        std::sort(sorted.begin(), sorted.end());
        kinds.insert(sorted);
        std::map<int, std::vector<double>> set;
        for (int d : depths) {
          const double mm = pick(-300, 300) / 10.0;
          char line[64];
          std::snprintf(line, sizeof line, "%.1f %.1f", d / 2.0, mm);
          mea.push_back(line);
          set[d].push_back(mm);
          // Lines inside a set that end nothing: comments, some beginning
          // with a number as an engineer's notes do, and empty lines.
          static const char* const kGoesOn[] = {"# note: probe turned", "# 2nd probe", "# 10 m casing extension",
                                                "# 2020 casing replaced", ""};
          if (pick(0, 9) == 0) mea.push_back(kGoesOn[pick(0, 4)]);
          if (pick(0, 5) == 0) {
            const bool strut = pick(0, 1) == 1;
            const int n = pick(-1, 5);
            const int force = pick(-5, 60);
            mea.push_back(std::string(strut ? "S " : "A ") + std::to_string(n) + " " + std::to_string(force));
            const bool known = strut ? (n >= 1 && n <= 2) : n == 1;
            if (known && force > 0) {
              loadLines[w.step][strut ? n : 3].push_back(force);
            } else {
              ++warnings;
            }
          }
        }
        sets[w.step].push_back(set);
      }
      if (kinds.size() > 1) ++warnings;
    }
    // Sometimes a set after every window, whose readings no step reads.
    if (pick(0, 1) == 0) mea.insert(mea.end(), {"# 2005 4 1", "1 5"});
    const char last = mea.back().empty() ? '\0' : mea.back().front();
    lastIsData = last == 'S' || last == 'A' || (last >= '0' && last <= '9');
    const bool cut = pick(0, 2) == 0;
    // A last line without its line end is told when a step reads it.
    if (cut && lastIsData && mea[mea.size() - 2] != "# 2005 4 1") ++warnings;
    if (!cut) mea.push_back("");
    BackInputsRun r;
    r.WriteBack({"STE 2 2005 3 10", "CAL", "STE 4 2005 3 12 2005 3 14", "CAL", "STE 6 2005 3 20 2005 3 21", "CAL",
                 "END"});
    std::string bytes = Cp949Text(mea);
    if (cut) bytes.resize(bytes.size() - 2);
    r.WriteSide(".mea", bytes);
    r.Read(0);
    ASSERT_EQ(r.error, 0);
    ExpectTheMeansOfTheirSets(r, sets);
    for (int support = 1; support <= 3; ++support) {
      double carried = 0;
      for (int step = 1; step <= 7; ++step) {
        const auto& lines = loadLines[step][support];
        int count = 0;
        if (!lines.empty()) {
          double sum = 0;
          for (double f : lines) sum += f;
          carried = sum / static_cast<double>(lines.size());
          count = static_cast<int>(lines.size());
        }
        EXPECT_NEAR(r.loads[static_cast<size_t>(step)][static_cast<size_t>(support)].load, carried, 1e-4)
            << "step " << step << " support " << support;
        EXPECT_EQ(r.loads[static_cast<size_t>(step)][static_cast<size_t>(support)].count, count)
            << "step " << step << " support " << support;
      }
    }
    EXPECT_EQ(Warned(r).size(), static_cast<size_t>(warnings)) << ::testing::PrintToString(Warned(r));
  }
}


// The measurements the viewer loads from the command and measurement files
// beside a reader run's model.
Measurements ViewerReads(const BackInputsRun& r) {
  Measurements m;
  const std::string base = StripExtension(r.run.InputPath());
  LoadBackCommands(base, m);
  LoadMeasurements(base, m);
  return m;
}

// kdr's and the viewer's readings of steps 1 to `steps`: the same points in
// the same order with the same values, and the same steps without a set.
// Returns the number of points.
int ExpectReadAlike(const BackInputsRun& r, const Measurements& m, int steps) {
  int points = 0;
  for (int s = 1; s <= steps; ++s) {
    const std::vector<MeasuredPoint>& kdr = r.disp[static_cast<size_t>(s)];
    const std::vector<MeasuredPoint>& kdv = m.MeasuredDisplacements[static_cast<size_t>(s)];
    for (int j = 1; j <= kBackMaxPoints; ++j) {
      const MeasuredPoint& a = kdr[static_cast<size_t>(j)];
      const MeasuredPoint& b = kdv[static_cast<size_t>(j)];
      EXPECT_EQ(a.Read, b.Read) << "step " << s << " point " << j;
      EXPECT_FLOAT_EQ(a.Depth, b.Depth) << "step " << s << " point " << j;
      EXPECT_FLOAT_EQ(a.Value, b.Value) << "step " << s << " point " << j;
      points += a.Read ? 1 : 0;
    }
    EXPECT_FALSE(kdv[kBackMaxPoints + 1].Read) << "step " << s;
    EXPECT_EQ(r.steps[static_cast<size_t>(s)].Flag, m.BackStepTable[static_cast<size_t>(s)].CalcFlag) << "step " << s;
  }
  return points;
}

// The warnings that name a "#" line as no set header, by line number.
std::vector<long> NoHeaderLines(const BackInputsRun& r) {
  std::vector<long> lines;
  const std::string mea = StripExtension(r.run.InputPath()) + ".mea";
  const std::string head = " ***** WARNING IN BACK ANALYSIS: LINE ";
  for (const std::string& w : Warned(r)) {
    if (w.find(" IS NO SET HEADER: ") == std::string::npos) continue;
    EXPECT_EQ(w.rfind(head, 0), 0u) << w;
    lines.push_back(std::stol(w.substr(head.size())));
    EXPECT_NE(w.find(" OF " + mea + " IS NO SET HEADER: \""), std::string::npos) << w;
    EXPECT_NE(w.find("THE READINGS AFTER IT, UP TO THE NEXT SET, ARE NOT READ"), std::string::npos) << w;
  }
  return lines;
}

// A "#" line that is neither a whole date nor a comment never joins its
// readings to the set before: they form a set of their own that no window
// holds, and the line is told once, wherever it stands. A whole date
// followed by a time is a header, and so is a header led by a tab. Steps 2
// (2020 1 2) and 4 (2020 1 4); each row the smallest file that shows it,
// read alike by kdr and the viewer. A file saved as UTF-8 without a
// byte-order mark is read as the same file in CP949 is.
TEST(MeaFile, ADateWrittenAnotherWayBeginsASetNoWindowHolds) {
  struct Case {
    const char* name;
    std::vector<std::string> mea;
    bool cut;  // the last line without its line end
    std::vector<std::pair<float, float>> step2, step4;  // depth (m), value (m)
    std::vector<long> told;                              // lines named as no set header
    bool utf8 = false;  // saved as UTF-8 without a byte-order mark, not CP949
  };
  const Case cases[] = {
      {"a date cut short", {"# 2020 1 2", "1 2", "2 5", "# 2020 1", "1 20", "2 21", ""}, false,
       {{1, -0.002f}, {2, -0.005f}}, {}, {4}},
      {"a compact date and a time", {"# 2020 1 2", "1 2", "# 20200104 10:30", "1 20", ""}, false,
       {{1, -0.002f}}, {}, {3}},
      {"a date without its day and a time", {"# 2020 1 2", "1 2", "# 2020 1 10:30", "1 20", ""}, false,
       {{1, -0.002f}}, {}, {3}},
      {"a whole date and a time is a header", {"# 2020 1 2", "1 2", "# 2020 1 4 10:30", "1 20", ""}, false,
       {{1, -0.002f}}, {{1, -0.02f}}, {}},
      {"the first header written another way", {"# 2020-1-2", "1 2", "# 2020 1 4", "1 20", ""}, false,
       {}, {{1, -0.02f}}, {1}},
      {"a tab-led header before any set", {"\t# 2020 1 2", "1 2", "\t #3 2020 1 4", "1 20", ""}, false,
       {{1, -0.002f}}, {{1, -0.02f}}, {}},
      {"before the first set and among sets no window holds",
       {"# 2020 1", "Inclinometer I-3", "# 2020 1 1", "1 9", "# 2019-12-31", "1 8", "# 2020 1 2", "1 2", ""}, false,
       {{1, -0.002f}}, {}, {1, 5}},
      {"on the last line, without its line end", {"# 2020 1 2", "1 2", "# 2020.1.4"}, true,
       {{1, -0.002f}}, {}, {3}},
      // Each field read by its leading number: a whole date in Korean units
      // is a header of the window's day, as the plain one after it is.
      {"Korean units, then the window's own set", {"# 2020 1 2", "1 2", "# 2020년 1월 4일", "1 30", "# 2020 1 4", "1 20", ""},
       false, {{1, -0.002f}}, {{1, -0.025f}}, {}},
      {"Korean units cut short", {"# 2020 1 2", "1 2", "# 2020년 1월", "1 30", "# 2020 1 4", "1 20", ""},
       false, {{1, -0.002f}}, {{1, -0.02f}}, {3}},
      {"Korean units in UTF-8", {"# 2020 1 2", "1 2", "# 2020년 1월 4일", "1 30", "# 2020 1 4", "1 20", ""},
       false, {{1, -0.002f}}, {{1, -0.025f}}, {}, true},
      {"Korean units cut short in UTF-8, a Korean note before",
       {"# 2차 계측 (경사계 I-3)", "# 2020 1 2", "1 2", "# 2020년 1월", "1 30", "# 2020 1 4", "1 20", ""}, false,
       {{1, -0.002f}}, {{1, -0.02f}}, {4}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackInputsRun r;
    r.WriteBack({"STE 2 2020 1 2", "CAL", "STE 4 2020 1 4", "CAL", "END"});
    std::string bytes;
    for (const std::string& line : c.mea) bytes += line + "\r\n";
    if (!c.utf8) bytes = Cp949Text(c.mea);
    if (c.cut) bytes.resize(bytes.size() - 2);
    r.WriteSide(".mea", bytes);
    r.Read(0);
    ASSERT_EQ(r.error, 0);
    for (const auto& [step, want] : {std::pair{2, c.step2}, std::pair{4, c.step4}}) {
      const std::vector<MeasuredPoint>& row = r.disp[static_cast<size_t>(step)];
      for (size_t j = 0; j < want.size(); ++j) {
        EXPECT_FLOAT_EQ(row[j + 1].Depth, want[j].first) << "step " << step << " point " << j + 1;
        EXPECT_FLOAT_EQ(row[j + 1].Value, want[j].second) << "step " << step << " point " << j + 1;
      }
      EXPECT_FALSE(row[want.size() + 1].Read) << "step " << step;
      EXPECT_EQ(r.steps[static_cast<size_t>(step)].Flag, want.empty() ? 0.0f : 1.0f) << "step " << step;
    }
    EXPECT_EQ(NoHeaderLines(r), c.told);
    // Nothing else is said of these files.
    EXPECT_EQ(Warned(r).size(), c.told.size()) << ::testing::PrintToString(Warned(r));
    ExpectReadAlike(r, ViewerReads(r), 7);
    EXPECT_TRUE(r.run.MessageLog().empty()) << ::testing::PrintToString(r.run.MessageLog());
  }
}

// The file's last line is read by kdr and the viewer alike, a reading with
// or without a line end after it: the test file of three struts (three
// sets of 45 readings, at steps 2, 4 and 6) without its closing empty line,
// and cut after its last number.
TEST(MeaFile, TheLastLineIsReadByKdrAndTheViewer) {
  std::ifstream in(std::string(KADON_TEST_DATA) + "/runner/back/three-strut.mea", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(whole.substr(whole.size() - 4), "\r\n\r\n");
  struct Case {
    const char* name;
    size_t cut;  // bytes taken off the end
  };
  for (const Case c : {Case{"as written", 0}, Case{"without its empty last line", 2}, Case{"without a line end", 4}}) {
    SCOPED_TRACE(c.name);
    BackInputsRun r("back/three-strut.dat");
    std::ifstream back(std::string(KADON_TEST_DATA) + "/runner/back/three-strut.back", std::ios::binary);
    r.WriteSide(".back", std::string((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>()));
    r.WriteSide(".mea", whole.substr(0, whole.size() - c.cut));
    r.Read(0);
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(ExpectReadAlike(r, ViewerReads(r), 7), 135);
    // The deepest reading of step 6 is the file's last: 15.5 m, 32.353160 mm.
    EXPECT_FLOAT_EQ(r.disp[6][45].Depth, 15.5f);
    EXPECT_FLOAT_EQ(r.disp[6][45].Value, -0.032353160f);
    EXPECT_TRUE(r.run.MessageLog().empty()) << ::testing::PrintToString(r.run.MessageLog());
  }
}

// The valid measurement files of tests/data and examples/ (each beside its
// model and command file): kdr reads them without a word.
TEST(MeaFile, TheValidFilesAreReadWithoutAWord) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const std::string& root : {std::string(KADON_TEST_DATA), std::string(KADON_TEST_DATA) + "/../../examples"}) {
    if (!fs::exists(root)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (e.path().extension() != ".mea") continue;
      fs::path dat = e.path();
      dat.replace_extension(".dat");
      fs::path back = e.path();
      back.replace_extension(".back");
      if (!fs::exists(dat) || !fs::exists(back)) continue;
      SCOPED_TRACE(e.path().string());
      ++files;
      auto bytes = [](const fs::path& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      };
      BackInputsRun r(RunDriver::FromBytes(bytes(dat), dat.filename().string()));
      r.WriteSide(".back", bytes(back));
      r.WriteSide(".mea", bytes(e.path()));
      r.Read(1);
      ASSERT_EQ(r.error, 0);
      EXPECT_TRUE(Warned(r).empty()) << ::testing::PrintToString(Warned(r));
      EXPECT_TRUE(r.run.MessageLog().empty());
      EXPECT_GT(ExpectReadAlike(r, ViewerReads(r), 7), 0);
    }
  }
  EXPECT_GE(files, 1);
}

// Generated measurement files as engineers write them, read by kdr and the
// viewer: three windows of one to three sets each, headers in every whole-
// date form (a label, a tab or blanks before, a time or words after, commas
// between, points after the numbers), dates written another way in every
// form before the first set, among the sets and after the last, numbered
// and plain comments, blank and tab-led lines, CR LF, LF or both, the last
// line a reading or not, with or without its line end. The rules: (1) a
// reading belongs to the set whose header it follows; the readings after a
// date written another way belong to no set, and each such line is told
// once, with its number; (2) kdr and the viewer read the same sets and
// readings. The expected points follow from rule (1) and the matching of a
// window's sets by depth (the k-th reading at a depth with the k-th of the
// other sets, the mean of those that have it, top down).
TEST(MeaFile, GeneratedFilesAreReadAlikeAndEveryReadingStaysInItsSet) {
  std::mt19937 random(20261214);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  struct Window {
    int step, day1, day2;
  };
  const Window windows[] = {{2, 10, 10}, {4, 12, 14}, {6, 20, 21}};
  auto twoDigits = [](int day) { return std::string(day < 10 ? "0" : "") + std::to_string(day); };
  // A header of a whole date in March 2005: a header wherever it stands.
  auto header = [&](int k, int day) -> std::string {
    const std::string d = std::to_string(day);
    switch (pick(0, 7)) {
      case 0: return "# 2005 3 " + d;
      case 1: return "#" + std::to_string(k) + " 2005 3 " + d;
      case 2: return "\t# 2005 3 " + d;
      case 3: return "  #A 2005 3 " + d + " 10:30";
      case 4: return "# 2005 3 " + d + " after rain";
      case 5: return "# 2005. 3. " + d + ".";
      case 6: return "# 2005년 3월 " + d + "일";
      default: return "\t #" + std::to_string(k) + ",2005,03," + twoDigits(day) + "\t";
    }
  };
  // The same day written another way: no header.
  auto otherwise = [&](int day) -> std::string {
    const std::string d = std::to_string(day);
    switch (pick(0, 10)) {
      case 0: return "# 2005 3";
      case 1: return "# 2005 3 10:30";
      case 2: return "# 200503" + twoDigits(day) + " 10:30";
      case 3: return "# 200503" + twoDigits(day);
      case 4: return "# 2005-3-" + d;
      case 5: return "\t# 2005/03/" + twoDigits(day) + " B";
      case 6: return "# 2005.3." + d;
      case 7: return "# 2005년 3월";
      case 8: return "#2005 3 " + d;
      case 9: return "#200503" + twoDigits(day) + " 10:30";
      default: return "# 2005-03-" + twoDigits(day) + " 09:15:00";
    }
  };
  static const char* const kGoesOn[] = {"# note: probe turned", "# 2nd probe", "# 10 m casing extension",
                                        "# 2020 casing replaced", "# 1.5 m casing joint", "# 2차 계측",
                                        "# 3) read again", "", "   ", "\t"};
  auto reading = [&](int halfMetres, double mm) {
    char text[64];
    std::snprintf(text, sizeof text, pick(0, 5) == 0 ? "%.1f,%.1f" : "%.1f %.1f", halfMetres / 2.0, mm);
    std::string line(pick(0, 5) == 0 ? "\t" : "");
    line += text;
    return line;
  };
  int toldInAll = 0, lastReadings = 0;
  for (int file = 0; file < 300; ++file) {
    SCOPED_TRACE("file " + std::to_string(file));
    std::vector<std::string> mea = {"Inclinometer I-3"};
    // Per step, the sets of its window: depth in half metres -> readings.
    StepSets sets;
    std::vector<long> told;
    // The set the next line belongs to: a step and its set, or none.
    int currentStep = 0;
    auto add = [&](const std::string& line) { mea.push_back(line); };
    auto addOtherwise = [&](int day) {
      add(otherwise(day));
      told.push_back(static_cast<long>(mea.size()));
      currentStep = 0;
      // Readings no window compares: far from the window's readings, so
      // that one joining a set would move its mean.
      for (int n = pick(0, 3); n > 0; --n) add(reading(pick(0, 20), 90 + pick(0, 99) / 10.0));
    };
    if (pick(0, 3) == 0) addOtherwise(9);
    for (const Window& w : windows) {
      if (pick(0, 3) == 0) {
        add(header(0, w.day1 - 1));
        add(reading(2, 99));
        currentStep = 0;
      }
      std::vector<int> base;
      for (int d = 0; d <= 20; ++d) {
        if (pick(0, 2) > 0) base.push_back(d);
      }
      if (base.empty()) base.push_back(pick(0, 20));
      const int count = pick(1, 3);
      for (int k = 0; k < count; ++k) {
        add(header(k + 1, w.day1 + std::min(k, w.day2 - w.day1)));
        sets[w.step].emplace_back();
        currentStep = w.step;
        std::vector<int> depths = base;
        if (pick(0, 2) == 0) depths.push_back(pick(0, 20));
        std::shuffle(depths.begin(), depths.end(), random);
        for (int d : depths) {
          const double mm = pick(-300, 300) / 10.0;
          add(reading(d, mm));
          sets[w.step].back()[d].push_back(mm);
          if (pick(0, 7) == 0) add(kGoesOn[pick(0, 9)]);
        }
        if (pick(0, 3) == 0) addOtherwise(w.day1 + std::min(k, w.day2 - w.day1));
      }
    }
    if (pick(0, 2) == 0) {
      add(header(9, 31));
      add(reading(1, 5));
      currentStep = 0;
    }
    if (pick(0, 2) == 0) addOtherwise(31);
    // The last line: a reading of the set it stands in, or another line.
    if (pick(0, 1) == 0) {
      const int d = pick(0, 20);
      const double mm = pick(-300, 300) / 10.0;
      add(reading(d, currentStep != 0 ? mm : 95.5));
      if (currentStep != 0) sets[currentStep].back()[d].push_back(mm);
      ++lastReadings;
    } else if (pick(0, 1) == 0) {
      add(kGoesOn[pick(0, 9)]);
    }
    // Line ends: CR LF, LF, or either line by line; the last one may be
    // missing.
    const int ends = pick(0, 2);
    const bool lastEnded = pick(0, 2) > 0;
    std::string bytes;
    for (size_t i = 0; i < mea.size(); ++i) {
      std::string line = Cp949Text({mea[i]});
      line.resize(line.size() - 2);
      bytes += line;
      if (i + 1 < mea.size() || lastEnded) bytes += ends == 0 || (ends == 2 && pick(0, 1) == 0) ? "\r\n" : "\n";
    }
    BackInputsRun r;
    r.WriteBack({"STE 2 2005 3 10", "CAL", "STE 4 2005 3 12 2005 3 14", "CAL", "STE 6 2005 3 20 2005 3 21", "CAL",
                 "END"});
    r.WriteSide(".mea", bytes);
    r.Read(0);
    ASSERT_EQ(r.error, 0);
    ExpectTheMeansOfTheirSets(r, sets);
    EXPECT_EQ(NoHeaderLines(r), told);
    for (const std::string& w : Warned(r)) EXPECT_EQ(w.find(" IS NOT READ: "), std::string::npos) << w;
    ExpectReadAlike(r, ViewerReads(r), 7);
    EXPECT_TRUE(r.run.MessageLog().empty()) << ::testing::PrintToString(r.run.MessageLog());
    toldInAll += static_cast<int>(told.size());
  }
  // The generator made every kind of file it means to.
  EXPECT_GT(toldInAll, 200);
  EXPECT_GT(lastReadings, 100);
}

}  // namespace
}  // namespace kadon::testing

// The measurement file: windows, sets, means, loads and their carrying,
// the last-line rule, failures, warnings and the trace tables.
#include "runner/back/meafile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <map>
#include <tuple>

#include "common/genSub.h"
#include "common/numtext.h"
#include "platform/core/files.h"
#include "tests/runner/back/backtest.h"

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
      {"a TAB-indented header is not seen by the scan",
       {"STE 1 2005 3 10", "CAL", "END"},
       {"measurements", "\t# 2005 3 10", "2 10", ""}, 0, 0, {}, {}, {}},
      {"a TAB-indented first line is read",
       {"STE 1 2005 3 10", "CAL", "END"},
       {"\t# 2005 3 10", "\t2 10", ""}, 0, 0, {{{1, 1}, {2, -0.01f}}}, {}, {{1, 1}}},
      {"strut, anchor and slab slots, comma form, carried loads",
       {"STE 2 2005 3 10", "CAL", "STE 5 2005 4 10", "CAL", "END"},
       {"# 2005 3 10", "S 1 20", "ANCHOR 1 15", "S 2.5 7", "# 2005 4 10", "S 1 30",
        "STRUT,1,34", "S 3.5 9", ""},
       0, 0, {},
       {{{2, 1}, {20, 1}}, {{3, 1}, {20, 0}}, {{4, 1}, {20, 0}}, {{5, 1}, {32, 2}},
        {{6, 1}, {32, 0}}, {{7, 1}, {32, 0}},
        {{2, 2}, {7, 1}}, {{3, 2}, {7, 0}}, {{4, 2}, {7, 0}}, {{5, 2}, {7, 0}},
        {{6, 2}, {7, 0}}, {{7, 2}, {7, 0}},
        {{2, 3}, {15, 1}}, {{3, 3}, {15, 0}}, {{4, 3}, {15, 0}}, {{5, 3}, {15, 0}},
        {{6, 3}, {15, 0}}, {{7, 3}, {15, 0}},
        {{5, 4}, {9, 1}}, {{6, 4}, {9, 0}}, {{7, 4}, {9, 0}}},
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
      {"support 31 fails inside the set",
       {"STE 1 2005 3 10", "CAL", "END"},
       {"# 2005 3 10", "2 10", "S 31 5", "3 10", ""}, 1, 2, {{{1, 1}, {2, -0.01f}}}, {},
       {{1, 1}}},
      {"anchor beyond 30 fails", {"STE 1 2005 3 10", "CAL", "END"},
       {"# 2005 3 10", "A 29 5", ""}, 1, 2, {}, {}, {{1, 1}}},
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
  mea.insert(mea.end(), {"#2 2005 3 11", "S 2 12.5", "S 4 4", ""});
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
      "               Strut      2     12.50", "               Slab       1      4.00",
      "Step =     3",
      "               Strut      2     12.50", "               Slab       1      4.00"};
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

}  // namespace
}  // namespace kadon::testing

// The back-analysis command file: keywords, step blocks, the last-line
// rule, failures, the excavation depth of every step and the status table.
#include "runner/back/backfile.h"

#include <gtest/gtest.h>

#include <map>

#include "common/numtext.h"
#include "tests/runner/back/backtest.h"

namespace kadon::testing {
namespace {

// Expected dates and Flag of one step. Each date field read from the STE line is kept with one
// blank after it, so "STE 4 2005 6 1" gives "2005 6 1 ", and with one date the second equals the
// first.
struct StepExpect {
  std::string date1, date2;
  float flag;
};

// One command file and what reading it must leave. Error 1 marks a failure. Restart is -1 after a
// RES line and 0 otherwise. LFA starts at 1 and creep at 0.05, and CRE is taken in mm, so CRE 25
// gives 0.025.
struct BackCase {
  const char* name;
  std::vector<std::string> lines;  // empty and `missing`: no file
  bool missing;
  int16_t error;
  int16_t restart;
  float lfa;
  float creep;
  std::map<int, StepExpect> steps;  // every other step: no dates, Flag 0
};

// Flags in the table: CAL alone gives 1 and CAL then SAV gives 11, yet STE 1 with SAV before CAL
// ends at 1. Two STE 3 blocks of SAV give 20, and STE 2.5 and 3.5 land on steps 2 and 4. A
// TAB-indented RES still sets restart, but TAB-indented CAL and SAV inside a block leave Flag 0.
const std::vector<BackCase>& BackCases() {
  static const std::vector<BackCase> cases = {
      {"missing file", {}, true, 1, 0, 1, 0.05f, {}},
      {"empty file", {}, false, 1, 0, 1, 0.05f, {}},
      {"last line LFA is not read", {"RES", "LFA 3"}, false, 0, -1, 1, 0.05f, {}},
      {"block ending with the file fails",
       {"RES", "STE 2 2020 1 1", "CAL"}, false, 1, -1, 1, 0.05f,
       {{2, {"2020 1 1 ", "2020 1 1 ", 1}}}},
      {"END as the last line ends a block",
       {"RES", "STE 2 2020 1 1", "CAL", "END"}, false, 0, -1, 1, 0.05f,
       {{2, {"2020 1 1 ", "2020 1 1 ", 1}}}},
      {"creep in mm, LFA without a value", {"CRE 25", "LFA", "END"}, false, 0, 0, 0, 0.025f, {}},
      {"one date, and a date of two fields",
       {"STE 4 2005 6 1", "STE 5 2005 6", "END"}, false, 0, 0, 1, 0.05f,
       {{4, {"2005 6 1 ", "2005 6 1 ", 0}}, {5, {"2005 6 ", "2005 6 ", 0}}}},
      {"SAV and CAL orders, repeated blocks add",
       {"STE 1", "SAV", "CAL", "STE 2", "CAL", "SAV", "STE 3", "SAV", "STE 3", "SAV", "END"},
       false, 0, 0, 1, 0.05f,
       {{1, {"", "", 1}}, {2, {"", "", 11}}, {3, {"", "", 20}}}},
      {"the example file",
       {"RES", "LFA 2", "CRE 30", "STE 3 2005 3 10 2005 3 14", "CAL", "STE 5 2005 4 2", "CAL",
        "SAV", "END"},
       false, 0, -1, 2, 0.03f,
       {{3, {"2005 3 10 ", "2005 3 14 ", 1}}, {5, {"2005 4 2 ", "2005 4 2 ", 11}}}},
      {"long keywords, leading blanks, lower case",
       {"RESTART", "  continue", "CREEP 30", "STEP 3 2005 3 10 2005 3 14", "CALCULATE",
        "SAVE", "END"},
       false, 0, 0, 1, 0.03f, {{3, {"2005 3 10 ", "2005 3 14 ", 11}}}},
      {"TAB: read at the top level, not inside a block",
       {"\tRES", "\tSTE 2 2005 1 1", "\tCAL", " \tSAV", "END"}, false, 0, -1, 1, 0.05f,
       {{2, {"2005 1 1 ", "2005 1 1 ", 0}}}},
      {"END in the middle stops the reading",
       {"RES", "END", "LFA 2", "CRE 10", "END"}, false, 0, -1, 1, 0.05f, {}},
      {"comma form and a Hangul comment",
       {"역해석 설명", "STE,2,2005,3,10", "CAL", "END"}, false, 0, 0, 1, 0.05f,
       {{2, {"2005 3 10 ", "2005 3 10 ", 1}}}},
      {"step numbers rounded half to even",
       {"STE 2.5", "CAL", "STE 3.5", "SAV", "END"}, false, 0, 0, 1, 0.05f,
       {{2, {"", "", 1}}, {4, {"", "", 10}}}},
      {"step 60 is stored", {"STE 60 2005 1 1", "CAL", "END"}, false, 0, 0, 1, 0.05f,
       {{60, {"2005 1 1 ", "2005 1 1 ", 1}}}},
      {"step 61 fails", {"LFA 4", "STE 61", "CAL", "END"}, false, 1, 0, 4, 0.05f, {}},
      {"step 0 fails", {"STE 0", "CAL", "END"}, false, 1, 0, 1, 0.05f, {}},
  };
  return cases;
}

// Each case gets a fresh copy of the default model, so nothing carries over between cases. The
// command file is read at output level 0 and the measurement file is not read.
TEST(BackFile, TableOfFiles) {
  for (const BackCase& c : BackCases()) {
    SCOPED_TRACE(c.name);
    BackInputsRun r;
    if (!c.missing) r.WriteBack(c.lines);
    r.Read(0, false);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.settings.RestartFlag, c.restart);
    EXPECT_FLOAT_EQ(r.settings.LFA, c.lfa);
    EXPECT_FLOAT_EQ(r.settings.CreepBound, c.creep);
    // Every step slot is checked, not only the expected ones, so a value written to the wrong step
    // also fails. Step 60 is stored while STE 61 and STE 0 fail, and LFA 4 read before STE 61 is
    // kept.
    for (int s = 1; s <= kBackMaxSteps; ++s) {
      const auto it = c.steps.find(s);
      const StepExpect want = it == c.steps.end() ? StepExpect{"", "", 0} : it->second;
      const BackStep& got = r.steps[static_cast<size_t>(s)];
      EXPECT_EQ(got.date1, want.date1) << "step " << s;
      EXPECT_EQ(got.date2, want.date2) << "step " << s;
      EXPECT_EQ(got.Flag, want.flag) << "step " << s;
    }
    const auto log = r.run.MessageLog();
    // A failure writes exactly one message to the log, naming the .back file beside the input and
    // ending with a second fixed phrase; a successful read writes none.
    if (c.error == 1) {
      ASSERT_EQ(log.size(), 1u);
      const std::string base = StripExtension(r.run.InputPath());
      EXPECT_NE(log[0].find("역해석 명령파일 " + base + ".back을 읽을 수가 없습니다."),
                std::string::npos)
          << log[0];
      EXPECT_NE(log[0].find("확인후 다시 실행하십시오"), std::string::npos);
    } else {
      EXPECT_TRUE(log.empty());
    }
  }
}

// Without a command file the step table is left as it was. No excavation depth is filled in, and
// no status table is traced even at output level 1.
TEST(BackFile, MissingFileLeavesTheTableAlone) {
  BackInputsRun r;
  r.steps[3].Flag = 7;
  r.steps[3].date1 = "2001 1 1 ";
  r.Read(1, false);
  EXPECT_EQ(r.error, 1);
  EXPECT_EQ(r.steps[3].Flag, 7);
  EXPECT_EQ(r.steps[3].date1, "2001 1 1 ");
  // No depths and no status table after a failure.
  EXPECT_EQ(r.steps[1].ExDepth, 0);
  EXPECT_TRUE(LinesFrom(r.Trace(), "Back Analysis Status").empty());
}

// The fixture's steps: EXCAVATION 2.5; EXCAVATION -3.26; nothing; FILL with
// field 5 = 0; VOID 2 (layer 2 ends at 8 m); VOID 9 (no such layer) and a
// TAB-indented FILL 0 0 6.5 2; EXCAVATION -0.25 and VOID 0.
TEST(BackFile, ExcavationDepthOfEveryStep) {
  // Depths come from the model's steps whatever the command file holds, so a minimal RES/END file
  // is enough.
  BackInputsRun r;
  r.WriteBack({"RES", "END"});
  r.Read(0, false);
  ASSERT_EQ(r.error, 0);
  // Through the fixture, -3.26 becomes 3.3, so depths are positive and kept to one decimal. Steps
  // 3 and 4 repeat the previous depth, VOID 2 takes layer 2's bottom of 8.0, step 6 takes the FILL
  // depth 6.5 and step 7 gives 0.2.
  const float want[] = {2.5f, 3.3f, 3.3f, 3.3f, 8.0f, 6.5f, 0.2f};
  for (int s = 1; s <= 7; ++s) EXPECT_FLOAT_EQ(r.steps[static_cast<size_t>(s)].ExDepth, want[s - 1]) << s;
  // Step 8 lies beyond the model's seven steps and keeps its zero; the step counter is left at the
  // last step.
  EXPECT_EQ(r.steps[8].ExDepth, 0);
  EXPECT_EQ(r.currentStep, 7);
}

// At output level 1 the table goes to the .dbg trace, one row per model step. The step number
// takes 4 columns, then 9 blanks and the depth. Each date is right-aligned in 15 columns (5 + 10
// or 6 + 9), then 6 blanks and the Flag in 5; a row without dates has 36 blanks.
TEST(BackFile, StatusTableAtOutputLevelOne) {
  BackInputsRun r;
  r.WriteBack({"STE 2 2005 3 10 2005 3 14", "CAL", "STE 5 2005 4 2", "CAL", "SAV", "END"});
  r.Read(1, false);
  ASSERT_EQ(r.error, 0);
  const std::vector<std::string> want = {
      "Back Analysis Status",
      " Step    ExDepth        date1          date2   Back Analysis",
      "   1" + std::string(9, ' ') + "2.5" + std::string(36, ' ') + "    0",
      "   2" + std::string(9, ' ') + "3.3" + std::string(5, ' ') + "2005 3 10 " +
          std::string(5, ' ') + "2005 3 14 " + std::string(6, ' ') + "    1",
      "   3" + std::string(9, ' ') + "3.3" + std::string(36, ' ') + "    0",
      "   4" + std::string(9, ' ') + "3.3" + std::string(36, ' ') + "    0",
      "   5" + std::string(9, ' ') + "8.0" + std::string(6, ' ') + "2005 4 2 " +
          std::string(6, ' ') + "2005 4 2 " + std::string(6, ' ') + "   11",
      "   6" + std::string(9, ' ') + "6.5" + std::string(36, ' ') + "    0",
      "   7" + std::string(9, ' ') + "0.2" + std::string(36, ' ') + "    0",
  };
  // More lines may follow the table in the trace, hence only a lower bound on the count.
  const auto trace = LinesFrom(r.Trace(), "Back Analysis Status");
  ASSERT_GE(trace.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(trace[i], want[i]) << i;

  BackInputsRun quiet;
  quiet.WriteBack({"STE 2 2005 3 10 2005 3 14", "CAL", "END"});
  quiet.Read(0, false);
  EXPECT_TRUE(LinesFrom(quiet.Trace(), "Back Analysis Status").empty());
}


// A command file whose last line holds a command that is never read (no
// END line before it) may have been cut short: a step block lost with its
// last STE line, or an LFA line. One counted warning, of the file and of
// no step, naming the line; a file ending with END, or with an empty line
// after its commands, is not told.
TEST(BackFile, ALastLineNotReadIsTold) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string last;  // the line told; empty: nothing told
  };
  // The first two files end on a command line with no END before it; the last two end with END, or
  // with an empty line after it.
  const Case cases[] = {
      {"cut after a STE line", {"RES", "STE 2 2020 1 1", "CAL", "STE 4 2020 1 4"}, "STE 4 2020 1 4"},
      {"LFA last", {"RES", "LFA 3"}, "LFA 3"},
      {"END last", {"RES", "STE 2 2020 1 1", "CAL", "END"}, ""},
      {"an empty line last", {"RES", "STE 2 2020 1 1", "CAL", "STE 4 2020 1 4", "CAL", "END", ""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackInputsRun r;
    r.WriteBack(c.lines);
    r.Read(0, false);
    // The warning does not make the read fail: error stays 0 even for the cut file.
    ASSERT_EQ(r.error, 0);
    std::vector<std::string> warned;
    // The warning goes to the listing, not to the message log. Collecting every WARNING line and
    // comparing the whole list checks the text and also that it is given only once.
    for (const std::string& line : r.run.ListingLines()) {
      if (line.find("WARNING") != std::string::npos) warned.push_back(line);
    }
    std::vector<std::string> want;
    if (!c.last.empty()) {
      // The text names the .back file through the input's path without its extension, then quotes
      // the unread line as written.
      want.push_back(" ***** WARNING IN BACK ANALYSIS: " + StripExtension(r.run.InputPath()) +
                     ".back HAS NO END LINE; THE FILE MAY BE CUT: ITS LAST LINE \"" + c.last + "\" IS NOT READ");
    }
    EXPECT_EQ(warned, want);
  }
}

}  // namespace
}  // namespace kadon::testing

// The listing frame: title page, running headers, page breaks, warning and
// error lines, the unit label and ending the program at once.
#include "runner/state/listing.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

// A run context with only its listing open, in a temporary folder.
class ListingOnly {
public:
  // Builds a driver from empty bytes only for its temporary folder, opens the listing there and
  // fixes the clock, so the header's Date and Time fields are the same on every run. The default
  // input path uses backslashes, yet the header shows only its last part.
  explicit ListingOnly(const std::string& inputPath = "C:\\proj\\site1.dat")
      : run_(testing::RunDriver::FromBytes("", "unused.dat")) {
    ctx.InputFilePath = inputPath;
    path_ = run_.Folder() + "/listing.out";
    ctx.Listing.Open(path_);
    SetFixedClock(2024, 3, 5, 14, 7, 9);
  }
  // Clears the fixed clock so tests that follow read the real time again.
  ~ListingOnly() { ClearFixedClock(); }
  // Closes the listing first so all that was written is on disk. The lines come back without their
  // CR LF endings, which is why the expected vectors hold no "\r".
  std::vector<std::string> Lines() {
    ctx.Listing.Close();
    std::vector<std::string> lines;
    ReadAllLines(path_, lines);
    return lines;
  }
  // Raw bytes with CR LF kept, for checks of the exact line endings.
  std::string Bytes() {
    ctx.Listing.Close();
    return testing::ReadBytes(path_);
  }

  // Public so tests can set hooks and counts and pass it straight to the functions under test.
  RunContext ctx;

private:
  testing::RunDriver run_;
  std::string path_;
};

// Eight blank lines, the spaced title, five blanks, the notice, then a form feed line and three
// blanks, so whatever follows starts on a new page.
const std::vector<std::string> kTitlePage = {
    "", "", "", "", "", "", "", "",
    "                      K   A   D   O   N  ",
    "", "", "", "", "",
    "  Any fatal results due to unfavorable data are user's responsibility. Checking",
    "  of input data as well as the results are recommended.",
    "",
    "  This  program  may be  changed  without  prior  notice  for improvement.",
    "\f", "", "", ""};

// The title page ignores step, step name and project, so both calls must give the same page. The
// ending is 9 bytes: the form feed and four CR LF pairs.
TEST(PageHeader, TitlePageIsExactAndEndsWithCrLf) {
  ListingOnly l;
  PageHeader(l.ctx, HeaderKind::TitlePage, 100, "ignored", "ignored");
  EXPECT_EQ(l.Lines(), kTitlePage);
  ListingOnly again;
  PageHeader(again.ctx, HeaderKind::TitlePage, 0, "", "");
  const std::string bytes = again.Bytes();
  EXPECT_EQ(bytes.substr(0, 4), "\r\n\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 9), "\f\r\n\r\n\r\n\r\n");
}

// Twelve lines: a form feed, six blanks, the title, the file line, the project line, 80 dashes and
// the step line. "Input Data File = " is 18 columns and site1.dat is 9, so 32 blanks bring Date to
// column 60; "Project : Deep cut " is 19, plus 40. The step text keeps its trailing space inside
// << >>.
TEST(PageHeader, RunningHeaderOfAStep) {
  ListingOnly l;
  PageHeader(l.ctx, HeaderKind::Running, 7, "EXCAVATION 3M ", "Deep cut ");
  const std::vector<std::string> expected = {
      "\f", "", "", "", "", "", "",
      "K A D O N ",
      "Input Data File = site1.dat" + std::string(32, ' ') + "Date : 03-05-2024",
      "Project : Deep cut " + std::string(40, ' ') + "Time :  14:07:09",
      std::string(80, '-'),
      "Step No.   7   << EXCAVATION 3M  >>"};
  EXPECT_EQ(l.Lines(), expected);
}

// The step number is right-aligned in three columns (-3 becomes " -3", 100 stays "100"), and -100
// overflows to four rather than being cut. RunningNoFormFeed drops only the form feed, leaving 11
// lines, and Nothing writes none. The title sits five lines from the end in both cases.
TEST(PageHeader, KindsAndStepNumbers) {
  struct Case {
    HeaderKind kind;
    double step;
    size_t lines;        // lines written
    bool formFeedFirst;
    const char* stepLine;
  } cases[] = {
      {HeaderKind::Running, -3, 12, true, "Step No.  -3   << S >>"},
      {HeaderKind::Running, 99, 12, true, "Step No.  99   << S >>"},
      {HeaderKind::Running, 100, 12, true, "Step No. 100   << S >>"},
      {HeaderKind::Running, -100, 12, true, "Step No. -100   << S >>"},
      {HeaderKind::RunningNoFormFeed, 99, 11, false, "Step No.  99   << S >>"},
      {HeaderKind::Nothing, 5, 0, false, ""},
  };
  for (const Case& c : cases) {
    ListingOnly l;
    PageHeader(l.ctx, c.kind, c.step, "S", "P");
    const auto lines = l.Lines();
    ASSERT_EQ(lines.size(), c.lines) << c.step;
    // Without this, front() and back() would be called on an empty vector.
    if (c.lines == 0) continue;
    EXPECT_EQ(lines.front() == "\f", c.formFeedFirst) << c.step;
    EXPECT_EQ(lines[lines.size() - 5], "K A D O N ");
    EXPECT_EQ(lines.back(), c.stepLine);
  }
}

// Padding counts display columns, not bytes: each Hangul character is two columns, so 가나다.dat is
// 10 columns and gets 31 blanks (18+10+31=59). A zero count skips the padding check for the
// project case.
TEST(PageHeader, DateAndTimeStartInColumnSixty) {
  struct Case {
    const char* path;
    const char* project;
    size_t blanksAfterName;
  } cases[] = {
      {"C:\\proj\\site1.dat", "", 32},
      {"/proj/site1.dat", "", 32},
      {"/proj/가나다.dat", "", 31},  // three Hangul characters are six columns
      {"/proj/site1.dat", "현장 A", 0},
  };
  for (const Case& c : cases) {
    ListingOnly l(c.path);
    PageHeader(l.ctx, HeaderKind::Running, 1, "S", c.project);
    const auto lines = l.Lines();
    const std::string& fileLine = lines[8];
    const std::string& projectLine = lines[9];
    const size_t date = fileLine.find("Date : ");
    ASSERT_NE(date, std::string::npos);
    EXPECT_EQ(DisplayWidth(fileLine.substr(0, date)), 59) << c.path;
    const size_t time = projectLine.find("Time :  ");
    ASSERT_NE(time, std::string::npos);
    EXPECT_EQ(DisplayWidth(projectLine.substr(0, time)), 59) << c.project;
    if (c.blanksAfterName != 0) {
      // Byte offsets. For 가나다.dat, Date sits at byte 62, so the name is 62-18-31=13 bytes: three
      // 3-byte characters and ".dat".
      const std::string name = fileLine.substr(18, date - 18 - c.blanksAfterName);
      EXPECT_EQ(fileLine.substr(18 + name.size(), c.blanksAfterName),
                std::string(c.blanksAfterName, ' '));
      EXPECT_EQ(name.substr(name.size() - 4), ".dat");
    }
  }
}

// 18+49 and 10+60 both pass column 59, so no blank is added and Date and Time follow the text
// directly. The text is never truncated.
TEST(PageHeader, LongNamesPushTheDateRightAndAreNeverCut) {
  const std::string longName = "/p/" + std::string(45, 'x') + ".dat";
  ListingOnly l(longName);
  const std::string project(60, 'p');
  PageHeader(l.ctx, HeaderKind::Running, 1, "S", project);
  const auto lines = l.Lines();
  EXPECT_EQ(lines[8], "Input Data File = " + std::string(45, 'x') + ".datDate : 03-05-2024");
  EXPECT_EQ(lines[9], "Project : " + project + "Time :  14:07:09");
}

TEST(PageHeader, NamesTheInputFileInItsOwnCase) {
  struct Case {
    const char* path;
    const char* shown;
  } cases[] = {
      {"/models/ss1.DAT", "ss1.DAT"},
      {"/models/Wall.Dat", "Wall.Dat"},
      {"C:\\kadon\\data\\SITE.dat", "SITE.dat"},
      {"plain.dat", "plain.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ListingOnly l(c.path);
    PageHeader(l.ctx, HeaderKind::Running, 1, "S", "P");
    const std::string line = l.Lines()[8];
    EXPECT_EQ(line.substr(0, line.find(' ', 18)), std::string("Input Data File = ") + c.shown);
  }
}

// Below 60 nothing is written and the count stays. At 60 or more (75 too), a form feed and three
// blanks are written and the count becomes 3, the lines now on the new page.
TEST(PageBreak, BreaksAtSixty) {
  struct Case {
    int count;
    int after;
    size_t lines;
  } cases[] = {{59, 59, 0}, {60, 3, 4}, {75, 3, 4}, {3, 3, 0}};
  for (const Case& c : cases) {
    ListingOnly l;
    int count = c.count;
    PageBreak(l.ctx, count);
    EXPECT_EQ(count, c.after);
    const auto lines = l.Lines();
    ASSERT_EQ(lines.size(), c.lines);
    if (c.lines == 4) {
      EXPECT_EQ(lines, (std::vector<std::string>{"\f", "", "", ""}));
    }
  }
}

// Kind 0 does nothing. Kind 1 writes " ***** " and the text to the listing, kind 2 writes " *****
// ERROR IN " and the text, and kind 3 skips the listing. Each non-zero kind appends CR LF and its
// text to MessageText and passes the whole text to the hook.
TEST(ReportMessage, KindsGoToTheListingAndTheMessageText) {
  ListingOnly l;
  std::vector<std::string> shown;
  l.ctx.Hooks.MessageTextChanged = [&](const std::string& text) { shown.push_back(text); };
  ReportMessage(l.ctx, 0, "NOTHING");
  EXPECT_EQ(l.ctx.MessageText, "");
  ReportMessage(l.ctx, 1, "WARNING : RANGE OF PARAMETER IN SOIL DATA");
  EXPECT_EQ(l.ctx.MessageText, "\r\nWARNING : RANGE OF PARAMETER IN SOIL DATA");
  ReportMessage(l.ctx, 3, "Step 2 not converged");
  ReportMessage(l.ctx, 2, "STEP DATA");
  EXPECT_EQ(l.ctx.MessageText,
            "\r\nWARNING : RANGE OF PARAMETER IN SOIL DATA\r\nStep 2 not converged\r\nSTEP DATA");
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown.back(), l.ctx.MessageText);
  EXPECT_EQ(l.Lines(), (std::vector<std::string>{
                           " ***** WARNING : RANGE OF PARAMETER IN SOIL DATA",
                           " ***** ERROR IN STEP DATA"}));
}

// With the window's append hook set, each message crosses alone, and what
// crossed adds up to the message text; the whole-text hook is not called.
TEST(ReportMessage, TheWindowGetsEachMessageOnce) {
  // The empty warning still crosses as a bare CR LF, making four calls for four non-zero kinds.
  ListingOnly l;
  std::string shown;
  size_t calls = 0;
  int wholeTexts = 0;
  l.ctx.Hooks.MessageTextChanged = [&](const std::string&) { ++wholeTexts; };
  l.ctx.Hooks.MessageAppended = [&](const std::string& addition) {
    shown += addition;
    ++calls;
  };
  const std::vector<std::pair<int, std::string>> messages = {
      {1, "WARNING : UNKNOWN STEP COMMAND IN STEP 2, LINE 30 : * 현장 메모"}, {0, "NOTHING"},
      {3, "Step 2 not converged"}, {2, "STEP DATA"}, {1, ""}};
  for (const auto& [kind, text] : messages) {
    const size_t before = shown.size();
    ReportMessage(l.ctx, kind, text);
    if (kind == 0) continue;
    EXPECT_EQ(shown.substr(before), "\r\n" + text);
  }
  EXPECT_EQ(calls, 4u);
  EXPECT_EQ(shown, l.ctx.MessageText);
  EXPECT_EQ(wholeTexts, 0);
}

// The summary's list keeps each text once whatever it was set to: a list
// put back from a copy (the back analysis restores it) is indexed anew.
TEST(RunSummary, AWarningListPutBackCountsAsItsTexts) {
  // Assigning a vector rebuilds the index: after "C" is dropped by the restore it can be added
  // again, and {"B","B"} keeps one "B".
  WarningList list;
  EXPECT_TRUE(list.Add("A"));
  EXPECT_TRUE(list.Add("B"));
  EXPECT_FALSE(list.Add("A"));
  const std::vector<std::string> kept = list;
  EXPECT_TRUE(list.Add("C"));
  list = kept;
  EXPECT_EQ(list, (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(list.Add("C"));
  EXPECT_FALSE(list.Add("B"));
  list = std::vector<std::string>{"B", "B"};
  EXPECT_EQ(list, (std::vector<std::string>{"B"}));
  EXPECT_TRUE(list.Add("A"));
  list = std::vector<std::string>{};
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(list.Add("B"));
}

// What the run's summary counts: a warning per step (the same text in two
// steps is two, a step repeated by the back analysis is one), and the steps
// that did not converge, in order, the initial-strut pass under its negative
// number as the listing names it.
TEST(RunSummary, CountsWarningsPerStepAndNamesTheSteps) {
  // At step 0 the text is stored bare; otherwise it gets a "STEP n : " prefix. Three passes over
  // steps 1 and 2 still give one entry per step, and kind 3 is not counted.
  ListingOnly l;
  l.ctx.Counts.CurrentStep = 0;
  ReportMessage(l.ctx, 1, "WARNING : RANGE OF PARAMETER IN SOIL DATA");
  for (int repeat = 0; repeat < 3; ++repeat) {
    for (float step : {1.0f, 2.0f}) {
      l.ctx.Counts.CurrentStep = step;
      ReportMessage(l.ctx, 1, "WARNING : RANGE OF PARAMETER ITERATION DATA");
    }
  }
  ReportMessage(l.ctx, 3, "Calculation not converged in Step 2");  // not a warning
  EXPECT_EQ(l.ctx.Warnings, (std::vector<std::string>{"WARNING : RANGE OF PARAMETER IN SOIL DATA",
                                                      "STEP 1 : WARNING : RANGE OF PARAMETER ITERATION DATA",
                                                      "STEP 2 : WARNING : RANGE OF PARAMETER ITERATION DATA"}));
  // The float steps become ints; first occurrences are kept in order, so 4 -5 5 4 -5 gives 4 -5 5.
  for (float step : {4.0f, -5.0f, 5.0f, 4.0f, -5.0f}) NoteNotConverged(l.ctx, step);
  EXPECT_EQ(l.ctx.NotConvergedSteps, (std::vector<int>{4, -5, 5}));
  // Steps are joined by single spaces, or NONE when there are none.
  EXPECT_EQ(RunSummaryLine(l.ctx.Warnings.size(), l.ctx.NotConvergedSteps),
            "RUN SUMMARY : 3 WARNING(S), NOT CONVERGED : 4 -5 5");
  EXPECT_EQ(RunSummaryLine(0, {}), "RUN SUMMARY : 0 WARNING(S), NOT CONVERGED : NONE");
  EXPECT_EQ(RunSummaryLine(12, {10}), "RUN SUMMARY : 12 WARNING(S), NOT CONVERGED : 10");
}

// Only "M" gives " (t"; any other code, empty included, gives "(kN". A default-constructed
// RunModel gets the metric label.
TEST(ForceUnitLabel, ThreeCharactersInEitherUnitSystem) {
  EXPECT_EQ(ForceUnitLabel("M"), " (t");
  EXPECT_EQ(ForceUnitLabel("S"), "(kN");
  EXPECT_EQ(ForceUnitLabel(""), "(kN");  // anything but metric
  RunModel model;
  EXPECT_EQ(ForceUnitLabel(model), " (t");
}

// Thrown by the test hook in place of ending the process, carrying the status so the test can
// check it and go on.
struct EndedAtOnce {
  int status;
};

TEST(EndRunAtOnce, FlushesAndClosesTheRunFilesAndEndsWithStatusOne) {
  // A prepared run is needed so OpenRunFiles can open both the listing and the trace for a real
  // input path.
  auto run = testing::RunDriver::FromLines({"STEP 1 A", "END"});
  ASSERT_TRUE(run.Run(RunStage::Prepared));
  RunContext ctx;
  ASSERT_TRUE(OpenRunFiles(ctx, run.InputPath()));
  ctx.Listing.WriteLine("last line before the end");
  ctx.Trace.WriteLine("trace line");
  SetEndProgramHookForTesting([](int status) { throw EndedAtOnce{status}; });
  try {
    EndRunAtOnce(ctx);
  } catch (const EndedAtOnce& e) {
    // The run failed: a caller must not take it for a success.
    EXPECT_EQ(e.status, 1);
  }
  // Clears the throwing hook so later code ends the program normally again.
  SetEndProgramHookForTesting({});
  // Both files are closed before the end, and the lines written just before it reach the disk with
  // CR LF.
  EXPECT_FALSE(ctx.Listing.IsOpen());
  EXPECT_FALSE(ctx.Trace.IsOpen());
  EXPECT_EQ(run.ListingBytes(), "last line before the end\r\n");
  EXPECT_EQ(testing::ReadBytes(run.TracePath()), "trace line\r\n");
}

}  // namespace
}  // namespace kadon

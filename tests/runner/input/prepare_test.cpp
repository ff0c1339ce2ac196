// Preparation of the input file: renumbering of the steps, the END line,
// the safe rewrite, the step lines kept in memory and the input echo.
#include "runner/input/prepare.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "runner/input/runstart.h"
#include "runner/state/listing.h"
#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

using testing::Cp949Text;
using testing::RunDriver;
using Lines = std::vector<std::string>;

const std::string kEchoRule1 = " " + std::string(39, '-');
const std::string kEchoTitle = "  E C H O   O F   I N P U T   D A T A ";
const std::string kEchoRule2 = std::string(41, '-');
constexpr size_t kTitlePageLines = 22;

Lines FileLines(const RunDriver& run) {
  Lines lines;
  ReadAllLines(run.InputPath(), lines);
  return lines;
}

// The listing after the title page.
Lines AfterTitlePage(const RunDriver& run) {
  Lines lines = run.ListingLines();
  if (lines.size() < kTitlePageLines) return {};
  return Lines(lines.begin() + kTitlePageLines, lines.end());
}

Lines EchoOf(const Lines& fileLines) {
  Lines echo = {kEchoRule1, kEchoTitle, kEchoRule2};
  echo.insert(echo.end(), fileLines.begin(), fileLines.end());
  return echo;
}

void MakeOld(const std::string& path) {
  utimbuf times{946684800, 946684800};  // 2000-01-01
  ASSERT_EQ(utime(path.c_str(), &times), 0);
}

long ModificationTime(const std::string& path) {
  struct stat st{};
  stat(path.c_str(), &st);
  return static_cast<long>(st.st_mtime);
}

TEST(PrepareInputFile, RenumbersStepsByPositionAndKeepsTheStepLines) {
  auto run = RunDriver::FromFixture("renumber.dat");
  ASSERT_TRUE(run.Run(RunStage::Prepared));
  const Lines expectedFile = {
      "PROJECT    Renumbering",
      "",
      "SOIL  1  Sand",
      "          1.8  1  0  30  3000  0  0  3000",
      "",
      "STEP    1  FIRST CUT ",
      "      EXCAVATION 2.0",
      "",
      "STEP    2  SECOND ",
      "",
      "",
      "STEP    3  THIRD ",
      "      EXCAVATION 4.0",
      "",
      "END"};
  EXPECT_EQ(FileLines(run), expectedFile);
  EXPECT_EQ(run.Ctx().Counts.StepCount, 3);
  const Lines expectedSteps = {"",  // entry 0 is unused
                               "STEP    1  FIRST CUT", "EXCAVATION 2.0", "", "STEP    2  SECOND",
                               "", "", "STEP    3  THIRD", "EXCAVATION 4.0", "", "END"};
  EXPECT_EQ(run.Ctx().StepLines, expectedSteps);
  // The listing: title page, then the rewritten file as the echo.
  const Lines listing = run.ListingLines();
  ASSERT_GE(listing.size(), kTitlePageLines);
  EXPECT_EQ(listing[8], "                      K   A   D   O   N  ");
  EXPECT_EQ(AfterTitlePage(run), EchoOf(expectedFile));
}

TEST(PrepareInputFile, RewritesOnlyStepLinesWhoseNumberDiffersFromTheirPosition) {
  auto run = RunDriver::FromLines({
      "STEP 1 ONE",
      "STEP 2.0 Second Name",
      "STEP 7 EXCAVATION TO 5M",
      "STEP 9 a,b,,  c    d",
      "STEP 50 w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 w20",
      "  step 6 indented and lower case",
      "END",
  });
  ASSERT_TRUE(run.Run(RunStage::Prepared));
  const Lines expected = {
      "STEP 1 ONE",
      "STEP 2.0 Second Name",
      "STEP    3  EXCAVATION TO 5M ",
      "STEP    4  a b c d ",
      "STEP    5  w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 ",
      "  step 6 indented and lower case",
      "END"};
  EXPECT_EQ(FileLines(run), expected);
  EXPECT_EQ(run.Ctx().Counts.StepCount, 6);
  EXPECT_EQ(run.Ctx().StepLines[6], "step 6 indented and lower case");
  EXPECT_EQ(run.Ctx().StepLines[7], "END");
}

// A model whose step section is not closed by an end line may have been
// cut (a full disk, a copy broken off): the run warns once (listing, run
// summary, box) and leaves the file exactly as it is, renumbering only the
// steps it keeps in memory, which still end with their END entry.
TEST(PrepareInputFile, AModelWithoutItsEndLineIsWarnedAndLeftAsItWas) {
  struct Case {
    const char* what;
    Lines file;
    Lines steps;
  } cases[] = {
      {"a step section running to the end of the file",
       {"PROJECT 2 walls, 지하 3층", "STEP 3 A", "      EXC 1"},
       {"", "STEP    1  A", "EXC 1", "END"}},
      {"an END before the steps does not end them",
       {"END", "STEP 1 A", "EXC 1"},
       {"", "STEP 1 A", "EXC 1", "END"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = RunDriver::FromLines(c.file);
    const std::string before = run.InputBytes();
    ASSERT_TRUE(run.Run(RunStage::Prepared));
    EXPECT_EQ(run.InputBytes(), before);
    EXPECT_EQ(run.Ctx().StepLines, c.steps);
    const std::string text = "INPUT FILE : " + run.InputPath() + " HAS NO END LINE; THE FILE MAY BE CUT";
    EXPECT_EQ(run.Ctx().Warnings, Lines{text});
    const Lines listing = run.ListingLines();
    EXPECT_EQ(std::count(listing.begin(), listing.end(), " ***** WARNING IN " + text), 1);
    const auto log = run.MessageLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(text), std::string::npos);
  }
}

// DEG ends the steps as END does: the file is whole, and gains its END
// line; nothing is told. An END of the model section ends nothing, and the
// echo runs on past it to the steps' end line.
TEST(PrepareInputFile, DegEndsTheStepsAndTheFileGainsItsEndLine) {
  struct Case {
    const char* what;
    Lines file;
    Lines rewritten;
    Lines steps;
  } cases[] = {
      {"DEG after the steps, text after it",
       {"STEP 1 A", "      EXC 1", "", "DEG 5", "tail"},
       {"STEP 1 A", "      EXC 1", "", "DEG 5", "tail", "END"},
       {"", "STEP 1 A", "EXC 1", "", "END"}},
      {"DEG as the last line, an END in the model section",
       {"PROJECT 지하 2층", "END", "STEP 1 A", "      EXC 1", "\tDEG"},
       {"PROJECT 지하 2층", "END", "STEP 1 A", "      EXC 1", "\tDEG", "END"},
       {"", "STEP 1 A", "EXC 1", "END"}},
      {"DEG, then END: nothing to add",
       {"STEP 1 A", "      EXC 1", "DEG", "END"},
       {"STEP 1 A", "      EXC 1", "DEG", "END"},
       {"", "STEP 1 A", "EXC 1", "END"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = RunDriver::FromLines(c.file);
    ASSERT_TRUE(run.Run(RunStage::Prepared));
    EXPECT_EQ(FileLines(run), c.rewritten);
    EXPECT_EQ(run.Ctx().StepLines, c.steps);
    EXPECT_EQ(run.Ctx().Warnings, Lines{});
    EXPECT_EQ(run.MessageLog().size(), 0u);
    // The echo is the whole rewritten file, the model section's END
    // included: it ends at the END line after the steps.
    EXPECT_EQ(AfterTitlePage(run), EchoOf(c.rewritten));
  }
}

TEST(PrepareInputFile, LeavesANumberedAndEndedFileUntouched) {
  auto run = RunDriver::FromFixture("renumber.dat");
  ASSERT_TRUE(run.Run(RunStage::Prepared));  // renumbers
  const std::string once = run.InputBytes();
  MakeOld(run.InputPath());
  const long mtime = ModificationTime(run.InputPath());
  ASSERT_TRUE(run.Run(RunStage::Prepared));  // a second run changes nothing
  EXPECT_EQ(run.InputBytes(), once);
  EXPECT_EQ(ModificationTime(run.InputPath()), mtime);
  EXPECT_EQ(run.Ctx().Counts.StepCount, 3);
}

TEST(PrepareInputFile, PassesOtherLinesThroughByteForByte) {
  // A Hangul title, a byte sequence that is not CP949 and LF line ends: the
  // lines come back with the same bytes and CR LF; only the renumbered step
  // line changes.
  const std::string hangulTitle = Utf8ToCp949("PROJECT    현장 1 터파기");
  const std::string odd = "REMARK \xFF\xFE\x80 odd bytes";
  const std::string bytes = hangulTitle + "\n" + odd + "\n" + Utf8ToCp949("STEP 5 굴착 1단계") +
                            "\n      EXC 1\nEND\n";
  auto run = RunDriver::FromBytes(bytes);
  ASSERT_TRUE(run.Run(RunStage::Prepared));
  EXPECT_EQ(run.InputBytes(), hangulTitle + "\r\n" + odd + "\r\n" +
                                  Utf8ToCp949("STEP    1  굴착 1단계 ") + "\r\n      EXC 1\r\nEND\r\n");
  EXPECT_EQ(run.Ctx().StepLines[1], "STEP    1  굴착 1단계");
  // The echo copies the same bytes into the listing.
  const std::string listing = run.ListingBytes();
  EXPECT_NE(listing.find(hangulTitle + "\r\n" + odd + "\r\n"), std::string::npos);
}

TEST(PrepareInputFile, AcceptsALongStepSection) {
  Lines file = {"STEP 1 LONG"};
  for (int i = 0; i < 700; ++i) file.push_back("      SURCHARGE 1 0");
  file.push_back("END");
  auto run = RunDriver::FromLines(file);
  ASSERT_TRUE(run.Run(RunStage::Prepared));
  const auto& steps = run.Ctx().StepLines;
  ASSERT_EQ(steps.size(), 703u);
  EXPECT_EQ(steps[701], "SURCHARGE 1 0");
  EXPECT_EQ(steps[702], "END");
}

TEST(PrepareInputFile, EchoSwitchAndEndOfEcho) {
  struct Case {
    const char* what;
    Lines file;
    Lines echo;  // empty: no echo
  } cases[] = {
      {"NO-ECHO before the end line", {"NO-ECHO", "STEP 1 A", "END"}, {}},
      {"NO ECHO before the end line", {"no echo", "STEP 1 A", "END"}, {}},
      {"NO-ECHO after the end line",
       {"STEP 1 A", "END", "NO-ECHO"},
       EchoOf({"STEP 1 A", "END"})},
      {"an END of the model section does not stop the echo",
       {"PROJECT A", "END", "SOIL 1 clay", "STEP 1 A", "END", "after the end"},
       EchoOf({"PROJECT A", "END", "SOIL 1 clay", "STEP 1 A", "END"})},
      {"the echo stops after the exact END line",
       {"STEP 1 A", "  end", "after the end"},
       EchoOf({"STEP 1 A", "  end"})},
      {"END OF DATA ends the steps, the echo runs on",
       {"STEP 1 A", "EXC 1", "END OF DATA", "REMARK after"},
       EchoOf({"STEP 1 A", "EXC 1", "END OF DATA", "REMARK after"})},
      {"END with a trailing blank does not stop the echo",
       {"STEP 1 A", "DEG", "END ", "more"},
       EchoOf({"STEP 1 A", "DEG", "END ", "more"})},
  };
  for (const Case& c : cases) {
    auto run = RunDriver::FromLines(c.file);
    ASSERT_TRUE(run.Run(RunStage::Prepared)) << c.what;
    EXPECT_EQ(AfterTitlePage(run), c.echo) << c.what;
  }
  auto endOfData = RunDriver::FromLines({"STEP 1 A", "EXC 1", "END OF DATA", "REMARK after"});
  ASSERT_TRUE(endOfData.Run(RunStage::Prepared));
  EXPECT_EQ(FileLines(endOfData), (Lines{"STEP 1 A", "EXC 1", "END OF DATA", "REMARK after"}));
  EXPECT_EQ(endOfData.Ctx().StepLines, (Lines{"", "STEP 1 A", "EXC 1", "END"}));
}

TEST(PrepareInputFile, EchoIsPagedFromACountOfThree) {
  Lines file = {"STEP 1 A"};
  for (int i = 2; i <= 70; ++i) file.push_back("      LINE " + std::to_string(i));
  file.push_back("END");
  auto run = RunDriver::FromLines(file);
  ASSERT_TRUE(run.Run(RunStage::Prepared));
  const Lines echo = AfterTitlePage(run);
  // Header 3 lines, file lines 1..57, then the page break, then line 58.
  ASSERT_EQ(echo.size(), 3 + 71 + 4u);
  EXPECT_EQ(echo[3 + 56], "      LINE 57");
  EXPECT_EQ(Lines(echo.begin() + 60, echo.begin() + 64), (Lines{"\f", "", "", ""}));
  EXPECT_EQ(echo[64], "      LINE 58");
  EXPECT_EQ(echo.back(), "END");
}

TEST(PrepareInputFile, RefusesAFileWithoutSteps) {
  const Lines file = {"PROJECT    No steps", "SOIL  1  Sand", "END"};
  auto run = RunDriver::FromLines(file);
  const std::string before = run.InputBytes();
  EXPECT_FALSE(run.Run(RunStage::Prepared));
  EXPECT_TRUE(run.Ctx().Refused);
  EXPECT_EQ(run.InputBytes(), before);
  const Lines after = AfterTitlePage(run);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0], " ***** ERROR IN STEP DATA : THE INPUT FILE HAS NO STEP LINE");
  EXPECT_EQ(run.Ctx().MessageText, "\r\nSTEP DATA : THE INPUT FILE HAS NO STEP LINE");
  const auto log = run.MessageLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("THE INPUT FILE HAS NO STEP LINE"), std::string::npos);
}

TEST(PrepareInputFile, AFailedRewriteLeavesTheInputAsItWas) {
  auto run = RunDriver::FromFixture("renumber.dat");
  const std::string before = run.InputBytes();
  AtomicTextFile::FailNextCommitForTesting();
  EXPECT_FALSE(run.Run(RunStage::Prepared));
  EXPECT_TRUE(run.Ctx().Refused);
  EXPECT_EQ(run.InputBytes(), before);
  // One box, naming the file and the reason: the file's format is not
  // blamed.
  const auto log = run.MessageLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("파일 복사에 실패했습니다\\r\\n" + run.InputPath() + " (No space left on device)"),
            std::string::npos)
      << log[0];
  EXPECT_EQ(log[0].find("파일의 형식이 잘못되었습니다"), std::string::npos);
  // Nothing but the input, the run files and the message log is left.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(run.Folder())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Lines{"messages.log", "renumber.dat", "renumber.dbg", "renumber.out"}));
  // The listing is complete on disk: the title page and the error line.
  const Lines listing = run.ListingLines();
  ASSERT_EQ(listing.size(), kTitlePageLines + 1);
  EXPECT_EQ(listing.back(),
            " ***** ERROR IN INPUT FILE : CANNOT REWRITE " + run.InputPath() + " (No space left on device)");
}

// A read that fails part way through the model is no end of the model: the
// run is refused with the file and the reason, and the model, whose steps
// need renumbering, is not rewritten from the part read.
TEST(PrepareInputFile, AReadErrorRefusesTheRunAndKeepsTheFile) {
  auto run = RunDriver::FromFixture("renumber.dat");
  std::string before, after;
  ASSERT_TRUE(ReadWholeFile(run.InputPath(), before));
  FailReadsForTesting(run.InputPath(), 40);
  const bool started = run.Run(RunStage::Prepared);
  FailReadsForTesting("", 0);
  EXPECT_FALSE(started);
  ASSERT_TRUE(ReadWholeFile(run.InputPath(), after));
  EXPECT_EQ(after, before);
  const Lines listing = run.ListingLines();
  ASSERT_FALSE(listing.empty());
  EXPECT_EQ(listing.back(),
            " ***** ERROR IN INPUT FILE : CANNOT READ " + run.InputPath() + " (Input/output error)");
}

TEST(NextStepLine, MovesTheCursorOnlyWhenAskedAndKeepsItsPlace) {
  auto run = RunDriver::FromFixture("renumber.dat");
  ASSERT_TRUE(run.Run(RunStage::Prepared));
  RunContext& ctx = run.Ctx();
  std::string line;
  NextStepLine(ctx, line, 1);
  EXPECT_EQ(line, "STEP    1  FIRST CUT");
  NextStepLine(ctx, line, 0);
  EXPECT_EQ(line, "EXCAVATION 2.0");
  NextStepLine(ctx, line, -1);  // not positive: the cursor goes on
  EXPECT_EQ(line, "");
  EXPECT_EQ(ctx.StepCursor, 4);
  NextStepLine(ctx, line, 7);
  EXPECT_EQ(line, "STEP    3  THIRD");
  NextStepLine(ctx, line, 10);
  EXPECT_EQ(line, "END");
  NextStepLine(ctx, line, 0);  // past the END entry: empty, never outside the table
  EXPECT_EQ(line, "");
  NextStepLine(ctx, line, 5000);
  EXPECT_EQ(line, "");
}

// An editor's byte-order mark before the first line is no text of the
// model: the first record is read as without it (the unit line of an SI
// model, the project title), and the file keeps its mark and its bytes.
TEST(PrepareInputFile, AByteOrderMarkHidesNoRecord) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string body =
      "UNIT  S\r\nPROJECT    지하 3층 굴착 2구간\r\n\r\nSOIL   1   Sand\r\n"
      "           18      10       0       30     30000        0         30     30000\r\n\r\n"
      "PROFILE   1    20         1      1\r\n\r\n"
      "VWALL   1    10      .01198           .000204        2.1E+08     1      1      1     0\r\n\r\n"
      "STEP  1  Excavation to 3 m\r\n      EXCAVATION 3\r\n\r\nEND\r\n";
  for (const bool withMark : {false, true}) {
    SCOPED_TRACE(withMark ? "with a mark" : "without");
    auto run = RunDriver::FromBytes((withMark ? mark : "") + Utf8ToCp949(body));
    const std::string before = run.InputBytes();
    ASSERT_TRUE(run.Run(RunStage::ModelRead));
    EXPECT_EQ(run.Ctx().UnitSystem, "S");
    EXPECT_EQ(run.Ctx().ProjectTitle, "지하 3층 굴착 2구간 ");
    EXPECT_EQ(run.InputBytes(), before);
    EXPECT_EQ(run.Ctx().Warnings, Lines{});
  }
}

// The model is read once, when the run files open: every pass (the step
// lines, the key depths, the model records) reads those bytes. A save that
// lands between two passes changes nothing of the run, and a read error,
// wherever it falls, refuses the run with the file and the reason.
TEST(PrepareInputFile, EveryPassReadsTheBytesReadOnce) {
  const Lines first = {"PROJECT 1st", "SOIL   1   Sand",
                       "           1.8      1       0       30     3000        0         30     3000", "",
                       "PROFILE   1    20         1      1", "",
                       "VWALL   1    10      .01198           .000204        2.1E+07     1      1      1     0", "",
                       "STRUT   1    2     .01   10   2   0   0   0", "", "Division    .5", "",
                       "STEP  1  Excavation to 3 m", "      EXCAVATION 3", "", "END"};
  Lines second = first;
  second[0] = "PROJECT 2nd";
  second[8] = "STRUT   1    3.5     .01   10   2   0   0   0";
  second[10] = "Division    .1";
  {
    auto run = RunDriver::FromLines(first);
    const std::string path = run.InputPath();
    const std::string other = RunDriver::FromLines(second).InputBytes();
    RunContext ctx;
    // The kd save lands while the runner stands between its passes.
    ctx.Hooks.WaitWhilePaused = [&](RunContext&) {
      std::FILE* f = std::fopen(path.c_str(), "wb");
      std::fwrite(other.data(), 1, other.size(), f);
      std::fclose(f);
    };
    ASSERT_TRUE(StartAnalysisRun(ctx, path, RunStage::ModelRead));
    CloseRunFiles(ctx);
    EXPECT_EQ(ctx.ProjectTitle, "1ST ");
    EXPECT_EQ(ctx.DivisionInterval, 0.5);
    ASSERT_GE(ctx.StrutSupports.size(), 2u);
    EXPECT_FLOAT_EQ(ctx.StrutSupports[1].Depth, 2.0f);
  }
  const std::string bytes = RunDriver::FromLines(first).InputBytes();
  for (const long after : {0L, 1L, 60L, static_cast<long>(bytes.size()) - 5}) {
    SCOPED_TRACE(after);
    auto run = RunDriver::FromLines(first);
    FailReadsForTesting(run.InputPath(), after);
    const bool started = run.Run(RunStage::ModelRead);
    FailReadsForTesting("", 0);
    EXPECT_FALSE(started);
    EXPECT_TRUE(run.Ctx().Refused);
    EXPECT_EQ(run.InputBytes(), bytes);
    const Lines listing = run.ListingLines();
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(listing.back(), " ***** ERROR IN INPUT FILE : CANNOT READ " + run.InputPath() + " (Input/output error)");
  }
}

}  // namespace
}  // namespace kadon

// Whole runs of the kdr program, as the main program starts it: a test
// program folder with kadon.cfg and a stub viewer, the model folder as the
// current folder, headless and unattended (see kdrjob.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <initializer_list>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <QColor>
#include <QImage>
#include <regex>
#include <sstream>

#include "common/genSub.h"
#include "common/textutil.h"
#include "tests/runner/kdr/kdrjob.h"
#include "tests/support/guidefigures.h"
#include "tests/support/testutil.h"

namespace kadon {
namespace {

using kdrtest::KdrJob;
using kdrtest::ReadBytes;
using kdrtest::ReadLines;

std::string Base(const std::string& model) { return StripExtension(model); }

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

// The one clause of the guide's section `heading` that holds `text`; a
// failure, and an empty text, when none or several do.
std::string GuideClauseWith(const std::string& heading, const std::string& text) {
  std::vector<std::string> found;
  for (const std::string& clause :
       test::SectionClauses(std::string(KADON_SOURCE_DIR) + "/docs/model-file.md", heading)) {
    if (clause.find(text) != std::string::npos) found.push_back(clause);
  }
  EXPECT_EQ(found.size(), 1u) << "clauses of " << heading << " with " << text;
  return found.empty() ? std::string() : found.front();
}

TEST(KdrStart, ConfigurationErrorsTouchNothing) {
  for (int lines : {8, 0}) {
    SCOPED_TRACE(lines == 0 ? "missing kadon.cfg" : "8 lines");
    KdrJob job;
    const std::string model = job.ModelFromFixture("small.dat");
    const std::string before = ReadBytes(model);
    if (lines > 0) job.Config("1", model, lines);
    EXPECT_EQ(job.Run(), 1);
    const std::vector<std::string> log = job.MessageLog();
    ASSERT_EQ(log.size(), 1u);
    const std::string fault = lines == 0 ? "No such file or directory"
                                         : "has 8 lines; 9 are needed (line 9 names the model)";
    EXPECT_NE(log[0].find("\tError In Configuration File, Kadon.cfg\\r\\n" + job.InHome("kadon.cfg") + ": " +
                          fault + "\t"),
              std::string::npos)
        << log[0];
    EXPECT_EQ(job.ModelFiles(), std::vector<std::string>{"small.dat"});
    EXPECT_EQ(ReadBytes(model), before);
    EXPECT_EQ(job.ViewerRecord(0.5), "");
  }
}

TEST(KdrStart, NoRunModeStartsTheViewerOnly) {
  KdrJob job;
  const std::string model = job.ModelFromFixture("small.dat");
  job.Config("9", model);
  EXPECT_EQ(job.Run(), 0);
  EXPECT_EQ(job.ModelFiles(), std::vector<std::string>{"small.dat"});
  EXPECT_NE(job.ViewerRecord(), "");
}

// Run mode 3 runs the genetic algorithm's back analysis: without a group it
// is the initial run and the final run, after which the summary is written
// and the viewer starts as after any run. The trace file keeps what an
// earlier run wrote.
TEST(KdrStart, BackAnalysisByTheGeneticAlgorithmRuns) {
  KdrJob job;
  const std::string model = job.ModelFromFixture("small.dat");
  const std::string base = Base(model);
  kdrtest::WriteLines(base + ".back", {"RES", "END", ""});
  kdrtest::WriteLines(base + ".mea", {""});
  kdrtest::WriteLines(base + ".dbg", {"earlier trace"});
  job.Config("3", model);
  EXPECT_EQ(job.Run(), 0) << testing::PrintToString(job.MessageLog());
  EXPECT_NE(job.ViewerRecord(), "");
  EXPECT_EQ(job.ViewerStarts(), 1);
  EXPECT_TRUE(std::filesystem::exists(base + ".tot"));
  EXPECT_EQ(ReadBytes(job.InModel("minlo.txt")), "BACK \r\n");
  EXPECT_EQ(ReadBytes(base + ".dbg").rfind("earlier trace\r\n", 0), 0u);
  for (const char* ext : {".fout", ".fkd1", ".fkd2", ".fkd3", ".fdbg", ".temp", ".stepsav"}) {
    EXPECT_TRUE(std::filesystem::exists(base + ext)) << ext;
  }
  EXPECT_EQ(job.MessageLog(), std::vector<std::string>{"RUN SUMMARY : 0 WARNING(S), NOT CONVERGED : NONE"});
}

TEST(KdrRun, NormalRunInAFolderWithBlanks) {
  KdrJob job("model folder with blanks");
  const std::string model = job.ModelFromFixture("small.dat", "wall.dat");
  job.Config("1", model);
  ASSERT_EQ(job.Run(), 0) << testing::PrintToString(job.MessageLog());
  EXPECT_EQ(job.ModelFiles(),
            (std::vector<std::string>{"wall.dat", "wall.dbg", "wall.kd1", "wall.kd2", "wall.kd3",
                                      "wall.out", "wall.plt", "wall.tot"}));
  // The viewer: started once, in the model's folder, after the listing had
  // its last line (a form feed).
  const std::string record = job.ViewerRecord();
  EXPECT_NE(record.find("cwd=" + job.ModelFolder() + "\n"), std::string::npos) << record;
  EXPECT_NE(record.find("tail wall.out=0c0d0a"), std::string::npos) << record;
  EXPECT_EQ(job.ViewerStarts(), 1);

  const std::string base = Base(model);
  EXPECT_EQ(ReadBytes(base + ".plt"), "");
  EXPECT_EQ(ReadBytes(base + ".dbg"), "");  // output level 0
  const std::string listing = ReadBytes(base + ".out");
  // CR LF everywhere, no lone LF.
  EXPECT_EQ(std::regex_search(listing, std::regex("[^\r]\n")), false);
  const std::vector<std::string> lines = ReadLines(base + ".out");
  ASSERT_GE(lines.size(), 20u);
  EXPECT_EQ(lines[8], "                      K   A   D   O   N  ");  // the title page
  const size_t n = lines.size();
  EXPECT_EQ(lines[n - 4], "");
  EXPECT_EQ(lines[n - 3], "");
  EXPECT_TRUE(std::regex_match(lines[n - 2], std::regex(" TOTAL SOLUTION TIME = +[0-9]+\\.[0-9]{2} SEC")))
      << lines[n - 2];
  EXPECT_EQ(lines[n - 1], "\f");
  EXPECT_FALSE(Contains(lines, "WARNING !"));
  const std::vector<std::string> kd2 = ReadLines(base + ".kd2");
  ASSERT_FALSE(kd2.empty());
  EXPECT_EQ(kd2.back(), "STEP   -1000");
  const std::vector<std::string> kd1 = ReadLines(base + ".kd1");
  ASSERT_FALSE(kd1.empty());
  EXPECT_EQ(kd1.back(), "  -1000   0.0");
}

TEST(KdrRun, ASecondRunEmptiesTheOutputFiles) {
  KdrJob job;
  const std::string model = job.ModelFromFixture("small.dat");
  job.Config("1", model);
  for (const char* ext : {".plt", ".dbg"}) {
    std::ofstream(Base(model) + ext) << "planted text\r\n";
  }
  ASSERT_EQ(job.Run(), 0);
  EXPECT_EQ(ReadBytes(Base(model) + ".plt"), "");
  EXPECT_EQ(ReadBytes(Base(model) + ".dbg"), "");
  const std::string first = ReadBytes(Base(model) + ".kd2");
  ASSERT_EQ(job.Run(), 0);
  EXPECT_EQ(ReadBytes(Base(model) + ".kd2"), first);  // written anew, not appended
}

TEST(KdrRun, WithoutTheViewerTheRunIsStillComplete) {
  KdrJob job;
  job.WithViewer(false);
  const std::string model = job.ModelFromFixture("small.dat");
  job.Config("1", model);
  ASSERT_EQ(job.Run(), 0);
  const std::vector<std::string> log = job.MessageLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "RUN SUMMARY : 0 WARNING(S), NOT CONVERGED : NONE");
  EXPECT_NE(log[1].find("Shell Program 실행에러"), std::string::npos);
  EXPECT_NE(log[1].find(job.InHome("kdv")), std::string::npos);
  EXPECT_EQ(ReadLines(Base(model) + ".out").back(), "\f");
  EXPECT_EQ(ReadLines(Base(model) + ".kd2").back(), "STEP   -1000");
}

TEST(KdrRun, NotConvergedStepsLeaveTheWarningBlock) {
  KdrJob job;
  const std::string model = job.ModelFromFixture("nonconv.dat");
  job.Config("1", model);
  ASSERT_EQ(job.Run(), 0);
  const std::vector<std::string> lines = ReadLines(Base(model) + ".out");
  size_t at = 0;
  while (at < lines.size() && lines[at] != "*********   WARNING !  **********************") ++at;
  ASSERT_LT(at + 9, lines.size());
  EXPECT_EQ(lines[at - 1], "");
  EXPECT_EQ(lines[at + 1], "Calculation not converged in the calculation ");
  EXPECT_EQ(lines[at + 2], "The result is not guaranted to be reliable");
  EXPECT_EQ(lines[at + 3], "Check data, change data and run again ");
  EXPECT_EQ(lines[at + 4], "");
  // The run's messages, each after a line break: the range warning of the
  // fixture's soil without subgrade reaction (its wall stands on its fixed
  // toe alone, so that the overloaded section is a mechanism), then the
  // step's two.
  EXPECT_EQ(lines[at + 5], "");
  EXPECT_EQ(lines[at + 6].rfind("WARNING : RANGE OF PARAMETER IN SOIL DATA", 0), 0u);
  EXPECT_EQ(lines[at + 7], "Calculation not converged in Step  2");
  EXPECT_EQ(lines[at + 8], "      Change data and run again");
  // The listing says why, in the step.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind(" ***** CALCULATION NOT CONVERGED IN STEP 2 BECAUSE THE WALL IS A MECHANISM : ELEMENT ", 0) == 0;
  }));
  EXPECT_TRUE(std::regex_match(lines[lines.size() - 2],
                               std::regex(" TOTAL SOLUTION TIME = +[0-9.]+ SEC")));
}

TEST(KdrRun, WarningsOfAConvergedRunStayOutOfTheEndBlock) {
  KdrJob job;
  const std::string model = job.ModelFromFixture("small.dat");
  // ITERATION 30 is out of range: a warning, and the run still converges.
  std::string text = ReadBytes(model);
  const std::string at = "      EXCAVATION 2\r\n";
  text.replace(text.find(at), at.size(), "      ITERATION 30 0.01\r\n" + at);
  std::ofstream(model, std::ios::binary | std::ios::trunc) << text;
  job.Config("1", model);
  ASSERT_EQ(job.Run(), 0);
  const std::vector<std::string> lines = ReadLines(Base(model) + ".out");
  EXPECT_TRUE(Contains(lines, " ***** WARNING : RANGE OF PARAMETER ITERATION DATA"));
  EXPECT_FALSE(Contains(lines, "WARNING !"));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_NE(lines[lines.size() - 5], "WARNING : RANGE OF PARAMETER ITERATION DATA");
  EXPECT_EQ(lines[lines.size() - 4], "");
  EXPECT_EQ(lines[lines.size() - 3], "");
}

TEST(KdrRun, RefusedRunsEndWithStatusOne) {
  struct Case {
    const char* fixture;
    const char* message;  // in the log and the listing
  };
  const Case cases[] = {
      {"novwall.dat", "NODE"},
      {"nodes1000.dat", "NODE"},
      {"nostep.dat", "STEP"},
      // Soil 2's name line with a note and no values after it: read as
      // zeros, it would be a profile layer beyond the profile's one. The box
      // names the missing values.
      {"soil-without-values.dat",
       "SOIL DATA : SOIL 2 HAS NO VALUES, LINE 6 : 2   개량토 (IMPROVED SAND) (NO ROW OF NUMBERS FOLLOWS ITS NAME "
       "LINE: WITH EVERY VALUE 0 IT WOULD DEFINE PROFILE LAYER 2, BEYOND THE 1 LAYERS OF THE PROFILE)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    KdrJob job;
    const std::string model = job.ModelFromFixture(c.fixture);
    job.Config("1", model);
    EXPECT_EQ(job.Run(), 1);
    const std::vector<std::string> log = job.MessageLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(c.message), std::string::npos) << log[0];
    const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
    EXPECT_TRUE(Contains(listing, " ***** ERROR IN ")) << c.fixture;
    EXPECT_FALSE(Contains(listing, "TOTAL SOLUTION TIME"));
    EXPECT_EQ(job.ViewerRecord(0.5), "");
    EXPECT_FALSE(std::filesystem::exists(Base(model) + ".tot"));
  }
}

// A cantilever in two soil layers.
std::vector<std::string> TwoLayerCantilever(const std::string& ks) {
  return {"PROJECT    Two layer cantilever",
          "UNIT  M",
          "",
          "SOIL   1   Sand",
          "           1.8      1       0       30     " + ks + "        0         30     " + ks,
          "       2   Gravel",
          "           1.9      1       0       35     " + ks + "        0         35     " + ks,
          "",
          "PROFILE   1    5         1      1",
          "          2    20        2      2",
          "",
          "VWALL   1    10      .01198           .000204        2.1E+07     1      1      1     0",
          "",
          "Division    .5",
          "Solution    0",
          "Output      0",
          "",
          "STEP  1  Excavation to 3 m",
          "      EXCAVATION 3",
          "",
          "END"};
}

// An SI model (its unit line first) saved "UTF-8 with BOM" by an editor:
// the mark is no text of the model, so the run is that of the same model
// without it (the same graphic result file, byte for byte), and the model
// keeps its bytes.
TEST(KdrRun, AByteOrderMarkGivesTheSameResultsAsWithout) {
  std::vector<std::string> lines = TwoLayerCantilever("30000");
  std::swap(lines[0], lines[1]);  // UNIT first
  lines[0] = "UNIT  S";
  for (size_t k : {4u, 6u}) {  // unit weights in kN/m3
    std::string& l = lines[k];
    l.replace(l.find(k == 4 ? "1.8" : "1.9"), 3, k == 4 ? "18 " : "19 ");
    l.replace(l.find("  1  "), 5, " 10  ");
  }
  std::string results[2];
  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "with a mark" : "without");
    KdrJob job;
    const std::string model = job.ModelFromLines(lines, "wall.dat");
    if (marked) {
      const std::string bytes = ReadBytes(model);
      std::ofstream(model, std::ios::binary | std::ios::trunc) << "\xEF\xBB\xBF" << bytes;
    }
    const std::string before = ReadBytes(model);
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    EXPECT_EQ(job.MessageLog().size(), 1u) << testing::PrintToString(job.MessageLog());  // the run summary
    EXPECT_EQ(ReadBytes(model), before);
    results[marked ? 1 : 0] = ReadBytes(Base(model) + ".kd2");
    EXPECT_TRUE(Contains(ReadLines(Base(model) + ".tot"), "Step   Exca      ---- S H E A R(kN/m) ----      --- M O M E N T(kNm/m) ---  "));
  }
  ASSERT_NE(results[0], "");
  EXPECT_EQ(results[1], results[0]);
}

// A model cut inside its step section (a copy broken off: no END line): the
// run says once that the file may be cut (listing, run summary, box) and
// leaves the file as it was, without an END line that would make it look
// whole.
TEST(KdrRun, AModelCutInItsStepsIsWarnedAndLeftAsItWas) {
  KdrJob job;
  std::vector<std::string> lines = TwoLayerCantilever("3000");
  lines.insert(lines.end() - 1, {"STEP  2  Excavation to 5 m", "      EXCAVATION 5"});
  lines.resize(lines.size() - 2);  // cut after the second step's head
  const std::string model = job.ModelFromLines(lines, "wall.dat");
  const std::string before = ReadBytes(model);
  job.Config("1", model);
  EXPECT_EQ(job.Run(), 0);
  EXPECT_EQ(ReadBytes(model), before);
  const std::string warning = "INPUT FILE : " + model + " HAS NO END LINE; THE FILE MAY BE CUT";
  const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
  EXPECT_EQ(std::count(listing.begin(), listing.end(), " ***** WARNING IN " + warning), 1);
  const std::vector<std::string> log = job.MessageLog();
  ASSERT_EQ(log.size(), 3u) << testing::PrintToString(log);
  EXPECT_NE(log[0].find(warning), std::string::npos) << log[0];
  EXPECT_EQ(log[1], "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE");
  EXPECT_NE(log[2].find(warning), std::string::npos) << log[2];
}

// A run that fails part way (a bad pivot) or is refused for its model (its
// files already open) ends with status 1 and leaves the earlier run's
// results as they were, byte for byte, the summary included: never an
// earlier summary beside partial results.
TEST(KdrRun, ARunThatFailsEndsWithStatusOneAndLeavesTheEarlierResults) {
  struct Case {
    const char* what;
    std::string fixture;  // under tests/data
    const char* box;
    bool refused;
  };
  const Case cases[] = {
      // A strut of negative length: its spring makes a pivot negative. The
      // engine's refusal puts the earlier results back like any other.
      {"bad pivot", "engine/negative-strut.dat", " Error, Zero or Negative Diagonal Encountered in Matrix Solution",
       true},
      {"refused model", "kdr/novwall.dat", "NODE", true},
      // Soil lines but no profile: nothing holds the wall of step 1.
      {"no profile group", "kdr/noprofile.dat", "PROFILE DATA : THE MODEL HAS NO PROFILE GROUP", true},
  };
  const char* const results[] = {".out", ".dbg", ".kd1", ".kd2", ".kd3", ".tot"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KdrJob job;
    // A good run first: the same wall with its springs.
    const std::string model = job.ModelFromLines(TwoLayerCantilever("3000"), "wall.dat");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    ASSERT_TRUE(std::filesystem::exists(Base(model) + ".tot"));
    ASSERT_NE(job.ViewerRecord(), "");
    std::filesystem::remove(job.InHome("kdv.record"));
    std::vector<std::string> earlier;
    for (const char* ext : results) earlier.push_back(ReadBytes(Base(model) + ext));

    job.ModelFromFile(std::string(KADON_TEST_DATA) + "/" + c.fixture, "wall.dat");
    EXPECT_EQ(job.Run(), 1);
    EXPECT_EQ(job.ViewerRecord(0.5), "");
    bool boxed = false;
    for (const std::string& line : job.MessageLog()) boxed = boxed || line.find(c.box) != std::string::npos;
    EXPECT_TRUE(boxed);
    if (c.refused) {
      for (size_t i = 0; i < std::size(results); ++i) {
        EXPECT_EQ(ReadBytes(Base(model) + results[i]), earlier[i]) << results[i];
      }
    } else {
      EXPECT_FALSE(std::filesystem::exists(Base(model) + ".tot"));
      EXPECT_FALSE(Contains(ReadLines(Base(model) + ".out"), "TOTAL SOLUTION TIME"));
    }
  }
}

// A run file whose writes fail (linked to /dev/full, or a total summary
// that cannot be put in place): the box names the file and the system's
// reason, the run ends with status 1, no viewer starts and no total summary
// is left.
TEST(KdrRun, AFailedWriteOfARunFileEndsTheRun) {
  struct Case {
    const char* extension;
    bool folder;         // the file is a folder in the way, not a link to /dev/full
    const char* prefix;  // of the box text, before the path
    const char* reason;
  };
  const Case cases[] = {
      {".out", false, "RUN FILE : CANNOT WRITE ", "No space left on device"},
      {".kd1", false, "RUN FILE : CANNOT WRITE ", "No space left on device"},
      {".kd2", false, "RUN FILE : CANNOT WRITE ", "No space left on device"},
      {".kd3", false, "RUN FILE : CANNOT WRITE ", "No space left on device"},
      {".dbg", false, "RUN FILE : CANNOT WRITE ", "No space left on device"},
      {".tot", true, "Cannot write the total summary ", "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    KdrJob job;
    // Output level 3 writes the iterations to the trace.
    std::string text = ReadBytes(job.ModelFromFixture("small.dat"));
    const std::string level = "Output      0";
    text.replace(text.find(level), level.size(), "Output      3");
    const std::string model = job.InModel("small.dat");
    std::ofstream(model, std::ios::binary | std::ios::trunc) << text;
    const std::string target = Base(model) + c.extension;
    if (c.folder) {
      std::filesystem::create_directory(target);
    } else {
      std::filesystem::create_symlink("/dev/full", target);
    }
    job.Config("1", model);
    EXPECT_EQ(job.Run(), 1);
    const std::string box = std::string(c.prefix) + target + " (" + c.reason + ")";
    bool boxed = false;
    for (const std::string& line : job.MessageLog()) boxed = boxed || line.find(box) != std::string::npos;
    EXPECT_TRUE(boxed) << testing::PrintToString(job.MessageLog());
    EXPECT_EQ(job.ViewerRecord(0.5), "");
    EXPECT_FALSE(std::filesystem::is_regular_file(Base(model) + ".tot"));
  }
}

// Numbers that no result can come from: a unit weight beyond single
// precision is refused as the model is read, naming its line (5); one that
// fits but makes the solution overflow ends the run at that step. Either
// way status 1, no result table, no viewer, no total summary.
TEST(KdrRun, NumbersBeyondSinglePrecisionEndTheRun) {
  struct Case {
    const char* unitWeight;
    std::string box;
  };
  const std::string refused = "INPUT DATA : LINE 5, THE NUMBER ";
  const std::string tooLarge = " LIES BEYOND THE RANGE OF A SINGLE-PRECISION VALUE (3.4E+38)";
  // A pasted number of a million digits is quoted as any other quoted
  // text: its first hundred characters and " ...".
  const std::string million = "1" + std::string(999999, '0');
  const Case cases[] = {
      {"1E+999", refused + "1E+999" + tooLarge},
      {"1E+39", refused + "1E+39" + tooLarge},
      {million.c_str(), refused + million.substr(0, 100) + " ..." + tooLarge},
      {"1E+38",
       "STEP   1 : THE SOLUTION GIVES A DISPLACEMENT, FORCE OR PRESSURE THAT IS NOT A FINITE NUMBER; "
       "CHECK THE MODEL DATA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unitWeight);
    KdrJob job;
    std::vector<std::string> lines = TwoLayerCantilever("3000");
    lines[4].replace(lines[4].find("1.8"), 3, c.unitWeight);
    const std::string model = job.ModelFromLines(lines, "wall.dat");
    job.Config("1", model);
    EXPECT_EQ(job.Run(), 1);
    const std::vector<std::string> log = job.MessageLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\tcritical ok\t" + c.box + "\t"), std::string::npos) << log[0].substr(0, 400);
    EXPECT_LT(log[0].size(), 2000u);
    const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
    EXPECT_TRUE(Contains(listing, " ***** ERROR IN " + c.box));
    EXPECT_FALSE(Contains(listing, "Final pressure shown"));  // no result table
    EXPECT_FALSE(Contains(listing, "TOTAL SOLUTION TIME"));
    EXPECT_EQ(ReadBytes(Base(model) + ".kd1"), "");
    EXPECT_EQ(job.ViewerRecord(0.5), "");
    EXPECT_FALSE(std::filesystem::exists(Base(model) + ".tot"));
  }
  // The same wall with its own unit weight runs.
  KdrJob good;
  const std::string model = good.ModelFromLines(TwoLayerCantilever("3000"), "wall.dat");
  good.Config("1", model);
  EXPECT_EQ(good.Run(), 0);
  EXPECT_TRUE(Contains(ReadLines(Base(model) + ".out"), "Final pressure shown"));
}

// A model whose steps need renumbering, in a folder that takes no new file:
// the copy's own box (the file and the system's reason), then the refusal of
// the file's format; status 1, the model as it was, no viewer. The
// superuser writes into a read-only folder, so the case runs as another user.
TEST(KdrRun, AFolderThatCannotTakeTheRewrittenInputShowsBothBoxes) {
  KdrJob job;
  if (!job.AsUnprivilegedUser()) GTEST_SKIP() << "no unprivileged user on this machine";
  std::vector<std::string> lines = TwoLayerCantilever("3000");
  const auto step = std::find(lines.begin(), lines.end(), "STEP  1  Excavation to 3 m");
  ASSERT_NE(step, lines.end());
  *step = "STEP  7  Excavation to 3 m";  // renumbered to 1 by the run
  const std::string model = job.ModelFromLines(lines, "wall.dat");
  const std::string before = ReadBytes(model);
  job.Config("1", model);
  // The run files exist already, so only the rewrite needs a new file.
  for (const char* ext : {".out", ".plt", ".dbg", ".kd1", ".kd2", ".kd3"}) {
    std::ofstream(Base(model) + ext) << "";
  }
  ASSERT_EQ(chmod(job.ModelFolder().c_str(), 0555), 0);
  const int status = job.Run();
  chmod(job.ModelFolder().c_str(), 0755);
  EXPECT_EQ(status, 1);
  const std::vector<std::string> log = job.MessageLog();
  // One box with the file and the reason; nothing blames the file's format.
  ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
  EXPECT_NE(log[0].find("파일 복사에 실패했습니다\\r\\n" + model + " (Permission denied)"), std::string::npos)
      << log[0];
  EXPECT_EQ(ReadBytes(model), before);
  EXPECT_EQ(job.ViewerRecord(0.5), "");
}

// A model file its user may not write (mode 0444) whose steps need
// renumbering, in a folder the user may write: the rewrite would replace
// it through the rename, so the run is refused as for a read-only folder,
// with the file and the reason; the model stays byte for byte, also when
// it is reached through a symbolic link. Run as an unprivileged user.
TEST(KdrRun, AReadOnlyModelIsNotReplaced) {
  for (bool viaLink : {false, true}) {
    SCOPED_TRACE(viaLink ? "through a link" : "the file itself");
    KdrJob job;
    if (!job.AsUnprivilegedUser()) GTEST_SKIP() << "no unprivileged user on this machine";
    std::vector<std::string> lines = TwoLayerCantilever("3000");
    const auto step = std::find(lines.begin(), lines.end(), "STEP  1  Excavation to 3 m");
    ASSERT_NE(step, lines.end());
    *step = "STEP  7  1차 굴착, 3 m";  // renumbered to 1 by the run
    const std::string file = job.ModelFromLines(lines, "wall.dat");
    std::string model = file;
    if (viaLink) {
      model = job.InModel("link.dat");
      std::filesystem::create_symlink("wall.dat", model);
    }
    const std::string before = ReadBytes(file);
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    job.Config("1", model);
    EXPECT_EQ(job.Run(), 1);
    const std::vector<std::string> log = job.MessageLog();
    ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
    EXPECT_NE(log[0].find("파일 복사에 실패했습니다\\r\\n" + model + " (Permission denied)"), std::string::npos)
        << log[0];
    EXPECT_EQ(ReadBytes(file), before);
    struct stat st{};
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    if (viaLink) {
      EXPECT_TRUE(std::filesystem::is_symlink(model));
    }
    EXPECT_EQ(job.ViewerRecord(0.5), "");
  }
}

// A model reached through a symbolic link whose steps need renumbering:
// the file the link names gets the renumbered text, the link stays a link.
TEST(KdrRun, AModelReachedThroughALinkIsRewrittenThroughIt) {
  KdrJob job;
  std::vector<std::string> lines = TwoLayerCantilever("3000");
  const auto step = std::find(lines.begin(), lines.end(), "STEP  1  Excavation to 3 m");
  ASSERT_NE(step, lines.end());
  *step = "STEP  7  Excavation to 3 m";
  std::filesystem::create_directories(job.InModel("shared"));
  const std::string file = job.ModelFromLines(lines, "shared/wall.dat");
  const std::string model = job.InModel("wall.dat");
  std::filesystem::create_symlink("shared/wall.dat", model);
  job.Config("1", model);
  EXPECT_EQ(job.Run(), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(model));
  EXPECT_TRUE(Contains(ReadLines(file), "STEP    1  Excavation to 3 m")) << testing::PrintToString(ReadLines(file));
}

// A pipe in place of the model would block an ordinary open: the run is
// refused within seconds, naming the file.
TEST(KdrRun, APipeInPlaceOfTheModelIsRefusedAtOnce) {
  KdrJob job;
  const std::string model = job.InModel("wall.dat");
  ASSERT_EQ(mkfifo(model.c_str(), 0644), 0);
  job.Config("1", model);
  EXPECT_EQ(job.Run(30), 1);
  const std::vector<std::string> log = job.MessageLog();
  ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
  EXPECT_NE(log[0].find(model), std::string::npos) << log[0];
  EXPECT_EQ(job.ViewerRecord(0.5), "");
}

// A step name longer than any place shows it is cut where the model is
// read, to 255 CP949 bytes, never inside a Hangul character: the listing,
// the graphic result file and the run window all get the cut name.
TEST(KdrRun, AVeryLongStepNameIsCutWhereItIsRead) {
  KdrJob job;
  std::vector<std::string> lines = TwoLayerCantilever("3000");
  const auto step = std::find(lines.begin(), lines.end(), "STEP  1  Excavation to 3 m");
  ASSERT_NE(step, lines.end());
  std::string name = "1";
  for (int i = 0; i < 200000; ++i) name += "차굴착";  // 1.2 MB in CP949
  *step = "STEP  1  " + name;
  const std::string model = job.ModelFromLines(lines, "wall.dat");
  job.Config("1", model);
  EXPECT_EQ(job.Run(), 0);
  std::string cut = "1";
  for (int i = 0; i < 42; ++i) cut += "차굴착";  // 1 + 252 bytes
  cut += "차";  // 255: a further syllable would pass the width
  const std::vector<std::string> kd2 = ReadLines(Base(model) + ".kd2");
  const auto head = std::find(kd2.begin(), kd2.end(), "STEP   1 ");
  ASSERT_NE(head, kd2.end());
  ASSERT_NE(head + 1, kd2.end());
  EXPECT_TRUE(*(head + 1) == cut) << (head + 1)->size();
}

TEST(KdrRun, NineHundredNinetyNineNodesRun) {
  KdrJob job;
  const std::string model = job.ModelFromFixture("nodes999.dat");
  job.Config("1", model);
  EXPECT_EQ(job.Run(), 0);
  EXPECT_EQ(ReadLines(Base(model) + ".kd2").back(), "STEP   -1000");
}

TEST(KdrRun, FilesThatCannotBeMadeOrOpened) {
  {
    KdrJob job;
    const std::string model = job.ModelFromFixture("small.dat");
    std::filesystem::create_directory(Base(model) + ".out");
    job.Config("1", model);
    EXPECT_EQ(job.Run(), 1);
    const std::vector<std::string> log = job.MessageLog();
    ASSERT_EQ(log.size(), 1u);
    // The file and the system's reason.
    EXPECT_NE(log[0].find("Cannot create run file " + Base(model) + ".out (Is a directory)"), std::string::npos)
        << log[0];
    EXPECT_EQ(job.ViewerRecord(0.5), "");
  }
  {
    KdrJob job;
    job.Config("1", job.InModel("missing.dat"));
    EXPECT_EQ(job.Run(), 1);
    const std::vector<std::string> log = job.MessageLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Cannot open input file " + job.InModel("missing.dat") + " (No such file or directory)"),
              std::string::npos)
        << log[0];
    EXPECT_TRUE(job.ModelFiles().empty());
  }
}

// A page millimetre (x, y) at the pinned screen's scales, in pixels of
// pctPlot: x * 56.7 * 2.0 / 15 and y * 56.7 * 2.1333 / 15.
QColor PixelAt(const QImage& img, double xmm, double ymm) {
  const int px = static_cast<int>(std::lround(xmm * 56.7 * 2.0 / 15));
  const int py = static_cast<int>(std::lround(ymm * 56.7 * (1024.0 * 15 / 7200) / 15));
  return img.pixelColor(px, py);
}

// Any pixel within 2 of (x, y) in the colour.
bool ColourNear(const QImage& img, double xmm, double ymm, QColor want) {
  const int px = static_cast<int>(std::lround(xmm * 56.7 * 2.0 / 15));
  const int py = static_cast<int>(std::lround(ymm * 56.7 * (1024.0 * 15 / 7200) / 15));
  for (int dx = -2; dx <= 2; ++dx) {
    for (int dy = -2; dy <= 2; ++dy) {
      if (img.pixelColor(px + dx, py + dy) == want) return true;
    }
  }
  return false;
}

TEST(KdrRun, StepScreensOfASmallStruttedWall) {
  KdrJob job;
  const std::string snaps = job.Home() + "/snapshots";
  std::filesystem::create_directories(snaps);
  job.SnapshotsTo(snaps);
  const std::string model = job.ModelFromFixture("small.dat");
  job.Config("1", model);
  ASSERT_EQ(job.Run(), 0);
  // Two steps, no pass: two pictures.
  EXPECT_TRUE(std::filesystem::exists(snaps + "/kdr-pctPlot-0001.png"));
  EXPECT_TRUE(std::filesystem::exists(snaps + "/kdr-pctPlot-0002.png"));
  EXPECT_FALSE(std::filesystem::exists(snaps + "/kdr-pctPlot-0003.png"));
  const QImage step2(QString::fromStdString(snaps + "/kdr-pctPlot-0002.png"));
  ASSERT_FALSE(step2.isNull());
  // The wall is 8 m deep: an upper panel shows depth d at page y 9.6 +
  // 5.85 d. The upper right panel's wall (x = 71.625 mm) at 0.5 m, where
  // the displacement curve stands off the wall; the strut at 1 m (y = 15.45)
  // in colour 4, 0.1 Wd = 0.08 of the page width (7.64 mm) left of the wall
  // in the upper left panel (x = 23.875 - 7.64).
  EXPECT_TRUE(ColourNear(step2, 71.625, 9.6 + 5.85 * 0.5, QColor(0, 0, 255)));
  EXPECT_TRUE(ColourNear(step2, 23.875 - 7.64, 15.45, QColor(128, 0, 0)));
  EXPECT_TRUE(ColourNear(step2, 0, 90, QColor(0, 128, 0)));
  EXPECT_TRUE(ColourNear(step2, 61.693, 61, QColor(255, 255, 255)));
  EXPECT_EQ(PixelAt(step2, 85, 118), QColor(0, 0, 0));
}

TEST(KdrRun, TheExampleJob) {
  KdrJob job;
  const std::string snaps = job.Home() + "/snapshots";
  std::filesystem::create_directories(snaps);
  job.SnapshotsTo(snaps);
  const std::string model =
      job.ModelFromFile(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat",
                        "strutted-wall.dat");
  job.Config("1", model);
  ASSERT_EQ(job.Run(), 0) << testing::PrintToString(job.MessageLog());
  const std::string base = Base(model);
  for (const char* ext : {".out", ".plt", ".dbg", ".kd1", ".kd2", ".kd3", ".tot"}) {
    EXPECT_TRUE(std::filesystem::exists(base + ext)) << ext;
  }
  // Step 2 builds strut 1 with an initial load and excavates: its header
  // and commands, the pass's output under step -2, a new step -2 header
  // with the strut block, then step 2's own output.
  const std::vector<std::string> lines = ReadLines(base + ".out");
  auto find = [&lines](const std::string& text, size_t from) {
    for (size_t i = from; i < lines.size(); ++i) {
      if (lines[i].find(text) != std::string::npos) return i;
    }
    return lines.size();
  };
  const size_t step2 = find("Step No.   2   << ", 0);
  const size_t command = find("CONSTRUCTION STRUT 1", step2);
  const size_t pass = find("Step No.  -2   << DISPLACEMENT CALCULATION DUE TO INITIAL STRUT LOADS >>", command);
  const size_t passAgain = find("Step No.  -2   << DISPLACEMENT CALCULATION DUE TO INITIAL STRUT LOADS >>", pass + 1);
  const size_t block = find(">> CALCULATION RESULTS DUE TO INITIAL STRUT LOADS <<", passAgain);
  const size_t strut = find(" STRUT NO.   1,  INITIAL LOAD =   10.00  AT DEPTH =   1.5", block);
  const size_t step3 = find("Step No.   3   << ", block);
  EXPECT_LT(step2, command);
  EXPECT_LT(command, pass);
  EXPECT_LT(pass, passAgain);
  EXPECT_LT(passAgain, block);
  EXPECT_EQ(strut, block + 2);
  EXPECT_LT(block, step3);
  EXPECT_LT(step3, lines.size());
  EXPECT_FALSE(Contains(lines, "WARNING !")) << "every step of the example converges";
  // The strut is in place from then on: step 2's own resultants list it.
  const size_t ownResultants = find("RESULTANTS OF PRESSURE", block);
  EXPECT_LT(find("(ST 1)", ownResultants), step3);

  // One step screen per analysed step: 1, -2, 2, 3.
  std::vector<std::string> pngs;
  for (const auto& e : std::filesystem::directory_iterator(snaps)) {
    pngs.push_back(e.path().filename().string());
  }
  std::sort(pngs.begin(), pngs.end());
  ASSERT_EQ(pngs, (std::vector<std::string>{"kdr-pctPlot-0001.png", "kdr-pctPlot-0002.png",
                                            "kdr-pctPlot-0003.png", "kdr-pctPlot-0004.png"}));
  const QImage last(QString::fromStdString(snaps + "/kdr-pctPlot-0004.png"));
  ASSERT_FALSE(last.isNull());
  // The frame (colour 2) at the page's left edge half-way down, the
  // caption box (white) at its left side, the background black.
  EXPECT_TRUE(ColourNear(last, 0, 30, QColor(0, 128, 0)));
  EXPECT_TRUE(ColourNear(last, 20, 60, QColor(0, 128, 0)));
  EXPECT_TRUE(ColourNear(last, 39.155, 61, QColor(255, 255, 255)));
  EXPECT_EQ(PixelAt(last, 80, 66), QColor(0, 0, 0));
  // The wall of the displacement panel (xc = 0.75: x = 71.625 mm) 5 m below
  // the top of the 10 m wall (y = 9.6 + 5 * 4.68 = 33.0 mm), where the
  // displacement curve stands well off the wall.
  EXPECT_TRUE(ColourNear(last, 71.625, 33.0, QColor(0, 0, 255)));
  // A built strut (colour 4) at 1.5 m in the pressure panel: page y =
  // 9.6 + 1.5 * 4.68 = 16.62, 0.1 Wd = 0.08 left of the wall: x = 16.235.
  EXPECT_TRUE(ColourNear(last, 16.235, 16.62, QColor(128, 0, 0)));
  // The curve (colour 11) somewhere in the moment panel.
  bool curve = false;
  for (int y = 560; y < 940 && !curve; ++y) {
    for (int x = 400; x < 700 && !curve; ++x) curve = last.pixelColor(x, y) == QColor(0, 255, 255);
  }
  EXPECT_TRUE(curve);
}

// The ordinary slips of a working day, made in the bundled example (its
// wall-depth check taken out, so that the slip is the only warning): the
// listing names the step, the file line and its text, the message log has
// the run's summary line, and the run finishes as before.
TEST(KdrRun, MistakenModelsAreWarnedAndSummarised) {
  struct Case {
    const char* name;
    int line;  // the file line changed (from 1)
    const char* from;
    const char* to;
    const char* warning;  // the listing's warning line; none when null
    const char* summary;
    const char* listed = nullptr;  // a further line of the listing
  };
  const Case cases[] = {
      {"misspelt command", 28, "EXCAVATION 5", "EXAVATION 5",
       " ***** WARNING : UNKNOWN STEP COMMAND IN STEP 2, LINE 28 : EXAVATION 5 (THE LINE IS SKIPPED)",
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
      {"misspelt kind", 31, "CONSTRUCTION STRUT 2", "CONSTRUCTION STURT 2",
       " ***** WARNING : UNKNOWN KIND OF CONSTRUCTION (STRUT, ANCHOR, SLAB OR WALL) IN STEP 3, LINE 31 : "
       "CONSTRUCTION STURT 2 (THE LINE IS SKIPPED)",
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
      {"support beyond the model's", 31, "CONSTRUCTION STRUT 2", "CONSTRUCTION STRUT 3",
       " ***** WARNING : RANGE OF PARAMETER CONSTRUCTION DATA IN STEP 3, LINE 31 : CONSTRUCTION STRUT 3 "
       "(THE MODEL HAS 2 STRUTS)",
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
      {"excavation below the toe", 32, "EXCAVATION 7", "EXCAVATION 12",
       " ***** WARNING : RANGE OF PARAMETER EXCAVATION DATA IN STEP 3, LINE 32 : EXCAVATION 12 (DEPTH = 12.00 M "
       "IS BELOW THE WALL BOTTOM AT 10.00 M, TAKEN AS WRITTEN)",
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
      // A decimal comma: the comma splits "4,5" into the values 4 and 5.
      {"decimal comma", 28, "EXCAVATION 5", "EXCAVATION 4,5",
       " ***** WARNING : DECIMAL COMMA IN STEP 2, LINE 28 : EXCAVATION 4,5 (THE COMMA SEPARATES TWO VALUES; A "
       "DECIMAL POINT IS WRITTEN AS .)",
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
      {"excavation without a depth", 24, "EXCAVATION 2", "EXCAVATION",
       " ***** WARNING : EXCAVATION WITHOUT A DEPTH IN STEP 1, LINE 24 : EXCAVATION (TAKEN AS 0 M)",
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
      {"negative excavation depth", 24, "EXCAVATION 2", "EXCAVATION -2",
       " ***** WARNING : NEGATIVE EXCAVATION DEPTH IN STEP 1, LINE 24 : EXCAVATION -2 (TAKEN AS 2.0 M)",
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
      // The empty line after step 1's excavation, before strut 1 is built.
      {"removal before the construction", 25, "", "REMOVE STRUT 1",
       " ***** WARNING : REMOVE OF A SUPPORT NOT IN PLACE IN STEP 1, LINE 25 : REMOVE STRUT 1 (STRUT 1 IS NOT "
       "BUILT YET)",
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
      // A profile change with the layer's bottom depth between the layer and
      // its soils, as in a PROFILE row of the model: read without a word.
      {"a profile row in a step", 25, "", "PROFILE 2 15 1 2", nullptr, "RUN SUMMARY : 0 WARNING(S), NOT CONVERGED : NONE",
       " PROFILE NO.=   2, ACTIVE SIDE SOIL NO =   1 PASSIVE SIDE SOIL NO.=   2"},
      {"a profile change with the layer's depth", 25, "", "PROFILE CHANGE 2 12 1 2", nullptr,
       "RUN SUMMARY : 0 WARNING(S), NOT CONVERGED : NONE",
       " PROFILE NO.=   2, ACTIVE SIDE SOIL NO =   1 PASSIVE SIDE SOIL NO.=   2"},
      // What follows the soils is read by nothing: told.
      {"a depth and a value after the soils", 25, "", "PROFILE 2 15 2 2 9",
       " ***** WARNING : VALUE LEFT OVER IN PROFILE CHANGE IN STEP 1, LINE 25 : PROFILE 2 15 2 2 9 (A PROFILE "
       "CHANGE READS A LAYER AND ITS SOILS: LAYER 2 TAKES SOIL 2 BEHIND THE WALL AND 2 IN FRONT; THE VALUE 9 IS "
       "SKIPPED)",
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
      {"values after the soils of a profile change", 25, "", "PROFILE CHANGE 1 1 1 0 7",
       " ***** WARNING : VALUE LEFT OVER IN PROFILE CHANGE IN STEP 1, LINE 25 : PROFILE CHANGE 1 1 1 0 7 (A PROFILE "
       "CHANGE READS A LAYER AND ITS SOILS: LAYER 1 TAKES SOIL 1 BEHIND THE WALL AND 1 IN FRONT; THE VALUES 0 7 ARE "
       "SKIPPED)",
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
      {"a soil's name after the soils", 25, "", "PROFILE 2 2 2 풍화토",
       " ***** WARNING : VALUE LEFT OVER IN PROFILE CHANGE IN STEP 1, LINE 25 : PROFILE 2 2 2 풍화토 (A PROFILE "
       "CHANGE READS A LAYER AND ITS SOILS: LAYER 2 TAKES SOIL 2 BEHIND THE WALL AND 2 IN FRONT; THE VALUE 풍화토 "
       "IS SKIPPED)",
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
      // A fourth number of 0 is no depth: the line is layer 2 with soils
      // 2 (1.5 rounded to the even number) and 1, and the 0 is left over.
      {"a fourth number of 0", 25, "", "PROFILE 2 1.5 1 0",
       " ***** WARNING : VALUE LEFT OVER IN PROFILE CHANGE IN STEP 1, LINE 25 : PROFILE 2 1.5 1 0 (A PROFILE "
       "CHANGE READS A LAYER AND ITS SOILS: LAYER 2 TAKES SOIL 2 BEHIND THE WALL AND 1 IN FRONT; THE VALUE 0 IS "
       "SKIPPED)",
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
      // The listing prints the numbers the change takes: 2.5 is soil 2
      // (halves to the even number), which a print of 2.5 rounded shows as 3.
      {"a soil number with a half", 25, "", "PROFILE 2 2.5 1 0",
       " ***** WARNING : VALUE LEFT OVER IN PROFILE CHANGE IN STEP 1, LINE 25 : PROFILE 2 2.5 1 0 (A PROFILE "
       "CHANGE READS A LAYER AND ITS SOILS: LAYER 2 TAKES SOIL 2 BEHIND THE WALL AND 1 IN FRONT; THE VALUE 0 IS "
       "SKIPPED)",
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE",
       " PROFILE NO.=   2, ACTIVE SIDE SOIL NO =   2 PASSIVE SIDE SOIL NO.=   1"},
      {"removal of a strut never built", 31, "CONSTRUCTION STRUT 2", "REMOVE STRUT 2",
       " ***** WARNING : REMOVE OF A SUPPORT NOT IN PLACE IN STEP 3, LINE 31 : REMOVE STRUT 2 (STRUT 2 IS NOT "
       "BUILT YET)",
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
  };
  const std::vector<std::string> example = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  ASSERT_GE(example.size(), 34u);
  ASSERT_NE(example[33].find("INSERTION CHECK"), std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = example;
    lines[33] = "";
    std::string& changed = lines[static_cast<size_t>(c.line - 1)];
    ASSERT_NE(changed.find(c.from), std::string::npos) << changed;
    changed.replace(changed.find(c.from), std::string(c.from).size(), c.to);
    KdrJob job;
    const std::string model = job.ModelFromLines(lines, "wall.dat");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
    const auto warnings = std::count_if(listing.begin(), listing.end(),
                                        [](const std::string& l) { return l.rfind(" ***** WARNING", 0) == 0; });
    EXPECT_EQ(warnings, c.warning != nullptr ? 1 : 0);
    if (c.warning != nullptr) {
      EXPECT_EQ(std::count(listing.begin(), listing.end(), std::string(c.warning)), 1);
    }
    if (c.listed != nullptr) {
      EXPECT_TRUE(Contains(listing, c.listed)) << c.listed;
    }
    EXPECT_FALSE(Contains(listing, "WARNING IN WARNING"));
    EXPECT_EQ(listing.back(), "\f");  // the run went to its end
    EXPECT_EQ(ReadLines(Base(model) + ".kd2").back(), "STEP   -1000");
    // The steps the summary names are those the listing reports.
    const std::string summary = c.summary;
    for (int step = 1; step <= 3; ++step) {
      const bool reported = Contains(listing, "Calculation not converged in Step  " + std::to_string(step));
      const bool named = summary.find("CONVERGED : " + std::to_string(step)) != std::string::npos;
      EXPECT_EQ(reported, named) << step;
    }
    const std::vector<std::string> log = job.MessageLog();
    ASSERT_EQ(log.size(), c.warning != nullptr ? 2u : 1u) << testing::PrintToString(log);
    EXPECT_EQ(log[0], summary);
    if (c.warning != nullptr) {
      EXPECT_NE(log[1].find("\t" + summary + "\\r\\n"), std::string::npos) << log[1];
    }
  }
}

// Slips in the model records and past the design block, each made in the
// bundled example (whose one warning is its short embedment): exactly one
// warning more, naming the record or the line and what was taken.
TEST(KdrRun, SlipsInTheModelRecordsAreWarnedOnce) {
  struct Change {
    int line;  // the file line changed (from 1)
    const char* from;
    const char* to;
  };
  struct Case {
    const char* name;
    std::vector<Change> changes;
    const char* warning;  // the listing's warning line
    // The run's summary: the example's one warning and this one, unless
    // the slip changes the results so much that the example's goes.
    const char* summary = "RUN SUMMARY : 2 WARNING(S), NOT CONVERGED : NONE";
  };
  const Case cases[] = {
      {"a strut number given twice", {{15, "", "        2    6.5     .01198   20   3   0   0   0   0"}},
       " ***** WARNING : STRUT 2 GIVEN TWICE, LINE 14 : 2    4.5     .01198           20             3       0       0"
       "       0       0 (THE RECORD OF LINE 15 REPLACES IT; THE LINE IS SKIPPED)"},
      // A note between soil 1's name and its values (the name moved up a
      // line): the values are read from the row after the note.
      {"a note between a soil's name and its values",
       {{3, "SOIL   1   모래", "* 모래, BH-1 시추"}, {2, "", "SOIL   1   모래"}},
       " ***** WARNING : LINE BETWEEN THE NAME AND THE VALUES OF SOIL 1, LINE 3 : @ (A SOIL'S VALUES ARE THE ROW OF "
       "NUMBERS AFTER ITS NAME LINE: THEY ARE READ FROM LINE 4; THE LINE IS SKIPPED)"},
      {"a strut built below the excavation", {{25, "", "      CONSTRUCTION STRUT 2"}},
       " ***** WARNING : SUPPORT BELOW THE EXCAVATION LEVEL IN STEP 1, LINE 25 : CONSTRUCTION STRUT 2 (STRUT 2 "
       "AT 4.50 M, THE STEP EXCAVATES TO 2.00 M; BUILT AS WRITTEN)"},
      {"a negative pre-load", {{13, " 30 ", " -30 "}},
       " ***** WARNING : NEGATIVE PRE-LOAD IN STRUT 1, LINE 13 : @ (TAKEN AS -30: THE SUPPORT PULLS THE WALL "
       "TOWARDS THE EXCAVATION)"},
      {"a strut without area", {{14, ".01198", "0"}},
       " ***** WARNING : ZERO AREA IN STRUT 2, LINE 14 : @ (TAKEN AS 0: NO STIFFNESS, THE SUPPORT ACTS ONLY BY "
       "ITS PRE-LOAD)"},
      {"a decimal comma in a pre-load", {{13, " 30 ", " 30,5 "}},
       " ***** WARNING : DECIMAL COMMA IN STRUT 1, LINE 13 : @ (THE COMMA SEPARATES TWO VALUES, AND THE VALUES "
       "AFTER IT MOVE ONE FIELD ON; A DECIMAL POINT IS WRITTEN AS .)"},
      {"a decimal comma in the wall spacing", {{11, " 1.5 ", " 1,5 "}},
       " ***** WARNING : DECIMAL COMMA IN VWALL 1, LINE 11 : @ (THE COMMA SEPARATES TWO VALUES, AND THE VALUES "
       "AFTER IT MOVE ONE FIELD ON; A DECIMAL POINT IS WRITTEN AS .)",
       // Spacing 1 and the widths shifted: the embedment check no longer
       // fails. The wall hinges in step 2 (a yield moment of 1.5), and
       // every step is solved.
       "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
      {"a slip of an anchor not yet built",
       {{16, "", "ANCHOR   1    3.0     .0004    30    10    2    20    0    0"}, {25, "", "      SLIP 1 5"}},
       " ***** WARNING : SLIP OF AN ANCHOR NOT IN PLACE IN STEP 1, LINE 25 : SLIP 1 5 (ANCHOR 1 IS NOT BUILT YET; "
       "THE SLIP HAS NO EFFECT)"},
  };
  const std::vector<std::string> example = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  ASSERT_GE(example.size(), 37u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = example;
    for (const Change& ch : c.changes) {
      std::string& changed = lines[static_cast<size_t>(ch.line - 1)];
      if (std::string(ch.from).empty()) {
        ASSERT_EQ(changed, "");
        changed = ch.to;
      } else {
        ASSERT_NE(changed.find(ch.from), std::string::npos) << changed;
        changed.replace(changed.find(ch.from), std::string(ch.from).size(), ch.to);
      }
    }
    // "@": the changed line as the reader takes it, blanks trimmed.
    std::string warning = c.warning;
    if (const size_t at = warning.find('@'); at != std::string::npos) {
      warning.replace(at, 1, TrimBlanks(lines[static_cast<size_t>(c.changes[0].line - 1)]));
    }
    KdrJob job;
    const std::string model = job.ModelFromLines(lines, "wall.dat");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
    EXPECT_EQ(std::count(listing.begin(), listing.end(), warning), 1) << warning;
    EXPECT_EQ(listing.back(), "\f");  // the run went to its end
    const std::vector<std::string> log = job.MessageLog();
    ASSERT_EQ(log.size(), 2u) << testing::PrintToString(log);
    EXPECT_EQ(log[0], c.summary);
    // The box carries the warning's own text.
    EXPECT_NE(log[1].find(warning.substr(std::string(" ***** ").size())), std::string::npos) << log[1];
  }
}

// A POINT line holds 18 depths, up to its 20th field. An inclinometer read
// every 0.5 m from 0.3 m down the bundled example's wall, its 20 depths
// written on one Point Plus line: the first 18 become nodes listed as output
// points, the 19th and 20th get no node, and the run tells them once,
// naming them; the same line cut at its 18th depth tells nothing and gives
// the same nodes. A Point Minus line of 19 depths, the points about the
// levels and below the excavation, takes the output points of its first 18
// away and leaves its 19th listed.
TEST(KdrRun, APointLineReadsEighteenDepthsAndTellsTheRest) {
  // The inclinometer's depths, 0.3 m and every 0.5 m below it.
  std::vector<double> gauge;
  for (int k = 0; k < 20; ++k) gauge.push_back(0.3 + 0.5 * k);
  const std::vector<double> first18(gauge.begin(), gauge.begin() + 18);
  const std::vector<double> minus18 = {0.5, 1.7, 1.8, 2.2, 2.4, 3, 4, 4.7, 4.8,
                                       5.2, 5.4, 6.8, 7.2, 7.4, 7.5, 8, 8.5, 9};
  const std::string readings18 = "0.3 0.8 1.3 1.8 2.3 2.8 3.3 3.8 4.3 4.8 5.3 5.8 6.3 6.8 7.3 7.8 8.3 8.8";
  const std::string readings20 = readings18 + " 9.3 9.8";
  const std::string commas20 =
      "0.3, 0.8, 1.3, 1.8, 2.3, 2.8, 3.3, 3.8, 4.3, 4.8, 5.3, 5.8, 6.3, 6.8, 7.3, 7.8, 8.3, 8.8, 9.3, 9.8";
  const std::string all18 = "ALL 0.3 0.8 1.3 1.8 2.3 2.8 3.3 3.8 4.3 4.8 5.3 5.8 6.3 6.8 7.3 7.8 8.3 8.8";
  const std::string removed19 = "0.5 1.7 1.8 2.2 2.4 3 4 4.7 4.8 5.2 5.4 6.8 7.2 7.4 7.5 8 8.5 9 9.5";
  struct Case {
    const char* name;
    std::string line;          // written after the Output line, as line 22
    bool minus;
    std::vector<double> read;  // the depths the run takes
    std::vector<double> left;  // the depths it skips
    std::string warning;       // the listing's one warning line; empty: none
  };
  const Case cases[] = {
      {"20 depths", "Point Plus      " + readings20, false, first18, {9.3, 9.8},
       " ***** WARNING : DEPTH LEFT OVER IN POINT PLUS, LINE 22 : POINT PLUS      " + readings20 +
           " (A POINT LINE HOLDS 18 DEPTHS, UP TO ITS 20TH FIELD; THE DEPTHS 9.3 9.8 ARE SKIPPED)"},
      {"exactly 18 depths", "Point Plus      " + readings18, false, first18, {}, ""},
      // Pasted from a table: commas part the fields as blanks do. The line,
      // longer than 100 characters, is quoted cut; the depths skipped are
      // named whole.
      {"20 depths parted by commas", "Point Plus      " + commas20, false, first18, {9.3, 9.8},
       " ***** WARNING : DEPTH LEFT OVER IN POINT PLUS, LINE 22 : POINT PLUS      0.3, 0.8, 1.3, 1.8, 2.3, 2.8, "
       "3.3, 3.8, 4.3, 4.8, 5.3, 5.8, 6.3, 6.8, 7.3, 7.8, 8.3, ... (A POINT LINE HOLDS 18 DEPTHS, UP TO ITS 20TH "
       "FIELD; THE DEPTHS 9.3 9.8 ARE SKIPPED)"},
      // ALL takes the first of the 18 places.
      {"ALL and 18 depths", "Point Plus      " + all18, false, std::vector<double>(gauge.begin(), gauge.begin() + 17),
       {8.8},
       " ***** WARNING : DEPTH LEFT OVER IN POINT PLUS, LINE 22 : POINT PLUS      " + all18 +
           " (A POINT LINE HOLDS ALL AND 17 DEPTHS, UP TO ITS 20TH FIELD; THE DEPTH 8.8 IS SKIPPED)"},
      // A decimal comma after the 18th depth: its parts are skipped with
      // the depths left over, and no comma warning calls them nodes.
      {"a decimal comma after 18 depths", "Point Plus      " + readings18 + " 9,3", false, first18, {9.3},
       " ***** WARNING : DEPTH LEFT OVER IN POINT PLUS, LINE 22 : POINT PLUS      " + readings18 +
           " 9,3 (A POINT LINE HOLDS 18 DEPTHS, UP TO ITS 20TH FIELD; THE DEPTHS 9 3 ARE SKIPPED)"},
      {"19 depths removed", "Point Minus     " + removed19, true, minus18, {9.5},
       " ***** WARNING : DEPTH LEFT OVER IN POINT MINUS, LINE 22 : POINT MINUS     " + removed19 +
           " (A POINT LINE HOLDS 18 DEPTHS, UP TO ITS 20TH FIELD; THE DEPTH 9.5 IS SKIPPED)"},
  };
  std::vector<std::string> example = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  ASSERT_GE(example.size(), 34u);
  ASSERT_NE(example[33].find("INSERTION CHECK"), std::string::npos);
  ASSERT_EQ(example[20].rfind("Output", 0), 0u);
  example[33] = "";  // the example's own warning, the short embedment, out of the way
  // The nodes of the run's graphic result file: depth and output flag.
  const auto nodesOf = [](const std::vector<std::string>& kd2) {
    std::vector<std::pair<double, int>> nodes;
    if (kd2.size() < 3) return nodes;
    int profiles = 0, count = 0;
    std::istringstream(kd2[2]) >> profiles >> count;
    for (int i = 0; i < count && 3u + static_cast<size_t>(profiles + i) < kd2.size(); ++i) {
      int number = 0, flag = -1;
      double depth = -1;
      std::istringstream(kd2[3 + static_cast<size_t>(profiles + i)]) >> number >> depth >> flag;
      nodes.emplace_back(depth, flag);
    }
    return nodes;
  };
  // The output flag of the node at `depth`; -1 when no node lies there.
  const auto flagAt = [](const std::vector<std::pair<double, int>>& nodes, double depth) {
    for (const auto& [d, flag] : nodes) {
      if (std::fabs(d - depth) < 1e-4) return flag;
    }
    return -1;
  };
  std::map<std::string, std::vector<std::pair<double, int>>> nodesByCase;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = example;
    lines.insert(lines.begin() + 21, c.line);
    KdrJob job;
    const std::string model = job.ModelFromLines(lines, "wall.dat");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
    std::vector<std::string> warnings;
    for (const std::string& l : listing) {
      if (l.find("WARNING") != std::string::npos) warnings.push_back(l);
    }
    EXPECT_EQ(warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
    EXPECT_EQ(listing.back(), "\f");  // the run went to its end
    const std::vector<std::string> log = job.MessageLog();
    ASSERT_EQ(log.size(), c.warning.empty() ? 1u : 2u) << testing::PrintToString(log);
    EXPECT_EQ(log[0], std::string("RUN SUMMARY : ") + (c.warning.empty() ? "0" : "1") +
                          " WARNING(S), NOT CONVERGED : NONE");
    if (!c.warning.empty()) {
      // The box carries the warning's own text.
      EXPECT_NE(log[1].find(c.warning.substr(std::string(" ***** ").size())), std::string::npos) << log[1];
    }
    const std::vector<std::pair<double, int>> nodes = nodesOf(ReadLines(Base(model) + ".kd2"));
    ASSERT_GE(nodes.size(), 21u);
    EXPECT_DOUBLE_EQ(nodes.back().first, 10.0);
    for (const double depth : c.read) {
      // A depth added is a node listed; a depth removed is listed no more.
      if (c.minus) {
        EXPECT_NE(flagAt(nodes, depth), 1) << depth;
      } else {
        EXPECT_EQ(flagAt(nodes, depth), 1) << depth;
      }
    }
    for (const double depth : c.left) {
      // Skipped: no node of its own, or the node listed as before.
      EXPECT_EQ(flagAt(nodes, depth), c.minus ? 1 : -1) << depth;
    }
    nodesByCase[c.name] = nodes;
  }
  EXPECT_EQ(nodesByCase["20 depths"], nodesByCase["exactly 18 depths"]);
  EXPECT_EQ(nodesByCase["20 depths parted by commas"], nodesByCase["exactly 18 depths"]);
  // The guide's rows of the two lines say so, and quote the warnings'
  // heads as the runs give them.
  const std::vector<std::string> guide = kdrtest::ReadUtf8Lines(std::string(KADON_SOURCE_DIR) + "/docs/model-file.md");
  const auto row = [&guide](const std::string& record) {
    const auto at = std::find_if(guide.begin(), guide.end(),
                                 [&](const std::string& l) { return l.rfind("| `" + record + "` |", 0) == 0; });
    return at == guide.end() ? std::string() : *at;
  };
  for (const char* side : {"Plus", "Minus"}) {
    SCOPED_TRACE(side);
    const std::string upper = Upper(side);
    const std::string text = row(std::string("Point ") + side);
    EXPECT_NE(text.find("`kdr` reads 18 depths of a line"), std::string::npos) << text;
    EXPECT_NE(text.find("`DEPTH LEFT OVER IN POINT " + upper + "`"), std::string::npos) << text;
    const bool told = std::any_of(std::begin(cases), std::end(cases), [&upper](const Case& c) {
      return c.warning.rfind(" ***** WARNING : DEPTH LEFT OVER IN POINT " + upper + ", ", 0) == 0;
    });
    EXPECT_TRUE(told);
  }
  EXPECT_NE(row("Point Plus").find("(17 after `ALL`)"), std::string::npos);
}

// EXCAVATION -2 is dug to 2 m, as its warning says: the same nodes and the
// same results as EXCAVATION 2.
TEST(KdrRun, ANegativeExcavationGivesTheResultsOfItsDepth) {
  const std::vector<std::string> example = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  ASSERT_NE(example[23].find("EXCAVATION 2"), std::string::npos);
  std::string results[2];
  for (int negative = 0; negative <= 1; ++negative) {
    std::vector<std::string> lines = example;
    if (negative == 1) lines[23].replace(lines[23].find("EXCAVATION 2"), 12, "EXCAVATION -2");
    KdrJob job;
    const std::string model = job.ModelFromLines(lines, "wall.dat");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    // The step blocks carry the run's messages: the warning itself aside,
    // the files are the same.
    std::string kept;
    for (const std::string& line : ReadLines(Base(model) + ".kd2")) {
      if (line.rfind("WARNING : NEGATIVE EXCAVATION DEPTH", 0) != 0) kept += line + "\n";
    }
    results[negative] = kept;
  }
  ASSERT_FALSE(results[0].empty());
  EXPECT_EQ(results[1], results[0]);
}

// A step command typed after the design block, just before END, is carried
// out in the last step, as one of its lines.
TEST(KdrRun, AStepCommandAfterTheDesignBlockIsCarriedOut) {
  const std::vector<std::string> ss1 = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/ss1.DAT");
  const auto design = std::find(ss1.begin(), ss1.end(), "DESIGN");
  ASSERT_NE(design, ss1.end());
  const std::vector<std::string> block(design, std::find(design, ss1.end(), "END"));
  std::vector<std::string> lines = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  ASSERT_EQ(lines.back(), "END");
  lines.insert(lines.end() - 1, block.begin(), block.end());
  lines.insert(lines.end() - 1, "      EXCAVATION 8");
  KdrJob job;
  const std::string model = job.ModelFromLines(lines, "wall.dat");
  job.Config("1", model);
  ASSERT_EQ(job.Run(), 0);
  const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
  EXPECT_TRUE(Contains(listing, "    7.00 m to    8.00 m is excavated"));
  const std::vector<std::string> log = job.MessageLog();
  ASSERT_EQ(log.size(), 2u) << testing::PrintToString(log);
  EXPECT_EQ(log[0].rfind("RUN SUMMARY : 1 WARNING(S)", 0), 0u) << log[0];
}

// UNIT S holds for the whole model wherever it stands before the steps:
// struts read before it get the SI steel modulus too. Strut 1 of the
// bundled example in SI: 210,000,000 x 0.01198 / (20 x 3) = 41,930 kN/m
// per metre (4,193 t/m in metric units).
TEST(KdrRun, UnitSAfterTheStrutsMakesTheirSpringsSI) {
  const std::vector<std::string> example = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  std::map<std::string, std::string> kd2;
  for (const bool atTop : {false, true}) {
    std::vector<std::string> lines = example;
    const auto strut2 = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.rfind("        2    4.5", 0) == 0; });
    ASSERT_NE(strut2, lines.end());
    if (atTop) {
      lines.insert(lines.begin() + 1, "UNIT S");
    } else {
      lines.insert(strut2 + 1, "UNIT S");
    }
    KdrJob job;
    const std::string model = job.ModelFromLines(lines, "wall.dat");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
    EXPECT_TRUE(Contains(listing, ">> Unit =      SI <<")) << atTop;
    const auto row = std::find_if(listing.begin(), listing.end(),
                                  [](const std::string& l) { return l.rfind("              ( 0.003993", 0) == 0; });
    ASSERT_NE(row, listing.end());
    EXPECT_NE(row->find(" 41930 "), std::string::npos) << *row;
    kd2[atTop ? "top" : "after"] = ReadBytes(Base(model) + ".kd2");
  }
  EXPECT_EQ(kd2["after"], kd2["top"]);
}

// The step commands whose fields docs/model-file.md names, one small model
// each (the bundled example with the command in step 3): the listing's note
// of the command shows every value in the role the guide gives it, and the
// run gives no warning more than the example's.
TEST(KdrRun, TheGuidesStepCommandsReadTheirFieldsAsTheGuideSays) {
  struct Case {
    const char* command;
    std::vector<const char*> notes;  // listing lines, in order
  };
  const Case cases[] = {
      {"LOAD 0 1.5 10 2.5 10",
       {">> FOLLOWING LOAD IS CONVERTED TO Sigma V AND ADDEDED TO SURCHARGED", "  LOADING PLANE DEPTH =   0.00",
        "  AT   X =    1.5   P =  10.00", "  AT   X =    2.5   P =  10.00"}},
      {"LOAD2 1 2 4 3 6",
       {">> FOLLOWING LOAD(2) IS CONVERTED TO Sigma V AND ADDEDED TO SURCHARGED", "  LOADING PLANE DEPTH =   1.00",
        "  AT   X =    2.0   P =   4.00", "  AT   X =    3.0   P =   6.00"}},
      // 20 degrees over 10 m: P2 = 1.8 t/m3 x 10 m x tan 20 = 6.55 t/m2.
      {"SLOPE 20 10",
       {">> FOLLOWING SLOPE IS CONVERTED TO SURCHARGE LOAD ", "  SLOPE CHANGES   0.0 ->  20.0",
        "  AT   X =    0.0   P =    0.00", "  AT   X =   10.0   P =    6.55"}},
      {"PRESSURE 2 1 6 3",
       {">> FOLLOWING PRESSURE IS ADDEDED TO OTHER PRESSURE", "  AT   Y =    2.0   P =   1.00",
        "  AT   Y =    6.0   P =   3.00"}},
      {"WATER PRESSURE 3 0 7 4 10 4",
       {">> WATER PRESSURE IS CHANGED AS FOLLOWING", "  AT   Y =    3.0  WP =   0.00",
        "  AT   Y =    7.0  WP =   4.00", "  AT   Y =   10.0  WP =   4.00"}},
      {"PECK 0.65 0.25 0.25 0 1",
       {">> PECK EARTH PRESSURE IS USED UNTILL IT IS CHANGED TO RANKINE'S",
        "  MINIMUM PRESSURE WILL BE (  0.65 * Ka * rth )", "  UPPER TRIANGULATION LENGTH IS (  0.25 * EXCAVATION DEPTH )",
        "  LOWER TRIANGULATION LENGTH IS (  0.25 * EXCAVATION DEPTH )", "  DEPTH BELOW EXCAVATION IS  (   1.00 )"}},
      // The echo shows the table's lines as the step reads them.
      {"EARTH PRESSURE 0 0 5 3 10 6", {"EARTH PRESSURE 0 0 5 3 10 6"}},
  };
  const std::vector<std::string> example = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  ASSERT_NE(example[31].find("EXCAVATION 7"), std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::vector<std::string> lines = example;
    lines.insert(lines.begin() + 31, std::string("      ") + c.command);
    KdrJob job;
    const std::string model = job.ModelFromLines(lines, "wall.dat");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
    auto at = listing.begin();
    for (const char* note : c.notes) {
      at = std::find(at, listing.end(), std::string(note));
      ASSERT_NE(at, listing.end()) << note;
    }
    // No warning but the example's short embedment (which a Peck diagram
    // may lift).
    const std::vector<std::string> log = job.MessageLog();
    ASSERT_FALSE(log.empty());
    if (log[0].rfind("RUN SUMMARY : 0 WARNING(S)", 0) != 0) {
      EXPECT_EQ(log[0].rfind("RUN SUMMARY : 1 WARNING(S)", 0), 0u) << testing::PrintToString(log);
      ASSERT_EQ(log.size(), 2u);
      EXPECT_NE(log[1].find("WALL DEPTH CHECK OF STEP 3"), std::string::npos) << log[1];
    }
  }
}

// The commands that docs/model-file.md added to its table, and its support
// springs, one small model each: a strutted and anchored wall with a slab
// and an inner wall. The listing shows what the guide says the command
// does; the numbers are worked out by hand from the guide's rules. An
// expected line ending in "*" is matched by its beginning.
TEST(KdrRun, TheGuidesAddedCommandsDoWhatTheGuideSays) {
  const auto model = [](const std::vector<std::vector<std::string>>& steps, const std::vector<std::string>& records) {
    std::vector<std::string> m = {"PROJECT    가이드 명령 - guide commands",
                                  "",
                                  "SOIL   1   모래",
                                  "           1.8      1       0       30     2000        0         30     2000",
                                  "       2   풍화토",
                                  "           1.9      1       2       28     4000        2         28     4000",
                                  "",
                                  "PROFILE   1    4         1      1",
                                  "          2    15        2      2",
                                  "",
                                  "VWALL   1    10   .01198   .000204   2.1E+07   1.5   .9   1.5   32.64",
                                  "",
                                  "STRUT   1    1.5     .01198     20     3     30     0     0     0",
                                  "",
                                  "ANCHOR   1    4.5     .0004    30    10    2    20    0    0",
                                  "",
                                  "SLAB   1    7    .3    10    0",
                                  "",
                                  "WALL   1    3    7    .3    0",
                                  "",
                                  "Division    .5",
                                  "Output      1",
                                  ""};
    m.insert(m.end() - 1, records.begin(), records.end());
    test::AppendSteps(m, steps);
    return m;
  };
  const std::vector<std::string> strut = {"CONSTRUCTION STRUT 1", "EXCAVATION 5"};
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> steps;
    std::vector<std::string> notes;  // listing lines, in order
    int warnings = 0;                // the listing's warning lines
    std::vector<std::string> records = {};  // model records put before the steps
  };
  const Case cases[] = {
      // Strut: 21,000,000 x 0.01198 / (20 x 3) = 4193 t/m per metre.
      // Anchor: 21,000,000 x 0.0004 x cos 30 / (10 x 2) = 363.7 t/m; a slip
      // of 5 mm moves its installation displacement by -5 mm.
      {"strut and anchor springs, and SLIP",
       {{"EXCAVATION 2"}, strut, {"CONSTRUCTION ANCHOR 1", "EXCAVATION 7"}, {"SLIP 1 5"}},
       {">> STRUT DATA <<", "*4193", ">> ANCHOR DATA <<", "*364", ">> ANCHOR SLIP DATA, ANCHOR NO. =   1 <<",
        "Slip distance            =     -5.000 mm"}},
      // Slab with the default gap: 2,100,000 x 0.3 / 10 = 63000 t/m.
      {"slab of the default gap",
       {{"EXCAVATION 2"}, strut, {"EXCAVATION 7", "CONSTRUCTION SLAB 1"}},
       {">> SLAB DATA <<", "*63000"}},
      // GAP 0.1 and EGAP 1000: 1000 / 0.1 x the node's length of wall;
      // the node at 7 m stands between 6.8 and 7.2 m: 0.2 m, 2000 t/m.
      {"slab of a refilled gap, GAP and EGAP",
       {{"EXCAVATION 2"}, strut, {"EXCAVATION 7", "GAP 0.1", "EGAP 1000", "CONSTRUCTION SLAB 1"}},
       {">> SLAB DATA <<", "*2000"}},
      {"ARCHING as percentages",
       {{"EXCAVATION 2"}, {"ARCHING 15 30", "CONSTRUCTION STRUT 1", "EXCAVATION 5"}},
       {">> ARCHING EFFECT <<", "    15.0 % of Active Earth Press. is reduced ",
        "    30.0 % of Excavated weight is assumed to be residual in the"}},
      // Layer 1 (to 4 m) voided: the next excavation starts at its bottom.
      {"VOID", {{"VOID 1"}, {"EXCAVATION 5"}}, {"    4.00 m to    5.00 m is excavated"}},
      // The active pressure floor of 2 t/m2 holds the wall's top, where the
      // sand gives none.
      {"MINIMUM ACTIVE", {{"MINIMUM ACTIVE 2", "EXCAVATION 2"}}, {"   1  0.00   2.00*"}},
      {"DEPTH", {{"EXCAVATION 2"}, strut, {"DEPTH"}}, {" Factor Of Safety  (Mp/Ma) =*"}},
      {"PECK1 with its coefficient",
       {{"EXCAVATION 2"}, {"PECK1 0.2 0.25 0.25 0 0.5", "CONSTRUCTION STRUT 1", "EXCAVATION 5"}},
       {"  MINIMUM PRESSURE WILL BE (  0.20 * rth )"}},
      {"PECK1 without a coefficient",
       {{"EXCAVATION 2"}, {"PECK1 0 0.25 0.25 0 0.5", "CONSTRUCTION STRUT 1", "EXCAVATION 5"}},
       {" ***** WARNING : PECK1 WITHOUT A COEFFICIENT*", "  MINIMUM PRESSURE WILL BE (  0.00 * rth )"},
       1},
      // The first GWL with he 0: the water in front at the deeper of hw
      // and the excavation level.
      {"GWL hw 0 at the first GWL",
       {{"EXCAVATION 2", "GWL 3 0"}},
       {">> GROUND WATER LEVEL AT PASSIVE SIDE IS CHANGED TO   2.00", "  GWL AT WALL SIDE        =   3.00",
        "  GWL AT EXCAVATION SIDE  =   3.00"}},
      {"GWL hw 0 at the first GWL, dug below hw",
       {{"EXCAVATION 2", "GWL 1 0"}}, {"  GWL AT WALL SIDE        =   1.00", "  GWL AT EXCAVATION SIDE  =   2.00"}},
      // The model records and their defaults: 10 t/m3, 1000 t/m2, 0.05 m.
      {"MINIMUM, EGAP and GAP left to their defaults",
       {{"EXCAVATION 2"}},
       {">> Minimum Soil Spring Constant  =   10.00", ">> Elastic Modulus of Refill Soil  =   1000.00",
        ">> Gap of Refill Soil  =   0.050"}},
      {"MINIMUM, EGAP and GAP given",
       {{"EXCAVATION 2"}},
       {">> Minimum Soil Spring Constant  =   20.00", ">> Elastic Modulus of Refill Soil  =   2500.00",
        ">> Gap of Refill Soil  =   0.100"},
       0,
       {"MINIMUM 20", "EGAP 2500", "GAP 0.1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KdrJob job;
    const std::string path = job.ModelFromLines(model(c.steps, c.records), "guide.dat");
    job.Config("1", path);
    ASSERT_EQ(job.Run(), 0);
    const std::vector<std::string> listing = ReadLines(Base(path) + ".out");
    auto at = listing.begin();
    for (const std::string& note : c.notes) {
      const bool head = !note.empty() && note.back() == '*';
      const bool tail = !note.empty() && note.front() == '*';
      const std::string text = note.substr(tail ? 1 : 0, note.size() - (head ? 1 : 0) - (tail ? 1 : 0));
      at = std::find_if(at, listing.end(), [&](const std::string& l) {
        if (head) return l.rfind(text, 0) == 0;
        if (tail) return l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0;
        return l == text;
      });
      if (at == listing.end()) {
        ADD_FAILURE() << "not in the listing in this order: " << note;
        break;
      }
    }
    const auto warnings = std::count_if(listing.begin(), listing.end(),
                                        [](const std::string& l) { return l.rfind(" ***** WARNING", 0) == 0; });
    EXPECT_EQ(warnings, c.warnings);
  }
}

// The hand checks of docs/model-file.md against runs of the bundled
// example: a pre-loaded strut's force counts the wall's movement from the
// initial strut-load pass, and MINIMUM lets the pressure behind a
// cantilever fall below the active limit by MINIMUM x its displacement.
// The figures the guide quotes are the listing's: each is made from the
// run's own value (or the hand check's) and found whole in the guide.
TEST(KdrRun, TheGuidesHandChecksAreTheListingsFigures) {
  using test::GuideFigure;
  const std::string guide = test::JoinedText(std::string(KADON_SOURCE_DIR) + "/docs/model-file.md");
  const auto expectFigures = [&guide](std::initializer_list<std::string> figures) {
    for (const std::string& f : figures) EXPECT_TRUE(test::QuotesFigure(guide, f)) << f;
  };
  // The listing's rows of the result table at one depth: displacement (mm),
  // moment and support force, in the order of the steps.
  struct Row {
    double disp, moment, react, rot;
  };
  const auto rowsAt = [](const std::vector<std::string>& listing, const std::string& depth) {
    std::vector<Row> rows;
    bool inTable = false;
    for (const std::string& l : listing) {
      if (l.find("RESULTANTS OF PRESSURE") != std::string::npos) inTable = true;
      if (l.rfind(">>", 0) == 0 || l.find("Step No.") != std::string::npos) inTable = false;
      if (!inTable) continue;
      std::istringstream in(l);
      std::string node, d;
      double press = 0, disp = 0, rot = 0, shear = 0, moment = 0, pinit = 0, react = 0;
      if (!(in >> node >> d >> press >> disp >> rot >> shear >> moment) || d != depth) continue;
      if (node.find_first_not_of("0123456789") != std::string::npos) continue;
      in >> pinit >> react;
      rows.push_back({disp, moment, react, rot});
    }
    return rows;
  };
  const std::vector<std::string> example = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  std::vector<std::string> lines[2] = {example, example};
  const auto output = std::find_if(lines[1].begin(), lines[1].end(),
                                   [](const std::string& l) { return l.rfind("Output", 0) == 0; });
  ASSERT_NE(output, lines[1].end());
  lines[1].insert(output, "MINIMUM 0.01");
  std::vector<std::string> listing[2];
  for (int k = 0; k < 2; ++k) {
    KdrJob job;
    const std::string model = job.ModelFromLines(lines[k], "wall.dat");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    listing[k] = ReadLines(Base(model) + ".out");
  }
  // Strut 1 at 1.5 m: steps 1, -2 (the pass), 2 and 3.
  const std::vector<Row> strut = rowsAt(listing[0], "1.50");
  ASSERT_EQ(strut.size(), 4u);
  EXPECT_TRUE(Contains(listing[0], " DISPLACEMENT DUE TO LOAD =   1.42 mm, P(disp) =     5.94 ton"));
  const double k = 21000000 * 0.01198 / (20 * 3);  // per metre; times the spacing 3 per strut
  for (size_t s : {2u, 3u}) {
    const double moved = (strut[1].disp - strut[s].disp) / 1000;  // towards the excavation since the pass
    EXPECT_NEAR(strut[s].react, 30 + 3 * k * moved, 0.2) << "step " << s;
  }
  EXPECT_DOUBLE_EQ(strut[0].disp, -10.59);
  EXPECT_DOUBLE_EQ(strut[1].disp, 1.42);
  EXPECT_DOUBLE_EQ(strut[2].disp, 1.53);
  EXPECT_DOUBLE_EQ(strut[2].react, 28.544);
  EXPECT_DOUBLE_EQ(strut[3].disp, 1.77);
  EXPECT_DOUBLE_EQ(strut[3].react, 25.572);
  // By step 3 the wall has gone back towards the soil since the pass.
  const double back = (strut[3].disp - strut[1].disp) / 1000;
  expectFigures({GuideFigure(strut[0].disp, 2, "mm"), GuideFigure(strut[1].disp, 2, "mm", true),
                 GuideFigure(strut[3].disp, 2, "mm", true), GuideFigure(1000 * back, 2, "mm back"),
                 "3 × " + GuideFigure(k, 0) + " × " + GuideFigure(back, 5), "= " + GuideFigure(30 - 3 * k * back, 1, "t"),
                 GuideFigure(strut[3].react, 3, "t"), GuideFigure(strut[2].react, 3, "t"),
                 GuideFigure(strut[2].disp, 2, "mm", true), GuideFigure(k, 0, "t/m")});

  // Step 1, the cantilever dug to 2 m: its top and the excavation level.
  const Row top = rowsAt(listing[0], "0.00").front(), base = rowsAt(listing[0], "2.00").front();
  const Row stiffTop = rowsAt(listing[1], "0.00").front(), stiffBase = rowsAt(listing[1], "2.00").front();
  const double statics = 1.0 / 3 * 1.8 * 8 / 6;  // Ka γ H³ / 6, 0.80
  const double d0 = -top.disp / 1000, dH = -base.disp / 1000;
  EXPECT_NEAR(-base.moment, statics - 10 * (d0 * 2 - (d0 - dH) * 4 / 6), 0.01);
  EXPECT_NEAR(-stiffBase.moment, statics, 0.005);
  EXPECT_DOUBLE_EQ(top.disp, -16.30);
  EXPECT_DOUBLE_EQ(base.disp, -8.70);
  EXPECT_DOUBLE_EQ(base.moment, -0.52);
  EXPECT_DOUBLE_EQ(stiffTop.disp, -23.86);
  EXPECT_DOUBLE_EQ(stiffBase.moment, -0.80);
  // The moment lost to MINIMUM: its two terms, d0 H²/2 and (d0 - dH) H²/6.
  const double lostTop = d0 * 4 / 2, lostSlope = (d0 - dH) * 4 / 6;
  expectFigures({GuideFigure(top.disp, 2, "mm"), "2 m " + GuideFigure(base.disp, 2, "mm"),
                 GuideFigure(base.moment, 2, "t·m/m"), GuideFigure(100 * (1 + base.moment / statics), 0, "% below"),
                 "= " + GuideFigure(statics, 2, "t·m/m"),
                 "10 × (" + GuideFigure(lostTop, 4) + " − " + GuideFigure(lostSlope, 4) + ") = " +
                     GuideFigure(10 * (lostTop - lostSlope), 2, "t·m/m"),
                 GuideFigure(stiffTop.disp, 2, "mm"), "statics' " + GuideFigure(stiffBase.moment, 2, "t·m/m"),
                 // The slab of the guide's table: 2,100,000 t/m2 × 0.3 m / 10 m.
                 "2,100,000 × 0.3 / 10 = 63,000 t/m"});

  // The guide's variants of the example, each a change of its lines.
  const auto replaced = [](std::vector<std::string> l, const std::string& start,
                           const std::vector<std::string>& with) {
    const auto at = std::find_if(l.begin(), l.end(), [&](const std::string& s) { return s.rfind(start, 0) == 0; });
    EXPECT_NE(at, l.end()) << start;
    if (at != l.end()) l.insert(l.erase(at), with.begin(), with.end());
    return l;
  };
  // The listing, and the trace when asked for.
  const auto run = [](const std::vector<std::string>& l, std::vector<std::string>* trace = nullptr) {
    KdrJob job;
    const std::string model = job.ModelFromLines(l, "wall.dat");
    job.Config("1", model);
    EXPECT_EQ(job.Run(), 0);
    if (trace != nullptr) *trace = ReadLines(Base(model) + ".dbg");
    return ReadLines(Base(model) + ".out");
  };

  // The example's model records, its steps left out.
  const std::vector<std::string> records(example.begin(),
                                         std::find_if(example.begin(), example.end(), [](const std::string& x) {
                                           return x.rfind("STEP", 0) == 0;
                                         }));

  // An anchor in place of strut 1 (6 cm2 at 1.5 m, 30 degrees down, 10 m
  // free, one per pile, 30 t), stressed in step 2; strut 2 becomes strut 1.
  // No pass: its force counts from the wall before the stressing, with
  // E A / L = 21,000,000 x 0.0006 / 10 = 1260 t/m per anchor along its axis.
  {
    std::vector<std::string> l =
        replaced(example, "STRUT   1",
                 {"ANCHOR   1    1.5     .0006    30    10    1.5    30    0    0", "",
                  "STRUT   1    4.5     .01198           20             3       0       0       0       0"});
    l = replaced(l, "        2    4.5", {});
    l = replaced(l, "      CONSTRUCTION STRUT 1", {"      CONSTRUCTION ANCHOR 1"});
    l = replaced(l, "      CONSTRUCTION STRUT 2", {"      CONSTRUCTION STRUT 1"});
    const std::vector<std::string> out = run(l);
    const std::vector<Row> anchor = rowsAt(out, "1.50");
    ASSERT_EQ(anchor.size(), 3u);  // steps 1, 2 and 3: no pass
    const double ea = 21000000 * 0.0006 / 10;
    const double spring = ea * std::cos(30 * 3.14159265358979 / 180) / 1.5;
    EXPECT_NEAR(spring, 727.5, 0.05);
    EXPECT_TRUE(Contains(out, "              ( 0.0003464                           17.3            727.5    0.0 )"));
    for (size_t s : {1u, 2u}) {
      EXPECT_NEAR(anchor[s].react, 30 + ea * (anchor[0].disp - anchor[s].disp) / 1000, 0.05) << "step " << s + 1;
    }
    EXPECT_DOUBLE_EQ(anchor[0].disp, -10.59);
    EXPECT_DOUBLE_EQ(anchor[1].disp, 1.26);
    EXPECT_DOUBLE_EQ(anchor[1].react, 15.071);
    EXPECT_DOUBLE_EQ(anchor[2].disp, 1.72);
    EXPECT_DOUBLE_EQ(anchor[2].react, 14.497);
    // Towards the soil since the wall before the stressing, in steps 2 and 3.
    const double back2 = (anchor[1].disp - anchor[0].disp) / 1000, back3 = (anchor[2].disp - anchor[0].disp) / 1000;
    expectFigures({"`ANCHOR 1 1.5 .0006 30 10 1.5 30 0 0`", "21,000,000 × 0.0006 / 10 = " + GuideFigure(ea, 0, "t/m"),
                   "`Spring` " + GuideFigure(spring, 1, "t/m"), GuideFigure(ea, 0) + " × cos 30° / 1.5",
                   GuideFigure(anchor[0].disp, 2, "mm"), GuideFigure(anchor[1].disp, 2, "mm", true),
                   GuideFigure(1000 * back2, 2, "mm back"),
                   "30 − " + GuideFigure(ea, 0) + " × " + GuideFigure(back2, 5) + " = " +
                       GuideFigure(30 - ea * back2, 1, "t"),
                   GuideFigure(anchor[1].react, 3, "t"), GuideFigure(anchor[2].disp, 2, "mm", true),
                   "30 − " + GuideFigure(ea, 0) + " × " + GuideFigure(back3, 5) + " = " +
                       GuideFigure(30 - ea * back3, 1, "t"),
                   GuideFigure(anchor[2].react, 3, "t")});
  }

  // Solution 1: the sand at strut 1 keeps step 1's yield (elastic range
  // (1.35 - 0.90) / 2000 m), and the pass pushes the wall back much less.
  {
    std::vector<std::string> trace;
    std::vector<std::string> l = replaced(example, "Solution", {"Solution    1"});
    l = replaced(l, "Output", {"Output      3"});
    const std::vector<std::string> out = run(l, &trace);
    const std::vector<Row> s1 = rowsAt(out, "1.50");
    ASSERT_EQ(s1.size(), 4u);
    for (size_t s : {2u, 3u}) {
      EXPECT_NEAR(s1[s].react, 30 + 3 * k * (s1[1].disp - s1[s].disp) / 1000, 0.05) << "step " << s;
    }
    EXPECT_DOUBLE_EQ(s1[1].disp, -8.53);
    EXPECT_DOUBLE_EQ(s1[2].disp, -8.29);
    EXPECT_DOUBLE_EQ(s1[2].react, 26.967);
    EXPECT_DOUBLE_EQ(s1[3].disp, -8.03);
    EXPECT_DOUBLE_EQ(s1[3].react, 23.746);
    EXPECT_DOUBLE_EQ(rowsAt(out, "0.00")[2].disp, -11.12);
    EXPECT_DOUBLE_EQ(rowsAt(out, "10.00")[3].disp, -16.75);
    EXPECT_DOUBLE_EQ(rowsAt(listing[0], "10.00")[3].disp, -21.43);
    EXPECT_DOUBLE_EQ(rowsAt(listing[0], "0.00")[2].disp, 2.77);
    // The trace's last line of node 4 on the retained side in the pass:
    // total, plastic and net displacement, the limits and the pressure.
    std::string last;
    bool pass = false, active = false;
    for (const std::string& line : trace) {
      if (line.find(" Step = ") == 0) pass = line.rfind(" Step =  -2,", 0) == 0;
      if (line.find("Active Side") != std::string::npos) active = true;
      if (line.find("Passive Side") != std::string::npos) active = false;
      if (pass && active && line.rfind("   4 ", 0) == 0) last = line;
    }
    std::istringstream in(last);
    double node = 0, total = 0, plastic = 0, net = 0, palim = 0, pinit = 0, pplim = 0, acted = 0, react = 0, press = 0;
    ASSERT_TRUE(in >> node >> total >> plastic >> net >> palim >> pinit >> pplim >> acted >> react >> press) << last;
    EXPECT_DOUBLE_EQ(palim, 0.90);
    EXPECT_DOUBLE_EQ(pinit, 1.35);
    EXPECT_NEAR(plastic, -10.59 + 1000 * (pinit - palim) / 2000, 0.006);
    EXPECT_DOUBLE_EQ(plastic, -10.36);
    EXPECT_DOUBLE_EQ(net, 1.83);
    EXPECT_NEAR(press, pinit + 2000 * net / 1000, 0.02);
    EXPECT_DOUBLE_EQ(press, 5.02);
    // The elastic range (mm), and the wall's way back towards the soil
    // since the pass in steps 2 and 3 (m).
    const double range = 1000 * (pinit - palim) / 2000;
    const double back2 = (s1[2].disp - s1[1].disp) / 1000, back3 = (s1[3].disp - s1[1].disp) / 1000;
    expectFigures({"(" + GuideFigure(pinit, 2) + " − " + GuideFigure(palim, 2) + ") / 2000 = " +
                       GuideFigure(range, 3, "mm"),
                   GuideFigure(strut[0].disp, 2) + " + " + GuideFigure(range, 3) + " = " + GuideFigure(plastic, 2, "mm"),
                   GuideFigure(s1[1].disp, 2, "mm"),
                   GuideFigure(pinit, 2) + " + 2000 × " + GuideFigure(net / 1000, 5) + " = " +
                       GuideFigure(pinit + 2000 * net / 1000, 1, "t/m2"),
                   "trace's " + GuideFigure(press, 2), GuideFigure(rowsAt(out, "0.00")[2].disp, 2, "mm"),
                   GuideFigure(rowsAt(listing[0], "0.00")[2].disp, 2, "mm", true),
                   "3 × " + GuideFigure(k, 0) + " × " + GuideFigure(back2, 5) + " = " +
                       GuideFigure(30 - 3 * k * back2, 1, "t"),
                   GuideFigure(s1[2].react, 3, "t"), GuideFigure(s1[2].disp, 2, "mm"),
                   "3 × " + GuideFigure(k, 0) + " × " + GuideFigure(back3, 5) + " = " +
                       GuideFigure(30 - 3 * k * back3, 1, "t"),
                   GuideFigure(s1[3].react, 3, "t"), GuideFigure(s1[3].disp, 2, "mm"),
                   GuideFigure(strut[2].react, 3) + " and " + GuideFigure(strut[3].react, 3, "t"),
                   GuideFigure(rowsAt(out, "10.00")[3].disp, 2, "mm"),
                   GuideFigure(rowsAt(listing[0], "10.00")[3].disp, 2, "mm")});
  }

  // The rows of the listing's first table of revised earth pressures and
  // spring constants (output level 2; step 1's): the depth, the soil
  // spring's reaction, the net earth pressure and the revised spring of the
  // retained side.
  struct SpringRow {
    double depth, reaction, net, active;
  };
  const auto springRows = [](const std::vector<std::string>& listing) {
    std::vector<SpringRow> rows;
    bool table = false;
    for (const std::string& line : listing) {
      if (line.rfind("REVISED EARTHPRESSURE,FINAL LOAD AND REVISED SPRING CONSTANT", 0) == 0) table = true;
      if (line.rfind("Note 1)", 0) == 0) {
        if (!rows.empty()) break;
        table = false;
      }
      if (!table) continue;
      std::istringstream in(line);
      double node = 0, depth = 0, init = 0, revised = 0, reaction = 0, net = 0, lo = 0, hi = 0, water = 0, other = 0,
             final = 0, active = 0, passive = 0;
      if (in >> node >> depth >> init >> revised >> reaction >> net >> lo >> hi >> water >> other >> final >> active >>
          passive) {
        rows.push_back({depth, reaction, net, active});
      }
    }
    return rows;
  };
  // The metric MINIMUM when the model gives none (t/m3).
  const double minimum = 10;

  // The wall dug to 6 m as a cantilever: it stands only on MINIMUM springs,
  // so its displacement goes nearly as 1 / MINIMUM; at output level 2 the
  // springs read MINIMUM and the top's reaction is MINIMUM x displacement.
  {
    const auto cantilever = [&](const char* given) {
      std::vector<std::string> l = records;
      l = replaced(l, "Output", {"Output      2"});
      if (given != nullptr) l = replaced(l, "Output", {std::string("MINIMUM ") + given, "Output      2"});
      l.insert(l.end(), {"STEP  1  cantilever to 6 m", "      EXCAVATION 6", "      INSERTION CHECK", "", "END"});
      return run(l);
    };
    const std::vector<std::string> out = cantilever(nullptr);
    const double top = rowsAt(out, "0.00").front().disp;
    EXPECT_DOUBLE_EQ(top, -106.59);
    EXPECT_TRUE(Contains(out, " Factor Of Safety  (Mp/Ma) =     0.37"));
    // The top's reaction, and MINIMUM down to the toe.
    const std::vector<SpringRow> springs = springRows(out);
    ASSERT_FALSE(springs.empty());
    ASSERT_EQ(springs.front().depth, 0);
    const double reaction = springs.front().reaction;
    EXPECT_NEAR(reaction, minimum * -top / 1000, 0.005);
    int minimumRows = 0;
    for (const SpringRow& r : springs) {
      if (r.depth >= 10) continue;
      EXPECT_DOUBLE_EQ(r.active, minimum) << r.depth;
      ++minimumRows;
    }
    EXPECT_GE(minimumRows, 10);
    const double soft = rowsAt(cantilever("5"), "0.00").front().disp;
    const double stiff = rowsAt(cantilever("20"), "0.00").front().disp;
    EXPECT_DOUBLE_EQ(soft, -213.64);
    EXPECT_DOUBLE_EQ(stiff, -52.87);
    EXPECT_NEAR(soft / top, 2, 0.02);
    EXPECT_NEAR(top / stiff, 2, 0.03);
    const double off = rowsAt(cantilever("0.01"), "0.00").front().disp;
    EXPECT_NEAR(off, -56500, 5);  // -56.50 m
    // The example's step 1, which its soil holds, with MINIMUM 20: less
    // too, though nothing but its soil holds it.
    std::vector<std::string> l = replaced(example, "Output", {"MINIMUM 20", "Output      1"});
    const double held = rowsAt(run(l), "0.00").front().disp;
    EXPECT_DOUBLE_EQ(held, -12.94);
    expectFigures({GuideFigure(top, 2, "mm"), GuideFigure(reaction, 2, "t/m2"),
                   "= " + GuideFigure(minimum, 0) + " × " + GuideFigure(-top / 1000, 5),
                   GuideFigure(soft, 2, "mm") + " with `MINIMUM 5`", GuideFigure(stiff, 2, "mm") + " with `MINIMUM 20`",
                   GuideFigure(off / 1000, 1, "m"), "Mp/Ma = 0.37", GuideFigure(rowsAt(listing[0], "0.00").front().disp, 2, "mm") + " at 10",
                   GuideFigure(held, 2, "mm") + " at 20"});
  }

  // The net pressure behind the top of step 1's cantilever, below the
  // active limit 0 that MINIMUM ACTIVE leaves: MINIMUM x its displacement.
  {
    const std::vector<std::string> out = run(replaced(example, "Output", {"Output      2"}));
    const std::vector<SpringRow> springs = springRows(out);
    ASSERT_FALSE(springs.empty());
    ASSERT_EQ(springs.front().depth, 0);
    const double net = springs.front().net, top = rowsAt(out, "0.00").front().disp;
    EXPECT_DOUBLE_EQ(net, -0.16);
    EXPECT_NEAR(net, minimum * top / 1000, 0.005);
    expectFigures({GuideFigure(net, 2, "t/m2") + " at the top", "`MINIMUM` × " + GuideFigure(-top, 2, "mm")});
  }

  // A wall that hinges and stands on MINIMUM springs: the example with the
  // passive width .9 and a yield moment of 3 t.m per pile, dug to 4 m in
  // one step. The section carries its yield moment / the spacing at 4.5 m,
  // the wall above it turns about the hinge, and the pull behind its top
  // is MINIMUM x its displacement; the displacement goes as 1 / MINIMUM,
  // and without those springs the wall is a mechanism.
  {
    const std::string vwall = "VWALL   1    10      .01198           .000204        2.1E+07     1.5      .9     1.5   3";
    double spacing = 0, yield = 0;
    {
      std::istringstream in(vwall);
      std::string word;
      double number = 0, depth = 0, area = 0, inertia = 0, modulus = 0, active = 0, passive = 0;
      ASSERT_TRUE(in >> word >> number >> depth >> area >> inertia >> modulus >> spacing >> active >> passive >> yield);
    }
    const auto hinged = [&](const char* given, const char* output, std::vector<std::string>* log = nullptr) {
      std::vector<std::string> h = records;
      h = replaced(h, "VWALL", {vwall});
      h = replaced(h, "Output", {std::string("Output      ") + output});
      if (given != nullptr) h = replaced(h, "Output", {std::string("MINIMUM ") + given, std::string("Output      ") + output});
      h.insert(h.end(), {"STEP  1  4 m", "      EXCAVATION 4", "      INSERTION CHECK", "", "END"});
      KdrJob job;
      const std::string model = job.ModelFromLines(h, "hinged.dat");
      job.Config("1", model);
      EXPECT_EQ(job.Run(), 0);
      if (log != nullptr) *log = job.MessageLog();
      return ReadLines(Base(model) + ".out");
    };
    std::vector<std::string> log;
    const std::vector<std::string> out = hinged(nullptr, "2", &log);
    ASSERT_FALSE(log.empty());
    const std::string summary = "RUN SUMMARY : 0 WARNING(S), NOT CONVERGED : NONE";
    EXPECT_EQ(log[0], summary);
    EXPECT_TRUE(Contains(out, " Factor Of Safety  (Mp/Ma) =     3.02"));
    const Row top = rowsAt(out, "0.00").front(), above = rowsAt(out, "4.00").front(), at = rowsAt(out, "4.50").front();
    // At its yield moment: the moment per metre times the spacing.
    EXPECT_NEAR(-at.moment * spacing, yield, 0.01);
    EXPECT_DOUBLE_EQ(top.disp, -87.02);
    EXPECT_DOUBLE_EQ(at.moment, -2.00);
    EXPECT_DOUBLE_EQ(above.rot, 1.114);
    EXPECT_DOUBLE_EQ(at.rot, 0.042);
    const std::vector<SpringRow> springs = springRows(out);
    ASSERT_FALSE(springs.empty());
    ASSERT_EQ(springs.front().depth, 0);
    const double net = springs.front().net;
    EXPECT_DOUBLE_EQ(net, -0.87);
    EXPECT_NEAR(net, minimum * top.disp / 1000, 0.005);
    const double stiff = rowsAt(hinged("20", "1"), "0.00").front().disp;
    const double soft = rowsAt(hinged("1", "1"), "0.00").front().disp;
    EXPECT_DOUBLE_EQ(stiff, -42.46);
    EXPECT_DOUBLE_EQ(soft, -868.02);
    EXPECT_NEAR(soft / top.disp, 10, 0.05);
    EXPECT_NEAR(top.disp / stiff, 2, 0.05);
    const std::string mechanism = "THE WALL IS A MECHANISM : ELEMENT 15 (4.70 - 5.00 M)";
    EXPECT_TRUE(Contains(hinged("0.01", "1"), " ***** CALCULATION NOT CONVERGED IN STEP 1 BECAUSE " + mechanism));
    expectFigures({"`" + summary + "`", "Mp/Ma = 3.02", "4.5 m is " + GuideFigure(at.moment, 2, "t·m/m"),
                   GuideFigure(yield, 0) + " / " + GuideFigure(spacing, 1), GuideFigure(above.rot, 3) + "° at 4 m",
                   GuideFigure(at.rot, 3) + "° at 4.5 m", GuideFigure(top.disp, 2, "mm"), GuideFigure(net, 2, "t/m2"),
                   "`MINIMUM` × " + GuideFigure(-top.disp / 1000, 5),
                   "`MINIMUM 20` the top moves " + GuideFigure(stiff, 2, "mm"),
                   "`MINIMUM 1` " + GuideFigure(soft, 2, "mm"), "`" + mechanism + "`"});
  }

  // The check the guide gives: MINIMUM at a thousandth and a ten-thousandth
  // of its default. The example's steps 1 and 3, which its soil holds, move
  // the same in both runs; so does its wall in kN dug to 3 m; the same
  // wall dug to 4 m, at its limit, moves further at each run; dug to 6 m it
  // runs off by metres.
  {
    std::vector<std::string> fine = replaced(example, "Output", {"MINIMUM 0.001", "Output      1"});
    const std::vector<std::string> out = run(fine);
    const double top[3] = {rowsAt(listing[0], "0.00").front().disp, rowsAt(listing[1], "0.00").front().disp,
                           rowsAt(out, "0.00").front().disp};
    const double toe[3] = {rowsAt(listing[0], "10.00")[3].disp, rowsAt(listing[1], "10.00")[3].disp,
                           rowsAt(out, "10.00")[3].disp};
    EXPECT_DOUBLE_EQ(top[2], -23.88);
    EXPECT_DOUBLE_EQ(toe[0], -21.43);
    EXPECT_DOUBLE_EQ(toe[1], -44.45);
    EXPECT_DOUBLE_EQ(toe[2], -44.49);
    // Held: the two runs within a few per cent.
    EXPECT_LT(std::fabs(top[2] / top[1] - 1), 0.01);
    EXPECT_LT(std::fabs(toe[2] / toe[1] - 1), 0.01);
    expectFigures({GuideFigure(top[0], 2, "mm at the default"), GuideFigure(top[1], 2, "mm with `MINIMUM 0.01`"),
                   GuideFigure(top[2], 2, "mm with `MINIMUM 0.001`"),
                   "step 3 " + GuideFigure(toe[0], 2) + ", " + GuideFigure(toe[1], 2) + " and " + GuideFigure(toe[2], 2, "mm")});
    // The example in kN: unit weights, cohesions, subgrade reactions, the
    // modulus, the pre-load and the yield moment ten times the metric ones.
    const std::vector<std::string> knExample = ReadLines(std::string(KADON_SOURCE_DIR) +
                                                         "/tests/data/engine/strutted-wall-kn.dat");
    const std::vector<std::string> kn(knExample.begin(),
                                      std::find_if(knExample.begin(), knExample.end(),
                                                   [](const std::string& x) { return x.rfind("STEP", 0) == 0; }));
    // The top of a cantilever of `records` dug to `depth` at the default
    // MINIMUM, a thousandth and a ten-thousandth of it (0 where not run),
    // and its listing at the default.
    struct Dug {
      double mm[3];
      std::vector<std::string> listing;
    };
    const auto dig = [&](const std::vector<std::string>& from, const std::string& depth, const char* thousandth,
                         const char* tenThousandth, const std::string& name) {
      Dug d{{0, 0, 0}, {}};
      const char* given[] = {nullptr, thousandth, tenThousandth};
      for (int m = 0; m < 3; ++m) {
        if (m > 0 && given[m] == nullptr) continue;
        std::vector<std::string> c = from;
        if (given[m] != nullptr) c = replaced(c, "Output", {std::string("MINIMUM ") + given[m], "Output      1"});
        c.insert(c.end(), {"STEP  1  " + name, "      EXCAVATION " + depth, "      INSERTION CHECK", "", "END"});
        const std::vector<std::string> o = run(c);
        d.mm[m] = rowsAt(o, "0.00").front().disp;
        if (m == 0) d.listing = o;
      }
      return d;
    };
    const auto factor = [](const Dug& d, const char* f) {
      return Contains(d.listing, std::string(" Factor Of Safety  (Mp/Ma) =     ") + f);
    };
    // In kN at 3 m, held: the two runs within a few per cent.
    const Dug kn3 = dig(kn, "3", "0.1", "0.01", "자립 굴착 GL-3m");
    EXPECT_DOUBLE_EQ(kn3.mm[0], -30.70);
    EXPECT_DOUBLE_EQ(kn3.mm[1], -58.68);
    EXPECT_DOUBLE_EQ(kn3.mm[2], -58.74);
    EXPECT_TRUE(factor(kn3, "1.42"));
    EXPECT_LT(std::fabs(kn3.mm[2] / kn3.mm[1] - 1), 0.01);
    // In kN at 4 m, at its limit: further at each run, by far more.
    const Dug kn4 = dig(kn, "4", "0.1", "0.01", "자립 굴착 GL-4m");
    EXPECT_DOUBLE_EQ(kn4.mm[0], -48.89);
    EXPECT_DOUBLE_EQ(kn4.mm[1], -279.52);
    EXPECT_DOUBLE_EQ(kn4.mm[2], -417.87);
    EXPECT_TRUE(factor(kn4, "1.01"));
    EXPECT_GT(kn4.mm[2] / kn4.mm[1] - 1, 0.4);
    // The metric wall on either side of Mp/Ma = 1: at 4.0 m the two runs
    // within the few per cent that pass for held; at 4.1 m run off.
    const Dug at40 = dig(records, "4.0", "0.01", "0.001", "cantilever");
    EXPECT_DOUBLE_EQ(at40.mm[0], -48.87);
    EXPECT_DOUBLE_EQ(at40.mm[1], -275.94);
    EXPECT_DOUBLE_EQ(at40.mm[2], -281.25);
    EXPECT_TRUE(factor(at40, "1.01"));
    EXPECT_LT(std::fabs(at40.mm[2] / at40.mm[1] - 1), 0.05);
    const Dug at41 = dig(records, "4.1", "0.01", nullptr, "cantilever");
    EXPECT_DOUBLE_EQ(at41.mm[0], -53.26);
    EXPECT_DOUBLE_EQ(at41.mm[1], -5189.35);
    EXPECT_TRUE(factor(at41, "0.95"));
    // In kN at 6 m: metres.
    const Dug kn6 = dig(kn, "6", "0.1", nullptr, "자립 굴착 GL-6m");
    EXPECT_NEAR(kn6.mm[1], -94200, 50);  // -94.2 m
    expectFigures({"Mp/Ma = 1.42", GuideFigure(kn3.mm[0], 2) + ", " + GuideFigure(kn3.mm[1], 2) + " and " +
                                       GuideFigure(kn3.mm[2], 2, "mm"),
                   "`MINIMUM 0.1` and `0.01`", GuideFigure(kn4.mm[0], 2, "mm"),
                   GuideFigure(kn4.mm[1], 2, "mm with `MINIMUM 0.1`"), GuideFigure(kn4.mm[2], 2, "mm with `MINIMUM 0.01`"),
                   "4.0 m as a cantilever (Mp/Ma = 1.01)", GuideFigure(at40.mm[0], 2, "mm at the default"),
                   GuideFigure(at40.mm[1], 2, "mm with `MINIMUM 0.01`"),
                   GuideFigure(at40.mm[2], 2, "mm with `MINIMUM 0.001`"), "4.1 m (Mp/Ma = 0.95)",
                   GuideFigure(at41.mm[0], 2, "mm at the default"),
                   GuideFigure(at41.mm[1] / 1000, 2, "m with `MINIMUM 0.01`"),
                   GuideFigure(kn6.mm[1] / 1000, 1, "m with `MINIMUM 0.1`")});
  }
}

// SLOPE without its length takes a wedge 100 m long, as the guide warns:
// step 3 of the example moves much further than with a 10 m slope.
TEST(KdrRun, ASlopeWithoutItsLengthIsAHundredMetresLong) {
  const std::vector<std::string> example = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  for (const char* command : {"SLOPE 20", "SLOPE 20 100", "SLOPE 20 0"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> lines = example;
    lines.insert(lines.begin() + 31, std::string("      ") + command);
    KdrJob job;
    const std::string model = job.ModelFromLines(lines, "wall.dat");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    // 1.8 t/m3 x 100 m x tan 20 = 65.51 t/m2 at the wedge's far end.
    EXPECT_TRUE(Contains(ReadLines(Base(model) + ".out"), "  AT   X =  100.0   P =   65.51"));
  }
}

// A step line of a million characters (a paste gone wrong): its warning
// shows the line's start, cut, in the listing and in the box, not the
// whole line (which the window would take seconds to show).
TEST(KdrRun, AVeryLongStepLineIsCutInItsWarning) {
  std::vector<std::string> lines = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  ASSERT_EQ(lines[24], "");
  lines[24] = "      ZZZ " + std::string(1000000, 'A');
  KdrJob job;
  const std::string model = job.ModelFromLines(lines, "wall.dat");
  job.Config("1", model);
  ASSERT_EQ(job.Run(), 0);
  const std::string start = " ***** WARNING : UNKNOWN STEP COMMAND IN STEP 1, LINE 25 : ZZZ AAAA";
  const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
  const auto warning = std::find_if(listing.begin(), listing.end(),
                                    [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  ASSERT_NE(warning, listing.end());
  EXPECT_TRUE(warning->ends_with("A ... (THE LINE IS SKIPPED)")) << warning->substr(warning->size() - 60);
  EXPECT_LT(warning->size(), 300u);
  const std::vector<std::string> log = job.MessageLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_LT(log[1].size(), 2000u);
  EXPECT_EQ(log[0], "RUN SUMMARY : 2 WARNING(S), NOT CONVERGED : NONE");
}

// A pre-load the wall cannot take: 300 t on strut 1 of the example, its
// wall on a fixed toe without subgrade reaction (soils of modulus 0, one
// range warning) and a
// yield moment of 100 t.m, which the pass before step 2 exceeds whatever the
// section's stiffness. The listing names the pass "Step -2", apart from
// steps 2 and 3, and so do the run summary and its box. Steps 2 and 3 carry
// the pre-load of that unsolved pass on: each is reported not converged,
// the listing saying why (the pass, or the step's own reason where it is
// left unsolved itself).
TEST(KdrRun, AFailedPreloadPassIsNamedAsTheListingNamesIt) {
  std::vector<std::string> lines = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  ASSERT_GE(lines.size(), 24u);
  const auto change = [&lines](size_t line, const std::string& from, const std::string& to) {
    ASSERT_NE(lines[line].find(from), std::string::npos) << lines[line];
    lines[line].replace(lines[line].find(from), from.size(), to);
  };
  // Soils without subgrade reaction are written in the layer form (a layer
  // bottom first): a fifth value of 91 or less is read so.
  lines[3] = "           4     1.8      1       0       30     0           0         30     0";
  lines[5] = "           15    1.9      1       2       28     0           2         28     0";
  change(10, "1.5   32.64", "1.5   100");
  change(12, "3       30      0", "3       300     0");
  ASSERT_EQ(lines[23], "      EXCAVATION 2");
  lines.insert(lines.begin() + 23, "      BOTTOM FIXED");
  KdrJob job;
  const std::string model = job.ModelFromLines(lines, "wall.dat");
  job.Config("1", model);
  ASSERT_EQ(job.Run(), 0);
  const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
  EXPECT_TRUE(Contains(listing, "Calculation not converged in Step -2"));
  EXPECT_EQ(std::count_if(listing.begin(), listing.end(), [](const std::string& l) {
              return l.rfind(" ***** CALCULATION NOT CONVERGED IN STEP -2 BECAUSE THE WALL IS A MECHANISM", 0) == 0;
            }),
            1);
  const std::vector<std::string> log = job.MessageLog();
  ASSERT_GE(log.size(), 2u) << testing::PrintToString(log);
  for (const char* step : {"2", "3"}) {
    EXPECT_TRUE(Contains(listing, std::string(" ***** CALCULATION NOT CONVERGED IN STEP ") + step + " BECAUSE "))
        << step;
  }
  EXPECT_EQ(log[0], "RUN SUMMARY : 2 WARNING(S), NOT CONVERGED : -2 2 3");
  EXPECT_NE(log[1].find("Calculation not converged in Step -2"), std::string::npos) << log[1];
}

// The example as bundled: its wall falls short of the recommended embedment
// (0.81 against 1.2), which the summary counts as its one warning.
TEST(KdrRun, TheExampleSummaryCountsTheShortEmbedment) {
  KdrJob job;
  const std::string model =
      job.ModelFromFile(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat", "strutted-wall.dat");
  job.Config("1", model);
  ASSERT_EQ(job.Run(), 0);
  EXPECT_TRUE(Contains(ReadLines(Base(model) + ".out"), " Factor Of Safety  (Mp/Ma) =     0.81"));
  const std::vector<std::string> log = job.MessageLog();
  ASSERT_EQ(log.size(), 2u) << testing::PrintToString(log);
  EXPECT_EQ(log[0], "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE");
  EXPECT_NE(log[1].find("WALL DEPTH CHECK OF STEP 3 : FACTOR OF SAFETY (Mp/Ma) = 0.81, BELOW THE RECOMMENDED 1.2"),
            std::string::npos)
      << log[1];
}

// A stiffness that the solver cannot take: one box for the fault, naming
// the record that gives it and its value, however many rows it spoils.
TEST(KdrRun, ABadPivotNamesItsRecordInOneBox) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    const char* record;
  };
  std::vector<std::string> negativeModulus =
      ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  ASSERT_NE(negativeModulus[10].find("2.1E+07"), std::string::npos);
  negativeModulus[10].replace(negativeModulus[10].find("2.1E+07"), 7, "-2.1E+07");
  const Case cases[] = {
      {"negative wall modulus", negativeModulus, "WALL SECTION (VWALL) 1 : MODULUS = -2.1E+07, INERTIA = .000204"},
      {"strut of negative length", ReadLines(std::string(KADON_TEST_DATA) + "/engine/negative-strut.dat"),
       "STRUT 1 : SPRING = -8.386E+07 (AREA = .01198, LENGTH = -.001, SPACE = 3)"},  // E A / (space length)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KdrJob job;
    const std::string model = job.ModelFromLines(c.lines, "wall.dat");
    job.Config("1", model);
    EXPECT_EQ(job.Run(), 1);
    const std::vector<std::string> log = job.MessageLog();
    const auto boxes = std::count_if(log.begin(), log.end(), [](const std::string& line) {
      return line.find("Zero or Negative Diagonal") != std::string::npos;
    });
    EXPECT_EQ(boxes, 1) << testing::PrintToString(log);
    EXPECT_TRUE(Contains(log, c.record)) << testing::PrintToString(log);
    const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
    EXPECT_TRUE(Contains(listing, " ***** ERROR : ZERO OR NEGATIVE STIFFNESS AT EQUATION "));
    EXPECT_TRUE(Contains(listing, c.record));
  }
}

// The design block that kd writes after the last step lies inside the step
// section: its lines are the design program's and pass without a warning,
// while a misspelt command before it is still warned.
TEST(KdrRun, TheDesignBlockPassesInSilence) {
  const std::vector<std::string> ss1 = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/ss1.DAT");
  const auto design = std::find(ss1.begin(), ss1.end(), "DESIGN");
  ASSERT_NE(design, ss1.end());
  const auto end = std::find(design, ss1.end(), "END");
  ASSERT_NE(end, ss1.end());
  const std::vector<std::string> block(design, end);
  ASSERT_GT(block.size(), 5u);

  {
    SCOPED_TRACE("ss1.DAT as bundled");
    KdrJob job;
    const std::string model = job.ModelFromFile(std::string(KADON_SOURCE_DIR) + "/examples/ss1.DAT", "ss1.DAT");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    const std::vector<std::string> log = job.MessageLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "RUN SUMMARY : 0 WARNING(S), NOT CONVERGED : NONE") << testing::PrintToString(log);
    EXPECT_FALSE(Contains(ReadLines(Base(model) + ".out"), "UNKNOWN STEP COMMAND"));
  }

  std::vector<std::string> example = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  ASSERT_EQ(example.back(), "END");
  example.insert(example.end() - 1, block.begin(), block.end());
  struct Case {
    const char* what;
    bool misspelt;  // step 2's EXCAVATION 5 written EXAVATION 5
    const char* summary;
  } const cases[] = {
      {"the strutted example with the design block", false, "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE"},
      {"and a misspelt command", true, "RUN SUMMARY : 2 WARNING(S), NOT CONVERGED : NONE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = example;
    if (c.misspelt) {
      ASSERT_NE(lines[27].find("EXCAVATION 5"), std::string::npos);
      lines[27].replace(lines[27].find("EXCAVATION 5"), 12, "EXAVATION 5");
    }
    KdrJob job;
    const std::string model = job.ModelFromLines(lines, "wall.dat");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    const std::vector<std::string> log = job.MessageLog();
    ASSERT_EQ(log.size(), 2u) << testing::PrintToString(log);
    EXPECT_EQ(log[0], c.summary);
    // The real warnings only: the wall depth, and the misspelt command.
    EXPECT_NE(log[1].find("WALL DEPTH CHECK OF STEP 3"), std::string::npos) << log[1];
    const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
    const auto unknown = std::count_if(listing.begin(), listing.end(), [](const std::string& l) {
      return l.find("UNKNOWN STEP COMMAND") != std::string::npos;
    });
    EXPECT_EQ(unknown, c.misspelt ? 1 : 0);
    EXPECT_EQ(Contains(listing, " ***** WARNING : UNKNOWN STEP COMMAND IN STEP 2, LINE 28 : EXAVATION 5"), c.misspelt);
    // The design block is kept in the model as written.
    EXPECT_TRUE(Contains(ReadLines(model), "DESIGN"));
  }
}

// A model saved as UTF-8 still runs, with one warning that says how to
// convert it.
TEST(KdrRun, AUtf8ModelIsWarnedAbout) {
  const std::string source = ReadBytes(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  // Saved with and without a byte-order mark: the advised command, run in
  // the model's folder, gives the CP949 file back.
  for (const bool mark : {false, true}) {
    SCOPED_TRACE(mark ? "with a byte-order mark" : "without");
    KdrJob job;
    const std::string model = job.InModel("wall.dat");
    std::ofstream(model, std::ios::binary) << (mark ? "\xEF\xBB\xBF" : "") << Cp949ToUtf8(source);
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
    const std::string warning = " ***** WARNING IN INPUT FILE : " + model + " IS SAVED AS UTF-8.";
    size_t found = 0;
    for (const std::string& l : listing) found += l.rfind(warning, 0) == 0 ? 1 : 0;
    EXPECT_EQ(found, 1u);
    const std::vector<std::string> log = job.MessageLog();
    ASSERT_GE(log.size(), 2u) << testing::PrintToString(log);
    const std::string advice = "Convert the file with ";
    const size_t at = log[0].find(advice);
    ASSERT_NE(at, std::string::npos) << log[0];
    std::string command = log[0].substr(at + advice.size());
    command = command.substr(0, command.find('\t'));  // the log's next column, the answer
    EXPECT_NE(command.find("iconv -f UTF-8 -t CP949"), std::string::npos) << command;
    const std::string folder = job.ModelFolder();
    ASSERT_EQ(std::system(("cd '" + folder + "' && " + command).c_str()), 0) << command;
    EXPECT_EQ(ReadBytes(folder + "/CONVERTED.dat"), source);
    EXPECT_EQ(log[1], "RUN SUMMARY : 2 WARNING(S), NOT CONVERGED : NONE");
  }
  // The same file in CP949 gets no such warning.
  KdrJob plain;
  const std::string cp949 = plain.ModelFromFile(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat",
                                                "wall.dat");
  plain.Config("1", cp949);
  ASSERT_EQ(plain.Run(), 0);
  EXPECT_FALSE(Contains(ReadLines(Base(cp949) + ".out"), "UTF-8"));
}

// kadon.cfg edited in a UTF-8 editor: line 9 names a model in a Hangul
// folder that exists only in the UTF-8 reading. The configuration error
// says so and how to convert the file; nothing is run or written.
TEST(KdrStart, ALine9SavedAsUtf8IsNamed) {
  KdrJob job;
  const std::string folder = job.ModelFolder() + "/1차 현장";
  std::filesystem::create_directories(folder);
  const std::string model = folder + "/wall.dat";
  std::filesystem::copy_file(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat", model);
  const std::string cfg = job.InHome("kadon.cfg");
  std::ofstream(cfg, std::ios::binary) << "Notepad.exe\r\nM.exe\r\n\r\n\r\n\r\n1\r\nx 0 0\r\ny 1 1\r\n" << model
                                       << "\r\n";
  EXPECT_EQ(job.Run(), 1);
  const std::vector<std::string> log = job.MessageLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("\tError In Configuration File, Kadon.cfg\\r\\n" + cfg + ": line 9 names "), std::string::npos)
      << log[0];
  EXPECT_NE(log[0].find("\\r\\nline 9 was saved as UTF-8; as UTF-8 it names " + model +
                        ", which exists. The suite reads CP949: iconv -f UTF-8 -t CP949 " + cfg + "\t"),
            std::string::npos)
      << log[0];
  EXPECT_FALSE(std::filesystem::exists(folder + "/wall.out"));
}

// The guide's clauses on a soil value not known yet, each a run of the
// bundled example with one soil's values line changed: the line is quoted
// as written, the run warns of what the clause says and of nothing else,
// and the clause that quotes the line (its sentence, or the part of one
// between semicolons) gives the wall's top in step 1 as the listing gives
// it, or the error that stops the run, or what it says of a run that moves
// as the file.
TEST(KdrRun, TheGuidesSoilValuesNotKnownAreRunsOfTheExample) {
  const std::string guide = test::JoinedText(std::string(KADON_SOURCE_DIR) + "/docs/model-file.md");
  const std::vector<std::string> example = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  ASSERT_GE(example.size(), 6u);
  ASSERT_EQ(example[3].find("1.8      1       0       30     2000"), 11u);
  ASSERT_EQ(example[5].find("1.9      1       2       28     4000"), 11u);
  const std::string rsub = " ***** WARNING : RANGE OF PARAMETER IN SOIL DATA : SOIL 1 SUBMERGED UNIT WEIGHT = 0 (.1 TO 2)";
  const struct Case {
    size_t line;         // the values line changed: 3 the sand's, 5 the weathered soil's
    const char* values;  // as the guide quotes it
    double top;          // the top's displacement in step 1 (mm); NAN: not quoted
    std::vector<std::string> warnings;  // each listing warning, from its start (none: the run warns of nothing)
    const char* refusal = nullptr;      // the run stops with this error
    const char* says = nullptr;         // what the clause says of a run without a figure
  } cases[] = {
      {3, "0 1 0 30 2000 0 30 2000", -7.92, {rsub}},
      {3, "0 0 0 30 2000 0 30 2000", NAN,
       {" ***** WARNING : RANGE OF PARAMETER IN SOIL DATA : SOIL 1 UNIT WEIGHT = 0 (.5 TO 3) AND 1 MORE"}, nullptr,
       "weightless"},
      {3, "1.8 1 0 0 2000 0 0 2000", -96.58, {}},
      {3, "1.8 1 - - 2000 - - 2000", -96.58, {}},
      {5, "1.9 1 0 28 4000 0 28 4000", -46.99, {}},
      {3, "1.8 1 0 30 -", -81.17, {rsub + " AND 2 MORE"}},
      {3, "1.8 1 0 30 - 0 30 2000", NAN, {rsub + " AND 3 MORE"},
       "FRICTION ANGLE 250.0 OF SOIL 1 AT NODE 2 (0.50 M) MUST BE AT LEAST 0 AND BELOW 90 DEGREES"},
      {3, "1.8 0 0 30 2000 0 30 2000", -16.30, {rsub}, nullptr, "moves as written"},
      {3, "1.8 - 0 30 2000 0 30 2000", -16.30, {rsub}, nullptr, "moves as written"},
      {5, "1.9 1 2 28 4000 - - -", -16.30, {}, nullptr, "runs as the file"},
      {3, "1.8 t/m3 1 0 30 2000 0 30 2000", -7.92, {rsub}},
      {3, "1.8 1 0 30 2000 t/m3 0 30 2000", -16.47, {}},
      {3, "1.8 t/m3 1 t/m3 0 t/m2 30 deg 2000 t/m3", -2.33, {rsub + " AND 1 MORE"}},
      // The layer form, quoted where the guide speaks of it.
      {3, "4.0 1.8 1 0 30 2000 0 30 6000", NAN, {}},
  };
  const std::vector<std::string> clauses =
      test::SectionClauses(std::string(KADON_SOURCE_DIR) + "/docs/model-file.md", "### Soil values not known yet");
  ASSERT_FALSE(clauses.empty());
  // The one clause of the section that quotes a values line.
  const auto clauseOf = [&clauses](const char* values) {
    std::vector<std::string> quoting;
    for (const std::string& clause : clauses) {
      if (clause.find(std::string("`") + values + "`") != std::string::npos) quoting.push_back(clause);
    }
    EXPECT_EQ(quoting.size(), 1u) << "clauses quoting `" << values << "`";
    return quoting.empty() ? std::string() : quoting.front();
  };
  // The top's displacement in step 1: the first row of the first table of
  // results.
  const auto topInStepOne = [](const std::vector<std::string>& listing) {
    bool inTable = false;
    for (const std::string& l : listing) {
      if (l.find("RESULTANTS OF PRESSURE") != std::string::npos) inTable = true;
      std::istringstream in(l);
      std::string node, depth;
      double press = 0, disp = 0;
      if (inTable && (in >> node >> depth >> press >> disp) && node == "1" && depth == "0.00") return disp;
    }
    return std::nan("");
  };
  {
    KdrJob job;
    const std::string model = job.ModelFromLines(example, "wall.dat");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    const double top = topInStepOne(ReadLines(Base(model) + ".out"));
    EXPECT_DOUBLE_EQ(top, -16.30);
    EXPECT_TRUE(test::QuotesFigure(guide, test::GuideFigure(top, 2, "mm in step 1 as the file stands")));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    EXPECT_NE(guide.find(std::string("`") + c.values + "`"), std::string::npos);
    std::vector<std::string> lines = example;
    lines[c.line] = std::string("           ") + c.values;
    KdrJob job;
    const std::string model = job.ModelFromLines(lines, "wall.dat");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), c.refusal != nullptr ? 1 : 0);
    const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
    std::vector<std::string> warnings;
    for (const std::string& l : listing) {
      if (l.rfind(" ***** WARNING", 0) == 0) warnings.push_back(l);
    }
    EXPECT_EQ(warnings, c.warnings);
    const bool quoted = !std::isnan(c.top) || c.refusal != nullptr || c.says != nullptr;
    const std::string clause = quoted ? clauseOf(c.values) : std::string();
    if (c.says != nullptr) {
      EXPECT_NE(clause.find(c.says), std::string::npos) << clause;
    }
    if (c.refusal != nullptr) {
      EXPECT_TRUE(Contains(listing, std::string(" ***** ERROR IN SOIL DATA : ") + c.refusal));
      EXPECT_NE(clause.find(std::string("`") + c.refusal), std::string::npos) << clause;
      continue;
    }
    const double top = topInStepOne(listing);
    if (std::isnan(c.top)) {
      // Weightless, the sand pushes nothing: the wall stands. In the
      // layer form, the sand's bottom values alone change.
      EXPECT_DOUBLE_EQ(top, c.line == 3 && c.values[0] == '0' ? 0.0 : -16.30);
      continue;
    }
    EXPECT_DOUBLE_EQ(top, c.top);
    if (c.top != -16.30) {
      EXPECT_TRUE(test::QuotesFigure(clause, test::GuideFigure(top, 2, "mm"))) << top << " in: " << clause;
    }
  }
}

// The guide's clauses on a soil whose values are not given, beside a
// profile that does not use it: a lens met in one borehole, written as soil
// 3 of the bundled example, its values left for later. Past the profile's
// 2 layers the run is refused with the reason the guide quotes, as for a
// row of zeros; within a profile of 3 layers it runs, and rewrites its
// layer only when the SOIL group stands after the PROFILE group; without a
// PROFILE group (the soils in the layer form) it is not refused either.
TEST(KdrRun, TheGuidesSoilLeftForLaterBesideTheProfileIsARunOfTheExample) {
  using Lines = std::vector<std::string>;
  const Lines example = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  ASSERT_GE(example.size(), 11u);
  ASSERT_EQ(example[2].rfind("SOIL   1", 0), 0u);
  ASSERT_EQ(example[5].find("1.9      1       2       28     4000"), 11u);
  ASSERT_EQ(example[7].rfind("PROFILE   1    4", 0), 0u);
  ASSERT_EQ(example[8].rfind("          2    15        2      2", 0), 0u);
  ASSERT_EQ(example[10].rfind("VWALL", 0), 0u);
  const std::string lens = "       3   렌즈 (BH-2)";
  const auto join = [](std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const Lines head(example.begin(), example.begin() + 2);       // the title and an empty line
  const Lines soils(example.begin() + 2, example.begin() + 6);  // soils 1 and 2
  const Lines rest(example.begin() + 10, example.end());        // the wall, struts, settings and steps
  // The profile of 3 layers: soil 2 down to 12 m and, below it, to 15 m.
  const Lines threeLayers = {example[7], "          2    12        2      2", "          3    15        2      2"};
  const Lines twoLayers(example.begin() + 7, example.begin() + 9);
  const Lines layerForm = {example[2], "           4.0 1.8 1 0 30 2000 0 30 2000", example[4],
                           "           15 1.9 1 2 28 4000 2 28 4000"};
  struct Case {
    const char* name;
    Lines model;
    const char* refusal;      // the error that stops the run; nullptr: the run goes on
    const char* reason;       // the part of it the guide's clause quotes
    bool end;                 // quoted from its end ("… " before the part)
    Lines listed;             // lines of the listing
    const char* profileWarning;  // the profile's warning; nullptr: none
  };
  const Case cases[] = {
      {"the lens past the profile's layers", join({head, soils, {lens, ""}, twoLayers, {""}, rest}),
       "SOIL DATA : SOIL 3 HAS NO VALUES, LINE 7 : 3   렌즈 (BH-2) (NO ROW OF NUMBERS FOLLOWS ITS NAME LINE: WITH "
       "EVERY VALUE 0 IT WOULD DEFINE PROFILE LAYER 3, BEYOND THE 2 LAYERS OF THE PROFILE)",
       "WITH EVERY VALUE 0 IT WOULD DEFINE PROFILE LAYER 3, BEYOND THE 2 LAYERS OF THE PROFILE", true, {}, nullptr},
      {"the lens written after the profile", join({head, twoLayers, {""}, soils, {lens, ""}, rest}),
       "SOIL DATA : SOIL 3 HAS NO VALUES, LINE 10 : 3   렌즈 (BH-2) (NO ROW OF NUMBERS FOLLOWS ITS NAME LINE: WITH "
       "EVERY VALUE 0 IT WOULD DEFINE PROFILE LAYER 3, BEYOND THE 2 LAYERS OF THE PROFILE)",
       "WITH EVERY VALUE 0 IT WOULD DEFINE PROFILE LAYER 3, BEYOND THE 2 LAYERS OF THE PROFILE", true, {}, nullptr},
      {"a row of zeros past the profile's layers",
       join({head, soils, {lens, "           0 0 0 0 0 0 0 0", ""}, twoLayers, {""}, rest}),
       "SOIL DATA : SOIL 3 DEFINES A PROFILE LAYER BEYOND THE 2 LAYERS OF THE PROFILE",
       "SOIL 3 DEFINES A PROFILE LAYER BEYOND THE 2 LAYERS OF THE PROFILE", false, {}, nullptr},
      // The profile's row of layer 3 comes after the soil and stands.
      {"the lens within the profile, the soils first", join({head, soils, {lens, ""}, threeLayers, {""}, rest}),
       nullptr, nullptr, false, {"      3      12.00     15.00          2           2"}, nullptr},
      // The soil comes last: layer 3 is its own, ending at 0 m (drawn down
      // to the wall's bottom at 10 m).
      {"the lens within the profile, the soils after it", join({head, threeLayers, {""}, soils, {lens, ""}, rest}),
       nullptr, nullptr, false, {"      3      12.00     10.00          3           3"},
       " ***** WARNING : PROFILE MODEL DATA (LAYER 3 ENDS AT 0 M, ABOVE ITS TOP AT 12 M (THE BOTTOM OF LAYER 2))"},
      // Without a PROFILE group the profile has a layer per soil.
      {"the lens without a profile group", join({head, layerForm, {lens, ""}, rest}), nullptr, nullptr, false,
       {"      3      15.00     10.00          3           3"},
       " ***** WARNING : PROFILE MODEL DATA (LAYER 3 ENDS AT 0 M, ABOVE ITS TOP AT 15 M (THE BOTTOM OF LAYER 2))"},
  };
  const auto clauseWith = [](const std::string& text) {
    return GuideClauseWith("### Soil values not known yet", text);
  };
  // The clause of the refusal says when it comes, the next what a soil
  // within the profile does to its layer.
  const std::string refused = clauseWith("BEYOND THE 2 LAYERS OF THE PROFILE`");
  EXPECT_NE(refused.find("the model has a `PROFILE` group and the soil's number is above its last layer's"),
            std::string::npos)
      << refused;
  const std::string within = clauseWith("rewrites that layer");
  EXPECT_NE(within.find("(its own soil on both sides, the bottom at 0 m), unless a `PROFILE` row of the layer "
                        "stands after it"),
            std::string::npos)
      << within;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KdrJob job;
    const std::string model = job.ModelFromLines(c.model, "wall.dat");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), c.refusal != nullptr ? 1 : 0);
    const std::vector<std::string> listing = ReadLines(Base(model) + ".out");
    if (c.refusal != nullptr) {
      EXPECT_EQ(std::count(listing.begin(), listing.end(), std::string(" ***** ERROR IN ") + c.refusal), 1);
      const std::vector<std::string> log = job.MessageLog();
      ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
      EXPECT_NE(log[0].find(std::string("\t") + c.refusal + "\t"), std::string::npos) << log[0];
      // The guide quotes the reason as the run gives it: the error's end,
      // or the error after the table's name.
      const std::string refusal = c.refusal;
      const std::string reason = c.reason;
      const std::string tail = c.end ? reason + ")" : reason;
      ASSERT_GE(refusal.size(), tail.size());
      EXPECT_EQ(refusal.substr(refusal.size() - tail.size()), tail);
      EXPECT_NE(refused.find("`" + std::string(c.end ? "… " : "") + reason + "`"), std::string::npos) << refused;
      continue;
    }
    EXPECT_FALSE(Contains(listing, "ERROR"));
    EXPECT_EQ(listing.back(), "\f");  // the run went to its end
    // The soil runs on zeros, told with its line.
    EXPECT_TRUE(Contains(listing, " ***** WARNING : SOIL 3 HAS NO VALUES, LINE ")) << c.name;
    for (const std::string& line : c.listed) EXPECT_TRUE(Contains(listing, line)) << line;
    EXPECT_EQ(Contains(listing, " ***** WARNING : PROFILE MODEL DATA"), c.profileWarning != nullptr);
    if (c.profileWarning != nullptr) {
      EXPECT_EQ(std::count(listing.begin(), listing.end(), std::string(c.profileWarning)), 1);
    }
  }
}

// The guide's clauses on a soil table with gaps: six soils of a boring log
// numbered 3, 1, 5, 2, 8, 7, written so, under a PROFILE group that names
// them. The run reads the table by number: the listing's soil table holds
// soils 1 to 8 in number order, 4 and 6 (which no row gives) rows of zeros
// without a name, warned once in the listing and the run summary; a layer
// that names soil 4 runs on its zeros, told by that one warning.
TEST(KdrRun, TheGuidesSoilTableWithGapsIsARunOfABoringLog) {
  const std::vector<std::string> soils = {
      "SOIL   3   매립토",      "           1.8  1    0   25  1500   0   25  1500",
      "       1   실트질 모래", "           1.8  1    0   30  2000   0   30  2000",
      "       5   풍화토",      "           1.9  1    2   28  4000   2   28  4000",
      "       2   점토 렌즈",   "           1.7  .7   3   0   1500   3   0   1500",
      "       8   풍화암",      "           2.0  1.1  3   33  8000   3   33  8000",
      "       7   연암",        "           2.2  1.2  10  35  20000  10  35  20000",
  };
  const auto model = [&](const char* secondLayer) {
    std::vector<std::string> lines = {"PROJECT    시추공 BH-3 흙막이", ""};
    lines.insert(lines.end(), soils.begin(), soils.end());
    const std::vector<std::string> rest = {
        "",
        "PROFILE   1    2         3      3",
        secondLayer,
        "          3    12        5      5",
        "          4    16        8      8",
        "          5    20        7      7",
        "",
        "VWALL   1    18      .01198           .000204        2.1E+07     1.5      .3     1.5   32.64",
        "",
        "STRUT   1    1.5     .01198           20             3       30      0       0       0",
        "        2    4.5     .01198           20             3       0       0       0       0",
        "",
        "Division    .5",
        "Output      1",
        "",
        "STEP  1  1차 굴착 GL-2.0m",
        "      EXCAVATION 2",
        "",
        "STEP  2  1단 버팀보 및 2차 굴착 GL-5.0m",
        "      CONSTRUCTION STRUT 1",
        "      EXCAVATION 5",
        "",
        "STEP  3  2단 버팀보 및 최종 굴착 GL-8.0m",
        "      CONSTRUCTION STRUT 2",
        "      EXCAVATION 8",
        "",
        "END"};
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
  };
  const std::string warning =
      "WARNING : RANGE OF PARAMETER IN SOIL DATA : SOIL 4 UNIT WEIGHT = 0 (.5 TO 3) AND 7 MORE";
  const auto clauseWith = [](const std::string& text) { return GuideClauseWith("## Before you start", text); };
  const std::string listed = clauseWith("`" + warning + "`");
  for (const char* words : {"soils written 3, 1, 5, 2, 8, 7", "holds soils 1 to 8 in number order",
                            "soils 4 and 6, which no row gives, stand there as rows of zeros without a name",
                            "the run warns once, in the listing and in its summary"}) {
    EXPECT_NE(listed.find(words), std::string::npos) << words << " in: " << listed;
  }
  const std::string named = clauseWith("A layer that names soil 4 or 6");
  EXPECT_NE(named.find("runs on those zeros, told by that warning alone"), std::string::npos) << named;

  for (const char* secondLayer : {"          2    6         1      1", "          2    6         4      4"}) {
    SCOPED_TRACE(secondLayer);
    KdrJob job;
    const std::string path = job.ModelFromLines(model(secondLayer), "boring log.dat");
    job.Config("1", path);
    ASSERT_EQ(job.Run(), 0);
    const std::vector<std::string> listing = ReadLines(Base(path) + ".out");
    std::vector<std::string> warnings;
    for (const std::string& l : listing) {
      if (l.find("WARNING") != std::string::npos) warnings.push_back(l);
    }
    EXPECT_EQ(warnings, (std::vector<std::string>{" ***** " + warning}));
    EXPECT_FALSE(Contains(listing, "ERROR"));
    EXPECT_EQ(listing.back(), "\f");  // the run went to its end
    EXPECT_TRUE(Contains(job.MessageLog(), "RUN SUMMARY : 1 WARNING(S), NOT CONVERGED : NONE\\r\\n" + warning));
    // The soil table: each number's line, its name after it, then its top
    // and bottom rows; 4 and 6 without a name, all zeros.
    const std::vector<std::pair<int, const char*>> table = {
        {1, "실트질 모래"}, {2, "점토 렌즈"}, {3, "매립토"}, {4, ""},
        {5, "풍화토"},      {6, ""},          {7, "연암"},   {8, "풍화암"}};
    const auto head = std::find(listing.begin(), listing.end(), ">> SOIL PROPERTY DATA <<");
    ASSERT_NE(head, listing.end());
    auto at = head;
    for (const auto& [number, name] : table) {
      SCOPED_TRACE(number);
      const std::string numberText = "   " + std::to_string(number) + " ";
      at = std::find_if(at, listing.end(), [&](const std::string& l) { return l.rfind(numberText, 0) == 0; });
      ASSERT_NE(at, listing.end());
      ASSERT_LE(at + 2, listing.end() - 1);
      const std::string rest = TrimBlanks(at->substr(numberText.size()));
      EXPECT_EQ(rest, name);
      const bool zeros = std::string(name).empty();
      EXPECT_EQ(*(at + 1) == " Top :    0.00     0.00     0.00      0.0         0.0", zeros) << *(at + 1);
      EXPECT_EQ(*(at + 2) == " Bot :    0.00     0.00     0.00      0.0         0.0", zeros) << *(at + 2);
      at += 3;
    }
  }
}

// The guide's equilibrium check, done as the guide says on walls of every
// kind of width and support: the table of revised earth pressures of output
// level 2 with every node listed, `Net Earth Press` + `Water Press` +
// `Other Press` integrated over the wall (trapezoids between the listed
// nodes; `Revised Earth Press` at a support's node), the nodes at and below
// the excavation level times active width / spacing. In every construction
// step the integral equals the support forces per metre normal to the wall
// (React / spacing for a strut, React x cos a / spacing for an anchor) to
// 0.01 t/m and 0.1 %, 0 without a support. The factor taken only below the
// excavation level misses that in some step of a narrow wall.
TEST(KdrRun, TheGuidesEquilibriumCheckBalancesTheSupports) {
  const std::string guide = test::JoinedText(std::string(KADON_SOURCE_DIR) + "/docs/model-file.md");
  EXPECT_NE(guide.find("at and below the excavation level times active width / spacing"), std::string::npos);
  const std::vector<std::string> example = ReadLines(std::string(KADON_SOURCE_DIR) + "/examples/strutted-wall.dat");
  const std::string narrow = "VWALL   1    10      .01198           .000204        2.1E+07     2.0      .3     1.2   0";
  const struct Case {
    const char* what;
    const char* vwall;  // nullptr: as the example (active width = spacing)
    bool anchors;       // the struts (spacing 3) made anchors at 30 degrees, spacing 2
    double factor;      // active width / spacing
  } cases[] = {
      {"the example", nullptr, false, 1.0},
      {"active width 1.2 at spacing 2.0", narrow.c_str(), false, 0.6},
      {"anchors on that wall", narrow.c_str(), true, 0.6},
  };
  bool belowAloneMisses = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> l;
    for (const std::string& line : example) {
      if (line.rfind("VWALL", 0) == 0 && c.vwall != nullptr) {
        l.push_back(c.vwall);
      } else if (line.rfind("Output", 0) == 0) {
        l.insert(l.end(), {"Output      2", "Point Plus ALL"});
      } else if (c.anchors && line.rfind("STRUT   1", 0) == 0) {
        l.push_back("ANCHOR  1    1.5     .0006    30     10     2     30     0     0");
      } else if (c.anchors && line.rfind("        2    4.5", 0) == 0) {
        l.push_back("        2    4.5     .0006    30     10     2     0      0     0");
      } else if (c.anchors && line.find("CONSTRUCTION STRUT") != std::string::npos) {
        l.push_back(std::regex_replace(line, std::regex("STRUT"), "ANCHOR"));
      } else {
        l.push_back(line);
      }
    }
    KdrJob job;
    const std::string model = job.ModelFromLines(l, "wall.dat");
    job.Config("1", model);
    ASSERT_EQ(job.Run(), 0);
    // Per step: the pressure rows (depth, revised, net, water, other), the
    // excavation depth and the support forces per metre normal to the wall
    // by the depth of their node.
    struct Step {
      std::vector<std::array<double, 5>> rows;
      double excavation = -1;
      std::map<double, double> supports;
    };
    std::map<int, Step> steps;
    int step = 0;
    bool pressures = false, resultants = false;
    const double cosine = std::cos(30 * 3.14159265358979 / 180);
    for (const std::string& line : ReadLines(Base(model) + ".out")) {
      if (const size_t at = line.find("Step No."); at != std::string::npos) step = std::atoi(line.c_str() + at + 8);
      if (line.rfind("REVISED EARTHPRESSURE,FINAL LOAD AND REVISED SPRING CONSTANT", 0) == 0) pressures = true;
      if (line.rfind("Note 1)", 0) == 0) pressures = resultants = false;
      if (line.rfind("EXCAVATION DEPTH =", 0) == 0) {
        steps[step].excavation = std::atof(line.c_str() + 18);
        resultants = true;
      }
      std::istringstream in(line);
      double v[13] = {};
      if (pressures && (in >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5] >> v[6] >> v[7] >> v[8] >> v[9] >> v[10] >>
                        v[11] >> v[12])) {
        steps[step].rows.push_back({v[1], v[3], v[5], v[8], v[9]});
      }
      std::smatch m;
      static const std::regex support(R"(^\s*\d+\s+([0-9.]+)\s.*?(-?[0-9.]+)\((ST|AN) )");
      if (resultants && std::regex_search(line, m, support)) {
        const double react = std::stod(m[2]);
        steps[step].supports[std::stod(m[1])] = m[3] == "AN" ? react * cosine / 2 : react / 3;
      }
    }
    int checked = 0;
    for (const auto& [number, s] : steps) {
      if (number < 1) continue;  // the pass of the initial strut loads
      SCOPED_TRACE("step " + std::to_string(number));
      ASSERT_GE(s.rows.size(), 20u);
      ASSERT_GT(s.excavation, 0);
      double forces = 0;
      for (const auto& [depth, force] : s.supports) forces += force;
      // The pressure at each listed node, the factor from the node on.
      const auto integral = [&](bool atTheLevel) {
        double sum = 0, lastDepth = 0, lastPressure = 0;
        for (size_t i = 0; i < s.rows.size(); ++i) {
          const auto& [depth, revised, net, water, other] = s.rows[i];
          double p = (s.supports.count(depth) != 0 ? revised : net) + water + other;
          if (atTheLevel ? depth >= s.excavation - 1e-6 : depth > s.excavation + 1e-6) p *= c.factor;
          if (i > 0) sum += (depth - lastDepth) * (p + lastPressure) / 2;
          lastDepth = depth;
          lastPressure = p;
        }
        return sum;
      };
      const double tolerance = 0.01 + 0.001 * forces;
      EXPECT_NEAR(integral(true), forces, tolerance);
      if (std::fabs(integral(false) - forces) > tolerance) belowAloneMisses = true;
      ++checked;
    }
    EXPECT_EQ(checked, 3);
  }
  EXPECT_TRUE(belowAloneMisses);
}

}  // namespace
}  // namespace kadon

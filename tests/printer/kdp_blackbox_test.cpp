// kdp run as the main program starts it: a program folder (KADON_HOME) with
// kadon.cfg, headless on a pinned screen, unattended, boxes logged, every
// document printed to numbered PDF files.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/printer/printtest.h"

extern char** environ;

namespace kadon::kdp {
namespace {

struct KdpRun {
  int status = -1;
  std::vector<std::string> messages;
  std::vector<std::string> pdfs;
};

KdpRun RunKdp(const test::PrintJob& job, const std::string& pdfPattern = "") {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v = *e;
    if (v.rfind("KADON_", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0) continue;
    env.push_back(v);
  }
  const std::string log = job.dir / "messages.log";
  env.push_back("KADON_HOME=" + job.home);
  env.push_back("KADON_UNATTENDED=1");
  env.push_back("KADON_MSGLOG=" + log);
  env.push_back("KADON_PRINT_TO_FILE=" + (pdfPattern.empty() ? job.dir / "job-%d.pdf" : pdfPattern));
  env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + std::string(KADON_TEST_DATA) +
                "/kdr/screen-1280x1024.json");
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string program = std::string(KADON_BIN_DIR) + "/kdp";
  char* argv[] = {program.data(), nullptr};
  KdpRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.messages = test::LogLines(log);
  for (int n = 1; std::filesystem::exists(job.dir / ("job-" + std::to_string(n) + ".pdf")); ++n)
    run.pdfs.push_back(job.dir / ("job-" + std::to_string(n) + ".pdf"));
  return run;
}

TEST(KdpBlackBox, PrintsEveryStepAndRewritesLinesSevenAndEight) {
  test::PrintJob job(test::ExcSteps(6));
  const KdpRun run = RunKdp(job);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.messages.empty());
  EXPECT_EQ(run.pdfs.size(), 6u);
  std::vector<std::string> expected = job.CfgLines();
  expected[6] = "인쇄   10      10";
  expected[7] = "확대   1      1";
  EXPECT_EQ(test::ReadUtf8Lines(job.Cfg()), expected);
}

// A PDF file that cannot be written whole (a full disk: the file is a link
// to /dev/full) is a failed print: the box of a failed print start names
// the file and the reason, the other documents are printed, and the
// unattended run ends with status 1.
TEST(KdpBlackBox, APdfFileThatCannotBeWrittenIsAFailedPrint) {
  test::PrintJob job(test::ExcSteps(3));
  const std::string full = job.dir / "job-1.pdf";
  std::filesystem::create_symlink("/dev/full", full);
  const KdpRun run = RunKdp(job);
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.messages.size(), 1u) << ::testing::PrintToString(run.messages);
  EXPECT_TRUE(run.messages[0].starts_with("kdp\tmsgbox\texclamation ok\t인쇄를 시작할 수 없습니다: " + full + " ("))
      << run.messages[0];
  EXPECT_EQ(run.pdfs.size(), 3u);
}

// One failed PDF fails alone: in a print of 30 steps whose second file
// cannot be written (a full disk) or is a folder, the other 29 are written
// whole, one box names the file and the reason, and kdp ends with status 1.
TEST(KdpBlackBox, AFailedPdfFailsAloneInALongPrint) {
  struct Case {
    const char* what;
    bool folder;
    const char* reason;
  } const cases[] = {
      {"a full disk", false, "("},
      {"a folder in the file's place", true, "(Is a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PrintJob job(test::ExcSteps(30));
    const std::string second = job.dir / "job-2.pdf";
    if (c.folder) {
      std::filesystem::create_directory(second);
    } else {
      std::filesystem::create_symlink("/dev/full", second);
    }
    const KdpRun run = RunKdp(job);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.messages.size(), 1u) << ::testing::PrintToString(run.messages);
    EXPECT_TRUE(run.messages[0].starts_with("kdp\tmsgbox\texclamation ok\t인쇄를 시작할 수 없습니다: " + second +
                                            " " + c.reason))
        << run.messages[0];
    ASSERT_EQ(run.pdfs.size(), 30u);
    for (size_t k = 0; k < run.pdfs.size(); ++k) {
      if (k == 1) continue;
      const std::string bytes = kadon::test::ReadBytes(run.pdfs[k]);
      EXPECT_NE(bytes.find("%%EOF", bytes.size() > 64 ? bytes.size() - 64 : 0), std::string::npos) << run.pdfs[k];
    }
  }
}

// The results that are not one whole run's are told as the viewer tells
// them, in one box naming the files, and kdp ends with status 1 as the
// viewer does after the same box: a graphic result file with fewer steps
// than its run summary counts (cut), with more (another run's summary), or
// a run summary that is there but cannot be read. The steps the file holds
// can still be printed.
TEST(KdpBlackBox, ResultsThatAreNotOneRunsAreToldAndEndWithStatusOne) {
  struct Case {
    const char* what;
    std::vector<std::string> kd3;  // its lines; empty: a folder in its place
    const char* told;              // "{kd2}" and "{kd3}" stand for the files
  } const cases[] = {
      {"fewer steps", {"TEST WALL", " 4   5   0   1   0 "},
       "{kd2}: the file holds 2 of the 4 steps that {kd3} counts; the file may be cut"},
      {"more steps", {"TEST WALL", " 1   5   0   1   0 "},
       "{kd2}: the file holds 2 steps, more than the 1 that {kd3} counts; the two files are not of one run"},
      {"a run summary that cannot be read", {},
       "{kd3}: the run summary cannot be read (Is a directory); the steps of {kd2} cannot be checked against it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PrintJob job(test::ExcSteps(2));
    const std::string kd3 = job.model + "/t1.kd3";
    if (c.kd3.empty()) {
      std::filesystem::create_directory(kd3);
    } else {
      test::WriteCp949Lines(kd3, c.kd3);
    }
    std::string told = c.told;
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"{kd2}", job.kd2}, {"{kd3}", kd3}}) {
      for (size_t at = told.find(key); at != std::string::npos; at = told.find(key)) told.replace(at, key.size(), value);
    }
    const KdpRun run = RunKdp(job);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.messages.size(), 1u) << ::testing::PrintToString(run.messages);
    EXPECT_NE(run.messages[0].find(told), std::string::npos) << run.messages[0];
    EXPECT_EQ(run.pdfs.size(), 2u);
  }
  // Files of one run: no box, status 0.
  test::PrintJob job(test::ExcSteps(2));
  test::WriteCp949Lines(job.model + "/t1.kd3", {"TEST WALL", " 2   5   1   1   0 "});
  const KdpRun run = RunKdp(job);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.messages.empty()) << ::testing::PrintToString(run.messages);
  // No run summary at all: nothing to compare, and the print program needs
  // nothing else of it; every step is printed without a box (the viewer,
  // which takes the bound of its step blocks from the summary, shows none).
  test::PrintJob without(test::ExcSteps(2));
  std::filesystem::remove(without.model + "/t1.kd3");
  const KdpRun alone = RunKdp(without);
  EXPECT_EQ(alone.status, 0);
  EXPECT_TRUE(alone.messages.empty()) << ::testing::PrintToString(alone.messages);
  EXPECT_EQ(alone.pdfs.size(), 2u);
}

// A step block one of whose tables is short of a line (the lines after it
// moved up) is no block of the run: kdp refuses the file at its start, as
// the viewer does, with one box that names the file, the block and the
// table, and ends with status 1.
// Lines in another order, each record once, are a whole table.
TEST(KdpBlackBox, AStepBlockWhoseTableIsShortIsTold) {
  struct Case {
    const char* what;
    int node;      // the node line of block 2 dropped (1-based); 0: none
    bool reorder;  // block 2's node lines in reverse order
    int status;
    const char* told;  // part of the box; "" none
  } const cases[] = {
      // The element line 1 completes the node table, the lines move up: the
      // strut line stands where the last element line was expected.
      {"the first node line dropped", 1, false, 1,
       "line 40, element line 4 of 4, holds 2 values where at least 5 are expected"},
      {"the third node line dropped", 3, false, 1,
       "line 36, node line 5 of 5, names record 1, which an earlier line named: the table is short of a line"},
      {"the last node line dropped", 5, false, 1,
       "line 36, node line 5 of 5, names record 1, which an earlier line named: the table is short of a line"},
      {"the node lines in reverse order", 0, true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PrintJob job(test::ExcSteps(3));
    std::vector<test::BlockSpec> blocks = test::ExcSteps(3);
    if (c.node > 0) blocks[1].nodes.erase(blocks[1].nodes.begin() + (c.node - 1));
    if (c.reorder) std::reverse(blocks[1].nodes.begin(), blocks[1].nodes.end());
    job.WriteKd2(blocks);
    const KdpRun run = RunKdp(job);
    EXPECT_EQ(run.status, c.status);
    if (*c.told == '\0') {
      EXPECT_TRUE(run.messages.empty()) << ::testing::PrintToString(run.messages);
      EXPECT_EQ(run.pdfs.size(), 3u);
      continue;
    }
    ASSERT_EQ(run.messages.size(), 1u) << ::testing::PrintToString(run.messages);
    EXPECT_NE(run.messages[0].find(job.kd2), std::string::npos) << run.messages[0];
    EXPECT_NE(run.messages[0].find(c.told), std::string::npos) << run.messages[0];
    EXPECT_NE(run.messages[0].find("step block 2 (STEP   2): "), std::string::npos) << run.messages[0];
    EXPECT_TRUE(run.pdfs.empty());
  }
}

// Printing to files in a folder that is not there: every page fails for
// the one reason, and one box says so, naming the first file.
TEST(KdpBlackBox, AMissingPrintFolderIsToldOnce) {
  test::PrintJob job(test::ExcSteps(30));
  const std::string folder = job.dir / "no such folder";
  const KdpRun run = RunKdp(job, folder + "/job-%d.pdf");
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.messages.size(), 1u) << ::testing::PrintToString(run.messages);
  EXPECT_TRUE(run.messages[0].starts_with("kdp\tmsgbox\texclamation ok\t인쇄를 시작할 수 없습니다: " + folder +
                                          "/job-1.pdf ("))
      << run.messages[0];
  EXPECT_FALSE(std::filesystem::exists(folder));
}

// A graphic result file whose fourth block is cut short: the unattended
// print stops before any page with one box naming the file and the block,
// and the program ends with status 1, not as a finished print.
TEST(KdpBlackBox, ARefusedResultFileEndsWithStatusOne) {
  test::PrintJob job(test::ExcSteps(6));
  std::vector<test::BlockSpec> cut = test::ExcSteps(6);
  cut[3].elements.resize(1);
  cut[3].supports.clear();
  cut[3].iteration = "";
  cut[3].message.clear();
  std::vector<std::string> lines = test::Kd2Lines(cut);
  lines.erase(std::find(lines.begin() + 12, lines.end(), std::string()));
  test::WriteCp949Lines(job.kd2, lines);
  const KdpRun run = RunKdp(job);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.pdfs.empty());
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_NE(run.messages[0].find(job.kd2), std::string::npos) << run.messages[0];
  EXPECT_NE(run.messages[0].find("block 4"), std::string::npos) << run.messages[0];
}

// Each failure of the configuration keeps the box's first line and names
// the file and what is wrong on a second line; a damaged graphic result
// file is named first, in the box the viewer shows ("{cfg}", "{dat}" and
// "{kd2}" stand for the job's files).
TEST(KdpBlackBox, StartUpFailures) {
  struct Case {
    const char* what;
    int status;
    const char* second;  // the box's second line (its only one without the first); "" for no box
    bool configBox = true;  // the box begins "Error In Configuration File, Kadon.cfg"
  } cases[] = {
      {"a sixth further name", 1, "{cfg}: has more than 5 names after line 9"},
      {"a missing data file", 1, "{cfg}: line 9 names {dat}: No such file or directory"},
      {"101 positive steps", 1, "graphic result file {kd2} holds more than 100 steps"},
      {"a graphic result file cut short", 1,
       "{kd2}: the file ends where the model section's node line 3 of 5 was expected", false},
      // In a wall without supports no later table of the model section
      // takes the line pushed out of the node lines.
      {"a model-section node line written twice", 1,
       "{kd2}: line 8, the model section's node line 3 of 5, names record 2, which an earlier line named: the "
       "table is short of a line",
       false},
      // A number quoted in the box is cut as a quoted line is.
      {"a count of a million digits", 1,
       "{kd2}: line 3, the six counts: value 1 ({digits} ...) is not a finite number", false},
      {"no graphic result file", 0, ""},
      // One that is there but cannot be opened is no missing file.
      {"a graphic result file that links to itself", 1,
       "{kd2}: the file cannot be read (Too many levels of symbolic links)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PrintJob job;
    std::vector<std::string> cfg = job.CfgLines();
    const std::string what = c.what;
    if (what == "a sixth further name") {
      cfg.insert(cfg.end(), {"a", "b", "c", "d", "e"});
    } else if (what == "a missing data file") {
      std::filesystem::remove(job.dat);
    } else if (what == "101 positive steps") {
      std::vector<test::BlockSpec> many;
      for (int k = 1; k <= 101; ++k) many.push_back(test::Step(k, "S"));
      job.WriteKd2(many);
    } else if (what == "a graphic result file cut short") {
      std::vector<std::string> lines = test::Kd2Lines({test::Step(1, "1차 굴착")});
      lines.resize(7);  // title, wall bottom, counts, two layers, two of five nodes
      test::WriteCp949Lines(job.kd2, lines);
    } else if (what == "a model-section node line written twice") {
      test::BlockSpec step = test::Step(1, "1차 굴착");
      step.supports.clear();
      std::vector<std::string> lines = test::Kd2Lines({step});
      lines[2] = "   2   5   0   0   0   0";
      lines.erase(lines.begin() + 10, lines.begin() + 12);  // the strut's and the anchor's lines
      const std::string node2 = lines[6];
      lines.insert(lines.begin() + 7, node2);
      test::WriteCp949Lines(job.kd2, lines);
    } else if (what == "a count of a million digits") {
      std::vector<std::string> lines = test::Kd2Lines({test::Step(1, "1차 굴착")});
      lines[2] = " " + std::string(1000000, '9') + "   5   1   1   0   0";
      test::WriteCp949Lines(job.kd2, lines);
    } else if (what == "a graphic result file that links to itself") {
      std::filesystem::remove(job.kd2);
      std::filesystem::create_symlink(job.kd2, job.kd2);
    } else {
      std::filesystem::remove(job.kd2);
    }
    test::WriteCp949Lines(job.Cfg(), cfg);
    const std::string before = kadon::test::ReadBytes(job.Cfg());
    const KdpRun run = RunKdp(job);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(kadon::test::ReadBytes(job.Cfg()), before);
    EXPECT_TRUE(run.pdfs.empty());
    std::string second = c.second;
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"{cfg}", job.Cfg()},
                                     {"{dat}", job.dat}, {"{kd2}", job.kd2},
                                     {"{digits}", std::string(100, '9')}}) {
      if (const size_t at = second.find(key); at != std::string::npos) second.replace(at, key.size(), value);
    }
    if (second.empty()) {
      EXPECT_TRUE(run.messages.empty());
    } else {
      ASSERT_EQ(run.messages.size(), 1u);
      const std::string first = c.configBox ? "Error In Configuration File, Kadon.cfg\\r\\n" : "";
      EXPECT_EQ(run.messages[0], "kdp\tmsgbox\tok\t" + first + second + "\tok");
    }
  }
}

// The program folder or its configuration file missing: the box says which.
TEST(KdpBlackBox, AMissingConfigurationIsNamed) {
  test::PrintJob job;
  std::filesystem::remove(job.Cfg());
  KdpRun run = RunKdp(job);
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_NE(run.messages[0].find("Kadon.cfg\\r\\n" + job.Cfg() + ": No such file or directory\t"),
            std::string::npos)
      << run.messages[0];
  job.home = job.dir / "no-such-folder";
  std::filesystem::remove(job.dir / "messages.log");
  run = RunKdp(job);
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_NE(run.messages[0].find("Kadon.cfg\\r\\n" + job.home + "/kadon.cfg: the program folder " + job.home +
                                 " does not exist (KADON_HOME)\t"),
            std::string::npos)
      << run.messages[0];
}

}  // namespace
}  // namespace kadon::kdp

// kdp run as the main program starts it: a program folder (KADON_HOME) with
// kadon.cfg, headless on a pinned screen, unattended, boxes logged, every
// document printed to numbered PDF files.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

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

KdpRun RunKdp(const test::PrintJob& job) {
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
  env.push_back("KADON_PRINT_TO_FILE=" + (job.dir / "job-%d.pdf"));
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

TEST(KdpBlackBox, StartUpFailures) {
  struct Case {
    const char* what;
    int status;
    bool message;
  } cases[] = {
      {"a sixth further name", 1, true},
      {"a missing data file", 1, true},
      {"101 positive steps", 1, true},
      {"no graphic result file", 0, false},
  };
  for (const Case& c : cases) {
    test::PrintJob job;
    std::vector<std::string> cfg = job.CfgLines();
    if (c.what == std::string("a sixth further name")) {
      cfg.insert(cfg.end(), {"a", "b", "c", "d", "e"});
    } else if (c.what == std::string("a missing data file")) {
      std::filesystem::remove(job.dat);
    } else if (c.what == std::string("101 positive steps")) {
      std::vector<test::BlockSpec> many;
      for (int k = 1; k <= 101; ++k) many.push_back(test::Step(k, "S"));
      job.WriteKd2(many);
    } else {
      std::filesystem::remove(job.kd2);
    }
    test::WriteCp949Lines(job.Cfg(), cfg);
    const std::string before = kadon::test::ReadBytes(job.Cfg());
    const KdpRun run = RunKdp(job);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(kadon::test::ReadBytes(job.Cfg()), before) << c.what;
    EXPECT_TRUE(run.pdfs.empty()) << c.what;
    if (c.message) {
      ASSERT_EQ(run.messages.size(), 1u) << c.what;
      EXPECT_NE(run.messages[0].find("Error In Configuration File, Kadon.cfg"), std::string::npos);
    } else {
      EXPECT_TRUE(run.messages.empty()) << c.what;
    }
  }
}

}  // namespace
}  // namespace kadon::kdp

// Ending a back analysis at once, in a child process as a death test: the
// user presses "종료" while a group is searched. The child is the runner's
// whole start-up in run mode 2 on a test program folder; its progress
// window is a stand-in whose first drawing sets the run command to 5, as
// the button does. The parent then reads what the child left behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "common/genSub.h"
#include "platform/qt/qtplatform.h"
#include "runner/back/backdriver.h"
#include "runner/back/screenpBack.h"
#include "runner/engine/iterate.h"
#include "screen/frmkdr.h"
#include "runner/run/runmain.h"
#include "tests/runner/kdr/childrunner.h"
#include "tests/runner/kdr/kdrjob.h"

namespace kadon {
namespace {

using kdrtest::KdrJob;

[[noreturn]] void RunAndEndDuringTheGroup(const KdrJob& job) {
  RunnerProcedures p = kdrtest::EnterRunnerChild(job);
  p.RunBackOptimizer = [](RunWindow& window, const std::string& path) {
    BackProgressWindow progress;
    progress.SetText = [](const BackStatus&, int) { RunCommand() = kRunCommandEnd; };
    RunContext ctx;
    return RunBackAnalysisOptimizer(ctx, &window, path, &progress);
  };
  RunnerMain(p);
}

TEST(EndBackAnalysis, EndDuringAGroupLeavesTheFilesAsWrittenWithoutEndSummaryOrViewer) {
  KdrJob job;
  job.WithOptimizer();
  const std::string model =
      job.ModelFromFile(KADON_TEST_DATA "/runner/back/replay-cantilever.dat", "wall.dat");
  const std::string base = StripExtension(model);
  kdrtest::WriteLines(base + ".back", {"RES", "STE 2 2020 1 1", "CAL", "END", ""});
  kdrtest::WriteLines(base + ".mea", {"# 2020 1 1", "0 10", "1 8", "2 6", ""});
  job.Config("2", model);
  // An earlier run's summary: it must not be left beside this run's
  // partial results.
  kdrtest::WriteLines(base + ".tot", {"an earlier summary"});
  EXPECT_EXIT(RunAndEndDuringTheGroup(job), ::testing::ExitedWithCode(0), "");

  // The group had begun: the initial run's copies exist and the listing
  // is the set-up's, as the group left it (nothing is listed at level -1),
  // flushed and without an end block.
  ASSERT_TRUE(std::filesystem::exists(base + ".fout"));
  const std::string listing = kdrtest::ReadBytes(base + ".out");
  EXPECT_EQ(listing, kdrtest::ReadBytes(base + ".temp"));
  EXPECT_EQ(listing.find("TOTAL SOLUTION TIME"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(base + ".tot"));
  EXPECT_EQ(job.ViewerRecord(0.5), "");
  EXPECT_TRUE(job.MessageLog().empty());
  // The trace ends with the optimizer's history of two calls: the first
  // evaluation drew the progress (and pressed the button), the second call
  // was followed by the re-run whose first iteration's pause check ended
  // the program.
  const std::vector<std::string> trace = kdrtest::ReadLines(base + ".dbg");
  ASSERT_GE(trace.size(), 4u);
  const size_t n = trace.size();
  EXPECT_EQ(trace[n - 4].rfind("icall Iter    Object ", 0), 0u) << trace[n - 4];
  EXPECT_EQ(trace[n - 2].rfind("    1", 0), 0u) << trace[n - 2];
  EXPECT_EQ(trace[n - 1].rfind("    2", 0), 0u) << trace[n - 1];
}

}  // namespace
}  // namespace kadon

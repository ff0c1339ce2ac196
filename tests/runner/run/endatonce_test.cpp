// Ending the runner at once, in a child process as a death test: the user's
// end during a pause, and closing the window. The child is the whole
// start-up of the runner on a test program folder; the parent then reads
// what the child left behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "platform/core/files.h"
#include "platform/qt/qtplatform.h"
#include "runner/engine/iterate.h"
#include "screen/frmkdr.h"
#include "runner/run/runanalysis.h"
#include "runner/run/runmain.h"
#include "tests/runner/kdr/childrunner.h"
#include "tests/runner/kdr/kdrjob.h"

namespace kadon {
namespace {

using kdrtest::KdrJob;

enum class Ending { EndDuringPause, CloseWindow };

// Runs the runner's start-up in this process; at the first step's drawing
// the user either pauses and then ends, or closes the window.
[[noreturn]] void RunAndEnd(const KdrJob& job, Ending ending) {
  kdrtest::RunActingAtFirstDrawing(job, [ending](frmkdr& w) {
    if (ending == Ending::EndDuringPause) {
      QTimer::singleShot(0, &w, [&w] { w.cmdStop->click(); });
      QTimer::singleShot(300, &w, [&w] { w.cmdEnd->click(); });
    } else {
      QTimer::singleShot(0, &w, [&w] { w.close(); });
    }
  });
}

class EndAtOnce : public ::testing::TestWithParam<Ending> {};

TEST_P(EndAtOnce, LeavesTheListingAsWrittenWithoutEndSummaryOrViewer) {
  // The child is forked: it sees this job's folders.
  KdrJob job;
  const std::string model = job.ModelFromFixture("small.dat");
  job.Config("1", model);
  const std::string base = model.substr(0, model.size() - 4);
  // An earlier run's summary: it must not be left beside this run's
  // partial results.
  kdrtest::WriteLines(base + ".tot", {"an earlier summary"});
  EXPECT_EXIT(RunAndEnd(job, GetParam()), ::testing::ExitedWithCode(0), "");
  const std::vector<std::string> listing = kdrtest::ReadLines(base + ".out");
  bool step1 = false, end = false;
  for (const std::string& l : listing) {
    step1 = step1 || l.rfind("Step No.   1", 0) == 0;
    end = end || l.find("TOTAL SOLUTION TIME") != std::string::npos;
  }
  EXPECT_TRUE(step1) << "the first step's output is kept";
  EXPECT_FALSE(end);
  EXPECT_FALSE(std::filesystem::exists(base + ".tot"));
  // The earlier results set aside at the start went with the user's end.
  for (const std::string& name : job.ModelFiles()) {
    EXPECT_NE(name[0], '.') << name;
  }
  EXPECT_EQ(job.ViewerRecord(0.5), "");
}

INSTANTIATE_TEST_SUITE_P(Kdr, EndAtOnce,
                         ::testing::Values(Ending::EndDuringPause, Ending::CloseWindow));

}  // namespace
}  // namespace kadon

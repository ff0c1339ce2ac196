// A run that the session ends (a logout: SIGTERM, a closed terminal:
// SIGHUP, Ctrl+C: SIGINT) or whose file passes a file-size limit (SIGXFSZ)
// ends as a refused run: status 1, the earlier results back byte for byte,
// nothing hidden left, no viewer. The run is the whole start-up in a child
// process, paused at the first step's drawing when the signal comes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <map>

#include "platform/core/endsignals.h"
#include "platform/core/files.h"
#include "runner/run/runanalysis.h"
#include "runner/run/runmain.h"
#include "screen/frmkdr.h"
#include "tests/runner/kdr/childrunner.h"
#include "tests/runner/kdr/kdrjob.h"

namespace kadon {
namespace {

using kdrtest::KdrJob;

const std::vector<std::string> kResults = {".out", ".dbg", ".kd1", ".kd2", ".kd3", ".tot"};

// Runs the runner's start-up in this process; at the first step's drawing
// the run pauses and the signal comes. SIGXFSZ comes with the limit that
// sends it: no write may make a file longer, and the run goes on.
[[noreturn]] void RunAndSignal(const KdrJob& job, int signal) {
  // A test started in the background has SIGINT ignored, which the runner
  // respects; the session that ends a run has it as the default.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
  kdrtest::RunActingAtFirstDrawing(job, [signal](frmkdr& w) {
    if (signal == SIGXFSZ) {
      const struct rlimit limit = {1, 1};
      setrlimit(RLIMIT_FSIZE, &limit);
      std::raise(SIGXFSZ);
      return;
    }
    QTimer::singleShot(0, &w, [&w] { w.cmdStop->click(); });
    QTimer::singleShot(200, &w, [signal] { std::raise(signal); });
  });
}

TEST(InterruptedRun, EndsAsARefusalWithTheEarlierResultsBack) {
  struct Case {
    int signal;
    const char* logged;  // "" when the log cannot be written (the limit holds it too)
  };
  const Case cases[] = {{SIGTERM, "RUN ENDED BY SIGTERM"},
                        {SIGHUP, "RUN ENDED BY SIGHUP"},
                        {SIGINT, "RUN ENDED BY SIGINT"},
                        {SIGXFSZ, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EndSignalName(c.signal));
    KdrJob job("현장 모델");
    const std::string model = job.ModelFromFixture("small.dat", "wall 1.dat");
    job.Config("1", model);
    const std::string base = model.substr(0, model.size() - 4);
    std::map<std::string, std::string> earlier;
    for (const std::string& ext : kResults) {
      kdrtest::WriteLines(base + ext, {"지하 2층 벽체의 앞선 결과 " + ext, std::string(200, 'x')});
      earlier[ext] = kdrtest::ReadBytes(base + ext);
    }
    EXPECT_EXIT(RunAndSignal(job, c.signal), ::testing::ExitedWithCode(1), "");
    for (const std::string& ext : kResults) EXPECT_EQ(kdrtest::ReadBytes(base + ext), earlier[ext]) << ext;
    for (const std::string& name : job.ModelFiles()) EXPECT_NE(name[0], '.') << name;
    EXPECT_EQ(job.ViewerRecord(0.3), "");
    if (*c.logged != '\0') {
      bool logged = false;
      for (const std::string& line : job.MessageLog()) logged = logged || line.find(c.logged) != std::string::npos;
      EXPECT_TRUE(logged) << testing::PrintToString(job.MessageLog());
    }
  }
}

}  // namespace
}  // namespace kadon

// A run that the session ends (a logout: SIGTERM, a closed terminal:
// SIGHUP, Ctrl+C: SIGINT) or whose file passes a file-size limit (SIGXFSZ)
// ends as a refused run: status 1, the earlier results back byte for byte,
// nothing hidden left, no viewer. The run is the whole start-up in a child
// process, paused at the first step's drawing when the signal comes; a
// back analysis is signalled (or killed) once its first run is copied.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <map>

#include "common/runlock.h"
#include "platform/core/endsignals.h"
#include "platform/core/files.h"
#include "runner/back/backdriver.h"
#include "runner/back/frmkdrBack.h"
#include "runner/back/screenpBack.h"
#include "runner/engine/iterate.h"
#include "runner/run/runanalysis.h"
#include "runner/state/earlierresults.h"
#include "runner/run/runmain.h"
#include "screen/frmkdr.h"
#include "tests/runner/kdr/childrunner.h"
#include "tests/runner/kdr/kdrjob.h"

namespace kadon {
namespace {

using kdrtest::KdrJob;

const std::vector<std::string> kResults = {".out", ".dbg", ".kd1", ".kd2", ".kd3", ".tot"};
// A back analysis's results: the run's files and the copies of its first
// run.
const std::vector<std::string> kBackResults = {".out",  ".dbg",  ".kd1",  ".kd2",  ".kd3",  ".tot",
                                               ".fout", ".fkd1", ".fkd2", ".fkd3", ".fdbg", ".temp"};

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

// Runs the runner's start-up in this child process in run mode 2, with
// kdr's progress window; once the search of the groups begins (the first
// run copied beside the model) `atSearch` acts. Never returns.
[[noreturn]] void RunBackAndAct(const KdrJob& job, const std::function<void()>& atSearch) {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
  RunnerProcedures p = kdrtest::EnterRunnerChild(job);
  p.RunBackOptimizer = [atSearch](RunWindow& window, const std::string& path) {
    RunContext ctx;
    frmkdrBack form(RunCommand());
    BackProgressWindow progress = form.ProgressWindow();
    // Shown once while the model is set up, then for the search.
    int shown = 0;
    progress.SetVisible = [show = progress.SetVisible, &shown, atSearch](bool visible) {
      if (show) show(visible);
      if (visible && ++shown == 2) atSearch();
    };
    return RunBackAnalysisOptimizer(ctx, &window, path, &progress);
  };
  RunnerMain(p);
}

// A back analysis ended by the session, or killed and followed by a run
// that is refused (its measurement file gone), puts back every earlier
// result: the run's files and the first-run copies of the earlier back
// analysis beside them, which the interrupted run had rewritten. Nothing
// hidden is left, no viewer starts.
TEST(InterruptedRun, ABackAnalysisPutsBackItsFirstRunCopiesToo) {
  struct Case {
    int signal;
    const char* logged;  // the line of the run that ends
  };
  const Case cases[] = {{SIGTERM, "RUN ENDED BY SIGTERM"},
                        {SIGHUP, "RUN ENDED BY SIGHUP"},
                        {SIGINT, "RUN ENDED BY SIGINT"},
                        {SIGKILL, "ENDED WITHOUT ITS END; THE EARLIER RESULTS IT HAD SET ASIDE ARE PUT BACK"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EndSignalName(c.signal));
    KdrJob job("현장 모델");
    job.WithOptimizer();
    const std::string model = job.ModelFromFile(KADON_TEST_DATA "/runner/back/replay-cantilever.dat", "wall 1.dat");
    const std::string base = model.substr(0, model.size() - 4);
    kdrtest::WriteLines(base + ".back", {"RES", "STE 2 2020 1 1", "CAL", "SAV", "END", ""});
    kdrtest::WriteLines(base + ".mea", {"# 2020 1 1", "0 10", "1 8", "2 6", ""});
    job.Config("2", model);
    std::map<std::string, std::string> earlier;
    for (const std::string& ext : kBackResults) {
      kdrtest::WriteLines(base + ext, {"지하 2층 벽체의 앞선 역해석 " + ext, std::string(200, 'x')});
      earlier[ext] = kdrtest::ReadBytes(base + ext);
    }
    const int signal = c.signal;
    if (signal == SIGKILL) {
      EXPECT_EXIT(RunBackAndAct(job, [] { std::raise(SIGKILL); }), ::testing::KilledBySignal(SIGKILL), "");
      // The killed run's own first-run copies stand in the earlier ones'
      // places, which wait set aside.
      EXPECT_NE(kdrtest::ReadBytes(base + ".fkd2"), earlier[".fkd2"]);
      std::filesystem::remove(base + ".mea");
      EXPECT_EQ(job.Run(), 1);
    } else {
      EXPECT_EXIT(RunBackAndAct(job, [signal] { std::raise(signal); }), ::testing::ExitedWithCode(1), "");
    }
    for (const std::string& ext : kBackResults) EXPECT_EQ(kdrtest::ReadBytes(base + ext), earlier[ext]) << ext;
    for (const std::string& name : job.ModelFiles()) EXPECT_NE(name[0], '.') << name;
    EXPECT_EQ(job.ViewerRecord(0.3), "");
    bool logged = false;
    for (const std::string& line : job.MessageLog()) logged = logged || line.find(c.logged) != std::string::npos;
    EXPECT_TRUE(logged) << testing::PrintToString(job.MessageLog());
  }
}

// Runs the runner's start-up in this child process in run mode 2, with
// kdr's progress window; at the first drawing of the search after the
// restart file `sav` no longer holds `earlier` (a group's restart pair has
// replaced the earlier one), `act` acts. Never returns.
[[noreturn]] void RunBackAndActOnceThePairIsReplaced(const KdrJob& job, const std::string& sav,
                                                     const std::string& earlier, const std::function<void()>& act) {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
  RunnerProcedures p = kdrtest::EnterRunnerChild(job);
  p.RunBackOptimizer = [sav, earlier, act](RunWindow& window, const std::string& path) {
    RunContext ctx;
    frmkdrBack form(RunCommand());
    BackProgressWindow progress = form.ProgressWindow();
    bool acted = false;
    progress.SetText = [set = progress.SetText, &acted, sav, earlier, act](const BackStatus& texts, int box) {
      if (set) set(texts, box);
      if (!acted && kdrtest::ReadBytes(sav) != earlier) {
        acted = true;
        act();
      }
    };
    return RunBackAnalysisOptimizer(ctx, &window, path, &progress);
  };
  RunnerMain(p);
}

// A back analysis with a restart point after each of its two groups, ended
// by the session (or killed) once its first group has replaced the restart
// pair of an earlier back analysis: the earlier pair is put back with the
// earlier results, byte for byte, nothing hidden left beside it (after a
// kill, by the next run, before it reads the pair). The next run continues
// from it (CON): the earlier pair's restart point is after the last group,
// so no group runs and nothing is refused.
TEST(InterruptedRun, ABackAnalysisPutsBackTheEarlierRestartPair) {
  for (const int signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(EndSignalName(signal));
    KdrJob job("현장 모델");
    job.WithOptimizer();
    const std::string model = job.ModelFromFile(KADON_TEST_DATA "/runner/back/replay-cantilever.dat", "wall 1.dat");
    const std::string base = model.substr(0, model.size() - 4);
    kdrtest::WriteLines(base + ".back",
                        {"RES", "STE 1 2020 1 1", "CAL", "SAV", "STE 2 2020 1 2", "CAL", "SAV", "END", ""});
    kdrtest::WriteLines(base + ".mea", {"# 2020 1 1", "0 4", "1 3", "2 2", "", "# 2020 1 2", "0 10", "1 8", "2 6", ""});
    job.Config("2", model);
    ASSERT_EQ(job.Run(), 0) << testing::PrintToString(job.MessageLog());
    const std::string sav = kdrtest::ReadBytes(base + ".sav");
    const std::string record = kdrtest::ReadBytes(base + ".savstate");
    ASSERT_FALSE(sav.empty());
    ASSERT_FALSE(record.empty());

    if (signal == SIGKILL) {
      EXPECT_EXIT(RunBackAndActOnceThePairIsReplaced(job, base + ".sav", sav, [] { std::raise(SIGKILL); }),
                  ::testing::KilledBySignal(SIGKILL), "");
      // The killed run's pair stands in the earlier one's place.
      EXPECT_NE(kdrtest::ReadBytes(base + ".sav"), sav);
    } else {
      EXPECT_EXIT(RunBackAndActOnceThePairIsReplaced(job, base + ".sav", sav, [signal] { std::raise(signal); }),
                  ::testing::ExitedWithCode(1), "");
      EXPECT_EQ(kdrtest::ReadBytes(base + ".sav"), sav);
      EXPECT_EQ(kdrtest::ReadBytes(base + ".savstate"), record);
      for (const std::string& name : job.ModelFiles()) EXPECT_NE(name[0], '.') << name;
    }

    kdrtest::WriteLines(base + ".back", {"CON", "STE 1 2020 1 1", "CAL", "STE 2 2020 1 2", "CAL", "END", ""});
    EXPECT_EQ(job.Run(), 0) << testing::PrintToString(job.MessageLog());
    EXPECT_EQ(kdrtest::ReadBytes(base + ".sav"), sav);
    EXPECT_EQ(kdrtest::ReadBytes(base + ".savstate"), record);
    for (const std::string& name : job.ModelFiles()) EXPECT_NE(name[0], '.') << name;
    bool refused = false;
    for (const std::string& line : job.MessageLog()) refused = refused || line.find("RESTART FILE") != std::string::npos;
    EXPECT_FALSE(refused) << testing::PrintToString(job.MessageLog());
    // No group ran: the listing holds no back-analysis report.
    EXPECT_EQ(kdrtest::ReadBytes(base + ".out").find("Back Analysis Group ="), std::string::npos);
  }
}

// A finished run whose set-aside earlier result cannot be removed (a folder
// took its place while the run went on) fails its end: status 1, one box
// naming the file and the reason, no viewer; the run's results stay whole.
// The lock file stays and says so, and the next run of the model, refused
// here (a wall without stiffness), removes the file, older than the
// results in its place, rather than put it back: the results stay the
// finished run's.
TEST(InterruptedRun, ASetAsideFileThatCannotBeRemovedFailsTheEnd) {
  KdrJob job("현장 모델");
  const std::string model = job.ModelFromFixture("small.dat", "wall 1.dat");
  job.Config("1", model);
  const std::string base = model.substr(0, model.size() - 4);
  for (const std::string& ext : kResults) kdrtest::WriteLines(base + ext, {"지하 2층 벽체의 앞선 결과 " + ext});
  const std::string kept = KeptResultPath(base + ".kd2");
  EXPECT_EXIT(kdrtest::RunActingAtFirstDrawing(job,
                                               [kept](frmkdr&) {
                                                 std::filesystem::remove(kept);
                                                 std::filesystem::create_directories(kept + "/x");
                                               }),
              ::testing::ExitedWithCode(1), "");
  std::vector<std::string> boxes;
  for (const std::string& line : job.MessageLog()) {
    if (line.find("RUN FILE : ") != std::string::npos) boxes.push_back(line);
  }
  ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(job.MessageLog());
  EXPECT_NE(boxes[0].find("RUN FILE : THE EARLIER RESULTS SET ASIDE CANNOT ALL BE REMOVED"), std::string::npos);
  EXPECT_NE(boxes[0].find(kept + " ("), std::string::npos) << boxes[0];
  EXPECT_EQ(job.ViewerRecord(0.3), "");
  std::map<std::string, std::string> finished;
  for (const std::string& ext : kResults) {
    finished[ext] = kdrtest::ReadBytes(base + ext);
    EXPECT_EQ(finished[ext].find("앞선 결과"), std::string::npos) << ext;
  }
  EXPECT_EQ(LastRunNote(model), RunNote::LeftBehind);

  // What stays set aside is a file the next run finds as a killed run's.
  std::filesystem::remove_all(kept);
  kdrtest::WriteLines(kept, {"지하 2층 벽체의 앞선 결과 .kd2"});
  std::vector<std::string> lines = kdrtest::ReadLines(model);
  for (std::string& line : lines) {
    const size_t at = line.rfind("VWALL   1", 0) == 0 ? line.find("2.1E+07") : std::string::npos;
    if (at != std::string::npos) line = line.substr(0, at) + "0" + line.substr(at + 7);
  }
  kdrtest::WriteLines(model, lines);
  std::filesystem::remove(job.InHome("messages.log"));
  EXPECT_EQ(job.Run(), 1);
  for (const std::string& ext : kResults) EXPECT_EQ(kdrtest::ReadBytes(base + ext), finished[ext]) << ext;
  for (const std::string& name : job.ModelFiles()) EXPECT_NE(name[0], '.') << name;
  bool told = false;
  for (const std::string& line : job.MessageLog()) {
    told = told || line.find("COULD NOT REMOVE THE EARLIER RESULTS IT HAD SET ASIDE; OLDER THAN THE RESULTS IN "
                             "THEIR PLACE, THEY ARE REMOVED, NOT PUT BACK (.kd2)") != std::string::npos;
  }
  EXPECT_TRUE(told) << testing::PrintToString(job.MessageLog());
}

}  // namespace
}  // namespace kadon

// The runner's start-up inside a child process of a test (a death test): the
// child takes the test program folder's settings, works in the model folder
// and gets the application object and the pinned offscreen screen that kdr
// itself would have. The test then swaps the procedures it needs and calls
// RunnerMain, which never returns.
#ifndef KADON_TESTS_RUNNER_KDR_CHILDRUNNER_H
#define KADON_TESTS_RUNNER_KDR_CHILDRUNNER_H

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/ui.h"
#include "platform/qt/qtplatform.h"
#include "runner/kdr/runnerwindow.h"
#include "runner/run/runanalysis.h"
#include "runner/run/runmain.h"
#include "screen/frmkdr.h"
#include "tests/runner/kdr/kdrjob.h"

namespace kadon::kdrtest {

inline RunnerProcedures EnterRunnerChild(const KdrJob& job) {
  setenv("QT_QPA_PLATFORM", "offscreen:configfile=" KADON_TEST_DATA "/kdr/screen-1280x1024.json",
         1);
  setenv("KADON_HOME", job.Home().c_str(), 1);
  setenv("KADON_MSGLOG", job.InHome("messages.log").c_str(), 1);
  // The boxes go to this job's log, whatever the test process read before.
  ResetUiServiceForTesting();
  std::filesystem::current_path(job.ModelFolder());
  static int argc = 1;
  static char name[] = "kdr";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
  InitQtPlatform("kdr");
  return DefaultRunnerProcedures([] { return LoadRunnerWindow(); });
}

// Runs the runner's start-up in this child process; once, right after the
// first step is drawn, `atFirstDrawing` acts on the step-result window (the
// user's buttons, a signal). Never returns.
[[noreturn]] inline void RunActingAtFirstDrawing(const KdrJob& job,
                                                 const std::function<void(frmkdr&)>& atFirstDrawing) {
  RunnerProcedures p = EnterRunnerChild(job);
  p.RunAnalysis = [atFirstDrawing](RunWindow& window, const std::string& path) {
    auto* w = dynamic_cast<frmkdr*>(&window);
    RunOptions o;
    o.AdjustCalls = [w, atFirstDrawing](StepCalls& k) {
      RunCall draw = k.DrawStepScreen;
      k.DrawStepScreen = [w, atFirstDrawing, draw](AnalysisRun& r) {
        draw(r);
        static bool once = false;
        if (once) return;
        once = true;
        atFirstDrawing(*w);
      };
    };
    return RunAnalysis(window, path, o);
  };
  RunnerMain(p);
}

}  // namespace kadon::kdrtest

#endif  // KADON_TESTS_RUNNER_KDR_CHILDRUNNER_H

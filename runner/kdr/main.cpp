// kdr, the analysis runner: no command line; kadon.cfg in the program
// folder says what to run.
#include <QApplication>
#include <memory>

#include "platform/qt/qtplatform.h"
#include "runner/back/backdriver.h"
#include "runner/back/frmkdrBack.h"
#include "runner/engine/iterate.h"
#include "runner/kdr/runnerwindow.h"
#include "runner/run/runmain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kadon::InitQtPlatform("kdr");
  kadon::RunnerProcedures procedures =
      kadon::DefaultRunnerProcedures([] { return kadon::LoadRunnerWindow(); });
  procedures.RunBackOptimizer = [](kadon::RunWindow& window, const std::string& inputPath) {
    kadon::RunContext ctx;
    // The progress window is loaded hidden (its load sets the run command
    // to 1); the driver shows it while it searches the groups.
    kadon::frmkdrBack progress(kadon::RunCommand());
    return kadon::RunBackAnalysisOptimizer(ctx, &window, inputPath, &progress.ProgressWindow());
  };
  procedures.RunBackGenetic = [](kadon::RunWindow& window, const std::string& inputPath) {
    kadon::RunContext ctx;
    kadon::frmkdrBack progress(kadon::RunCommand());
    int method = 0;  // set by the search at every group
    return kadon::RunBackAnalysisGa(ctx, &window, inputPath, method, &progress.ProgressWindow());
  };
  kadon::RunnerMain(procedures);
}

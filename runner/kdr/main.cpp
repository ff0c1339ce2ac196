// kdr, the analysis runner: no command line; kadon.cfg in the program
// folder says what to run.
#include <QApplication>
#include <memory>

#include "platform/qt/qtplatform.h"
#include "runner/back/backdriver.h"
#include "runner/engine/iterate.h"
#include "runner/run/frmkdr.h"
#include "runner/run/runmain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kadon::InitQtPlatform("kdr");
  kadon::RunnerProcedures procedures = kadon::DefaultRunnerProcedures(
      [] { return std::make_unique<kadon::frmkdr>(kadon::RunCommand()); });
  procedures.RunBackOptimizer = [](kadon::RunWindow& window, const std::string& inputPath) {
    kadon::RunContext ctx;
    return kadon::RunBackAnalysisOptimizer(ctx, &window, inputPath);
  };
  kadon::RunnerMain(procedures);
}

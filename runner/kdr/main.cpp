// kdr, the analysis runner: no command line; kadon.cfg in the program
// folder says what to run.
#include <QApplication>
#include <memory>

#include "platform/qt/qtplatform.h"
#include "runner/engine/iterate.h"
#include "runner/run/frmkdr.h"
#include "runner/run/runmain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kadon::InitQtPlatform("kdr");
  kadon::RunnerMain(kadon::DefaultRunnerProcedures(
      [] { return std::make_unique<kadon::frmkdr>(kadon::RunCommand()); }));
}

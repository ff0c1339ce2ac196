// `kdcheck gui` with the first line `program kdp`: the print program's start
// and window, driven by the script instead of the unattended user (no AddAll,
// print and end of its own).
#include <QApplication>
#include <cstdlib>
#include <iostream>

#include "platform/core/files.h"
#include "platform/core/fixednames.h"
#include "platform/qt/qtplatform.h"
#include "printer/frmkdp.h"
#include "printer/startup.h"
#include "tests/main/shell/guidriver.h"

namespace kadon {
namespace {

int RunKdpScript(const std::vector<std::string>& lines) {
  static int argc = 1;
  static char name[] = "kdp";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  InitQtPlatform(names::kPrinter);
  const std::string config = InProgramFolder(names::kConfigFile);
  switch (kdp::StartPrintProgram(config)) {
    case kdp::StartOutcome::Failed:
      return 1;
    case kdp::StartOutcome::Silent:
      std::cerr << "gui: kdp ends without a window (no graphic result file)\n";
      return 1;
    case kdp::StartOutcome::ShowWindow:
      break;
  }
  kdp::frmKdp window;
  window.SetConfigPath(config);
  // Closing the window saves the configuration; the script goes on.
  window.SetUnloadAction([] {});
  window.show();
  QApplication::processEvents();
  GuiDriver driver(window, std::cout);
  return driver.RunScript(lines);
}

const GuiProgramRegistration kdp("kdp", RunKdpScript);

}  // namespace
}  // namespace kadon

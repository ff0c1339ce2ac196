// `kdcheck gui` with the first line `program kdv`: the viewer's start and
// step window, driven by the script instead of the unattended user. After
// each line the viewer acts on the button it pressed, as its own loop does.
#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "common/kadoncfg.h"
#include "common/genSub.h"
#include "platform/core/files.h"
#include "platform/core/fixednames.h"
#include "platform/core/ui.h"
#include "platform/qt/qtplatform.h"
#include "tests/main/shell/guidriver.h"
#include "viewer/kdv/viewwindow.h"
#include "viewer/kdvmain.h"
#include "viewer/stepviewer.h"

namespace kadon {
namespace {

int RunKdvScript(const std::vector<std::string>& lines) {
  static int argc = 1;
  static char name[] = "kdv";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  InitQtPlatform(names::kViewer);
  static int16_t runCommand = 0;
  ViewerStart start;
  std::string fault;
  if (!ReadViewerConfig(InProgramFolder(names::kConfigFile), start, fault)) {
    ShowMessage(ConfigErrorText(InProgramFolder(names::kConfigFile), fault));
    return 1;
  }
  const std::string base = StripExtension(start.DataFilePath);
  ViewWindow window(runCommand);
  auto measurements = std::make_unique<Measurements>();
  LoadBackCommands(base, *measurements);
  LoadMeasurements(base, *measurements);
  int stepBound = 0;
  std::string failure;
  if (!ReadStepBound(base + ".kd3", stepBound)) {
    ShowMessage("Error In " + base + ".kd3  ");
    return 1;
  }
  StepViewer viewer(window, start, *measurements, stepBound);
  runCommand = 0;
  if (!viewer.Prepare(failure) || !viewer.Begin(failure)) {
    ShowMessage(failure);
    return 1;
  }
  QApplication::processEvents();
  GuiDriver driver(window.Window(), std::cout);
  bool ended = false;
  driver.SetAfterLine([&](std::string& error) {
    const int16_t command = runCommand;
    runCommand = 0;
    if (command == 0 || ended) return true;
    if (command == kViewEnd) {
      ended = true;
      window.Window().hide();
      return true;
    }
    if (!viewer.Act(command, error)) return false;
    return true;
  });
  return driver.RunScript(lines);
}

const GuiProgramRegistration kdv("kdv", RunKdvScript);

}  // namespace
}  // namespace kadon

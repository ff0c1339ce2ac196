#include "viewer/kdvmain.h"

#include <string>

#include "common/genSub.h"
#include "common/kadoncfg.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "viewer/resultfiles.h"

namespace kadon {

namespace {

[[noreturn]] void EndWithMessage(const std::string& text) {
  ShowMessage(text);
  EndProgramAtOnce(1);
}

}  // namespace

void ViewerMain(const LoadStepView& loadWindow) {
  // The command value of the window's buttons, for the program's life.
  static int16_t runCommand = 0;

  ViewerStart start;
  std::string fault;
  const std::string configPath = ConfigFilePath();
  if (!ReadViewerConfig(configPath, start, fault)) EndWithMessage(ConfigErrorText(configPath, fault));
  const std::string base = StripExtension(start.DataFilePath);

  std::unique_ptr<StepView> window = loadWindow(runCommand);

  auto measurements = std::make_unique<Measurements>();
  LoadBackCommands(base, *measurements);
  LoadMeasurements(base, *measurements);

  // The graphic result file and the run summary are judged by the reader
  // the print program judges them by, so that both end alike. The judge
  // reads the graphic result file once; the steps are cut from what it read.
  const std::string summaryError = "Error In " + base + ".kd3  ";
  const ResultVerdict verdict = JudgeResultFiles(base + ".kd2", base + ".kd3");
  switch (verdict.Fault) {
    case ResultFault::GraphicDamaged:
      EndWithMessage(verdict.Text);
    case ResultFault::SummaryMissing:
    case ResultFault::SummaryDamaged:
      EndWithMessage(summaryError + "(" + verdict.Text + ")");
    case ResultFault::None:
    case ResultFault::NotOneRun:
      break;
  }

  StepViewer viewer(*window, start, *measurements, verdict.StepBound);
  viewer.Prepare(verdict.Graphic);
  // Step counts that differ, either way, are no one run's results: fewer
  // steps than the run counted, the file was cut; more, the run summary is
  // another run's. The steps the file holds are shown, the user is told, and
  // the viewer ends with status 1; with no step to show it ends at once.
  if (verdict.Fault == ResultFault::NotOneRun) {
    if (viewer.StepBound() < 1) EndWithMessage(verdict.Text);
    ShowMessage(verdict.Text, MsgIcon::Exclamation);
    ViewerEndStatus() = 1;
  }
  ViewSteps(viewer, runCommand);
}

}  // namespace kadon

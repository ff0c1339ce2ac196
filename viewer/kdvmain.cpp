#include "viewer/kdvmain.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "common/genSub.h"
#include "common/kadoncfg.h"
#include "platform/core/files.h"
#include "platform/core/gccwarnings.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "viewer/stepblocks.h"

namespace kadon {

namespace {

[[noreturn]] void EndWithMessage(const std::string& text) {
  ShowMessage(text);
  EndProgramAtOnce(1);
}

// Why the run summary gives no step to show: the system's reason when the
// file cannot be opened, else what its second line lacks.
std::string SummaryFault(const std::string& kd3Path) {
  TextReader probe;
  KADON_GCC12_RESTRICT_OFF  // a false positive of GCC 12 (gccwarnings.h)
  if (!probe.Open(kd3Path)) return "(" + std::string(std::strerror(errno != 0 ? errno : EIO)) + ")";
  KADON_GCC12_RESTRICT_ON
  return "(no step to show: line 2 gives no step count)";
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

  const std::string summaryError = "Error In " + base + ".kd3  ";
  int stepBound = 0;
  int stepCount = 0;
  if (!ReadStepBound(base + ".kd3", stepBound, stepCount)) {
    EndWithMessage(summaryError + SummaryFault(base + ".kd3"));
  }

  StepViewer viewer(*window, start, *measurements, stepBound);
  std::string failure;
  if (!viewer.Prepare(failure)) EndWithMessage(failure);
  // A graphic result file without a block to show fits the run summary no
  // better than one without steps.
  if (viewer.StepBound() < 1) EndWithMessage(summaryError + "(" + base + ".kd2 holds no step block)");
  // Step counts that differ, either way, are no one run's results: fewer
  // steps than the run counted, the file was cut; more, the run summary is
  // another run's. The steps the file holds are shown, the user is told, and
  // the viewer ends with status 1.
  const int inFile = viewer.StepsInFile();
  if (inFile < stepCount || viewer.StepBlocksShown() < stepCount) {
    ShowMessage(CutResultText(base + ".kd2", viewer.StepBlocksShown(), base + ".kd3", stepCount),
                MsgIcon::Exclamation);
    ViewerEndStatus() = 1;
  } else if (inFile > stepCount || viewer.StepBlocksShown() > stepCount) {
    ShowMessage(MoreStepsText(base + ".kd2", inFile, base + ".kd3", stepCount), MsgIcon::Exclamation);
    ViewerEndStatus() = 1;
  }
  ViewSteps(viewer, runCommand);
}

}  // namespace kadon

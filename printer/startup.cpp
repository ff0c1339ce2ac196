#include "printer/startup.h"

#include <cerrno>
#include <cstring>

#include "common/genSub.h"
#include "common/kadoncfg.h"
#include "platform/core/ui.h"
#include "printer/printconfig.h"
#include "printer/printvalues.h"
#include "printer/resultreader.h"
#include "printer/resultset.h"
#include "viewer/profilevoid.h"
#include "viewer/stepblocks.h"

namespace kadon::kdp {

namespace {
bool g_resultFault = false;
}  // namespace

bool StartToldResultFault() { return g_resultFault; }

StartOutcome StartPrintProgram(const std::string& configPath) {
  g_resultFault = false;
  UnitSystem.assign(1, 'M');
  auto fail = [](const std::string& secondLine) {
    ShowMessage(std::string(kConfigErrorText) + CRLF + secondLine);
    return StartOutcome::Failed;
  };
  std::string fault;
  if (!ReadPrintConfig(configPath, fault)) return fail(configPath + ": " + fault);
  if (!ReadUnitSystem(PrintSettings.DataFilePath)) {
    const int error = errno;
    return fail(configPath + ": " + DataFileFault(configPath, PrintSettings.DataFilePath, error));
  }
  // Only a model without a graphic result file has nothing to print; one
  // that is there but cannot be opened is the step table's failure below,
  // named with the system's reason.
  if (FileStatus(GraphicResultPath()) == 2) return StartOutcome::Silent;
  std::string failure;
  // The reader's reason names the file, the line and what it expected.
  if (!BuildStepTable(GraphicResultPath(), failure)) return fail(failure);
  if (!ReadProfileVoid(PrintSettings.DataFilePath, PrintProfileVoid)) {
    return fail(PrintSettings.DataFilePath + ": the file cannot be read (" + std::strerror(errno) + ")");
  }
  // Fewer steps than the run counted: the graphic result file was cut. The
  // steps it holds can still be printed; the user is told they are not all.
  const std::string kd3 = StripExtension(GraphicResultPath()) + ".kd3";
  int steps = 0;
  errno = 0;
  const bool counted = ReadRunStepCount(kd3, steps);
  const int error = errno;
  if (!counted && FileStatus(kd3) != 2) {
    g_resultFault = true;
    // A run summary that is there but cannot be read cannot vouch for the
    // steps: the user is told, and may still print them.
    ShowMessage(kd3 + ": the run summary cannot be read (" +
                    (error != 0 ? std::string(std::strerror(error)) : std::string("line 2 gives no step count")) +
                    "); the steps of " + GraphicResultPath() + " cannot be checked against it.",
                MsgIcon::Exclamation);
  }
  if (counted && StepTableCount != steps) g_resultFault = true;
  if (counted && StepTableCount < steps) {
    ShowMessage(CutResultText(GraphicResultPath(), StepTableCount, kd3, steps), MsgIcon::Exclamation);
  } else if (counted && StepTableCount > steps) {
    // More steps than the run summary counts: the two files are not of one
    // run, and the user is told before choosing what to print.
    ShowMessage(MoreStepsText(GraphicResultPath(), StepTableCount, kd3, steps), MsgIcon::Exclamation);
  }
  return StartOutcome::ShowWindow;
}

}  // namespace kadon::kdp

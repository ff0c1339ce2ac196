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
#include "viewer/resultfiles.h"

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
  // The graphic result file and its run summary are judged by the reader
  // the viewer judges them by: a damaged graphic result file is refused
  // with the reader's reason (file, line and what was expected), in the box
  // the viewer shows. It names the damaged file first: the configuration
  // is not at fault.
  const std::string kd3 = StripExtension(GraphicResultPath()) + ".kd3";
  const ResultVerdict verdict = JudgeResultFiles(GraphicResultPath(), kd3);
  if (verdict.Fault == ResultFault::GraphicDamaged) {
    ShowMessage(verdict.Text);
    return StartOutcome::Failed;
  }
  std::string failure;
  if (!BuildStepTable(GraphicResultPath(), failure)) return fail(failure);
  if (!ReadProfileVoid(PrintSettings.DataFilePath, PrintProfileVoid)) {
    return fail(PrintSettings.DataFilePath + ": the file cannot be read (" + std::strerror(errno) + ")");
  }
  // Results that are not one whole run's can still be printed; the user is
  // told in one box, and the program ends with status 1 as the viewer does.
  // A run summary that is there but cannot be read, or is damaged, cannot
  // vouch for the steps; without one there is nothing to check against.
  if (verdict.Fault == ResultFault::SummaryDamaged) {
    g_resultFault = true;
    ShowMessage(SummaryFaultText(kd3, verdict.Text, GraphicResultPath()), MsgIcon::Exclamation);
  } else if (verdict.Fault == ResultFault::NotOneRun) {
    g_resultFault = true;
    ShowMessage(verdict.Text, MsgIcon::Exclamation);
  }
  return StartOutcome::ShowWindow;
}

}  // namespace kadon::kdp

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

StartOutcome StartPrintProgram(const std::string& configPath) {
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
  if (FileStatus(GraphicResultPath()) != 1) return StartOutcome::Silent;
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
  if (ReadRunStepCount(kd3, steps) && StepTableCount < steps) {
    ShowMessage(CutResultText(GraphicResultPath(), StepTableCount, kd3, steps), MsgIcon::Exclamation);
  }
  return StartOutcome::ShowWindow;
}

}  // namespace kadon::kdp

#include "printer/startup.h"

#include "common/genSub.h"
#include "common/kadoncfg.h"
#include "platform/core/ui.h"
#include "printer/printconfig.h"
#include "printer/printvalues.h"
#include "printer/resultreader.h"
#include "viewer/profilevoid.h"

namespace kadon::kdp {

StartOutcome StartPrintProgram(const std::string& configPath) {
  UnitSystem.assign(1, 'M');
  auto fail = [](const std::string& secondLine) {
    ShowMessage(std::string(kConfigErrorText) + CRLF + secondLine);
    return StartOutcome::Failed;
  };
  std::string fault;
  if (!ReadPrintConfig(configPath, fault)) return fail(configPath + ": " + fault);
  if (!ReadUnitSystem(PrintSettings.DataFilePath))
    return fail(configPath + ": " + DataFileFault(configPath, PrintSettings.DataFilePath));
  if (FileStatus(GraphicResultPath()) != 1) return StartOutcome::Silent;
  std::string failure;
  // The reader's reason names the file, the line and what it expected.
  if (!BuildStepTable(GraphicResultPath(), failure)) return fail(failure);
  ReadProfileVoid(PrintSettings.DataFilePath, PrintProfileVoid);
  return StartOutcome::ShowWindow;
}

}  // namespace kadon::kdp

#include "printer/startup.h"

#include "common/genSub.h"
#include "platform/core/ui.h"
#include "printer/printconfig.h"
#include "printer/printvalues.h"
#include "printer/resultreader.h"
#include "viewer/profilevoid.h"

namespace kadon::kdp {

StartOutcome StartPrintProgram(const std::string& configPath) {
  UnitSystem.assign(1, 'M');
  auto fail = [] {
    ShowMessage(kConfigErrorText);
    return StartOutcome::Failed;
  };
  if (!ReadPrintConfig(configPath)) return fail();
  if (!ReadUnitSystem(PrintSettings.DataFilePath)) return fail();
  if (FileStatus(GraphicResultPath()) != 1) return StartOutcome::Silent;
  std::string failure;
  if (!BuildStepTable(GraphicResultPath(), failure)) return fail();
  ReadProfileVoid(PrintSettings.DataFilePath, PrintProfileVoid);
  return StartOutcome::ShowWindow;
}

}  // namespace kadon::kdp

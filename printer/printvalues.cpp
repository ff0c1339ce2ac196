#include "printer/printvalues.h"

#include "common/genSub.h"

namespace kadon::kdp {

PrintSettingsType PrintSettings;
std::string UnitSystem = "M";
float ScreenScaleX = 1;
float ScreenScaleY = 1;
std::int16_t PrintRange = 1;
std::int16_t PageOrientation = 2;
bool PrintingToPrinter = false;

std::string GraphicResultPath() { return StripExtension(PrintSettings.DataFilePath) + ".kd2"; }

void ResetPrintValues() {
  PrintSettings = PrintSettingsType{};
  UnitSystem = "M";
  ScreenScaleX = 1;
  ScreenScaleY = 1;
  PrintRange = 1;
  PageOrientation = 2;
  PrintingToPrinter = false;
}

}  // namespace kadon::kdp

/*
 * Defines the print values that last the whole run, with the defaults of a program start, and
 * derives the graphic result path from the data file path.
 */
#include "printer/printvalues.h"

#include "common/genSub.h"

namespace kadon::kdp {

PrintSettingsType PrintSettings;
std::string UnitSystem = "M";
float ScreenScaleX = 1;
float ScreenScaleY = 1;
std::int16_t PrintRange = 1;
std::int16_t PageOrientation = kLandscape;
bool PrintingToPrinter = false;
ProfileVoid PrintProfileVoid;

std::string GraphicResultPath() {
  std::string path = StripExtension(PrintSettings.DataFilePath);
  path.append(".kd2");
  return path;
}

// Must set the same values as the initializers above, so that tests start from the state of a
// fresh program start.
void ResetPrintValues() {
  PrintSettings = PrintSettingsType{};
  UnitSystem.assign(1, 'M');
  ScreenScaleX = 1;
  ScreenScaleY = 1;
  PrintRange = 1;
  PageOrientation = kLandscape;
  PrintingToPrinter = false;
  PrintProfileVoid = ProfileVoid{};
}

}  // namespace kadon::kdp

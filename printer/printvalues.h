// The values the print program keeps for its whole run: what the start-up
// read from the configuration file, the unit system of the model, the
// screen scales of the print window, and the choices of the print or
// preview command in progress. The start-up, the dialog, the readers, the
// page composers and the drawing routines read and write them directly.
#ifndef KADON_PRINTER_PRINTVALUES_H
#define KADON_PRINTER_PRINTVALUES_H

#include <array>
#include <cstdint>
#include <string>

#include "viewer/profilevoid.h"

namespace kadon::kdp {

constexpr int kMaxFurtherNames = 5;

struct PrintSettingsType {
  // Configuration lines 1 to 6, verbatim.
  std::array<std::string, 6> ConfigLines{};
  float LeftMargin = 0;   // mm, line 7 field 2
  float TopMargin = 0;    // mm, line 7 field 3
  float WidthScale = 0;   // line 8 field 2
  float HeightScale = 0;  // line 8 field 3
  std::string DataFilePath;  // line 9
  // Entries 1..5 (0 unused): the names after line 9 up to an empty line.
  std::array<std::string, kMaxFurtherNames + 1> FurtherNames{};
};

extern PrintSettingsType PrintSettings;
// "M" metric (the default) or "S" SI.
extern std::string UnitSystem;
// Screen width in twips / 9600 and height in twips / 7200.
extern float ScreenScaleX;
extern float ScreenScaleY;
// 1 one step on a page, 2 several steps on a page.
extern std::int16_t PrintRange;
// The page orientation of the print command: kLandscape or kPortrait.
constexpr std::int16_t kPortrait = 1;
constexpr std::int16_t kLandscape = 2;
extern std::int16_t PageOrientation;
// True while the print command draws on the printer, false for the preview.
extern bool PrintingToPrinter;

// Whether the model's profile starts below a void (read once at start-up).
extern ProfileVoid PrintProfileVoid;

// The graphic result file of the data file: its path less the extension,
// followed by ".kd2".
std::string GraphicResultPath();

// Back to the values of a program start (tests).
void ResetPrintValues();

}  // namespace kadon::kdp

#endif  // KADON_PRINTER_PRINTVALUES_H

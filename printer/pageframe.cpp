// Page frames and title blocks. The windows set here make one world unit
// 5 mm, so the table's columns are whole units: node 0-3, depth 3-6, then
// per diagram a value column of 3 and a diagram area of 8 (landscape) or
// 12 (portrait) units.
#include <string>

#include "common/genSub.h"
#include "common/modelfile.h"
#include "common/textutil.h"
#include "platform/core/clock.h"
#include "printer/pagedraw.h"
#include "printer/printvalues.h"

namespace kadon::kdp {

namespace {

const StepEntry& Entry(int k) {
  static const StepEntry none;
  return k >= 0 && k <= kMaxStepEntries ? StepTable[static_cast<size_t>(k)] : none;
}

// The data file's line of the portrait title, as much of it as the room
// left of the step line (`roomTwips`, in the current font) holds: the whole
// path, else its end after "...", else the file name cut short. A long
// folder path must not run over "Step No." and the step number.
std::string PortraitFileLine(const clsplot1& plot, double roomTwips) {
  const std::string head = "Input Data File = ";
  const std::string& path = PrintSettings.DataFilePath;
  const DrawTarget* target = plot.Target();
  const auto fits = [&](const std::string& tail) {
    return target == nullptr || target->TextWidth(head + tail) <= roomTwips;
  };
  if (fits(path)) return head + path;
  for (size_t sep = path.find_first_of("/\\", 1); sep != std::string::npos;
       sep = path.find_first_of("/\\", sep + 1)) {
    if (fits("..." + path.substr(sep))) return head + "..." + path.substr(sep);
  }
  const size_t last = path.find_last_of("/\\");
  std::string name = last == std::string::npos ? path : path.substr(last + 1);
  while (!name.empty() && !fits(name + "...")) {
    size_t cut = name.size() - 1;  // back to the lead byte of the last character
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.erase(cut);
  }
  return head + name + "...";
}

// `text` as much of it as fits between the world x positions `from` and
// `to` (a blank's room, 1 mm, kept before `to`), cut with "..." when it is
// longer: a long title or file name must not run over the next label.
std::string ClippedText(const clsplot1& plot, std::string text, double from, double to) {
  const DrawTarget* target = plot.Target();
  const double room = plot.cx(to) - plot.cx(from) - kTwipsPerMm * 1.0;
  if (target == nullptr || target->TextWidth(text) <= room) return text;
  while (!text.empty() && target->TextWidth(text + "...") > room) {
    size_t cut = text.size() - 1;  // back to the lead byte of the last character
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.erase(cut);
  }
  return text + "...";
}

}  // namespace

std::string StepLineText(int k, bool trimTitle) {
  if (PrintRange != 1) return std::string("Step No. ") + "99" + "    << " + "Results of each Step" + " >>";
  const StepEntry& e = Entry(k);
  return "Step No. " + Str(e.StepNumber) + "    << " + (trimTitle ? TrimBlanks(e.Title) : e.Title) +
         " >>";
}

void DrawLandscapeTitle(clsplot1& plot, int k) {
  plot.pline(0, -0.1, 50, -0.1, 1);
  plot.ptext("K A D O N ", 0.1, 1.0, 9);
  plot.ptext(ClippedText(plot, "Project : " + ProjectTitle, 0.1, 19), 0.1, 2, 0);
  plot.ptext(ClippedText(plot, "Input Data File = " + BaseName(PrintSettings.DataFilePath) + ".dat", 19, 32), 19, 2,
             0);
  plot.ptext("Date : " + DateText(), 32, 2, 0);
  plot.ptext("Time :  " + TimeText(), 43, 2, 0);
  plot.pline(0, 2.5, 50, 2.5, 0);
  plot.ptext(StepLineText(k, true), 0.1, 3.5, 0);
}

void DrawLandscapeFrame(clsplot1& plot, int k) {
  plot.pwindow(30, 0, 35, 1, 15, 0, 20, 1, 0);
  DrawLandscapeTitle(plot, k);

  plot.pwindow(30, 0, 35, 1, 35, 0, 40, 1, 0);
  plot.pline(0, 0, 50, 0, 1);
  plot.pline(6, 1.5, 50, 1.5, 0);
  plot.pline(0, 3, 50, 3, 0);
  plot.pline(0, 34, 50, 34, 0);
  for (double x : {9.0, 20.0, 31.0, 42.0}) plot.pline(x, 33.5, x + 8, 33.5, 0);
  for (double x : {0.0, 3.0, 6.0, 17.0, 28.0, 39.0, 50.0}) plot.pline(x, 0, x, 34, 0);
  for (double x : {9.0, 20.0, 31.0, 42.0}) plot.pline(x, 1.5, x, 34, 0);

  for (int i = 1; i <= 4; ++i) {
    plot.pwindow(55.0 * i + 20, 0, 55.0 * i + 60, 12, 35, 0, 40, 1, 0);
    for (int j = 1; j <= 6; ++j) {
      plot.pline(2 * j - 1, 2.8, 2 * j - 1, 3, 0);
      plot.pline(2 * j, 1.5, 2 * j, 3, 0);
      plot.pline(2 * j - 1, 33.5, 2 * j - 1, 33.7, 0);
      plot.pline(2 * j, 33.5, 2 * j, 34, 0);
    }
  }

  plot.pwindow(30, 0, 35, 1, 35, 0, 40, 1, 0);
  const std::string unit = ForceUnitLabel(UnitSystem);
  plot.ptext("Node", 0.5, 1.3, 9);
  plot.ptext("Depth", 3.5, 1.3, 0);
  plot.ptext("Pressure " + unit + "/㎡)", 9, 1.0, 0);
  plot.ptext("Displacement (mm)", 19.5, 1.0, 0);
  plot.ptext("Shear  " + unit + "/m)", 31, 1.0, 0);
  plot.ptext("Moment " + unit + "m/m)", 42, 1.0, 0);
  plot.ptext("No.", 0.5, 2.5, 0);
  plot.ptext("(m)", 4, 2.5, 0);
  for (double x : {6.5, 17.5, 28.5, 39.5}) plot.ptext("Value", x, 2.5, 0);
}

void DrawPortraitTitle(clsplot1& plot, int k) {
  plot.pwindow(20, 0, 25, 1, 20, 0, 25, 1, 0);
  plot.pline(0, 1, 36, 1, 1);
  plot.ptext("K A D O N ", 2, 2, 9);
  plot.ptext(ClippedText(plot, "Project : " + ProjectTitle, 2, 29), 2, 5, 0);
  plot.ptext("Date : " + DateText(), 29, 3.5, 0);
  plot.ptext("Time :  " + TimeText(), 29, 5, 0);
  plot.pline(0, 5.5, 36, 5.5, 0);
  plot.ptext(StepLineText(k, false), 18, 7, 0);
  // The text size of the step line is in force; a blank's room (1 mm) is
  // kept before the step line.
  const double room = plot.cx(18) - plot.cx(2) - kTwipsPerMm * 1.0;
  plot.ptext(PortraitFileLine(plot, room), 2, 7, 0);
}

void DrawPortraitFrame(clsplot1& plot, int k, int pageNumber) {
  DrawPortraitTitle(plot, k);
  plot.pfillMode(1);
  plot.pwindow(20, 0, 25, 1, 65, 0, 70, 1, 0);
  plot.pline(0, 0, 36, 0, 1);
  plot.pline(6, 2, 36, 2, 0);
  plot.pline(0, 4, 36, 4, 0);
  plot.pline(0, 44, 36, 44, 0);
  plot.pline(9, 43.5, 21, 43.5, 0);
  plot.pline(24, 43.5, 36, 43.5, 0);
  for (double x : {0.0, 3.0, 6.0, 21.0, 36.0}) plot.pline(x, 0, x, 44, 0);
  for (double x : {9.0, 24.0}) plot.pline(x, 4, x, 44, 0);

  for (int i = 1; i <= 6; ++i) {
    const double l = 2.0 * i;
    plot.pline(l + 7, 2, l + 7, 4, 0);
    plot.pline(l + 8, 3.8, l + 8, 4, 0);
    plot.pline(l + 22, 2, l + 22, 4, 0);
    plot.pline(l + 23, 3.8, l + 23, 4, 0);
  }
  for (int i = 1; i <= 6; ++i) {
    const double l = 2.0 * i;
    plot.pline(l + 7, 43.5, l + 7, 44, 0);
    plot.pline(l + 8, 43.5, l + 8, 43.75, 0);
    plot.pline(l + 22, 43.5, l + 22, 44, 0);
    plot.pline(l + 23, 43.5, l + 23, 43.75, 0);
  }

  const std::string unit = ForceUnitLabel(UnitSystem);
  plot.ptext("Node", 0.5, 1.5, 9);
  plot.ptext("Depth", 3.5, 1.5, 0);
  if (pageNumber == 1) {
    plot.ptext("Pressure " + unit + "/㎡)", 10, 1.5, 0);
    plot.ptext("Displacement (mm)", 25, 1.5, 0);
  } else {
    plot.ptext("   Shear  " + unit + "/m)", 10, 1.5, 0);
    plot.ptext("   Moment " + unit + "m/m)", 25, 1.5, 0);
  }
  plot.ptext("No.", 0.5, 3, 9);
  plot.ptext("(m)", 4, 3, 0);
  plot.ptext("Value", 6.5, 3.7, 0);
  plot.ptext("Value", 21.5, 3.7, 0);
}

}  // namespace kadon::kdp

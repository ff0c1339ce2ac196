// The page composers: the page of one step (a landscape page or two
// portrait pages), and the walks over the graphic result file that print
// the chosen steps one a sheet or overlaid on one page.
//
// On the printer (PrintingToPrinter) every sheet is a document of its own,
// begun by its first drawing; on a preview picture nothing is ended, and
// page 2 of a portrait print goes to the second picture through
// PreviewSecondPage.
#ifndef KADON_PRINTER_PAGES_H
#define KADON_PRINTER_PAGES_H

#include <functional>
#include <string>

#include "common/clsplot1.h"
#include "printer/resultset.h"

namespace kadon::kdp {

// Set by the preview: points the surface at the second preview picture
// (sized by the zoom) before page 2 of a portrait print is drawn.
using SecondPageHook = std::function<void(clsplot1&)>;
extern SecondPageHook PreviewSecondPage;

// --- The page of one step, whose values have been read; k its StepTable
// entry. ---
void DrawLandscapePage(const ResultSet& r, clsplot1& plot, int k);
void DrawPortraitPages(const ResultSet& r, clsplot1& plot, int k);

// --- The walks. Each expects the graphic result file at its first head
// line (after the opening sequence) and draws the chosen steps in file
// order. Throws ResultFileError for a damaged block. ---
// "Single Step on 1 Page".
void PrintSelectedSteps(ResultSet& r, clsplot1& plot);
// "Multiple Steps on 1 Page", landscape: one page.
void PrintStepsOverlaid(ResultSet& r, clsplot1& plot);
// "Multiple Steps on 1 Page", portrait: two pages, two passes over the file.
void PrintStepsPortrait(ResultSet& r, clsplot1& plot);
// One step's share of an overlaid portrait page.
void DrawPortraitStepCurves(const ResultSet& r, int laterStep, int pageNumber, clsplot1& plot, int k);

// The name check of the walks: the first three characters of field 1 of
// the step's name line and of the listed title, each upper-cased and then
// trimmed, are equal.
bool StepNameMatches(const std::string& nameLine, const std::string& title);

}  // namespace kadon::kdp

#endif  // KADON_PRINTER_PAGES_H

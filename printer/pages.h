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
#include <vector>

#include "common/clsplot1.h"
#include "printer/printvalues.h"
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

// Whether a block is that of step table entry `entry`: its head line's
// step number (`number`) is the entry's, and its name line, re-joined from
// its fields, is the entry's whole title (trimmed, upper-cased), so that a
// new run of the analysis since the list was made cannot pass another
// step's block for it.
bool StepBlockMatches(double number, const std::string& nameLine, const StepEntry& entry);
// The box text for chosen steps whose block was not found (list `missed`
// of step table entries), naming each and the graphic result file.
std::string MissedStepsText(const std::vector<int>& missed);

}  // namespace kadon::kdp

#endif  // KADON_PRINTER_PAGES_H

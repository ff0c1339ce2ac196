// The drawing routines of the print program's result pages, each written
// once against the plotting class, so that the printer, the preview
// pictures and the recording target of the tests share one path.
//
// Positions are page millimetres from the page's top left corner, before
// the surface applies its margins and scale. Every panel's wall line is
// also the zero line of the diagram drawn over it; depth 0 lies at page y
// 55 mm and the wall's bottom at 200 mm on landscape pages (95 and 280 mm
// on portrait pages), whatever the wall's length.
//
//   landscape page                          portrait page 1 (2)
//   title block     15..27.5 mm             title block   25..47.5 mm
//   table 30..280 x 35..205 mm              table 20..200 x 65..285 mm
//   panels at x 95, 150, 205, 260 mm        panels at x 95, 170 mm
//   (pressure, displacement, shear, moment) (pressure, displacement;
//                                            shear, moment on page 2)
#ifndef KADON_PRINTER_PAGEDRAW_H
#define KADON_PRINTER_PAGEDRAW_H

#include "common/clsplot1.h"
#include "printer/resultset.h"

namespace kadon::kdp {

// --- Frames and title blocks. k is the StepTable entry shown. ---
void DrawLandscapeFrame(clsplot1& plot, int k);
void DrawLandscapeTitle(clsplot1& plot, int k);
// Page 1 carries the pressure and displacement titles, any other page
// number the shear and moment titles.
void DrawPortraitFrame(clsplot1& plot, int k, int pageNumber);
void DrawPortraitTitle(clsplot1& plot, int k);
// The step line of the title blocks: "Step No. " Str(number) "    << "
// title " >>" (landscape: the title trimmed), or the line of the
// several-steps range.
std::string StepLineText(int k, bool trimTitle);

// --- Elevation panels. Panel numbers 1..4 draw the whole landscape panel
// (1 also the depth column); 5 a later step of an overlaid page (the
// excavation level and the supports only). ---
void DrawElevation(const ResultSet& r, int panelNumber, clsplot1& plot, double panelX);
void DrawElevationPortrait(const ResultSet& r, clsplot1& plot, double panelX, int panelNumber);
// The parts of an overlaid portrait panel that stay from step to step
// (wall, layer tops, excavation level, depth column) and those of one step
// (excavation level and supports).
void DrawStepElevation(const ResultSet& r, clsplot1& plot, double panelX, int panelNumber);
void DrawStepElevationOverlay(const ResultSet& r, clsplot1& plot, double panelX, int panelNumber);

// --- Result diagrams. ---
// The axis step for the largest value x (>= 0): mantissa 1, 2, 3 or 5 times
// 10^exponent, three steps reaching x.
void NiceAxisStep(double x, double& stepMantissa, int& stepExponent);
// The seven axis values, in the window the caller has set (one step a
// world unit across, the label band from world y 0 to 1).
void DrawAxisLabels(double stepMantissa, int stepExponent, double factor, clsplot1& plot);
// laterStep 0 for the first step drawn on a page (writes the axis values).
void DrawPressureDiagram(const ResultSet& r, int laterStep, clsplot1& plot);
void DrawDisplacementDiagram(const ResultSet& r, int laterStep, clsplot1& plot);
void DrawShearDiagram(const ResultSet& r, int laterStep, clsplot1& plot);
void DrawMomentDiagram(const ResultSet& r, int laterStep, clsplot1& plot);

}  // namespace kadon::kdp

#endif  // KADON_PRINTER_PAGEDRAW_H

// Elevation panels. World x is a panel unit across the page (0 the wall
// line, negative the excavation side, 100 units to each side: 20 mm on a
// landscape page, 30 mm on a portrait one); world y is the depth in m.
// A vertical offset v(k) has the page length of k units across, so that a
// stroke of k units across and v(k) down stands at 45 degrees.
#include <cmath>

#include "printer/pagedraw.h"
#include "printer/pagecolours.h"
#include "printer/printvalues.h"

namespace kadon::kdp {

namespace {

enum class Page { Landscape, Portrait };

double Width(double printer, double preview) { return PrintingToPrinter ? printer : preview; }

void PanelWindow(clsplot1& plot, const ResultSet& r, double panelX, Page page) {
  const double D = r.WallDepth();
  if (page == Page::Landscape) plot.pwindow(panelX, 0, panelX + 20, 100, 55, 0, 200, D, 0);
  else plot.pwindow(panelX, 0, panelX + 30, 100, 95, 0, 280, D, 0);
}

double V(const clsplot1& plot, double k) { return k * plot.Curxs() / plot.Curys(); }

void Begin(clsplot1& plot, const ResultSet& r, double panelX, Page page) {
  plot.pfillMode(1);
  plot.ChangeColor(kPageBlack, 2);
  PanelWindow(plot, r, panelX, page);
}

void WallLine(clsplot1& plot, const ResultSet& r, double width) { plot.pline(0, 0, 0, r.WallDepth(), width); }

void LayerTop(clsplot1& plot, double t) {
  plot.pline(0, t, 100, t, 1);
  const double dv = V(plot, 5);
  for (double x : {35.0, 40.0, 45.0}) plot.pline(x, t, x - 5, t + dv, 1);
  for (double x : {45.0, 50.0, 55.0}) plot.pline(x, t, x + 5, t + dv, 1);
}

void LayerTops(clsplot1& plot, const ResultSet& r, int first) {
  for (int i = first < 1 ? 1 : first; i <= r.ProfileCount; ++i) LayerTop(plot, r.ProfileTable[static_cast<size_t>(i)]);
}

void WaterLevelsOf(clsplot1& plot, const ResultSet& r) {
  const double w = r.StepValue4 != 0 ? r.StepValue4 : r.WaterLevels[1].WallSide;
  const double dv = V(plot, 5);
  plot.pline(0, w, 100, w, 1);
  plot.pline(50, w, 45, w - dv, 0);
  plot.pline(45, w - dv, 55, w - dv, 0);
  plot.pline(55, w - dv, 50, w, 0);
  const double e = r.WaterLevels[1].ExcavationSide;
  plot.pline(0, e, -100, e, 0);
  plot.pline(-50, e, -45, e - dv, 0);
  plot.pline(-45, e - dv, -55, e - dv, 0);
  plot.pline(-55, e - dv, -50, e, 0);
}

void ExcavationLevel(clsplot1& plot, const ResultSet& r) {
  const double s = r.StepDepth;
  const double dv = V(plot, 5);
  plot.pline(0, s, -100, s, 1);
  for (double x : {-35.0, -40.0, -45.0}) plot.pline(x, s, x + 5, s + dv, 1);
  for (double x : {-45.0, -50.0, -55.0}) plot.pline(x, s, x - 5, s + dv, 1);
}

void Strut(clsplot1& plot, double d, double width) {
  plot.pline(0, d, -90, d, width);
  plot.pline(0, d, -5, d - V(plot, 2.5), 0);
  plot.pline(0, d, -5, d + V(plot, 2.5), 0);
}

void Anchor(clsplot1& plot, double d, double angle, double width) {
  // 3.1415, not pi: the step screen draws its anchors with the same value
  // (screenp.cpp), so the printed anchor falls as the one on the screen.
  const double a = angle * 3.1415 / 180;
  const double t = std::tan(a), s1 = std::sin(a), c1 = std::cos(a);
  plot.pline(-10, d - V(plot, 10 * t), 90, d + V(plot, 90 * t), width);
  plot.pline(5 * s1 - 5, d - V(plot, 5 * t) - V(plot, 5 * c1), -5 - 5 * s1,
             d - V(plot, 5 * t) + V(plot, 5 * c1), width);
}

// Struts and anchors (dark red), slabs and inner walls (dark cyan).
void Supports(clsplot1& plot, const ResultSet& r, double strutWidth, double anchorWidth,
              double slabWidth) {
  plot.ChangeColor(kPageDarkRed, 2);
  for (int i = 1; i <= r.StrutCount; ++i) {
    const SupportRecord& s = r.StrutTable[static_cast<size_t>(i)];
    if (s.Active == 1.0f) Strut(plot, s.Depth, strutWidth);
  }
  for (int i = 1; i <= r.AnchorCount; ++i) {
    const AnchorRecord& a = r.AnchorTable[static_cast<size_t>(i)];
    if (a.Active == 1.0f) Anchor(plot, a.Depth, a.Angle, anchorWidth);
  }
  plot.ChangeColor(kPageDarkCyan, 2);
  for (int i = 1; i <= r.SlabCount; ++i) {
    const SupportRecord& s = r.SlabTable[static_cast<size_t>(i)];
    if (s.Active == 1.0f) plot.pline(0, s.Depth, -90, s.Depth, slabWidth);
  }
  for (int i = 1; i <= r.WallCount; ++i) {
    const InnerWallRecord& w = r.WallTable[static_cast<size_t>(i)];
    if (w.Installed == 1.0f) plot.pline(-2, w.Top, -2, w.Bottom, slabWidth);
  }
}

// The node numbers and depths of the print-out nodes, 1 mm below the
// panel's depth axis.
void DepthColumn(clsplot1& plot, const ResultSet& r, Page page) {
  const double D = r.WallDepth();
  double numberX = 1, depthX = 4;
  if (page == Page::Landscape) {
    plot.pwindow(30, 0, 35, 1, 56, 0, 201, D, 0);
  } else {
    plot.pwindow(25, 0, 30, 1, 96, 0, 281, D, 0);
    numberX = 0.5;
    depthX = 3;
  }
  plot.ChangeColor(kPageBlack, 2);
  for (int i = 1; i <= r.NodeCount; ++i) {
    const NodeRecord& n = r.NodeTable[static_cast<size_t>(i)];
    if (n.Kind != 1.0f) continue;
    plot.pvalue(i, numberX, n.Depth, 3, 0, 6);
    plot.pvalue(n.Depth, depthX, n.Depth, 2, 2, 6);
  }
}

}  // namespace

void DrawElevation(const ResultSet& r, int panelNumber, clsplot1& plot, double panelX) {
  Begin(plot, r, panelX, Page::Landscape);
  if (panelNumber <= 4) {
    WallLine(plot, r, Width(3, 1));
    plot.ChangeColor(kPageMagenta, 2);
    LayerTops(plot, r, PrintProfileVoid.VoidFlag ? FirstProfileLayer(PrintProfileVoid) : 1);
    if (StepValue5 >= 0) plot.pline(0, StepValue5, 100, StepValue5, 1);
    plot.ChangeColor(kPageBlue, 2);
    WaterLevelsOf(plot, r);
  }
  plot.ChangeColor(kPageMagenta, 2);
  ExcavationLevel(plot, r);
  Supports(plot, r, Width(5, 1), Width(5, 1), Width(8, 1));
  if (panelNumber == 1) DepthColumn(plot, r, Page::Landscape);
}

void DrawElevationPortrait(const ResultSet& r, clsplot1& plot, double panelX, int panelNumber) {
  Begin(plot, r, panelX, Page::Portrait);
  WallLine(plot, r, Width(3, 1));
  plot.ChangeColor(kPageMagenta, 2);
  LayerTops(plot, r, 1);
  plot.ChangeColor(kPageBlue, 2);
  WaterLevelsOf(plot, r);
  plot.ChangeColor(kPageMagenta, 2);
  ExcavationLevel(plot, r);
  Supports(plot, r, Width(5, 1), Width(5, 1), Width(8, 1));
  if (panelNumber == 1) DepthColumn(plot, r, Page::Portrait);
}

void DrawStepElevation(const ResultSet& r, clsplot1& plot, double panelX, int /*panelNumber*/) {
  Begin(plot, r, panelX, Page::Portrait);
  WallLine(plot, r, 3);
  plot.ChangeColor(kPageMagenta, 2);
  LayerTops(plot, r, 1);
  ExcavationLevel(plot, r);
  DepthColumn(plot, r, Page::Portrait);
}

void DrawStepElevationOverlay(const ResultSet& r, clsplot1& plot, double panelX, int /*panelNumber*/) {
  Begin(plot, r, panelX, Page::Portrait);
  plot.ChangeColor(kPageMagenta, 2);
  ExcavationLevel(plot, r);
  // Anchors keep the width of the strut line drawn before them.
  Supports(plot, r, Width(3, 1), 0, Width(5, 1));
}

}  // namespace kadon::kdp

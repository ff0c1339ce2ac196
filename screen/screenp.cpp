#include "screen/screenp.h"

#include <algorithm>
#include <cmath>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/textutil.h"

namespace kadon {

namespace {

constexpr double W = kScreenPageWidth;
constexpr double H = kScreenPageHeight;

// The anchors' drop uses this value for pi, as the drawing always has.
constexpr double kAnchorPi = 3.1415;

void SetColour(clsplot1& plot, int n) { plot.ChangeColor(PaletteColour(n), 2); }

template <typename T>
int UsableRows(std::span<const T> table, int wanted) {
  const int rows = table.empty() ? 0 : static_cast<int>(table.size()) - 1;
  return std::max(0, std::min(wanted, rows));
}

// Three ground marks below a level line: strokes of thickness 0 from
// (x_j, y) down by 0.01 V to either side. `firstDx` is the side of the
// strokes drawn first (all three), then the other side.
void GroundMarks(clsplot1& plot, double x0, double step, double y, double firstDx, double V,
                 double Wd) {
  for (int pass = 0; pass < 2; ++pass) {
    const double dx = pass == 0 ? firstDx : -firstDx;
    for (int j = 1; j <= 3; ++j) {
      const double xj = x0 + step * j;
      plot.pline(xj, y, xj + dx * Wd, y - 0.01 * V, 0);
    }
  }
}

// The water mark: a triangle with its apex on the level at x.
void WaterMark(clsplot1& plot, double x, double y, double V, double Wd) {
  plot.pline(x, y, x - 0.01 * Wd, y + 0.01 * V, 0);
  plot.plinerelto(0.02 * Wd, 0, 0);
  plot.plinerelto(-0.01 * Wd, -0.01 * V, 0);
}

// Title and maxima text over the wall line, in the fore colour in force.
void Labels(clsplot1& plot, const std::string& title, const std::string& maxima, double xc,
            double V, double Wd) {
  plot.ptextC(title, xc, xc, 0.09 * V, 10 * Wd);
  plot.ptext(maxima, xc - 0.05 * Wd, 0.03 * V, 8 * Wd);
}

// The largest magnitude of the values, from `start`; `ifZero` when it is
// then exactly 0.
template <typename Values>
double ScaleMaximum(const Values& values, double start, double ifZero) {
  double m = start;
  for (double v : values) {
    if (std::fabs(v) > m) m = std::fabs(v);
  }
  if (m == 0) m = ifZero;
  return m;
}

// A node diagram: from (xc, 0) through (xc + r v_i, -depth_i), then back to
// the wall line at the bottom. Returns r.
double NodeCurve(clsplot1& plot, const StepResultsView& results, const std::vector<double>& v,
                 double m, double xc, double Wd, double thickness = 1) {
  const double r = 0.07 * Wd / m;
  const int n = static_cast<int>(v.size());
  double px = xc, py = 0;
  for (int i = 1; i <= n; ++i) {
    const double x = xc + r * v[static_cast<size_t>(i - 1)];
    const double y = -static_cast<double>(results.Nodes[static_cast<size_t>(i)].Depth);
    plot.pline(px, py, x, y, thickness);
    px = x;
    py = y;
  }
  plot.pline(px, py, xc, -results.WallBottom(), 0);
  return r;
}

// An element diagram drawn with the opposite sign: at each node a step from
// the value of the element above to this element's upper value, then along
// the element to its lower value; then back to the wall line.
void ElementCurve(clsplot1& plot, const StepResultsView& results, bool moments, double m,
                  double xc, double Wd) {
  const double r = 0.07 * Wd / m;
  const int n = results.UsableNodes();
  const int elements = UsableRows(results.Elements, n - 1);
  double px = xc, py = 0;
  for (int i = 1; i <= elements; ++i) {
    const ElementResult& e = results.Elements[static_cast<size_t>(i)];
    const double upper = moments ? e.MomentTop : e.ShearTop;
    const double lower = moments ? e.MomentBottom : e.ShearBottom;
    const double y1 = -static_cast<double>(results.Nodes[static_cast<size_t>(i)].Depth);
    const double y2 = -static_cast<double>(results.Nodes[static_cast<size_t>(i + 1)].Depth);
    plot.pline(px, py, xc - r * upper, y1, 1);
    plot.pline(xc - r * upper, y1, xc - r * lower, y2, 0);
    px = xc - r * lower;
    py = y2;
  }
  plot.pline(px, py, xc, -results.WallBottom(), 0);
}

std::vector<double> ElementValues(const StepResultsView& results, bool moments) {
  std::vector<double> values;
  const int elements = UsableRows(results.Elements, results.UsableNodes() - 1);
  for (int i = 1; i <= elements; ++i) {
    const ElementResult& e = results.Elements[static_cast<size_t>(i)];
    values.push_back(moments ? e.MomentTop : e.ShearTop);
    values.push_back(moments ? e.MomentBottom : e.ShearBottom);
  }
  return values;
}

}  // namespace

Colour PaletteColour(int n) {
  static constexpr Colour kPalette[16] = {
      Rgb(0, 0, 0),     Rgb(0, 0, 128),     Rgb(0, 128, 0),   Rgb(0, 128, 128),
      Rgb(128, 0, 0),   Rgb(128, 0, 128),   Rgb(128, 128, 0), Rgb(192, 192, 192),
      Rgb(128, 128, 128), Rgb(0, 0, 255),   Rgb(0, 255, 0),   Rgb(0, 255, 255),
      Rgb(255, 0, 0),   Rgb(255, 0, 255),   Rgb(255, 255, 0), Rgb(255, 255, 255)};
  if (n < 0 || n > 15) return Rgb(0, 0, 0);
  return kPalette[n];
}

int StepResultsView::UsableNodes() const {
  return UsableRows(ActiveSide, UsableRows(Nodes, NodeCount));
}

double StepResultsView::WallBottom() const {
  const int n = UsableNodes();
  return n >= 1 ? static_cast<double>(Nodes[static_cast<size_t>(n)].Depth) : 0.0;
}

std::string StepNumberText(double stepNumber) { return CStr(static_cast<float>(stepNumber)); }

std::string StepCaption(double stepNumber) {
  return std::string(stepNumber < 0 ? "현재STEP :" : "현재STEP : ") + StepNumberText(stepNumber);
}

PanelStyle BackPanelStyle() {
  PanelStyle style;
  style.WallColour = 0;
  style.WallThickness = 1.5;
  style.OtherLayerTopColour = 13;
  style.LayerTopThickness = 0;
  style.FillThickness = 0;
  style.CurveColour = 9;
  style.CurveThickness = 1.5;
  style.MeasuredColour = 12;
  style.MeasuredWidensScale = true;
  style.ScaleFloor = 0.001;
  return style;
}

void DrawSectionPanel(clsplot1& plot, const SectionView& s, double D, double xc, double V,
                      double Wd, const PanelStyle& style) {
  // The wall.
  if (style.WallColour < 0) {
    plot.ChangeColor(Rgb(0, 0, 255), 2);
  } else {
    SetColour(plot, style.WallColour);
  }
  plot.pline(xc, 0, xc, -D, style.WallThickness);

  // Soil layer tops with their ground marks, down to the wall bottom.
  const int layers = static_cast<int>(s.LayerTops.size()) - 1;
  for (int i = std::max(1, s.FirstLayer); i <= layers; ++i) {
    const double t = s.LayerTops[static_cast<size_t>(i)];
    if (t > D) break;
    SetColour(plot, i == std::max(1, s.FirstLayer) ? 13 : style.OtherLayerTopColour);
    plot.pline(xc, -t, xc + 0.2 * Wd, -t, style.LayerTopThickness);
    GroundMarks(plot, xc + 0.08 * Wd, 0.03 * Wd, -t, -0.01, V, Wd);
  }

  // The fill level.
  if (s.FillLevel >= 0) {
    SetColour(plot, 10);
    plot.pline(xc, -s.FillLevel, xc + 0.2 * Wd, -s.FillLevel, style.FillThickness);
  }

  // Water levels: the retained side at the first depth of a water-pressure
  // diagram when one is given, else at the wall-side ground-water level.
  SetColour(plot, 9);
  const double lw =
      s.WaterPressureFirstDepth != 0 ? s.WaterPressureFirstDepth : s.WallSideWaterLevel;
  plot.pline(xc, -lw, xc + 0.2 * Wd, -lw, 0);
  WaterMark(plot, xc + 0.1 * Wd, -lw, V, Wd);
  const double le = s.ExcavationSideWaterLevel;
  plot.pline(xc, -le, xc - 0.2 * Wd, -le, 0);
  WaterMark(plot, xc - 0.1 * Wd, -le, V, Wd);

  // The excavation level.
  SetColour(plot, 13);
  const double e = s.ExcavationDepth;
  plot.pline(xc, -e, xc - 0.2 * Wd, -e, 0);
  GroundMarks(plot, xc - 0.08 * Wd, -0.03 * Wd, -e, 0.01, V, Wd);

  // Struts: a line into the excavation with a point at the wall.
  SetColour(plot, 4);
  for (size_t k = 1; k < s.Struts.size(); ++k) {
    if (!s.Struts[k].InPlace) continue;
    const double y = -static_cast<double>(s.Struts[k].Depth);
    plot.pline(xc, y, xc - 0.2 * Wd, y, 0);
    plot.pline(xc, y, xc - 0.01 * Wd, y + 0.011 * V, 0);
    plot.pline(xc, y, xc - 0.01 * Wd, y - 0.011 * V, 0);
  }
  // Anchors: into the retained side, falling with their angle.
  for (size_t k = 1; k < s.Anchors.size(); ++k) {
    if (!s.Anchors[k].InPlace) continue;
    const double y = -static_cast<double>(s.Anchors[k].Depth);
    const double drop = 0.2 * V * std::tan(s.Anchors[k].Angle * kAnchorPi / 180);
    plot.pline(xc - 0.02 * Wd, y, xc + 0.2 * Wd, y - drop, 0);
  }
  // Slabs and inner walls, heavy.
  SetColour(plot, 6);
  for (size_t k = 1; k < s.Slabs.size(); ++k) {
    if (!s.Slabs[k].InPlace) continue;
    const double y = -static_cast<double>(s.Slabs[k].Depth);
    plot.pline(xc - 0.008 * Wd, y, xc - 0.2 * Wd, y, 3);
  }
  SetColour(plot, 6);
  for (size_t k = 1; k < s.InnerWalls.size(); ++k) {
    if (!s.InnerWalls[k].InPlace) continue;
    plot.pline(xc - 0.008 * Wd, -static_cast<double>(s.InnerWalls[k].Top), xc - 0.008 * Wd,
               -static_cast<double>(s.InnerWalls[k].Bottom), 3);
  }
}

void DrawPressurePanel(clsplot1& plot, const StepResultsView& results,
                       const std::string& forceLabel, double xc, double V, double Wd,
                       const PanelStyle& style) {
  std::vector<double> v;
  for (int i = 1; i <= results.UsableNodes(); ++i) {
    v.push_back(results.ActiveSide[static_cast<size_t>(i)].FinalPressure);
  }
  const double m = ScaleMaximum(v, 0, 0.1);
  Labels(plot, "Pressure", "Max P =" + FmtN(m, 3, 2) + " " + forceLabel + "/m2)", xc, V, Wd);
  SetColour(plot, style.CurveColour);
  NodeCurve(plot, results, v, m, xc, Wd, style.CurveThickness);
}

void DrawDisplacementPanel(clsplot1& plot, const StepResultsView& results,
                           const MeasuredOverlay& measured, double stepNumber, double xc,
                           double V, double Wd, const PanelStyle& style) {
  std::vector<double> v;
  for (int i = 1; i <= results.UsableNodes(); ++i) {
    v.push_back(results.Nodes[static_cast<size_t>(i)].Disp);
  }
  // The measured set of the step, when the table has one.
  static const std::vector<MeasuredPoint> kNone;
  const double step = std::floor(stepNumber);
  const bool overlay =
      stepNumber >= 0 && step >= measured.FirstStep && step <= measured.LastStep;
  const size_t s = overlay ? static_cast<size_t>(step) : 0;
  const std::vector<MeasuredPoint>& set =
      overlay && measured.Sets != nullptr && s < measured.Sets->size() ? (*measured.Sets)[s]
                                                                        : kNone;
  auto point = [&set](int k) {
    return static_cast<size_t>(k) < set.size() ? set[static_cast<size_t>(k)] : MeasuredPoint{};
  };

  double m = 0;
  if (style.MeasuredWidensScale) {
    // The measured points of the step count too, so that they stay within
    // the panel.
    m = ScaleMaximum(v, 0, 0);
    for (int k = 1; overlay && k <= measured.MaxPoints; ++k) {
      const MeasuredPoint p = point(k);
      if (k > 1 && p.Depth == 0 && !p.Read) break;
      if (std::fabs(p.Value) > m) m = std::fabs(p.Value);
    }
    if (m == 0) m = 0.000001;
  } else {
    m = ScaleMaximum(v, 0, 0.000001);
  }
  Labels(plot, "Displacement", "Max D =" + FmtN(1000 * m, 3, 1) + " mm", xc, V, Wd);
  SetColour(plot, style.CurveColour);
  const double r =
      NodeCurve(plot, results, v, std::max(m, style.ScaleFloor), xc, Wd, style.CurveThickness);

  // The measured displacements of the step, in the same scale.
  if (!overlay) return;
  const double D = results.WallBottom();
  SetColour(plot, style.MeasuredColour);
  double px = xc + r * point(1).Value, py = 0;
  for (int k = 1; k <= measured.MaxPoints; ++k) {
    const MeasuredPoint p = point(k);
    if (k > 1 && p.Depth == 0 && !p.Read) break;
    const double x = xc + r * p.Value;
    const double y = -static_cast<double>(p.Depth);
    plot.pline(px, py, x, y, 1);
    px = x;
    py = y;
    if (p.Depth > D) break;
  }
}

void DrawShearPanel(clsplot1& plot, const StepResultsView& results,
                    const std::string& forceLabel, double xc, double V, double Wd) {
  const double m = ScaleMaximum(ElementValues(results, false), 0, 0.000001);
  Labels(plot, "Shear Force", "Max S =" + FmtN(m, 3, 2) + " " + forceLabel + ")", xc, V, Wd);
  SetColour(plot, 11);
  ElementCurve(plot, results, false, m, xc, Wd);
}

void DrawMomentPanel(clsplot1& plot, const StepResultsView& results,
                     const std::string& forceLabel, double xc, double V, double Wd) {
  const double m = ScaleMaximum(ElementValues(results, true), 0.1, 0.1);
  Labels(plot, "Bending Moment", "Max M =" + FmtN(m, 3, 2) + " " + forceLabel + "m)", xc, V,
         Wd);
  SetColour(plot, 11);
  ElementCurve(plot, results, true, m, xc, Wd);
}

namespace {

// The title as wide as the listing's page header gives it (49 columns, a
// character CP949 holds in two bytes counting two): the text box would lay
// out a title of many thousands of characters anew at every step.
std::string TitleAsListed(const std::string& title) {
  constexpr long kTitleColumns = 49;
  std::string cut;
  for (size_t i = 0; i < title.size();) {
    const size_t len = std::min(Utf8CharLength(static_cast<unsigned char>(title[i])), title.size() - i);
    if (ByteLength(cut + title.substr(i, len)) > kTitleColumns) break;
    cut += title.substr(i, len);
    i += len;
  }
  return cut;
}

}  // namespace

void DrawStepScreen(clsplot1& plot, StepScreenTexts* texts, const StepScreen& screen) {
  if (texts != nullptr) {
    // A path is shown in its own case; only the title is upper-cased.
    texts->SetFileText(screen.InputFilePath);
    texts->SetProjectText(Upper(TitleAsListed(screen.ProjectTitle)));
    texts->SetStepNoText(StepNumberText(screen.StepNumber));
    texts->SetStepNameText(screen.StepName);
  }

  plot.Clear();
  plot.pwindow(0, 0, 1, 1, 0, 0, 1, 1, 0);

  // Frame and dividers, leaving a gap for the caption in the middle.
  SetColour(plot, 2);
  plot.pbox(0, 0, W, H, 2);
  plot.pline(0, 0.5 * H, 0.41 * W, 0.5 * H, 2);
  plot.pline(0.65 * W, 0.5 * H, W, 0.5 * H, 2);
  plot.pline(0.52 * W, 0, 0.52 * W, H / 2.07, 2);
  plot.pline(0.52 * W, H / 1.88, 0.52 * W, H, 2);

  // The caption in its box.
  SetColour(plot, 15);
  plot.ptext(StepCaption(screen.StepNumber), 0.43 * W, H / 1.95, 8);
  plot.pbox(0.41 * W, H / 2.05, 0.646 * W, H / 1.9, 2);

  // A wall without depth has nothing to show in the panels (and no window
  // could map it).
  const double D = screen.Results.WallBottom();
  if (!(D > 0)) return;
  const double V = 1.2 * D;
  const double Wd = kScreenWidthUnit;
  const SectionView& s = screen.Section;
  const StepResultsView& r = screen.Results;

  plot.pwindow(0, 0, W, 1, 0.08 * H, 0, 0.47 * H, -D, 0);
  DrawSectionPanel(plot, s, D, 0.25, V, Wd);
  DrawPressurePanel(plot, r, screen.ForceLabel, 0.25, V, Wd);
  DrawSectionPanel(plot, s, D, 0.75, V, Wd);
  DrawDisplacementPanel(plot, r, screen.Measured, screen.StepNumber, 0.75, V, Wd);

  plot.pwindow(0, 0, W, 1, 0.58 * H, 0, 0.97 * H, -D, 0);
  DrawSectionPanel(plot, s, D, 0.25, V, Wd);
  DrawShearPanel(plot, r, screen.ForceLabel, 0.25, V, Wd);
  DrawSectionPanel(plot, s, D, 0.75, V, Wd);
  DrawMomentPanel(plot, r, screen.ForceLabel, 0.75, V, Wd);
}

}  // namespace kadon

// Result diagrams. Each curve is drawn over its elevation panel: world x is
// the result value (0 on the wall line, three axis steps 20 mm or 30 mm to
// the right), world y the depth in m on the panel's scale. Shear and moment
// are plotted negated, their axis values negated back, so the axis reads in
// stored values.
#include <cmath>
#include <cstdlib>

#include "printer/pagecolours.h"
#include "printer/pagedraw.h"
#include "printer/printvalues.h"

namespace kadon::kdp {

namespace {

// The enumerators' order indexes the four position tables in LayoutOf.
enum class Family { Pressure, Displacement, Shear, Moment };

// Page positions in mm: panelX is the page x of the wall line, valueX the left edge of the column
// of printed values.
struct Layout {
  double panelX;
  double valueX;
  double halfWidth;  // mm of three axis steps
  double top, bottom;  // page y of depth 0 and of the wall's bottom
  double bandTop;      // page y of the axis band's top
};

bool Landscape() { return PageOrientation == kLandscape; }

// Landscape gives each family its own panel, 55 mm apart, with its values 33 mm to its left;
// portrait puts pressure and shear at one x, displacement and moment at another. bandTop is 5 mm
// above the depth-0 line in landscape and 10 mm above it in portrait.
Layout LayoutOf(Family f) {
  static const double panelL[] = {95, 150, 205, 260};
  static const double valueL[] = {62, 117, 172, 227};
  static const double panelP[] = {95, 170, 95, 170};
  static const double valueP[] = {52, 130, 52, 130};
  const int i = static_cast<int>(f);
  if (Landscape()) return {panelL[i], valueL[i], 20, 55, 200, 50};
  return {panelP[i], valueP[i], 30, 95, 280, 85};
}

double StepOf(double mantissa, int exponent) { return mantissa * std::pow(10.0, exponent); }

// Steps 1 to 4 of every diagram: returns the axis step.
void BeginDiagram(clsplot1& plot, const ResultSet& r, const Layout& l, double largest,
                  double& mantissa, int& exponent) {
  NiceAxisStep(largest, mantissa, exponent);
  plot.pfillMode(1);
  plot.ChangeColor(kPageRed, 2);
  // The window maps world x from 0 to three steps onto panelX to panelX+halfWidth, and depth 0 to
  // WallDepth onto top to bottom. A largest value of 45 gives the step 20, so 60 spans 20 mm on a
  // landscape page.
  const double right = 3 * StepOf(mantissa, exponent);
  plot.pwindow(l.panelX, 0, l.panelX + l.halfWidth, right, l.top, 0, l.bottom, r.WallDepth(), 0);
}

double CurveWidth() { return PrintingToPrinter ? 3 : 1; }

// The chain of lines from the zero line at depth 0 through the points and
// back to the zero line at the wall's bottom.
class Curve {
public:
  Curve(clsplot1& plot) : plot_(plot) {}
  // Each call strokes from the last point, starting at (0, 0). Only the first stroke passes
  // CurveWidth; later ones pass 0, as the elevation code does for a line that keeps the width
  // drawn before it.
  void To(double x, double y) {
    plot_.pline(x_, y_, x, y, first_ ? CurveWidth() : 0);
    first_ = false;
    x_ = x;
    y_ = y;
  }

private:
  clsplot1& plot_;
  double x_ = 0, y_ = 0;
  bool first_ = true;
};

void ValueWindow(clsplot1& plot, const ResultSet& r, const Layout& l) {
  // Same depth scale as the curve, shifted 1 mm down, with world x 0 to 1 across the 5 mm value
  // column.
  plot.pwindow(l.valueX, 0, l.valueX + 5, 1, l.top + 1, 0, l.bottom + 1, r.WallDepth(), 0);
  plot.ChangeColor(kPageBlack, 2);
}

void Value(clsplot1& plot, double v, double depth) { plot.pvalue(v, 0.0001, depth, 4, 2, 6); }

void AxisBand(clsplot1& plot, const Layout& l, double mantissa, int exponent, double factor) {
  // World x 0 to 3 covers the page width of three axis steps, so a label near x k stands under
  // step k, on either side of the wall line.
  plot.pwindow(l.panelX, 0, l.panelX + l.halfWidth, 3, l.bandTop, 0, l.bandTop + 5, 1, 0);
  DrawAxisLabels(mantissa, exponent, factor, plot);
}

// Kind 1 marks a node whose values are printed; all tables here are read from index 1.
bool PrintOut(const ResultSet& r, int i) { return r.NodeTable[static_cast<size_t>(i)].Kind == 1.0f; }

// Pressure and displacement: a value per node.
void NodeDiagram(const ResultSet& r, int laterStep, clsplot1& plot, Family f, double largest) {
  const Layout l = LayoutOf(f);
  double m = 0;
  int e = 0;
  BeginDiagram(plot, r, l, largest, m, e);
  auto valueAt = [&](int i) -> double {
    const size_t n = static_cast<size_t>(i);
    // Displacement is scaled by 1000: a stored 0.012 plots as 12.
    return f == Family::Pressure ? static_cast<double>(r.NodePressureTable[n])
                                 : static_cast<double>(r.NodeTable[n].Displacement) * 1000;
  };
  Curve c(plot);
  for (int i = 1; i <= r.NodeCount; ++i) c.To(valueAt(i), r.NodeTable[static_cast<size_t>(i)].Depth);
  c.To(0, r.WallDepth());
  // Values are printed only with one step per page (PrintRange 1), and the axis band is drawn only
  // when laterStep is 0.
  if (PrintRange == 1) {
    ValueWindow(plot, r, l);
    for (int i = 1; i <= r.NodeCount; ++i)
      if (PrintOut(r, i)) Value(plot, valueAt(i), r.NodeTable[static_cast<size_t>(i)].Depth);
  }
  if (laterStep == 0) AxisBand(plot, l, m, e, 1);
}

// Shear and moment: the end values of each element, negated.
void ElementCurve(const ResultSet& r, clsplot1& plot, bool shear) {
  Curve c(plot);
  // Element i spans nodes i and i+1. Both end values are plotted at their node depths, so where
  // element i ends at another value than element i+1 starts, the curve steps sideways at the
  // shared node.
  for (int i = 1; i <= r.NodeCount - 1; ++i) {
    const ElementRecord& el = r.ElementTable[static_cast<size_t>(i)];
    const double v1 = shear ? el.Shear1 : el.Moment1;
    const double v2 = shear ? el.Shear2 : el.Moment2;
    c.To(-v1, r.NodeTable[static_cast<size_t>(i)].Depth);
    c.To(-v2, r.NodeTable[static_cast<size_t>(i) + 1].Depth);
  }
  c.To(0, r.WallDepth());
}

void SupportForces(clsplot1& plot, const ResultSet& r, const Layout& l) {
  const double D = r.WallDepth();
  // Strut and slab forces print 1 mm above their depth at x -4, 20 mm left of the wall line;
  // anchor forces print 3 mm below their depth at x 1.
  plot.pwindow(l.panelX, 0, l.panelX + 5, 1, l.top - 1, 0, l.bottom - 1, D, 0);
  plot.ChangeColor(kPageBlack, 2);
  for (int i = 1; i <= r.StrutCount; ++i) {
    const SupportRecord& s = r.StrutTable[static_cast<size_t>(i)];
    if (s.Active == 1.0f) plot.pvalue(s.Force, -4, s.Depth, 4, 1, 6);
  }
  for (int i = 1; i <= r.SlabCount; ++i) {
    const SupportRecord& s = r.SlabTable[static_cast<size_t>(i)];
    if (s.Active == 1.0f) plot.pvalue(s.Force, -4, s.Depth, 4, 1, 6);
  }
  plot.pwindow(l.panelX, 0, l.panelX + 5, 1, l.top + 3, 0, l.bottom + 3, D, 0);
  for (int i = 1; i <= r.AnchorCount; ++i) {
    const AnchorRecord& a = r.AnchorTable[static_cast<size_t>(i)];
    if (a.Active == 1.0f) plot.pvalue(a.Force, 1, a.Depth, 4, 1, 6);
  }
}

}  // namespace

// Writes x as m times 10^k, with m in [1, 10) above 1 and in (1, 10] otherwise. It then takes a
// step of 1, 2, 3 or 5 times 10^k, or 0.5 times 10^k when m is below 1.5. For 45: m 4.5, k 1, step
// 20, three steps 60. For 0.045: m 4.5, k -2, step 0.02. For 1.2: m 1.2, k 0, step 0.5, three
// steps 1.5.
void NiceAxisStep(double x, double& stepMantissa, int& stepExponent) {
  double m = 0;
  int k = 0;
  if (x > 1) {
    double v = x;
    int n = 0;
    while (v >= 1 && n < 20) {
      v /= 10;
      ++n;
    }
    m = v * 10;
    k = n - 1;
  } else {
    // A largest value of 0 never rises above 1: after the 21st turn the
    // exponent is -21, which gives the step 5E-22.
    double v = x;
    int n = 0;
    while (v <= 1 && n < 21) {
      v *= 10;
      ++n;
    }
    m = x == 0 ? 0 : v;
    k = -n;
  }
  if (m >= 1.5 && m <= 3) {
    stepMantissa = 1;
    stepExponent = k;
  } else if (m > 3 && m <= 6) {
    stepMantissa = 2;
    stepExponent = k;
  } else if (m > 6 && m <= 9) {
    stepMantissa = 3;
    stepExponent = k;
  } else if (m > 9) {
    stepMantissa = 5;
    stepExponent = k;
  } else {
    stepMantissa = 5;
    stepExponent = k - 1;
  }
}

void DrawAxisLabels(double stepMantissa, int stepExponent, double factor, clsplot1& plot) {
  int n = 0, f = 0;
  // A negative exponent gives f the decimals the step needs (0.02 gives 2); otherwise f is 0 and n
  // grows with the exponent (20 gives 4).
  if (stepExponent < 0) {
    n = 1;
    f = -stepExponent;
  } else {
    n = 3 + stepExponent;
  }
  const double step = StepOf(stepMantissa, stepExponent);
  plot.ChangeColor(kPageBlack, 2);
  // Labels sit a little left of their step marks and alternate between heights -0.8 and -0.4.
  plot.pvalue(factor * step * -3, -3.3, -0.8, n, f, 6);
  plot.pvalue(factor * step * -2, -2.3, -0.4, n, f, 0);
  plot.pvalue(factor * step * -1, -1.3, -0.8, n, f, 0);
  plot.pvalue(0, -0.1, -0.4, 1, f, 0);
  plot.pvalue(factor * step, 0.6, -0.8, n, f, 0);
  plot.pvalue(factor * step * 2, 1.6, -0.4, n, f, 0);
  plot.pvalue(factor * step * 3, 2.6, -0.8, n, f, 0);
}

void DrawPressureDiagram(const ResultSet& r, int laterStep, clsplot1& plot) {
  NodeDiagram(r, laterStep, plot, Family::Pressure, r.MaxPressure);
}

void DrawDisplacementDiagram(const ResultSet& r, int laterStep, clsplot1& plot) {
  NodeDiagram(r, laterStep, plot, Family::Displacement, r.MaxDisplacement);
}

void DrawShearDiagram(const ResultSet& r, int laterStep, clsplot1& plot) {
  const Layout l = LayoutOf(Family::Shear);
  double m = 0;
  int e = 0;
  BeginDiagram(plot, r, l, r.MaxShear, m, e);
  ElementCurve(r, plot, true);
  if (PrintRange == 1) {
    ValueWindow(plot, r, l);
    for (int i = 1; i <= r.NodeCount - 1; ++i) {
      if (!PrintOut(r, i)) continue;
      const double depth = r.NodeTable[static_cast<size_t>(i)].Depth;
      const double v = r.ElementTable[static_cast<size_t>(i)].Shear1;
      // When the previous element ends more than 0.5 away from this one's start, both values are
      // printed, 0.1 m above and below the node.
      if (i >= 2) {
        const double u = r.ElementTable[static_cast<size_t>(i) - 1].Shear2;
        if (std::fabs(u - v) > 0.5) {
          Value(plot, u, depth - 0.1);
          Value(plot, v, depth + 0.1);
          continue;
        }
      }
      Value(plot, v, depth);
    }
    // The loop prints start values, so the last element's end value is added at the wall's bottom.
    if (r.NodeCount >= 2)
      Value(plot, r.ElementTable[static_cast<size_t>(r.NodeCount) - 1].Shear2, r.WallDepth());
    // Only the shear diagram prints support forces.
    SupportForces(plot, r, l);
  }
  if (laterStep == 0) AxisBand(plot, l, m, e, -1);
}

void DrawMomentDiagram(const ResultSet& r, int laterStep, clsplot1& plot) {
  const Layout l = LayoutOf(Family::Moment);
  double m = 0;
  int e = 0;
  BeginDiagram(plot, r, l, r.MaxMoment, m, e);
  ElementCurve(r, plot, false);
  if (PrintRange == 1) {
    ValueWindow(plot, r, l);
    // Moment prints start values only, with no check for a jump between elements.
    for (int i = 1; i <= r.NodeCount - 1; ++i)
      if (PrintOut(r, i))
        Value(plot, r.ElementTable[static_cast<size_t>(i)].Moment1, r.NodeTable[static_cast<size_t>(i)].Depth);
    if (r.NodeCount >= 2)
      Value(plot, r.ElementTable[static_cast<size_t>(r.NodeCount) - 1].Moment2, r.WallDepth());
  }
  if (laterStep == 0) AxisBand(plot, l, m, e, -1);
}

}  // namespace kadon::kdp

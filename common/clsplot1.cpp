#include "common/clsplot1.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/degree.h"
#include "common/genSub.h"
#include "common/numtext.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"

namespace kadon {

namespace {

// Pi and ln 10 to ten digits, and the default face: every arc, rotated text
// and logarithmic axis of the suite is placed with these values, so the
// screen, the print and its preview fall on the same pixels.
constexpr double kPi = 3.141592654;
constexpr double kLn10 = 2.302585093;
constexpr const char* kDefaultFace = "굴림체";

// A dashed line or arc of more periods than this is drawn solid: its dashes
// would lie far below one pixel, and counting them would not end in time.
constexpr double kMaxDashPeriods = 100000;

bool LinearX(int mode) { return mode == 0 || mode == 1; }
bool LogX(int mode) { return mode == 2 || mode == 3; }
bool LinearY(int mode) { return mode == 0 || mode == 2; }
bool LogY(int mode) { return mode == 1 || mode == 3; }

// Log10 of a world value's ratio to the axis reference. A ratio that is not
// positive (or not a number) maps to the reference edge.
double LogRatio(double v, double ref) {
  const double ratio = v / ref;
  if (!(ratio > 0) || !std::isfinite(ratio)) return 0;
  return Log10(ratio);
}

// One correction by 360 brings the usual angles into 0..360; anything
// further out is wrapped the rest of the way so that the target only ever
// sees angles of one turn.
double CorrectAngle(double a) {
  if (!std::isfinite(a)) return 0;
  if (a < 0) a += 360;
  if (a > 360) a -= 360;
  if (a < 0 || a > 360) {
    a = std::fmod(a, 360.0);
    if (a < 0) a += 360;
  }
  return a;
}

bool IsFullTurn(double a1, double a2) {
  const double d = std::fabs(a1 - a2);
  return 358 < d && d < 363;
}

}  // namespace

clsplot1::clsplot1() = default;

// ---------------------------------------------------------------------------
// Set-up and coordinates

void clsplot1::pinitialize(double xorg1, double yorg1, double xnlg1, double ynlg1,
                           double outport1, DrawTarget* obj1) {
  pwindow(0, 0, 1, 1, 0, 0, 1, 1, 0);
  xorg = xorg1;
  yorg = yorg1;
  xnlg = xnlg1 == 0 ? 1.0 : xnlg1;
  ynlg = ynlg1 == 0 ? 1.0 : ynlg1;
  meanScale = 0.5 * xnlg + 0.5 * ynlg;
  target = obj1;
  kind = static_cast<float>(outport1);
  if (target == nullptr) return;
  if (kind == 1) {
    target->SetScaleMode(1);
  } else {
    target->SetForeColor(kBlack);
  }
  target->SetFontName(kDefaultFace);
  fontName = kDefaultFace;
}

void clsplot1::pwindow(double xbot_, double xubot_, double xtop, double xutop, double ybot_,
                       double yubot_, double ytop, double yutop, double mode_) {
  mode = CInt(mode_);
  xbot = xbot_;
  ybot = ybot_;
  xubot = xubot_;
  yubot = yubot_;

  bool failed = false;
  if (mode < 0 || mode > 3) {
    failed = true;
  } else {
    if (LinearX(mode)) {
      if (xubot != xutop) xscale = (xtop - xbot) / (xutop - xubot);
      else failed = true;
    } else {
      if (xutop > 0 && xubot > 0 && xubot != xutop) xscale = (xtop - xbot) / Log10(xutop / xubot);
      else failed = true;
    }
    if (LinearY(mode)) {
      if (yubot != yutop) yscale = (ytop - ybot) / (yutop - yubot);
      else failed = true;
    } else {
      if (yutop > 0 && yubot > 0 && yubot != yutop) yscale = (ytop - ybot) / Log10(yutop / yubot);
      else failed = true;
    }
  }
  if (failed) {
    WarningBox(std::string("Error in sub PWINDOW") + CRLF +
               " top or bottom maybe the same check and try again");
  }
}

double clsplot1::cx(double X) const {
  double s = 0;
  if (LinearX(mode)) s = xscale * (X - xubot) + xbot;
  else if (LogX(mode)) s = xscale * LogRatio(X, xubot) + xbot;
  return kTwipsPerMm * (xnlg * s + xorg);
}

double clsplot1::cy(double Y) const {
  double s = 0;
  if (LinearY(mode)) s = yscale * (Y - yubot) + ybot;
  else if (LogY(mode)) s = yscale * LogRatio(Y, yubot) + ybot;
  return kTwipsPerMm * (ynlg * s + yorg);
}

// The inverses have no answer for a page scale or window scale of 0 (every
// world value maps to one device value); they give 0 and the reference
// value rather than a division by zero.
double clsplot1::cxinv(double t) const {
  if (xnlg == 0) return 0;
  const double s = (t / kTwipsPerMm - xorg) / xnlg;
  if (LinearX(mode)) {
    if (xscale == 0) return xubot;
    return xubot + (s - xbot) / xscale;
  }
  if (LogX(mode)) {
    if (xscale == 0) return xubot;
    return std::exp((Log10(xubot) + (s - xbot) / xscale) * kLn10);
  }
  return 0;
}

double clsplot1::cyinv(double t) const {
  if (ynlg == 0) return 0;
  const double s = (t / kTwipsPerMm - yorg) / ynlg;
  if (LinearY(mode)) {
    if (yscale == 0) return yubot;
    return yubot + (s - ybot) / yscale;
  }
  if (LogY(mode)) {
    if (yscale == 0) return yubot;
    return std::exp((Log10(yubot) + (s - ybot) / yscale) * kLn10);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The current point

void clsplot1::OffsetByMm(double X, double mx, double Y, double my, double& wx,
                          double& wy) const {
  // An offset points the way the world coordinate grows, whichever way the
  // axis runs on the page.
  const double fx = xscale < 0 ? -1 : 1;
  const double fy = yscale < 0 ? -1 : 1;
  const double tx = cx(X) + kTwipsPerMm * xnlg * (mx * fx);
  const double ty = cy(Y) + kTwipsPerMm * ynlg * (my * fy);
  wx = cxinv(tx);
  wy = cyinv(ty);
}

void clsplot1::pmovemmto(double X, double mx, double Y, double my) {
  OffsetByMm(X, mx, Y, my, lastX_, lastY_);
}

void clsplot1::pmoverelto(double ux, double uy) {
  lastX_ = lastX_ + ux;
  lastY_ = lastY_ + uy;
}

void clsplot1::pmoveto(double X, double Y) {
  lastX_ = X;
  lastY_ = Y;
}

// ---------------------------------------------------------------------------
// Orientation and printer mode

void clsplot1::WarningBox(const std::string& text) const {
  Ui().MessageBox(text, MsgStyle{MsgButtons::Ok, MsgIcon::Exclamation, 0});
}

void clsplot1::SetOrint(double orint) {
  if (target == nullptr) return;
  target->SetOrientation(orint <= 1 ? 1 : 2);
}

void clsplot1::ChangeOrint(double orient) {
  if (kind == 2) return;
  if (orient == lastOrient) return;
  // The user turns the printer in the printer's own settings; nothing is
  // started for it here.
  WarningBox("change printer orientation at control pannel");
  lastOrient = CInt(orient);
}

void clsplot1::setBlackWhite(bool black) { colorFlag = black; }

void clsplot1::setPrinterType(const std::string& t) {
  printerType = (t == "T" || t == "t");
}

void clsplot1::GetPrinterMode(bool Flag) {
  const int planes = target != nullptr ? target->PrinterColorPlanes() : 1;
  setPrinterType(planes < 2 ? "F" : "T");
  setBlackWhite(Flag);
}

void clsplot1::GetPrinterMode1(bool Flag) {
  if (Flag) {
    setPrinterType("T");
    setBlackWhite(true);
  } else {
    setPrinterType("F");
    setBlackWhite(false);
  }
}

// ---------------------------------------------------------------------------
// Lines

void clsplot1::plwidth(double lw) {
  if (target == nullptr) return;
  double w = meanScale * lw;
  if (!(w >= 1)) w = 1;
  target->SetDrawWidth(w);
}

void clsplot1::ApplyThick(double Thick) {
  if (Thick != 0 && Thick != lastThick) {
    plwidth(Thick);
    lastThick = Thick;
  }
}

void clsplot1::pline(double x1, double y1, double x2, double y2, double Thick, bool test) {
  if (target == nullptr) return;
  // A failure of the target ends the line silently with the current point
  // where it was.
  try {
    ApplyThick(Thick);
    const Colour colour = test ? kTestLineColour : target->ForeColor();
    target->Line(cx(x1), cy(y1), cx(x2), cy(y2), colour);
  } catch (...) {
    return;
  }
  lastX_ = x2;
  lastY_ = y2;
}

void clsplot1::plineto(double x2, double y2, double Thick) { pline(lastX_, lastY_, x2, y2, Thick); }

void clsplot1::plinerelto(double ux, double uy, double Thick) {
  pline(lastX_, lastY_, lastX_ + ux, lastY_ + uy, Thick);
}

void clsplot1::plinemmto(double X, double mx, double Y, double my, double Thick) {
  double ex = 0, ey = 0;
  OffsetByMm(X, mx, Y, my, ex, ey);
  pline(lastX_, lastY_, ex, ey, Thick);
}

void clsplot1::ppolyline(std::span<const double> Xp, std::span<const double> Yp, double np,
                         double Thick) {
  if (target == nullptr) return;
  const long n = CLng(np);
  if (n <= 0) return;
  // The last element both tables hold; a count beyond it draws what the
  // tables reach and keeps the current point, as any failure does.
  const long last = static_cast<long>(std::min(Xp.size(), Yp.size())) - 1;
  try {
    ApplyThick(Thick);
    for (long i = 1; i < n; ++i) {
      if (i + 1 > last) return;
      target->Line(cx(Xp[i]), cy(Yp[i]), cx(Xp[i + 1]), cy(Yp[i + 1]), target->ForeColor());
    }
  } catch (...) {
    return;
  }
  if (n > last) return;
  lastX_ = Xp[n];
  lastY_ = Yp[n];
}

void clsplot1::plinedot(double x1, double y1, double x2, double y2, double Thick, double l1,
                        double l2) {
  if (target == nullptr) return;
  ApplyThick(Thick);
  // Dashes are measured along the segment as it lies on the page, in page
  // millimetres before the page scale.
  const double tx1 = cx(x1), ty1 = cy(y1), tx2 = cx(x2), ty2 = cy(y2);
  const double dx = (tx2 - tx1) / (kTwipsPerMm * xnlg);
  const double dy = (ty2 - ty1) / (kTwipsPerMm * ynlg);
  const double L = SafeSqrt(dx * dx + dy * dy);
  const double period = l1 + l2;

  pline(x1, y1, x1, y1, Thick);  // the dot at the start
  // Without a period or a direction there are no dashes to count.
  if (!(period > 0) || !(L > 0)) return;
  const double n = L / period;

  auto pointAt = [&](double s, double& wx, double& wy) {
    const double f = s / L;
    wx = cxinv(tx1 + (tx2 - tx1) * f);
    wy = cyinv(ty1 + (ty2 - ty1) * f);
  };
  double wx = 0, wy = 0;
  if (n > kMaxDashPeriods) {
    pointAt(std::floor(n) * period, wx, wy);
    pline(x1, y1, wx, wy, Thick);
    return;
  }
  for (long i = 1; i <= n; ++i) {
    pointAt((i - 1) * period + l1, wx, wy);
    pline(lastX_, lastY_, wx, wy, Thick);
    pointAt(i * period, wx, wy);
    lastX_ = wx;
    lastY_ = wy;
  }
}

// ---------------------------------------------------------------------------
// Shapes and markers

void clsplot1::pbox(double x1, double y1, double x2, double y2, double Thick) {
  if (target == nullptr) return;
  ApplyThick(Thick);
  // The box always sets its width, so Thick 0 draws 1 pixel wide while the
  // cached thickness stays.
  plwidth(Thick);
  target->Box(cx(x1), cy(y1), cx(x2), cy(y2), target->ForeColor());
}

void clsplot1::pcircle(double X, double Y, double r, double a1, double a2, double th) {
  if (target == nullptr) return;
  ApplyThick(th);
  if (IsFullTurn(a1, a2)) a1 = a2 = 0;
  // A negative radius (a negative x scale) draws the circle of its size.
  const double R = std::fabs(kTwipsPerMm * meanScale * xscale * r);
  a1 = CorrectAngle(a1) * kPi / 180;
  a2 = CorrectAngle(a2) * kPi / 180;
  const Colour colour = target->ForeColor();
  if (a1 == 0 && a2 == 0) target->Circle(cx(X), cy(Y), R, colour);
  else target->Arc(cx(X), cy(Y), R, a1, a2, colour);
}

void clsplot1::pcircledot(double X, double Y, double r, double a1, double a2, double th,
                          double l1, double l2) {
  if (target == nullptr) return;
  ApplyThick(th);
  if (IsFullTurn(a1, a2)) a1 = a2 = 0;
  const double R = kTwipsPerMm * meanScale * xscale * r;
  a1 = CorrectAngle(a1);
  a2 = CorrectAngle(a2);
  if (a1 == 0 && a2 == 0) a2 = 360;
  a1 = a1 * kPi / 180;
  a2 = a2 * kPi / 180;

  const double X0 = cx(X), Y0 = cy(Y);
  const Colour colour = target->ForeColor();
  const double mm = kTwipsPerMm * meanScale;  // twips of one page millimetre
  const double period = (l1 + l2) * mm;
  // Without a period or a radius there are no dashes: one solid arc.
  if (!(period > 0) || !(R > 0)) {
    target->Arc(X0, Y0, std::fabs(R), a1, a2, colour);
    return;
  }
  const double n = (a2 - a1) * R / period;
  if (n > kMaxDashPeriods) {
    target->Arc(X0, Y0, R, a1, a2, colour);
    return;
  }
  const double d = l1 * mm / R;
  const double g = l2 * mm / R;
  double end = a1;
  for (long i = 1; i <= n; ++i) {
    const double s = a1 + (i - 1) * (d + g);
    target->Arc(X0, Y0, R, s, s + d, colour);
    end = s + d;
  }
  target->Arc(X0, Y0, R, end, a2, colour);  // over the last gap and the rest
}

void clsplot1::parrow(double X, double Y, double L, double w, double ang1, double th) {
  if (target == nullptr) return;
  ApplyThick(th);
  const double t = ang1 * kPi / 180;
  const double b = t + 0.1;
  const double Tx = X + L * std::cos(t), Ty = Y + L * std::sin(t);
  const double P1x = X - (w / 2) * std::sin(b), P1y = Y + (w / 2) * std::cos(b);
  const double P2x = X + (w / 2) * std::sin(b), P2y = Y - (w / 2) * std::cos(b);
  const double Q1x = X + (P1x - X) * 2 / 3, Q1y = Y + (P1y - Y) * 2 / 3;
  const double Q2x = X + (P1x - X) / 3, Q2y = Y + (P1y - Y) / 3;
  const double Q3x = X + (P2x - X) / 3, Q3y = Y + (P2y - Y) / 3;
  const double Q4x = X + (P2x - X) * 2 / 3, Q4y = Y + (P2y - Y) * 2 / 3;
  pline(Tx, Ty, X, Y, th);
  pline(P1x, P1y, P2x, P2y, th);
  pline(Tx, Ty, Q1x, Q1y, th);
  pline(Tx, Ty, Q2x, Q2y, th);
  pline(Tx, Ty, Q3x, Q3y, th);
  pline(Tx, Ty, Q4x, Q4y, th);
}

void clsplot1::ticmark(double X, double Y, double size, double typ, double Thick) {
  if (target == nullptr) return;
  ApplyThick(Thick);
  const double s = size;
  switch (CInt(typ)) {
    case 0:  // circle of diameter s page mm
      if (xscale != 0) pcircle(X, Y, (0.5 * s) / xscale, 0, 0, Thick);
      break;
    case 1:  // triangle
      pmovemmto(X, 0, Y, 0.7 * s);
      plinemmto(X, 0.5 * s, Y, -0.3 * s, Thick);
      plinemmto(X, -0.5 * s, Y, -0.3 * s, Thick);
      plinemmto(X, 0, Y, 0.7 * s, Thick);
      break;
    case 2:  // rectangle 0.75 s wide and s high
      pmovemmto(X, 0.375 * s, Y, 0.5 * s);
      plinemmto(X, 0.375 * s, Y, -0.5 * s, Thick);
      plinemmto(X, -0.375 * s, Y, -0.5 * s, Thick);
      plinemmto(X, -0.375 * s, Y, 0.5 * s, Thick);
      plinemmto(X, 0.375 * s, Y, 0.5 * s, Thick);
      break;
    case 3:  // plus, heavier lines
      pmovemmto(X, 0, Y, 0.4 * s);
      plinemmto(X, 0, Y, -0.4 * s, 1.4 * Thick);
      pmovemmto(X, -0.4 * s, Y, 0);
      plinemmto(X, 0.4 * s, Y, 0, 1.4 * Thick);
      break;
    case 4:  // cross, heavier lines
      pmovemmto(X, 0.4 * s, Y, 0.5 * s);
      plinemmto(X, -0.4 * s, Y, -0.5 * s, 1.4 * Thick);
      pmovemmto(X, -0.4 * s, Y, 0.5 * s);
      plinemmto(X, 0.4 * s, Y, -0.5 * s, 1.4 * Thick);
      break;
    case 5:  // inverted triangle
      pmovemmto(X, 0, Y, -0.7 * s);
      plinemmto(X, -0.5 * s, Y, 0.3 * s, Thick);
      plinemmto(X, 0.5 * s, Y, 0.3 * s, Thick);
      plinemmto(X, 0, Y, -0.7 * s, Thick);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Fills

void clsplot1::pclear(double mode) {
  const int m = CInt(mode);
  if (m == 1) clearFlag = 1;
  else if (m == 0) clearFlag = 0;
}

void clsplot1::pfill(double x1, double y1, double x2, double y2, Colour color) {
  pFillBox(x1, y1, x2, y2, color);
}

void clsplot1::pFillBox(double x1, double y1, double x2, double y2, Colour color) {
  if (target == nullptr) return;
  const int style = target->FillStyle();
  const Colour fore = target->ForeColor();
  const int drawMode = target->DrawMode();
  target->SetFillStyle(0);
  target->SetForeColor(color);
  target->SetDrawMode(kDrawModeCopyPen);
  target->FilledBox(cx(x1), cy(y1), cx(x2), cy(y2), color);
  target->SetFillStyle(style);
  target->SetForeColor(fore);
  target->SetDrawMode(drawMode);
}

void clsplot1::pFillCircle(double X, double Y, double r, Colour color) {
  if (target == nullptr) return;
  const int style = target->FillStyle();
  const Colour fore = target->ForeColor();
  const Colour fill = target->FillColor();
  const int drawMode = target->DrawMode();
  target->SetFillStyle(0);
  target->SetForeColor(color);
  target->SetFillColor(color);
  target->SetDrawMode(kDrawModeCopyPen);
  target->Circle(cx(X), cy(Y), std::fabs(kTwipsPerMm * meanScale * xscale * r), color);
  target->SetFillStyle(style);
  target->SetForeColor(fore);
  target->SetFillColor(fill);
  target->SetDrawMode(drawMode);
}

void clsplot1::pFillEllipse(double X, double Y, double r, double ang, double e, Colour color) {
  if (target == nullptr) return;
  const Colour fore = target->ForeColor();
  const int drawMode = target->DrawMode();
  target->SetForeColor(color);
  target->SetDrawMode(kDrawModeCopyPen);
  const double f = ang * kPi / 180;
  // A y offset of the same page length as the same number of world x units;
  // with a y scale of 0 every y lies on one device row anyway.
  const double yPerX = yscale != 0 ? xscale / yscale : 0;
  double px[25], py[25];
  for (int k = 0; k <= 24; ++k) {
    const double t = k * 6.283185308 / 24;
    const double a = r * std::cos(t), b = e * r * std::sin(t);
    const double u = a * std::cos(f) + b * std::sin(f);
    const double v = -a * std::sin(f) + b * std::cos(f);
    px[k] = X + u;
    py[k] = Y + v * yPerX;
  }
  for (int k = 1; k <= 24; ++k) pFillTri(px[k - 1], py[k - 1], px[k], py[k], X, Y);
  target->SetForeColor(fore);
  target->SetDrawMode(drawMode);
}

void clsplot1::pFillPoly(std::span<const double> X, std::span<const double> Y, double n,
                         Colour color) {
  if (target == nullptr) return;
  long count = CLng(n);
  // No more corners than both tables hold (used from element 1).
  const long last = static_cast<long>(std::min(X.size(), Y.size())) - 1;
  if (count > last) count = last;
  if (count <= 0) return;
  const Colour fore = target->ForeColor();
  const int drawMode = target->DrawMode();
  target->SetForeColor(color);
  target->SetDrawMode(color != 0 ? kDrawModeCopyPen : kDrawModeBlack);
  double mx = 0, my = 0;
  for (long i = 1; i <= count; ++i) {
    mx += X[i] / count;
    my += Y[i] / count;
  }
  for (long i = 1; i < count; ++i) pFillTri(X[i], Y[i], X[i + 1], Y[i + 1], mx, my);
  pFillTri(X[count], Y[count], X[1], Y[1], mx, my);
  target->SetForeColor(fore);
  target->SetDrawMode(drawMode);
}

namespace {

// The crossing of two lines through LineIntersection, with the less steep
// line second: the crossing's y is taken from the second line, and a
// (nearly) vertical second line would lose it to the large slope that
// stands for vertical.
bool CrossLines(double ax1, double ay1, double ax2, double ay2, double bx1, double by1,
                double bx2, double by2, double& x, double& y) {
  const double steepA = std::fabs(ay2 - ay1) * std::fabs(bx2 - bx1);
  const double steepB = std::fabs(by2 - by1) * std::fabs(ax2 - ax1);
  if (steepB > steepA) return LineIntersection(bx1, by1, bx2, by2, ax1, ay1, ax2, ay2, x, y);
  return LineIntersection(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2, x, y);
}

// At most this many sweep lines in one triangle: the bands grow, so this is
// kilometres of paper, and a triangle far off the page still ends in time.
constexpr long kMaxSweepLines = 100000;

}  // namespace

bool clsplot1::TriEdgePoints(double x1, double y1, double x2, double y2, double x3, double y3,
                             double d, double a, double& ax, double& ay, double& bx,
                             double& by) const {
  double p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  PolarPoint(x1, y1, a, d, p1x, p1y);
  PolarPoint(x2, y2, a, d, p2x, p2y);
  return CrossLines(x1, y1, x3, y3, p1x, p1y, p2x, p2y, ax, ay) &&
         CrossLines(x2, y2, x3, y3, p1x, p1y, p2x, p2y, bx, by);
}

void clsplot1::pFillTri(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (target == nullptr) return;
  target->SetDrawWidth(1);
  pline(x1, y1, x2, y2, 1);
  pline(x2, y2, x3, y3, 1);
  pline(x3, y3, x1, y1, 1);

  double P[3][2] = {{cx(x1), cy(y1)}, {cx(x2), cy(y2)}, {cx(x3), cy(y3)}};
  for (const auto& pt : P) {
    if (!std::isfinite(pt[0]) || !std::isfinite(pt[1])) {
      target->SetDrawWidth(1);
      return;
    }
  }
  double q = 11;
  if (kind == 1) q = MinOf(target->TwipsPerPixelX(), target->TwipsPerPixelY());
  if (!(q > 0) || !std::isfinite(q)) q = 11;

  // Three corners on one line have no inside: their outline is all there is.
  const double cross = (P[1][0] - P[0][0]) * (P[2][1] - P[0][1]) -
                       (P[1][1] - P[0][1]) * (P[2][0] - P[0][0]);
  double longest = 0;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    longest = std::max(longest, std::hypot(P[j][0] - P[i][0], P[j][1] - P[i][1]));
  }
  if (!(longest > 0) || !(std::fabs(cross) / longest > 1e-6)) {
    target->SetDrawWidth(1);
    return;
  }
  const double minX = std::min({P[0][0], P[1][0], P[2][0]});
  const double maxX = std::max({P[0][0], P[1][0], P[2][0]});
  const double minY = std::min({P[0][1], P[1][1], P[2][1]});
  const double maxY = std::max({P[0][1], P[1][1], P[2][1]});

  // The sweep runs from the first edge towards the third corner: for a
  // fan of pFillPoly or pFillEllipse the first edge is the outline, which
  // so stays sharp while the wider late bands fall inside the figure. Where
  // the perpendicular from the first edge has no answer in its slope form
  // (a horizontal edge on the device) or loses precision (a nearly
  // horizontal one), it is taken from the geometry itself: the same sweep,
  // from the same edge.
  const double* A = P[0];
  const double* B = P[1];
  const double* C = P[2];
  const double edge = std::hypot(B[0] - A[0], B[1] - A[1]);
  const double height = std::fabs(cross) / edge;
  double h = 0, a = 0;
  bool usable = PerpendicularToLine(A[0], A[1], B[0], B[1], C[0], C[1], h, a);
  if (usable) {
    const double along = std::cos(a * kDegree) * (C[0] - A[0]) +
                         std::sin(a * kDegree) * (C[1] - A[1]);
    usable = std::fabs(h - height) <= 1e-6 * height + 0.01 &&
             std::fabs(along - height) <= 1e-3 * height + 0.1;
  }
  if (!usable) {
    // The unit normal of the first edge, turned towards the third corner.
    double nx = -(B[1] - A[1]) / edge, ny = (B[0] - A[0]) / edge;
    if (nx * (C[0] - A[0]) + ny * (C[1] - A[1]) < 0) {
      nx = -nx;
      ny = -ny;
    }
    h = height;
    a = std::atan2(ny, nx) * 57.29578;
  }

  double d = 0;
  long k = 0;
  do {
    const double w = k == 0 ? 1 : static_cast<double>(k);
    const double p = q * w;
    double ax = 0, ay = 0, bx = 0, by = 0;
    if (!TriEdgePoints(A[0], A[1], B[0], B[1], C[0], C[1], d, a, ax, ay, bx, by)) break;
    PolarPoint(ax, ay, a, p / 2, ax, ay);
    PolarPoint(bx, by, a, p / 2, bx, by);
    // A band's line is the triangle's chord at the band's start moved to
    // its middle, so it may reach half a band past the side edges; a
    // crossing far beyond that is lost precision, and is not drawn.
    const double reach = p + 2 * q * (w + 1);
    const bool near = ax >= minX - reach && ax <= maxX + reach && ay >= minY - reach &&
                      ay <= maxY + reach && bx >= minX - reach && bx <= maxX + reach &&
                      by >= minY - reach && by <= maxY + reach;
    if (near) {
      target->SetDrawWidth(w + 1);
      target->Line(ax, ay, bx, by, target->ForeColor());
    }
    ++k;
    d += p;
    h -= p;
  } while (h >= 0 && k < kMaxSweepLines);
  target->SetDrawWidth(1);
}

void clsplot1::pfillMode(double mode) {
  if (target == nullptr) return;
  const int m = CInt(mode);
  if (m == 1) {
    target->SetDrawMode(kDrawModeBlack);
    if (printerType) target->SetDrawMode(kDrawModeCopyPen);
  } else if ((m >= 2 && m <= 5) || (m >= 7 && m <= 16)) {
    target->SetDrawMode(m);
  }
}

namespace {

int ToPixel(double v) {
  const double r = CIntValue(v);
  if (!(r >= -2147483647.0)) return -2147483647;  // NaN too
  if (r > 2147483647.0) return 2147483647;
  return static_cast<int>(r);
}

}  // namespace

void clsplot1::pfloodfill(double X, double Y, Colour BorderColor, Colour FillColor) {
  if (target == nullptr) return;
  const bool screen = kind == 2;
  const double tx = screen ? target->ScreenTwipsPerPixelX() : target->PrinterTwipsPerPixelX();
  const double ty = screen ? target->ScreenTwipsPerPixelY() : target->PrinterTwipsPerPixelY();
  const int px = ToPixel(cx(X) / tx);
  const int py = ToPixel(cy(Y) / ty);
  const int style = target->FillStyle();
  const Colour fill = target->FillColor();
  target->SetFillStyle(0);
  target->SetFillColor(FillColor);
  target->FloodFill(px, py, BorderColor);
  target->SetFillStyle(style);
  target->SetFillColor(fill);
}

// ---------------------------------------------------------------------------
// Text

void clsplot1::ptheight(double th) {
  if (target == nullptr) return;
  double size = meanScale * th;
  if (kind == 2 && size < 3) size = 3;
  if (!(size >= 1)) size = 1;
  target->SetFontSize(size);
}

void clsplot1::ApplyHeightRule(double Height) {
  if (Height == 0) Height = lastHeight;
  else lastHeight = Height;
  ptheight(Height);
}

Colour clsplot1::TextBoxColour() const { return kind == 2 ? target->BackColor() : kWhite; }

void clsplot1::TextBox(double left, double right, double Y, double H, Colour colour) {
  const double top = cyinv(cy(Y) - 0.7 * H);
  const double bottom = cyinv(cy(Y) + 0.1 * H);
  pfill(left, top, right, bottom, colour);
}

void clsplot1::ptext(const std::string& ts, double X, double Y, double Height) {
  if (target == nullptr) return;
  ApplyHeightRule(Height);
  const double H = target->TextHeight(ts);
  if (clearFlag == 1) {
    const double W = target->TextWidth(ts);
    pfillMode(13);
    TextBox(X, cxinv(cx(X) + W), Y, H, TextBoxColour());
  }
  target->SetCurrentX(cx(X));
  target->SetCurrentY(cy(Y) - 0.8 * H);
  target->Print(ts);
  if (clearFlag == 1) pfillMode(1);
}

void clsplot1::ptextRt(const std::string& ts, double X, double Y, double Height) {
  if (target == nullptr) return;
  ApplyHeightRule(Height);
  const double H = target->TextHeight(ts);
  const double W = target->TextWidth(ts);
  if (clearFlag == 1) {
    pfillMode(13);
    TextBox(cxinv(cx(X) - W), cxinv(cx(X)), Y, H, TextBoxColour());
  }
  target->SetCurrentX(cx(X) - W);
  target->SetCurrentY(cy(Y) - 0.8 * H);
  target->Print(ts);
  if (clearFlag == 1) pfillMode(1);
}

void clsplot1::ptextC(const std::string& ts, double a, double b, double Y, double Height) {
  if (target == nullptr) return;
  ApplyHeightRule(Height);
  const double H = target->TextHeight(ts);
  const double W = target->TextWidth(ts);
  const double m = a + (b - a) / 2;
  if (clearFlag == 1) {
    pfillMode(13);
    TextBox(cxinv(cx(m) - W / 2), cxinv(cx(m) + W / 2), Y, H, TextBoxColour());
  }
  target->SetCurrentX(cx(m) - W / 2);
  target->SetCurrentY(cy(Y) - 0.8 * H);
  target->Print(ts);
  if (clearFlag == 1) pfillMode(1);
}

void clsplot1::pvtext(const std::string& t, double X, double Y, double space, double hanmode,
                      double Height) {
  (void)hanmode;  // never used, kept for the callers' argument order
  const double h = CIntValue(Height - 1);
  // One character a line: a Hangul syllable (several UTF-8 bytes) is one.
  size_t i = 0;
  long index = 0;
  while (i < t.size()) {
    const unsigned char lead = static_cast<unsigned char>(t[i]);
    size_t len = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4 : 1;
    if (i + len > t.size()) len = t.size() - i;
    pmovemmto(X, 0, Y, space * static_cast<double>(index));
    ptext(t.substr(i, len), lastX_, lastY_, h);
    i += len;
    ++index;
  }
}

void clsplot1::ptextR(const std::string& ts, double X, double Y, double ang, double Height,
                      const std::string& FontName) {
  if (target == nullptr) return;
  ApplyHeightRule(Height);
  if (clearFlag == 1) {
    const double H = target->TextHeight(ts);
    const double W = target->TextWidth(ts);
    pfillMode(13);
    TextBox(X, cxinv(cx(X) + W), Y, H, TextBoxColour());
  }
  const bool screen = kind == 2;
  const double tx = screen ? target->ScreenTwipsPerPixelX() : target->PrinterTwipsPerPixelX();
  const double ty = screen ? target->ScreenTwipsPerPixelY() : target->PrinterTwipsPerPixelY();
  const int px = ToPixel(cx(X) / tx);
  const int py = ToPixel(cy(Y) / ty);

  const int ppi = target->PixelsPerInchY();
  const double cell = CIntValue(static_cast<double>(ppi) * target->FontSize());
  logFont.height = cell >= 0 && cell < 1e11 ? static_cast<std::int32_t>(
                                                  static_cast<long long>(cell) / 72)
                                            : 0;
  logFont.weight = target->FontWeight();
  logFont.escapement = ToPixel(10 * ang);
  logFont.charSet = 1;
  // The face name as CP949 bytes; a name longer than the record's 31 bytes
  // is cut at a character boundary.
  const std::string face = Utf8ToCp949(FontName.empty() ? target->FontName() : FontName);
  size_t keep = 0;
  while (keep < face.size()) {
    const size_t len = static_cast<unsigned char>(face[keep]) >= 0x81 ? 2 : 1;
    if (keep + len > 31 || keep + len > face.size()) break;
    keep += len;
  }
  std::fill(std::begin(logFont.faceName), std::end(logFont.faceName), '\0');
  std::copy(face.begin(), face.begin() + static_cast<long>(keep), logFont.faceName);

  if (kind == 1) target->PrintEmptyLine();
  target->TextOutRotated(logFont, px, py, Utf8ToCp949(ts), ByteLength(ts));
  if (clearFlag == 1) pfillMode(1);
}

void clsplot1::pvalue(double v, double X, double Y, double n, double f, double Height) {
  ptext(FmtN(v, CInt(n), CInt(f)), X, Y, Height);
}

namespace {

// The number patterns of pformvalue: "0" a digit always shown, "#" a digit
// shown when needed, "." the decimal point, "," thousands separators in the
// whole part. Any other pattern gives the plain number text.
std::string FormatNumber(double v, const std::string& fmt) {
  if (fmt.empty() || !std::isfinite(v)) return CStr(v);
  if (fmt.find_first_not_of("0#.,") != std::string::npos) return CStr(v);
  const size_t point = fmt.find('.');
  if (point != std::string::npos && fmt.find('.', point + 1) != std::string::npos) return CStr(v);
  const std::string whole = fmt.substr(0, point);
  const std::string frac = point == std::string::npos ? "" : fmt.substr(point + 1);
  if (frac.find(',') != std::string::npos) return CStr(v);
  const int maxDec = static_cast<int>(frac.size());
  const size_t lastZero = frac.find_last_of('0');
  const int minDec = lastZero == std::string::npos ? 0 : static_cast<int>(lastZero) + 1;
  const int minWhole = static_cast<int>(std::count(whole.begin(), whole.end(), '0'));
  const bool group = whole.find(',') != std::string::npos;

  // Digits rounded half away from zero, as every number text of the suite.
  std::string digits = FmtN(std::fabs(v), 1, maxDec);
  digits.erase(0, digits.find_first_not_of(' '));
  std::string intPart = digits, decPart;
  if (const size_t p = digits.find('.'); p != std::string::npos) {
    intPart = digits.substr(0, p);
    decPart = digits.substr(p + 1);
  }
  const bool zero = intPart.find_first_not_of('0') == std::string::npos &&
                    decPart.find_first_not_of('0') == std::string::npos;
  while (static_cast<int>(decPart.size()) > minDec && !decPart.empty() && decPart.back() == '0')
    decPart.pop_back();
  intPart.erase(0, intPart.find_first_not_of('0'));
  while (static_cast<int>(intPart.size()) < minWhole) intPart.insert(0, 1, '0');
  if (group) {
    for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3) intPart.insert(i, 1, ',');
  }
  std::string text = (v < 0 && !zero) ? "-" : "";
  text += intPart;
  if (point != std::string::npos) text += "." + decPart;
  return text;
}

}  // namespace

void clsplot1::pformvalue(double v, double X, double Y, const std::string& fmt, double Height) {
  if (target == nullptr) return;
  if (Height != 0 && Height != lastHeight) {
    ptheight(Height);
    lastHeight = Height;
  }
  const std::string ts = FormatNumber(v, fmt);
  if (clearFlag == 1) {
    const double W = target->TextWidth(ts);
    const double H = target->TextHeight(ts);
    TextBox(X, cxinv(cx(X) + W), Y, H, kWhite);
  }
  target->SetCurrentX(cx(X));
  target->SetCurrentY(cy(Y) - 0.8 * target->TextHeight("A"));
  target->Print(ts);
}

void clsplot1::ChangeFont(const std::string& FontName) {
  if (target == nullptr || FontName == fontName) return;
  target->SetFontName(FontName);
  fontName = FontName;
}

void clsplot1::ChangeFontStyle(double mode, const std::string& truefalse) {
  if (target == nullptr) return;
  const bool on = !truefalse.empty() && (truefalse[0] == 'T' || truefalse[0] == 't');
  switch (CInt(mode)) {
    case 0:
      target->SetFontBold(false);
      target->SetFontItalic(false);
      target->SetFontStrikethru(false);
      target->SetFontUnderline(false);
      break;
    case 1: target->SetFontBold(on); break;
    case 2: target->SetFontItalic(on); break;
    case 3: target->SetFontStrikethru(on); break;
    case 4: target->SetFontUnderline(on); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Grids

namespace {

// More lines than this in one kind would merge into a solid area; such a
// spacing draws none, and the loop ends in time.
constexpr double kMaxGridLines = 100000;

}  // namespace

void clsplot1::GridLine(bool xAxis, double v, double across1, double across2, double Thick) {
  if (xAxis) pline(v, across1, v, across2, Thick);
  else pline(across1, v, across2, v, Thick);
}

void clsplot1::GridAxis(bool xAxis, bool logAxis, double ubot, double utop, double div,
                        double div1, double across1, double across2, Colour maincolor,
                        Colour subcolor) {
  const double lo = std::min(ubot, utop);
  const double hi = std::max(ubot, utop);
  if (!logAxis) {
    if (div1 > 0) {
      const double N1 = (hi - lo) / div1 + 0.00001;
      if (N1 <= kMaxGridLines) {
        ChangeColor(subcolor, 2);
        for (long i = 1; i <= N1 - 1; ++i) GridLine(xAxis, lo + i * div1, across1, across2, 1);
      }
    }
    if (div > 0) {
      const double N = (hi - lo) / div + 0.00001;
      if (N <= kMaxGridLines) {
        ChangeColor(maincolor, 2);
        for (long i = 0; i <= N; ++i) GridLine(xAxis, lo + i * div, across1, across2, 2);
      }
    }
    return;
  }
  // A logarithmic axis needs two positive edges.
  if (!(lo > 0) || !std::isfinite(hi)) return;
  const double D = Log10(hi / lo) + 0.00001;
  const double M = div > 0 ? 10 * lo / div + 0.00001 : 0;
  const double S = div1 > 0 ? 10 * lo / div1 + 0.00001 : 0;
  const bool mainLines = div > 0 && M <= kMaxGridLines;
  const bool subLines = div1 > 0 && S <= kMaxGridLines;
  for (long i = 0; i <= D - 1; ++i) {
    const double d = lo * std::pow(10.0, static_cast<double>(i));
    ChangeColor(maincolor, 2);
    GridLine(xAxis, d, across1, across2, 2);
    if (mainLines) {
      for (long j = 1; j <= M - 1; ++j) GridLine(xAxis, j * (10 * d / M), across1, across2, 2);
    }
    if (subLines) {
      ChangeColor(subcolor, 2);
      for (long j = 1; j <= S - 1; ++j) {
        const double v = d + j * (10 * d / S);
        if (v > 10 * d) break;
        GridLine(xAxis, v, across1, across2, 1);
      }
    }
  }
}

void clsplot1::pgrid(double xbot_, double xubot_, double xtop, double xutop, double xdiv,
                     double xdiv1, double ybot_, double yubot_, double ytop, double yutop,
                     double ydiv, double ydiv1, double mode_, Colour maincolor, Colour subcolor) {
  pwindow(xbot_, xubot_, xtop, xutop, ybot_, yubot_, ytop, yutop, mode_);
  if (mode < 0 || mode > 3 || target == nullptr) return;
  GridAxis(true, LogX(mode), xubot_, xutop, xdiv, xdiv1, yubot_, yutop, maincolor, subcolor);
  GridAxis(false, LogY(mode), yubot_, yutop, ydiv, ydiv1, xubot_, xutop, maincolor, subcolor);
}

// ---------------------------------------------------------------------------
// Colours, pages and pictures

void clsplot1::ChangeColor(Colour color, double BackorFore) {
  if (target == nullptr) return;
  if (!colorFlag) {
    // Black-and-white output: everything is drawn black.
    target->SetForeColor(kBlack);
    foreColor = kBlack;
    return;
  }
  const int which = CInt(BackorFore);
  if (which == 1) {
    if (color != backColor) {
      target->SetBackColor(color);
      backColor = color;
    }
  } else if (which == 2) {
    if (color != foreColor) {
      target->SetForeColor(color);
      foreColor = color;
    }
  }
}

void clsplot1::SkipPage() {
  if (kind == 1) {
    if (target != nullptr) target->EndDoc();
  } else if (kind == 2) {
    Ui().MessageBox("Preceed to Next Page ? ", MsgStyle{MsgButtons::Ok, MsgIcon::None, 0});
  }
}

void clsplot1::SkipPage1() {
  if (kind == 1) {
    if (target != nullptr) target->NewPage();
  } else if (kind == 2) {
    Ui().MessageBox("Preceed to Next Page ? ", MsgStyle{MsgButtons::Ok, MsgIcon::None, 0});
  }
}

void clsplot1::EndPlot() {
  if (kind == 1 && target != nullptr) target->EndDoc();
}

void clsplot1::Clear() {
  if (target == nullptr) return;
  if (kind == 1) target->EndDoc();
  else if (kind == 2) target->Cls();
}

bool clsplot1::plotpicture(const std::string& file, double X, double Y) {
  if (target == nullptr) return false;
  target->SetCurrentX(cx(X));
  target->SetCurrentY(cy(Y));
  std::shared_ptr<Picture> pic = target->LoadPicture(file);
  if (!pic) return false;
  return target->PaintPicture(*pic, cx(X), cy(Y));
}

bool clsplot1::PaintPicture(const Picture* pic, double X, double Y) {
  if (target == nullptr) return false;
  target->SetCurrentX(cx(X));
  target->SetCurrentY(cy(Y));
  if (pic == nullptr) return false;
  return target->PaintPicture(*pic, cx(X), cy(Y));
}

bool clsplot1::PrintPicture(const std::string& file, double X, double Y, double per) {
  if (target == nullptr) return false;
  target->SetCurrentX(cx(X));
  target->SetCurrentY(cy(Y));
  const double f = per == 0 ? 1 : per / 100;
  std::shared_ptr<Picture> pic = target->LoadPicture(file);
  if (!pic) return false;
  // Picture units of 0.01 mm -> pixels at 96 an inch -> twips of the
  // screen, on the printer as well.
  const double wpx = CIntValue(pic->Width() * 24 / 635);
  const double hpx = CIntValue(pic->Height() * 24 / 635);
  const double w = wpx * target->ScreenTwipsPerPixelX();
  const double h = hpx * target->ScreenTwipsPerPixelY();
  return target->PaintPicture(*pic, cx(X), cy(Y), f * w, f * h);
}

}  // namespace kadon

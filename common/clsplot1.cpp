#include "common/clsplot1.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/genSub.h"
#include "common/numtext.h"
#include "platform/core/ui.h"

namespace kadon {

namespace {

// The constants of the original drawing code, exact as it used them.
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
// Calls by name

namespace {

class ArgReader {
public:
  ArgReader(const std::vector<PlotArg>& args) : args_(args) {}
  bool Has(size_t i) const { return i < args_.size(); }
  double N(size_t i) const { return args_[i].number; }
  bool B(size_t i) const { return args_[i].number != 0; }
  Colour C(size_t i) const {
    const double v = args_[i].number;
    if (!(v >= 0)) return 0;
    if (v > 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<Colour>(v);
  }
  const std::string& S(size_t i) const { return args_[i].text; }
  // A table given from its first element, placed at element 1.
  std::vector<double> T(size_t i) const {
    std::vector<double> t(1, 0.0);
    t.insert(t.end(), args_[i].table.begin(), args_[i].table.end());
    return t;
  }

private:
  const std::vector<PlotArg>& args_;
};

using Invoke = std::function<std::optional<double>(clsplot1&, const ArgReader&,
                                                   const PlotTargetResolver&)>;

struct Member {
  const char* name;
  // One letter per argument: n number, s text, t table; the arguments after
  // '|' may be left out.
  const char* types;
  const char* params;
  Invoke invoke;
};

std::optional<double> None() { return std::nullopt; }

const std::vector<Member>& Members() {
  using A = const ArgReader&;
  using R = const PlotTargetResolver&;
  static const std::vector<Member> members = {
      {"Curxs", "", "", [](clsplot1& p, A, R) { return std::optional<double>(p.Curxs()); }},
      {"Curys", "", "", [](clsplot1& p, A, R) { return std::optional<double>(p.Curys()); }},
      {"LastX", "", "", [](clsplot1& p, A, R) { return std::optional<double>(p.LastX()); }},
      {"LastY", "", "", [](clsplot1& p, A, R) { return std::optional<double>(p.LastY()); }},
      {"pKind", "", "", [](clsplot1& p, A, R) { return std::optional<double>(p.pKind()); }},
      {"cx", "n", "X", [](clsplot1& p, A a, R) { return std::optional<double>(p.cx(a.N(0))); }},
      {"cy", "n", "Y", [](clsplot1& p, A a, R) { return std::optional<double>(p.cy(a.N(0))); }},
      {"ChangeOrint", "n", "orient",
       [](clsplot1& p, A a, R) { p.ChangeOrint(a.N(0)); return None(); }},
      {"pbox", "nnnnn", "x1 y1 x2 y2 Thick",
       [](clsplot1& p, A a, R) { p.pbox(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4)); return None(); }},
      {"pinitialize", "nnnnn", "xorg1 yorg1 xnlg1 ynlg1 outport1",
       [](clsplot1& p, A a, R r) {
         DrawTarget* t = r ? r(CInt(a.N(4))) : nullptr;
         p.pinitialize(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), t);
         return None();
       }},
      {"pcircle", "nnnnnn", "X Y r a1 a2 th",
       [](clsplot1& p, A a, R) {
         p.pcircle(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), a.N(5));
         return None();
       }},
      {"pcircledot", "nnnnnnnn", "X Y r a1 a2 th l1 l2",
       [](clsplot1& p, A a, R) {
         p.pcircledot(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), a.N(5), a.N(6), a.N(7));
         return None();
       }},
      {"pline", "nnnnn|n", "x1 y1 x2 y2 Thick [test]",
       [](clsplot1& p, A a, R) {
         p.pline(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), a.Has(5) && a.B(5));
         return None();
       }},
      {"ppolyline", "ttnn", "[Xp] [Yp] np Thick",
       [](clsplot1& p, A a, R) {
         const std::vector<double> xs = a.T(0), ys = a.T(1);
         p.ppolyline(xs, ys, a.N(2), a.N(3));
         return None();
       }},
      {"plinedot", "nnnnnnn", "x1 y1 x2 y2 Thick l1 l2",
       [](clsplot1& p, A a, R) {
         p.plinedot(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), a.N(5), a.N(6));
         return None();
       }},
      {"plinemmto", "nnnnn", "X mx Y my Thick",
       [](clsplot1& p, A a, R) {
         p.plinemmto(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4));
         return None();
       }},
      {"plinerelto", "nnn", "ux uy Thick",
       [](clsplot1& p, A a, R) { p.plinerelto(a.N(0), a.N(1), a.N(2)); return None(); }},
      {"plineto", "nnn", "x2 y2 Thick",
       [](clsplot1& p, A a, R) { p.plineto(a.N(0), a.N(1), a.N(2)); return None(); }},
      {"plwidth", "n", "lw", [](clsplot1& p, A a, R) { p.plwidth(a.N(0)); return None(); }},
      {"pmovemmto", "nnnn", "X mx Y my",
       [](clsplot1& p, A a, R) { p.pmovemmto(a.N(0), a.N(1), a.N(2), a.N(3)); return None(); }},
      {"pmoverelto", "nn", "ux uy",
       [](clsplot1& p, A a, R) { p.pmoverelto(a.N(0), a.N(1)); return None(); }},
      {"pmoveto", "nn", "X Y",
       [](clsplot1& p, A a, R) { p.pmoveto(a.N(0), a.N(1)); return None(); }},
      {"pwindow", "nnnnnnnnn", "xbot xubot xtop xutop ybot yubot ytop yutop mode",
       [](clsplot1& p, A a, R) {
         p.pwindow(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), a.N(5), a.N(6), a.N(7), a.N(8));
         return None();
       }},
      {"ticmark", "nnnnn", "X Y size typ Thick",
       [](clsplot1& p, A a, R) {
         p.ticmark(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4));
         return None();
       }},
      {"parrow", "nnnnnn", "X Y L w ang1 th",
       [](clsplot1& p, A a, R) {
         p.parrow(a.N(0), a.N(1), a.N(2), a.N(3), a.N(4), a.N(5));
         return None();
       }},
      {"SetOrint", "n", "orint", [](clsplot1& p, A a, R) { p.SetOrint(a.N(0)); return None(); }},
      {"setBlackWhite", "n", "black",
       [](clsplot1& p, A a, R) { p.setBlackWhite(a.B(0)); return None(); }},
      {"setPrinterType", "s", "\"t\"",
       [](clsplot1& p, A a, R) { p.setPrinterType(a.S(0)); return None(); }},
      {"GetPrinterMode", "n", "Flag",
       [](clsplot1& p, A a, R) { p.GetPrinterMode(a.B(0)); return None(); }},
      {"GetPrinterMode1", "n", "Flag",
       [](clsplot1& p, A a, R) { p.GetPrinterMode1(a.B(0)); return None(); }},
  };
  return members;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

const char* KindName(char type) {
  switch (type) {
    case 's': return "a text";
    case 't': return "a table";
    default: return "a number";
  }
}

}  // namespace

PlotCallResult CallPlotMember(clsplot1& plot, std::string_view name,
                              const std::vector<PlotArg>& args,
                              const PlotTargetResolver& resolver) {
  PlotCallResult result;
  const Member* member = nullptr;
  for (const Member& m : Members()) {
    if (SameName(m.name, name)) {
      member = &m;
      break;
    }
  }
  if (member == nullptr) {
    result.error = "no member named " + std::string(name);
    return result;
  }
  const std::string types = member->types;
  const size_t bar = types.find('|');
  const size_t required = bar == std::string::npos ? types.size() : bar;
  const size_t total = bar == std::string::npos ? types.size() : types.size() - 1;
  if (args.size() < required || args.size() > total) {
    result.error = std::string(member->name) + " takes " + member->params;
    if (std::string(member->params).empty()) result.error += "no arguments";
    return result;
  }
  size_t t = 0;
  for (size_t i = 0; i < args.size(); ++i, ++t) {
    if (types[t] == '|') ++t;
    const char want = types[t];
    const PlotArg::Kind kind = want == 's'   ? PlotArg::Kind::Text
                               : want == 't' ? PlotArg::Kind::Table
                                             : PlotArg::Kind::Number;
    if (args[i].kind != kind) {
      result.error = std::string(member->name) + ": argument " + std::to_string(i + 1) +
                     " must be " + KindName(want) + " (" + member->params + ")";
      return result;
    }
  }
  result.value = member->invoke(plot, ArgReader(args), resolver);
  result.ok = true;
  return result;
}

std::vector<std::string> PlotMemberSignatures() {
  std::vector<std::string> lines;
  for (const Member& m : Members()) {
    std::string line = m.name;
    if (*m.params != '\0') line += std::string(" ") + m.params;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace kadon

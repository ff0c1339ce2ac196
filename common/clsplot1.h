// clsplot1: the plotting class through which every program of the suite
// draws on a picture box or the printer.
//
// A point passes three coordinate systems: world units of the caller (depths,
// pressures, displacements), page millimetres through the window of pwindow
// (per axis linear or decimal-logarithmic), and device twips of the target:
//
//   twips = 56.7 * (pageScale * pageMm + pageOffset)
//
// Line widths are pixels and text heights points, both times the mean page
// scale. The instance caches the last line thickness, text height, colours
// and font it applied, and takes a thickness or height of 0 as "the last
// one": repeating a setting costs nothing on the target.
//
// Each surface has its own instance. The target is owned by the caller and
// must outlive the instance's use of it. Before pinitialize there is no
// target: the drawing members draw nothing, and every point maps to device
// (0, 0).
//
// Tables passed to ppolyline and pFillPoly are used from element 1 (element
// 0 is ignored), as every table of the suite counts from 1.
#ifndef KADON_COMMON_CLSPLOT1_H
#define KADON_COMMON_CLSPLOT1_H

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/drawtarget.h"

namespace kadon {

// The colour `pline` draws in when asked for its test colour: entry 2 of the
// platform's 16-colour palette, green RGB(0, 128, 0).
inline constexpr Colour kTestLineColour = Rgb(0, 128, 0);
inline constexpr Colour kWhite = Rgb(255, 255, 255);
inline constexpr Colour kBlack = 0;

// Twips per page millimetre.
inline constexpr double kTwipsPerMm = 56.7;

class clsplot1 {
public:
  clsplot1();

  // --- Read-only properties. ---
  double Curxs() const { return xscale; }
  double Curys() const { return yscale; }
  double LastX() const { return lastX_; }
  double LastY() const { return lastY_; }
  float pKind() const { return kind; }

  // World value -> device twips.
  double cx(double X) const;
  double cy(double Y) const;

  // Asks the user to turn the printer (a warning box); the orientation
  // itself is set only through SetOrint.
  void ChangeOrint(double orient);
  void ChangeFont(const std::string& FontName);
  void pbox(double x1, double y1, double x2, double y2, double Thick);
  // outport1: 1 printer, 2 screen. obj1 may be null (then nothing is drawn).
  void pinitialize(double xorg1, double yorg1, double xnlg1, double ynlg1, double outport1,
                   DrawTarget* obj1);
  void pcircle(double X, double Y, double r, double a1, double a2, double th);
  void pcircledot(double X, double Y, double r, double a1, double a2, double th, double l1,
                  double l2);

  // --- Fills. ---
  void pclear(double mode);
  void pfill(double x1, double y1, double x2, double y2, Colour color);
  void pFillBox(double x1, double y1, double x2, double y2, Colour color);
  void pFillCircle(double X, double Y, double r, Colour color);
  void pFillEllipse(double X, double Y, double r, double ang, double e, Colour color);
  void pFillPoly(std::span<const double> X, std::span<const double> Y, double n, Colour color);

  // Supports the number patterns "0", "#", "." and "," (thousands); any
  // other pattern gives the plain number text.
  void pformvalue(double v, double X, double Y, const std::string& fmt, double Height);
  void pgrid(double xbot, double xubot, double xtop, double xutop, double xdiv, double xdiv1,
             double ybot, double yubot, double ytop, double yutop, double ydiv, double ydiv1,
             double mode, Colour maincolor, Colour subcolor);

  // --- Lines. ---
  void pline(double x1, double y1, double x2, double y2, double Thick, bool test = false);
  void ppolyline(std::span<const double> Xp, std::span<const double> Yp, double np,
                 double Thick);
  void plinedot(double x1, double y1, double x2, double y2, double Thick, double l1, double l2);
  void plinemmto(double X, double mx, double Y, double my, double Thick);
  void plinerelto(double ux, double uy, double Thick);
  void plineto(double x2, double y2, double Thick);
  void plwidth(double lw);

  // --- The current point. ---
  void pmovemmto(double X, double mx, double Y, double my);
  void pmoverelto(double ux, double uy);
  void pmoveto(double X, double Y);

  // --- Text. ---
  void ptext(const std::string& ts, double X, double Y, double Height);
  void ptextR(const std::string& ts, double X, double Y, double ang, double Height,
              const std::string& FontName = "");
  void ptextRt(const std::string& ts, double X, double Y, double Height);
  void ptextC(const std::string& ts, double a, double b, double Y, double Height);
  void pvtext(const std::string& t, double X, double Y, double space, double hanmode,
              double Height);
  void ptheight(double th);
  void pvalue(double v, double X, double Y, double n, double f, double Height);

  void pwindow(double xbot, double xubot, double xtop, double xutop, double ybot,
               double yubot, double ytop, double yutop, double mode);
  void ticmark(double X, double Y, double size, double typ, double Thick);

  // --- Pages. ---
  void SkipPage();
  void SkipPage1();
  void EndPlot();
  void Clear();

  void ChangeFontStyle(double mode, const std::string& truefalse);
  void pfillMode(double mode);
  void parrow(double X, double Y, double L, double w, double ang1, double th);
  void SetOrint(double orint);
  void setBlackWhite(bool black);
  void setPrinterType(const std::string& t);
  void ChangeColor(Colour color, double BackorFore);
  void GetPrinterMode(bool Flag);
  void GetPrinterMode1(bool Flag);
  void pfloodfill(double X, double Y, Colour BorderColor, Colour FillColor);

  // --- Pictures. False, with nothing drawn, when the picture is missing or
  // cannot be read. ---
  bool plotpicture(const std::string& file, double X, double Y);
  bool PaintPicture(const Picture* pic, double X, double Y);
  bool PrintPicture(const std::string& file, double X, double Y, double per = 0);

  // The target bound by pinitialize (null before).
  DrawTarget* Target() const { return target; }

private:
  friend struct clsplot1TestAccess;

  double cxinv(double t) const;
  double cyinv(double t) const;
  void pFillTri(double x1, double y1, double x2, double y2, double x3, double y3);
  bool TriEdgePoints(double x1, double y1, double x2, double y2, double x3, double y3, double d,
                     double a, double& ax, double& ay, double& bx, double& by) const;

  // Applies Thick unless it is 0 or the thickness already applied.
  void ApplyThick(double Thick);
  // The end point of a page-millimetre offset from (X, Y), in world units.
  void OffsetByMm(double X, double mx, double Y, double my, double& wx, double& wy) const;
  void WarningBox(const std::string& text) const;
  // The box of the background colour behind a text, from device x left to
  // right, for a text drawn at world y Y with height H twips.
  void TextBox(double left, double right, double Y, double H, Colour colour);
  Colour TextBoxColour() const;
  void ApplyHeightRule(double Height);
  void GridAxis(bool xAxis, bool logAxis, double ubot, double utop, double div, double div1,
                double across1, double across2, Colour maincolor, Colour subcolor);
  void GridLine(bool xAxis, double v, double across1, double across2, double Thick);

  // The drawing state: the current point, the axis mode and world window
  // with their scales, the cached thickness and height that a 0 reuses, the
  // target and its font and colours.
  double lastX_ = 0;
  double lastY_ = 0;
  int mode = 0;
  double xbot = 0, ybot = 0;
  double xubot = 0, yubot = 0;
  double xscale = 1, yscale = 1;
  double lastThick = 0;
  double lastHeight = 0;
  std::int16_t clearFlag = 0;
  double xorg = 0, yorg = 0;
  double xnlg = 0, ynlg = 0;
  double meanScale = 0;
  DrawTarget* target = nullptr;
  float kind = 0;
  std::int16_t lastOrient = 0;
  std::string fontName;
  Colour backColor = 0;
  Colour foreColor = 0;
  bool colorFlag = false;
  bool printerType = false;
  LogFont logFont;
};

}  // namespace kadon

#endif  // KADON_COMMON_CLSPLOT1_H

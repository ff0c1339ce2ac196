// A drawing target that draws nothing and logs every operation and property
// set, one line each, in order. Its units are fixed so that every position
// in a log can be worked out by hand; tests and `kdcheck plot` read it.
//
// Log format (coordinates in twips rounded to 0.01 with trailing zeros
// dropped, angles in radians to 6 decimals, colours in decimal):
//
//   <Property> <value>          a property set: ForeColor, BackColor,
//                               FillStyle, FillColor, DrawMode, DrawWidth
//                               (the whole pixels taken), ScaleMode,
//                               FontName, FontSize, FontBold, FontItalic,
//                               FontStrikethru, FontUnderline (0/1),
//                               Orientation, CurrentX, CurrentY
//   Line x1 y1 x2 y2 color C | <pen>
//   Box x1 y1 x2 y2 color C | <pen>
//   FilledBox x1 y1 x2 y2 color C | <pen>
//   Circle x y radius R color C fillstyle S fillcolor F | <pen>
//   Arc x y radius R from A1 to A2 color C | <pen>
//   Print "text" at x y size P | <pen>
//   EmptyLine
//   EndDoc / NewPage / Cls
//   LoadPicture "path" size W H       (0.01 mm)   or   LoadPicture "path" failed
//   PaintPicture at x y [size w h] | <pen>
//   FloodFill pixel px py border B fillstyle S fillcolor F | <pen>
//   TextOut pixel px py "text" height H weight W escapement E charset C face F | <pen>
//
// where <pen> is "fore C width W mode M", the fore colour, draw width and
// draw mode in force. Reads and measurements are not logged.
//
// Units: 15 twips a pixel (the target, the screen and the system printer),
// 96 pixels per inch, one colour plane; TextHeight = 20 * font size and
// TextWidth = 10 * font size * CP949 bytes of the text, in twips. A read
// returns what was last set; the starting values are fore colour 0, back
// colour 16777215, fill style 1, fill colour 0, draw mode 13, draw width 1,
// font size 10.
//
// A picture file for this target is a text file whose first line is
// "picture W H", the picture's size in 0.01 mm; anything else fails to load.
#ifndef KADON_COMMON_RECORDINGTARGET_H
#define KADON_COMMON_RECORDINGTARGET_H

#include <functional>
#include <string>
#include <vector>

#include "platform/core/drawtarget.h"

namespace kadon {

class RecordingTarget : public DrawTarget {
public:
  // kind: what the target poses as, 1 printer, 2 screen (a picture). Only a
  // printer has an orientation.
  explicit RecordingTarget(int kind = 2) : kind_(kind) {}

  void PoseAs(int kind) { kind_ = kind; }

  // Each log line is kept and, when a sink is set, also handed to it.
  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  void SetSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

  // Number formats of the log.
  static std::string Twips(double v);    // 0.01, trailing zeros dropped
  static std::string Radians(double v);  // 6 decimals

  Colour ForeColor() const override { return fore_; }
  void SetForeColor(Colour c) override;
  Colour BackColor() const override { return back_; }
  void SetBackColor(Colour c) override;
  int FillStyle() const override { return fillStyle_; }
  void SetFillStyle(int style) override;
  Colour FillColor() const override { return fillColour_; }
  void SetFillColor(Colour c) override;
  int DrawMode() const override { return drawMode_; }
  void SetDrawMode(int mode) override;
  int DrawWidth() const override { return drawWidth_; }
  void SetDrawWidth(double pixels) override;
  void SetScaleMode(int mode) override;

  std::string FontName() const override { return fontName_; }
  void SetFontName(const std::string& name) override;
  double FontSize() const override { return fontSize_; }
  void SetFontSize(double points) override;
  int FontWeight() const override { return bold_ ? 700 : 400; }
  bool FontBold() const override { return bold_; }
  void SetFontBold(bool on) override;
  bool FontItalic() const override { return italic_; }
  void SetFontItalic(bool on) override;
  bool FontStrikethru() const override { return strike_; }
  void SetFontStrikethru(bool on) override;
  bool FontUnderline() const override { return underline_; }
  void SetFontUnderline(bool on) override;
  void SetOrientation(int orientation) override;

  double CurrentX() const override { return currentX_; }
  void SetCurrentX(double x) override;
  double CurrentY() const override { return currentY_; }
  void SetCurrentY(double y) override;

  void Line(double x1, double y1, double x2, double y2, Colour colour) override;
  void Box(double x1, double y1, double x2, double y2, Colour colour) override;
  void FilledBox(double x1, double y1, double x2, double y2, Colour colour) override;
  void Circle(double x, double y, double radius, Colour colour) override;
  void Arc(double x, double y, double radius, double start, double end, Colour colour) override;
  void Print(const std::string& text) override;
  void PrintEmptyLine() override;
  double TextWidth(const std::string& text) const override;
  double TextHeight(const std::string& text) const override;
  void EndDoc() override;
  void NewPage() override;
  void Cls() override;
  std::shared_ptr<Picture> LoadPicture(const std::string& path) override;
  bool PaintPicture(const Picture& picture, double x, double y) override;
  bool PaintPicture(const Picture& picture, double x, double y, double width,
                    double height) override;
  void FloodFill(int px, int py, Colour border) override;
  void TextOutRotated(const LogFont& font, int px, int py, const std::string& cp949Text,
                      long length) override;
  int PixelsPerInchY() const override { return 96; }

  double TwipsPerPixelX() const override { return 15; }
  double TwipsPerPixelY() const override { return 15; }
  double ScreenTwipsPerPixelX() const override { return 15; }
  double ScreenTwipsPerPixelY() const override { return 15; }
  double PrinterTwipsPerPixelX() const override { return 15; }
  double PrinterTwipsPerPixelY() const override { return 15; }
  int PrinterColorPlanes() const override { return 1; }

private:
  void Write(const std::string& line);
  std::string Pen() const;

  int kind_;
  std::vector<std::string> log_;
  std::function<void(const std::string&)> sink_;

  Colour fore_ = 0;
  Colour back_ = 16777215;
  int fillStyle_ = 1;
  Colour fillColour_ = 0;
  int drawMode_ = 13;
  int drawWidth_ = 1;
  std::string fontName_;
  double fontSize_ = 10;
  bool bold_ = false, italic_ = false, strike_ = false, underline_ = false;
  double currentX_ = 0, currentY_ = 0;
};

}  // namespace kadon

#endif  // KADON_COMMON_RECORDINGTARGET_H

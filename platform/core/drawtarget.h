// The drawing target of the plotting class: a picture box or the printer.
//
// The plotting class draws only through this interface, in device twips, so
// that the same drawing code serves the screen, the printer and the
// recording target of the tests. Every operation the class may use is here,
// named after the picture-box or printer property or operation it stands
// for. Implementations never throw and never crash on a value the class can
// pass: zero or negative sizes, huge or non-finite coordinates, empty texts
// and angles outside 0..2*pi are drawn as well as they can be or skipped.
#ifndef KADON_PLATFORM_CORE_DRAWTARGET_H
#define KADON_PLATFORM_CORE_DRAWTARGET_H

#include <cstdint>
#include <memory>
#include <string>

namespace kadon {

// A colour as the platform's 32-bit COLORREF: 0x00BBGGRR, so 255 is red and
// 16711680 blue. The top byte is ignored when drawing.
using Colour = std::uint32_t;

inline constexpr Colour Rgb(int r, int g, int b) {
  return static_cast<Colour>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
inline constexpr int RedOf(Colour c) { return static_cast<int>(c & 255); }
inline constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 255); }
inline constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 255); }

// Draw modes (raster operations 1..16) the suite uses by number.
inline constexpr int kDrawModeBlack = 1;
inline constexpr int kDrawModeInvert = 6;
inline constexpr int kDrawModeXorPen = 7;
inline constexpr int kDrawModeCopyPen = 13;
inline constexpr int kDrawModeWhite = 16;

// The logical-font record of rotated text, laid out as the platform's
// LOGFONT: heights in device pixels (a positive value is the cell height),
// escapement in tenths of a degree counter-clockwise, the face name as
// CP949 bytes ending in a zero byte.
struct LogFont {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  char faceName[32] = {};
};

// A loaded picture. Its size is in the platform's picture units of 0.01 mm;
// each target paints only the pictures its own loader made.
class Picture {
public:
  virtual ~Picture() = default;
  virtual double Width() const = 0;   // 0.01 mm
  virtual double Height() const = 0;  // 0.01 mm
};

class DrawTarget {
public:
  virtual ~DrawTarget() = default;

  // --- Drawing properties. A read returns the value in force. ---
  virtual Colour ForeColor() const = 0;
  virtual void SetForeColor(Colour c) = 0;
  virtual Colour BackColor() const = 0;
  virtual void SetBackColor(Colour c) = 0;
  // 0 solid, 1 transparent (the shapes' inside).
  virtual int FillStyle() const = 0;
  virtual void SetFillStyle(int style) = 0;
  virtual Colour FillColor() const = 0;
  virtual void SetFillColor(Colour c) = 0;
  virtual int DrawMode() const = 0;
  virtual void SetDrawMode(int mode) = 0;
  // Whole pixels, at least 1: a value set is rounded half to even.
  virtual int DrawWidth() const = 0;
  virtual void SetDrawWidth(double pixels) = 0;
  // 1 twips. Both real targets always work in twips; the printer is told.
  virtual void SetScaleMode(int mode) = 0;

  // The font: the face name is the suite's own (e.g. "굴림체"); a target maps
  // it to an installed face itself. Sizes in points.
  virtual std::string FontName() const = 0;
  virtual void SetFontName(const std::string& name) = 0;
  virtual double FontSize() const = 0;
  virtual void SetFontSize(double points) = 0;
  virtual int FontWeight() const = 0;  // 400 normal, 700 bold
  virtual bool FontBold() const = 0;
  virtual void SetFontBold(bool on) = 0;
  virtual bool FontItalic() const = 0;
  virtual void SetFontItalic(bool on) = 0;
  virtual bool FontStrikethru() const = 0;
  virtual void SetFontStrikethru(bool on) = 0;
  virtual bool FontUnderline() const = 0;
  virtual void SetFontUnderline(bool on) = 0;

  // 1 portrait, 2 landscape. A target without the property (a picture)
  // ignores it.
  virtual void SetOrientation(int orientation) = 0;

  // The current position, twips.
  virtual double CurrentX() const = 0;
  virtual void SetCurrentX(double x) = 0;
  virtual double CurrentY() const = 0;
  virtual void SetCurrentY(double y) = 0;

  // --- Operations, in device twips. ---
  // A line between two points in `colour`, with the draw width and mode.
  virtual void Line(double x1, double y1, double x2, double y2, Colour colour) = 0;
  // The outline of the rectangle with these corners.
  virtual void Box(double x1, double y1, double x2, double y2, Colour colour) = 0;
  // The rectangle with these corners filled in `colour`.
  virtual void FilledBox(double x1, double y1, double x2, double y2, Colour colour) = 0;
  // A circle outlined in `colour` and filled by the fill style and colour.
  virtual void Circle(double x, double y, double radius, Colour colour) = 0;
  // An arc from `start` to `end` radians, counter-clockwise on the device
  // from its x direction.
  virtual void Arc(double x, double y, double radius, double start, double end,
                   Colour colour) = 0;

  // The text (UTF-8) with its top left at the current position, in the
  // current font and fore colour; the current x then moves past it.
  virtual void Print(const std::string& text) = 0;
  // An empty printed line: current x to 0, current y one line down.
  virtual void PrintEmptyLine() = 0;
  // Measured in the current font, twips.
  virtual double TextWidth(const std::string& text) const = 0;
  virtual double TextHeight(const std::string& text) const = 0;

  virtual void EndDoc() = 0;   // ends the print document
  virtual void NewPage() = 0;  // a new page of the begun document
  virtual void Cls() = 0;      // clears a picture to its back colour

  // The platform's picture loader: null when the file is missing or is not
  // a picture.
  virtual std::shared_ptr<Picture> LoadPicture(const std::string& path) = 0;
  // Paints at the picture's own size, or at width x height twips. False
  // when the picture cannot be painted here.
  virtual bool PaintPicture(const Picture& picture, double x, double y) = 0;
  virtual bool PaintPicture(const Picture& picture, double x, double y, double width,
                            double height) = 0;

  // --- Device functions, in device pixels. ---
  // Fills outwards from the pixel with the fill colour up to `border`.
  virtual void FloodFill(int px, int py, Colour border) = 0;
  // Creates the font of `font`, writes `cp949Text` (its first `length`
  // bytes) with its reference point at the pixel, and drops the font again:
  // the target's own font is unchanged afterwards.
  virtual void TextOutRotated(const LogFont& font, int px, int py,
                              const std::string& cp949Text, long length) = 0;
  virtual int PixelsPerInchY() const = 0;

  // --- The target's and the platform's units. ---
  virtual double TwipsPerPixelX() const = 0;
  virtual double TwipsPerPixelY() const = 0;
  virtual double ScreenTwipsPerPixelX() const = 0;
  virtual double ScreenTwipsPerPixelY() const = 0;
  virtual double PrinterTwipsPerPixelX() const = 0;
  virtual double PrinterTwipsPerPixelY() const = 0;
  virtual int PrinterColorPlanes() const = 0;
};

}  // namespace kadon

#endif  // KADON_PLATFORM_CORE_DRAWTARGET_H

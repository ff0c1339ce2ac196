// The Qt drawing targets of the plotting class.
//
// Every operation is written once, against a QPainter, in QtDrawTarget; the
// picture (ImageTarget, a QImage at 96 dpi) and the printer (PrinterTarget,
// printertarget.h) only provide the paint device and its units. Positions
// arrive in twips and are divided by the device's twips per pixel. No value
// the plotting class can pass crashes a target: non-finite coordinates are
// skipped, huge ones clipped, sizes and angles taken as they can be drawn.
#ifndef KADON_PLATFORM_QT_QTDRAWTARGET_H
#define KADON_PLATFORM_QT_QTDRAWTARGET_H

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/drawtarget.h"

namespace kadon {

// The installed face for one of the suite's face names: 굴림체 ->
// NanumGothicCoding, 굴림 -> NanumGothic, 바탕 and 바탕체 -> NanumMyeongjo;
// any other name as given. A mapped face that is not installed falls back
// to an installed face that shows Hangul.
QString MappedFontFamily(const std::string& suiteName);

QColor ToQColor(Colour c);

// The twips per pixel of the system's printer (1440 / its resolution).
double SystemPrinterTwipsPerPixel();

// A picture loaded by a Qt target: any image Qt reads (BMP, PNG, JPEG).
class QtPicture : public Picture {
public:
  explicit QtPicture(QImage image) : image_(std::move(image)) {}
  // 0.01 mm at 96 pixels an inch.
  double Width() const override { return image_.width() * 2540.0 / 96.0; }
  double Height() const override { return image_.height() * 2540.0 / 96.0; }
  const QImage& Image() const { return image_; }

private:
  QImage image_;
};

class QtDrawTarget : public DrawTarget {
public:
  QtDrawTarget();
  ~QtDrawTarget() override;

  Colour ForeColor() const override { return fore_; }
  void SetForeColor(Colour c) override { fore_ = c; }
  Colour BackColor() const override { return back_; }
  void SetBackColor(Colour c) override { back_ = c; }
  int FillStyle() const override { return fillStyle_; }
  void SetFillStyle(int style) override { fillStyle_ = style; }
  Colour FillColor() const override { return fillColour_; }
  void SetFillColor(Colour c) override { fillColour_ = c; }
  int DrawMode() const override { return drawMode_; }
  void SetDrawMode(int mode) override { drawMode_ = mode; }
  int DrawWidth() const override { return drawWidth_; }
  void SetDrawWidth(double pixels) override;
  void SetScaleMode(int) override {}  // always twips

  std::string FontName() const override { return fontName_; }
  void SetFontName(const std::string& name) override { fontName_ = name; }
  double FontSize() const override { return fontSize_; }
  void SetFontSize(double points) override;
  int FontWeight() const override { return bold_ ? 700 : 400; }
  bool FontBold() const override { return bold_; }
  void SetFontBold(bool on) override { bold_ = on; }
  bool FontItalic() const override { return italic_; }
  void SetFontItalic(bool on) override { italic_ = on; }
  bool FontStrikethru() const override { return strike_; }
  void SetFontStrikethru(bool on) override { strike_ = on; }
  bool FontUnderline() const override { return underline_; }
  void SetFontUnderline(bool on) override { underline_ = on; }
  void SetOrientation(int) override {}

  double CurrentX() const override { return currentX_; }
  void SetCurrentX(double x) override { currentX_ = x; }
  double CurrentY() const override { return currentY_; }
  void SetCurrentY(double y) override { currentY_ = y; }

  void Line(double x1, double y1, double x2, double y2, Colour colour) override;
  void Box(double x1, double y1, double x2, double y2, Colour colour) override;
  void FilledBox(double x1, double y1, double x2, double y2, Colour colour) override;
  void Circle(double x, double y, double radius, Colour colour) override;
  void Arc(double x, double y, double radius, double start, double end, Colour colour) override;
  void Print(const std::string& text) override;
  void PrintEmptyLine() override;
  double TextWidth(const std::string& text) const override;
  double TextHeight(const std::string& text) const override;
  void EndDoc() override {}
  void NewPage() override {}
  void Cls() override;
  std::shared_ptr<Picture> LoadPicture(const std::string& path) override;
  bool PaintPicture(const Picture& picture, double x, double y) override;
  bool PaintPicture(const Picture& picture, double x, double y, double width,
                    double height) override;
  void FloodFill(int, int, Colour) override {}
  void TextOutRotated(const LogFont& font, int px, int py, const std::string& cp949Text,
                      long length) override;

  double TwipsPerPixelX() const override { return TwipsPerPixel(); }
  double TwipsPerPixelY() const override { return TwipsPerPixel(); }
  double ScreenTwipsPerPixelX() const override { return 15; }
  double ScreenTwipsPerPixelY() const override { return 15; }
  double PrinterTwipsPerPixelX() const override { return SystemPrinterTwipsPerPixel(); }
  double PrinterTwipsPerPixelY() const override { return SystemPrinterTwipsPerPixel(); }
  int PrinterColorPlanes() const override { return 1; }

  // The font the current properties select (the mapped family).
  QFont CurrentFont() const;

protected:
  // The painter of a drawing, begun when needed; null when nothing may be
  // drawn now (a dropped print document).
  virtual QPainter* ActivePainter() = 0;
  virtual double TwipsPerPixel() const = 0;
  virtual const QPaintDevice* MetricsDevice() const = 0;
  // The device's drawable area in pixels (lines are clipped well outside it).
  virtual QRectF DeviceRect() const = 0;
  // Picture targets honour every draw mode; the printer only black, white
  // and the copy pen.
  virtual bool RasterModes() const = 0;
  // Called after each drawing operation.
  virtual void Changed() {}

  // Sets the composition for the draw mode and returns the colour the mode
  // draws `c` in.
  QColor PrepareMode(QPainter& p, Colour c) const;

  Colour fore_ = 0;
  Colour back_ = 16777215;
  int fillStyle_ = 1;
  Colour fillColour_ = 0;
  int drawMode_ = 13;
  int drawWidth_ = 1;
  std::string fontName_ = "굴림체";
  double fontSize_ = 9;
  bool bold_ = false, italic_ = false, strike_ = false, underline_ = false;
  double currentX_ = 0, currentY_ = 0;
};

// A picture: a QImage at 96 dpi, 15 twips a pixel, that keeps what is drawn
// on it (the widget repaints from it). Usable without a window.
class ImageTarget : public QtDrawTarget {
public:
  ImageTarget(int width, int height, std::string name = "picture");
  ~ImageTarget() override;

  // The image with every drawing so far.
  const QImage& Image();
  // A new size; the drawing is kept where it fits, the rest is back colour.
  void Resize(int width, int height);
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The owner's "drawing finished": with KADON_SNAPSHOT_DIR set, the image
  // is saved there as <program>-<picture>-<nnnn>.png, n counting from 1 per
  // picture name. Returns the path written, or "" when none.
  std::string DrawingFinished();
  // Called after every drawing operation (the widget schedules a repaint).
  void SetChangedCallback(std::function<void()> callback) { changed_ = std::move(callback); }

  void Cls() override;
  void FloodFill(int px, int py, Colour border) override;
  int PixelsPerInchY() const override { return 96; }

protected:
  QPainter* ActivePainter() override;
  double TwipsPerPixel() const override { return 15; }
  const QPaintDevice* MetricsDevice() const override { return &image_; }
  QRectF DeviceRect() const override { return QRectF(0, 0, image_.width(), image_.height()); }
  bool RasterModes() const override { return true; }
  void Changed() override;

private:
  void EndPainting();

  std::string name_;
  QImage image_;
  std::unique_ptr<QPainter> painter_;
  std::function<void()> changed_;
};

}  // namespace kadon

#endif  // KADON_PLATFORM_QT_QTDRAWTARGET_H

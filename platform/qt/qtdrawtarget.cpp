/*
 * Implements the Qt drawing targets. QtDrawTarget receives each plotting call in twips and divides
 * by TwipsPerPixel to get device pixels. It drops non-finite or far-off input, then asks the
 * subclass for a painter, sets composition and colour through PrepareMode, draws, and reports the
 * change through Changed. ImageTarget supplies a 96-dpi QImage as the device and keeps one
 * QPainter open across calls. It ends that painter before anything reads, fills, resizes or writes
 * the image's pixels directly. Free helpers map suite face names to installed families, convert
 * colours and cache the system printer's twips per pixel.
 */
#include "platform/qt/qtdrawtarget.h"

#include "platform/core/files.h"
#include "platform/core/fontnames.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPen>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "platform/qt/qtext.h"

namespace kadon {

namespace {

// One full turn in radians; Arc reduces its angles by it.
constexpr double kTwoPi = 6.283185307179586;
// Lines are clipped to the device grown by this many pixels on each side,
// far enough that no visible line changes, near enough for the rasteriser.
constexpr double kClipMargin = 10000;
// Sizes beyond this many pixels (radii, pictures, fonts) are not drawn.
constexpr double kMaxPixels = 1e6;


// Checked after dividing by twips per pixel, so NaN and infinities from the input, or from an
// overflowing division, stop the call before any painting.
bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Liang-Barsky: clips the segment to `r`; false when nothing is left.
bool ClipSegment(const QRectF& r, double& x1, double& y1, double& x2, double& y2) {
  // The segment is P1 + t·(P2 − P1) for t in [0,1]; each pair (p, q) is one edge (left, right,
  // top, bottom). Example: rectangle 0..10 and segment (−5,5)–(5,5) give t0 = −5/−10 = 0.5 and t1
  // = min(1, 15/10) = 1, leaving (0,5)–(5,5).
  const double dx = x2 - x1, dy = y2 - y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - r.left(), r.right() - x1, y1 - r.top(), r.bottom() - y1};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: wholly outside it when q is negative, otherwise this edge does not
    // limit t.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p means the segment enters through this edge and raises t0; a positive p means it
    // leaves and lowers t1. Once t0 passes t1, no part lies inside.
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // The new start is held in locals because x2 and y2 below still need the original x1 and y1.
  const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = nx1;
  y1 = ny1;
  return true;
}

// The font that `family` and pixel or point size give.
QFont FaceFont(const std::string& suiteName) {
  // The family comes from MappedFontFamily's cache, so only the first font for a given name
  // consults the font database.
  QFont f(MappedFontFamily(suiteName));
  f.setStyleStrategy(QFont::PreferDefault);
  return f;
}

}  // namespace

QString MappedFontFamily(const std::string& suiteName) {
  // Filled once per name for the life of the process; families installed later are not seen for
  // names already looked up.
  static std::map<std::string, QString> cache;
  if (auto hit = cache.find(suiteName); hit != cache.end()) return hit->second;
  const QStringList installed = QFontDatabase::families();
  const std::string face = SuiteFontFace(suiteName);
  QString family = Q(face);
  // Only names that SuiteFontFace changes are checked against the installed list; a name it
  // returns unchanged is used as given.
  if (face != suiteName) {
    if (!installed.contains(family)) {
      // An installed face that can show Hangul, without a message.
      const QStringList korean = QFontDatabase::families(QFontDatabase::Korean);
      // Fallback order: the first installed family among the three candidates, in their listed
      // order. Failing that, the first family the database lists for the Korean writing system.
      // Failing both, an empty family.
      family = korean.isEmpty() ? QString() : korean.front();
      for (const QString& candidate : {QString("NanumGothicCoding"), QString("NanumGothic"),
                                       QString("NanumMyeongjo")}) {
        if (installed.contains(candidate)) {
          family = candidate;
          break;
        }
      }
    }
  }
  cache[suiteName] = family;
  return family;
}

// The colour's three channels only; the QColor is fully opaque.
QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

double SystemPrinterTwipsPerPixel() {
  // Computed on the first call only; later calls return the stored value without building another
  // QPrinter.
  static const double tpp = [] {
    QPrinter printer(QPrinter::HighResolution);
    const int res = printer.resolution();
    // Example: a 600-dpi printer gives 1440 / 600 = 2.4 twips a pixel. A zero or negative
    // resolution falls back to 1.2, what 1200 would give.
    return res > 0 ? 1440.0 / res : 1.2;
  }();
  return tpp;
}

// ---------------------------------------------------------------------------
// QtDrawTarget

QtDrawTarget::QtDrawTarget() = default;
QtDrawTarget::~QtDrawTarget() = default;

void QtDrawTarget::SetDrawWidth(double pixels) {
  // Whole pixels, half to even as the platform's own rounding does.
  double w = std::nearbyint(pixels);
  // Written as a negation so that NaN also becomes 1. Examples: 2.5 gives 2, 3.5 gives 4, 0.3
  // gives 1.
  if (!(w >= 1)) w = 1;
  if (w > 32767) w = 32767;
  drawWidth_ = static_cast<int>(w);
}

void QtDrawTarget::SetFontSize(double points) {
  // The negated test sends NaN and anything below one point to 1; sizes are kept between 1 and
  // 1638 points.
  if (!(points >= 1)) points = 1;
  if (points > 1638) points = 1638;
  fontSize_ = points;
}

QFont QtDrawTarget::CurrentFont() const {
  // Built fresh on each call from the current properties, so Print, TextWidth and TextHeight
  // always measure with the latest settings.
  QFont f = FaceFont(fontName_);
  f.setPointSizeF(fontSize_);
  f.setBold(bold_);
  f.setItalic(italic_);
  f.setStrikeOut(strike_);
  f.setUnderline(underline_);
  return f;
}

QColor QtDrawTarget::PrepareMode(QPainter& p, Colour c) const {
  // Reset first because ImageTarget keeps one painter across calls; otherwise a raster operation
  // set for an earlier invert or XOR call would remain for the next drawing.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  switch (drawMode_) {
    case kDrawModeBlack: return QColor(0, 0, 0);
    case kDrawModeWhite: return QColor(255, 255, 255);
    case kDrawModeInvert:
      // On targets without raster modes, invert and XOR fall through to drawing `c` as a plain
      // copy. So does every mode value not listed.
      if (RasterModes()) {
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        return QColor(0, 0, 0);
      }
      break;
    case kDrawModeXorPen:
      if (RasterModes()) {
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        return ToQColor(c);
      }
      break;
    default: break;
  }
  return ToQColor(c);
}

void QtDrawTarget::Line(double x1, double y1, double x2, double y2, Colour colour) {
  const double t = TwipsPerPixel();
  x1 /= t;
  y1 /= t;
  x2 /= t;
  y2 /= t;
  // Tested after division because a finite twip value can still give an unusable pixel value.
  if (!Finite(x1, y1) || !Finite(x2, y2)) return;
  QPainter* p = ActivePainter();
  if (p == nullptr) return;
  const QColor c = PrepareMode(*p, colour);
  const double w = drawWidth_;
  // Both ends on the same point after conversion: the line is drawn as a dot.
  if (x1 == x2 && y1 == y2) {
    // A line of no length is a dot of the pen's width.
    if (!DeviceRect().adjusted(-w, -w, w, w).contains(QPointF(x1, y1))) return;
    if (w <= 1) {
      // Fills the one pixel the point lies in; for example (3.7, 2.2) fills pixel (3, 2).
      p->fillRect(QRectF(std::floor(x1), std::floor(y1), 1, 1), c);
    } else {
      p->setPen(Qt::NoPen);
      p->setBrush(c);
      p->drawEllipse(QPointF(x1, y1), w / 2, w / 2);
      // Cleared again so that later Box and Arc calls on the shared painter are not filled.
      p->setBrush(Qt::NoBrush);
    }
    Changed();
    return;
  }
  const QRectF clip = DeviceRect().adjusted(-kClipMargin, -kClipMargin, kClipMargin, kClipMargin);
  // Keeps endpoints within the margin of the device. An endpoint a billion pixels away is pulled
  // to the grown edge without changing the visible part.
  if (!ClipSegment(clip, x1, y1, x2, y2)) return;
  QPen pen(c);
  pen.setWidth(drawWidth_);
  // Cosmetic: the width is in device pixels whatever transform the painter holds. Flat caps end
  // the stroke exactly at the endpoints.
  pen.setCosmetic(true);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  p->setPen(pen);
  p->drawLine(QPointF(x1, y1), QPointF(x2, y2));
  Changed();
}

void QtDrawTarget::Box(double x1, double y1, double x2, double y2, Colour colour) {
  const double t = TwipsPerPixel();
  const QRectF r = QRectF(QPointF(x1 / t, y1 / t), QPointF(x2 / t, y2 / t)).normalized();
  if (!Finite(r.left(), r.top()) || !Finite(r.right(), r.bottom())) return;
  const QRectF clip = DeviceRect().adjusted(-kClipMargin, -kClipMargin, kClipMargin, kClipMargin);
  // A rectangle reaching past the grown device is drawn as its four sides. Each Line call converts
  // and clips the twip coordinates again and calls Changed once.
  if (!clip.contains(r)) {
    // Four clipped lines draw the same outline for any size.
    Line(x1, y1, x2, y1, colour);
    Line(x2, y1, x2, y2, colour);
    Line(x2, y2, x1, y2, colour);
    Line(x1, y2, x1, y1, colour);
    return;
  }
  QPainter* p = ActivePainter();
  if (p == nullptr) return;
  QPen pen(PrepareMode(*p, colour));
  pen.setWidth(drawWidth_);
  pen.setCosmetic(true);
  pen.setJoinStyle(Qt::MiterJoin);
  p->setPen(pen);
  p->setBrush(Qt::NoBrush);
  p->drawRect(r);
  Changed();
}

void QtDrawTarget::FilledBox(double x1, double y1, double x2, double y2, Colour colour) {
  const double t = TwipsPerPixel();
  // Normalised so that corners given in any order describe the same area.
  QRectF r = QRectF(QPointF(x1 / t, y1 / t), QPointF(x2 / t, y2 / t)).normalized();
  if (!Finite(r.left(), r.top()) || !Finite(r.right(), r.bottom())) return;
  // The fill is limited to the grown device, so a huge box paints only a bounded rectangle. An
  // empty intersection returns before a painter is requested.
  r = r.intersected(DeviceRect().adjusted(-kClipMargin, -kClipMargin, kClipMargin, kClipMargin));
  if (r.isEmpty()) return;
  QPainter* p = ActivePainter();
  if (p == nullptr) return;
  const QColor c = PrepareMode(*p, colour);
  // Uses `colour` through the draw mode; the fill style and fill colour play no part here.
  p->fillRect(r, c);
  Changed();
}

void QtDrawTarget::Circle(double x, double y, double radius, Colour colour) {
  const double t = TwipsPerPixel();
  const double cx = x / t, cy = y / t, r = std::fabs(radius / t);
  if (!Finite(cx, cy) || !std::isfinite(r) || r > kMaxPixels) return;
  // A centre outside the device grown by r + 1 means the whole circle, pen included, lies off the
  // device.
  if (!DeviceRect().adjusted(-r - 1, -r - 1, r + 1, r + 1).contains(QPointF(cx, cy))) return;
  QPainter* p = ActivePainter();
  if (p == nullptr) return;
  const QColor c = PrepareMode(*p, colour);
  QPen pen(c);
  pen.setWidth(drawWidth_);
  pen.setCosmetic(true);
  p->setPen(pen);
  // Fill style 0 fills with the fill colour; black and white modes override that colour. Any other
  // style leaves the inside empty.
  if (fillStyle_ == 0) {
    QColor fill = ToQColor(fillColour_);
    if (drawMode_ == kDrawModeBlack) fill = QColor(0, 0, 0);
    if (drawMode_ == kDrawModeWhite) fill = QColor(255, 255, 255);
    p->setBrush(fill);
  } else {
    p->setBrush(Qt::NoBrush);
  }
  p->drawEllipse(QPointF(cx, cy), r, r);
  p->setBrush(Qt::NoBrush);
  Changed();
}

void QtDrawTarget::Arc(double x, double y, double radius, double start, double end,
                       Colour colour) {
  const double t = TwipsPerPixel();
  const double cx = x / t, cy = y / t, r = std::fabs(radius / t);
  if (!Finite(cx, cy) || !Finite(start, end) || !std::isfinite(r) || r > kMaxPixels) return;
  if (!DeviceRect().adjusted(-r - 1, -r - 1, r + 1, r + 1).contains(QPointF(cx, cy))) return;
  // Counter-clockwise on the screen from start to end, within one turn.
  double s = std::fmod(start, kTwoPi);
  if (s < 0) s += kTwoPi;
  double span = end - start;
  if (std::fabs(span) >= kTwoPi) {
    span = kTwoPi;
  } else {
    span = std::fmod(span, kTwoPi);
    if (span < 0) span += kTwoPi;
  }
  // Equal angles, after reduction, draw nothing.
  if (span == 0) return;
  QPainter* p = ActivePainter();
  if (p == nullptr) return;
  const QColor c = PrepareMode(*p, colour);
  QPen pen(c);
  pen.setWidth(drawWidth_);
  pen.setCosmetic(true);
  pen.setCapStyle(Qt::FlatCap);
  p->setPen(pen);
  p->setBrush(Qt::NoBrush);
  // Qt measures counter-clockwise in sixteenths of a degree: the example above gives a16 = 270·16
  // = 4320 and span16 = 180·16 = 2880.
  const int a16 = static_cast<int>(std::lround(s * 180 / 3.141592653589793 * 16));
  const int span16 = static_cast<int>(std::lround(span * 180 / 3.141592653589793 * 16));
  p->drawArc(QRectF(cx - r, cy - r, 2 * r, 2 * r), a16, span16);
  Changed();
}

void QtDrawTarget::Print(const std::string& text) {
  const QString s = Q(text);
  const QFont font = CurrentFont();
  const QFontMetricsF fm(font, const_cast<QPaintDevice*>(MetricsDevice()));
  const double t = TwipsPerPixel();
  // The current position is the top-left of the text; the baseline is placed one ascent lower.
  const double x = currentX_ / t, y = currentY_ / t;
  const double advance = fm.horizontalAdvance(s);
  // The visible area is grown leftwards by the text's advance, so text starting left of the device
  // but reaching into it is still drawn.
  if (!s.isEmpty() && Finite(x, y) &&
      DeviceRect().adjusted(-advance - fm.height(), -fm.height(), fm.height(), fm.height())
          .contains(QPointF(x, y))) {
    if (QPainter* p = ActivePainter()) {
      const QColor c = PrepareMode(*p, fore_);
      p->setFont(font);
      p->setPen(c);
      p->drawText(QPointF(x, y + fm.ascent()), s);
      Changed();
    }
  }
  // The position advances even when nothing was drawn (empty text, off the device, or no painter),
  // so following Print calls still line up. currentY_ does not change here.
  currentX_ += advance * t;
}

void QtDrawTarget::PrintEmptyLine() {
  currentX_ = 0;
  // TextHeight ignores its text, so this moves down one line of the current font.
  currentY_ += TextHeight("");
}

double QtDrawTarget::TextWidth(const std::string& text) const {
  // Measured on MetricsDevice so point sizes resolve at that device's resolution; the const_cast
  // is there because QFontMetricsF takes a non-const device. Example: a 9-point font is 12 pixels
  // at 96 dpi, and 12 pixels are 180 twips at 15 twips a pixel.
  const QFontMetricsF fm(CurrentFont(), const_cast<QPaintDevice*>(MetricsDevice()));
  return fm.horizontalAdvance(Q(text)) * TwipsPerPixel();
}

double QtDrawTarget::TextHeight(const std::string&) const {
  const QFontMetricsF fm(CurrentFont(), const_cast<QPaintDevice*>(MetricsDevice()));
  return fm.height() * TwipsPerPixel();
}

// Resets the position only; ImageTarget also clears its pixels.
void QtDrawTarget::Cls() {
  currentX_ = 0;
  currentY_ = 0;
}

std::shared_ptr<Picture> QtDrawTarget::LoadPicture(const std::string& path) {
  QImage image(Q(path));
  // Null when Qt cannot read the file, either because it does not exist or because the format is
  // unknown.
  if (image.isNull()) return nullptr;
  return std::make_shared<QtPicture>(std::move(image));
}

bool QtDrawTarget::PaintPicture(const Picture& picture, double x, double y) {
  const auto* pic = dynamic_cast<const QtPicture*>(&picture);
  if (pic == nullptr) return false;
  // Its own size: 96 pixels an inch, 15 twips a pixel.
  return PaintPicture(picture, x, y, pic->Image().width() * 15.0, pic->Image().height() * 15.0);
}

// Returns false for a picture not loaded by a Qt target, for non-finite or oversized values, and
// when no painter is available. A zero width or height returns true without drawing.
bool QtDrawTarget::PaintPicture(const Picture& picture, double x, double y, double width,
                                double height) {
  const auto* pic = dynamic_cast<const QtPicture*>(&picture);
  if (pic == nullptr) return false;
  const double t = TwipsPerPixel();
  const double px = x / t, py = y / t, w = width / t, h = height / t;
  if (!Finite(px, py) || !Finite(w, h)) return false;
  if (w == 0 || h == 0) return true;  // nothing to see
  if (std::fabs(w) > kMaxPixels || std::fabs(h) > kMaxPixels) return false;
  QPainter* p = ActivePainter();
  if (p == nullptr) return false;
  // Set directly, so pictures always replace the pixels under them whatever the draw mode.
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // A negative width or height mirrors the picture about its placing point.
  const QImage image = pic->Image().mirrored(w < 0, h < 0);
  // Example: w = −50 at px = 200 covers x 150..200 with the picture flipped horizontally.
  const QRectF target(w < 0 ? px + w : px, h < 0 ? py + h : py, std::fabs(w), std::fabs(h));
  p->drawImage(target, image);
  Changed();
  return true;
}

void QtDrawTarget::TextOutRotated(const LogFont& font, int px, int py,
                                  const std::string& cp949Text, long length) {
  std::string bytes = cp949Text;
  // A negative length, or one at or past the end, keeps the whole text. The cut is made on the
  // CP949 bytes before conversion.
  if (length >= 0 && static_cast<size_t>(length) < bytes.size()) bytes.resize(length);
  const QString text = Q(Cp949ToUtf8(bytes));
  if (text.isEmpty()) return;
  // The face name is read up to its first NUL, or the whole array when it has none.
  const std::string face(font.faceName, strnlen(font.faceName, sizeof font.faceName));
  QFont f = FaceFont(Cp949ToUtf8(face));
  // The record's height is the cell height in pixels: fit the font's line
  // height to it.
  int cell = font.height == INT32_MIN ? 1 : std::abs(font.height);
  cell = std::clamp(cell, 1, 10000);
  f.setPixelSize(cell);
  {
    const QFontMetricsF fm(f, const_cast<QPaintDevice*>(MetricsDevice()));
    // Rescales so that the line height matches the cell. Example: cell 20 with a measured line
    // height of 25 gives 20·20/25 = 16 pixels.
    if (fm.height() > 0) f.setPixelSize(std::max(1, static_cast<int>(std::lround(cell * cell / fm.height()))));
  }
  f.setWeight(font.weight >= 600 ? QFont::Bold : QFont::Normal);
  f.setItalic(font.italic != 0);
  f.setUnderline(font.underline != 0);
  f.setStrikeOut(font.strikeOut != 0);
  // px and py are already device pixels: they are not divided by twips per pixel.
  if (!DeviceRect().adjusted(-kClipMargin, -kClipMargin, kClipMargin, kClipMargin)
           .contains(QPointF(px, py)))
    return;
  QPainter* p = ActivePainter();
  if (p == nullptr) return;
  const QColor c = PrepareMode(*p, fore_);
  const QFontMetricsF fm(f, const_cast<QPaintDevice*>(MetricsDevice()));
  // save and restore keep the translation and rotation from reaching later calls on the shared
  // painter.
  p->save();
  p->translate(px, py);
  // Escapement: tenths of a degree counter-clockwise on the device.
  p->rotate(-std::fmod(static_cast<double>(font.escapement), 3600.0) / 10.0);
  p->setFont(f);
  p->setPen(c);
  p->drawText(QPointF(0, fm.ascent()), text);
  p->restore();
  Changed();
}

// ---------------------------------------------------------------------------
// ImageTarget

ImageTarget::ImageTarget(int width, int height, std::string name) : name_(std::move(name)) {
  // Resize creates the first image, of at least 1×1, filled with the back colour.
  Resize(width, height);
}

ImageTarget::~ImageTarget() { EndPainting(); }

QPainter* ImageTarget::ActivePainter() {
  // Null only while the image itself is null.
  if (image_.isNull()) return nullptr;
  // Begun lazily and kept open between drawing calls. Shape antialiasing is off and text
  // antialiasing is on.
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
  }
  return painter_.get();
}

void ImageTarget::EndPainting() {
  if (painter_) {
    painter_->end();
    // Dropping the painter means the next ActivePainter starts with a fresh pen, brush and
    // composition.
    painter_.reset();
  }
}

const QImage& ImageTarget::Image() {
  // Ends the open painter so the caller reads the image with no painter active on it.
  EndPainting();
  return image_;
}

void ImageTarget::Resize(int width, int height) {
  EndPainting();
  // Both sides are kept between 1 and 20000 pixels.
  width = std::clamp(width, 1, 20000);
  height = std::clamp(height, 1, 20000);
  QImage next(width, height, QImage::Format_RGB32);
  next.fill(ToQColor(back_));
  // 96 pixels an inch, the resolution the window layouts (15 twips a pixel)
  // are drawn for: a text's point size covers the same pixels on every screen
  // and in the snapshots.
  next.setDotsPerMeterX(3780);
  next.setDotsPerMeterY(3780);
  // The old drawing is copied to the top-left. Shrinking crops the right and bottom; growing shows
  // the back colour there. The current position is unchanged.
  if (!image_.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
  Changed();
}

void ImageTarget::Changed() {
  // Does nothing until a callback has been set.
  if (changed_) changed_();
}

void ImageTarget::Cls() {
  // The painter is ended before QImage::fill writes the pixels directly. The clear uses the back
  // colour current at the time of the call.
  EndPainting();
  image_.fill(ToQColor(back_));
  QtDrawTarget::Cls();
  Changed();
}

std::string ImageTarget::DrawingFinished() {
  Changed();
  const std::string dir = PathVariable("KADON_SNAPSHOT_DIR");
  if (dir.empty()) return "";
  // Shared by every ImageTarget in the process, so two targets with the same name share one
  // numbering. The count rises before the save, so a failed save still uses up its number.
  static std::map<std::string, int> counts;
  const int n = ++counts[name_];
  char number[16];
  // Example: the seventh snapshot of "picture" is <dir>/<program>-picture-0007.png. Counts past
  // 9999 simply take more digits.
  std::snprintf(number, sizeof number, "%04d", n);
  const std::string path =
      dir + "/" + ProgramName() + "-" + name_ + "-" + number + ".png";
  // Creates the directory, and any missing parents, before saving.
  QDir().mkpath(Q(dir));
  if (!Image().save(Q(path), "PNG")) return "";
  return path;
}

void ImageTarget::FloodFill(int px, int py, Colour border) {
  // Works on raw scanlines, so the painter must be ended first. px and py are pixels, not twips.
  EndPainting();
  const int w = image_.width(), h = image_.height();
  if (px < 0 || py < 0 || px >= w || py >= h) return;
  // Only the RGB bits are compared; the top byte of a pixel is ignored. The fill uses the fill
  // colour, whatever the draw mode or fill style.
  const QRgb stop = ToQColor(border).rgb() & 0xFFFFFF;
  const QRgb fill = ToQColor(fillColour_).rgb();
  auto at = [&](int x, int y) -> QRgb& {
    return reinterpret_cast<QRgb*>(image_.scanLine(y))[x];
  };
  // Starting on the border colour fills nothing.
  if ((at(px, py) & 0xFFFFFF) == stop) return;
  // Scanline fill from the pixel outwards up to the border colour; each
  // pixel is visited once whatever colours the region already holds.
  std::vector<unsigned char> seen(static_cast<size_t>(w) * h, 0);
  std::vector<std::pair<int, int>> stack = {{px, py}};
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    if (seen[static_cast<size_t>(y) * w + x] || (at(x, y) & 0xFFFFFF) == stop) continue;
    int left = x, right = x;
    // Each span extends left and right until it meets the border colour, an already filled pixel,
    // or the image edge.
    while (left > 0 && !seen[static_cast<size_t>(y) * w + left - 1] &&
           (at(left - 1, y) & 0xFFFFFF) != stop)
      --left;
    while (right < w - 1 && !seen[static_cast<size_t>(y) * w + right + 1] &&
           (at(right + 1, y) & 0xFFFFFF) != stop)
      ++right;
    for (int i = left; i <= right; ++i) {
      seen[static_cast<size_t>(y) * w + i] = 1;
      at(i, y) = fill;
    }
    for (int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= h) continue;
      for (int i = left; i <= right; ++i) {
        // One seed is pushed for each run of non-border pixels in the rows above and below. The
        // inner while skips the rest of that run, so a wide span does not push every pixel.
        if (!seen[static_cast<size_t>(ny) * w + i] && (at(i, ny) & 0xFFFFFF) != stop) {
          stack.push_back({i, ny});
          while (i < right && (at(i + 1, ny) & 0xFFFFFF) != stop) ++i;
        }
      }
    }
  }
  Changed();
}

}  // namespace kadon

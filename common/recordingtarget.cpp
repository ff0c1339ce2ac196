/*
 * Implements a drawing target that draws nothing and turns each property set and drawing call into
 * one text line. Write keeps each line in the log and then passes it to the sink if one is set.
 * Setters store their values so reads return what was last set, and drawing lines end with the Pen
 * suffix giving the fore colour, width and mode then in force. Print and PrintEmptyLine move the
 * current position using fixed text metrics. Pictures are text files whose first line gives a
 * size, and PaintPicture accepts only pictures this target loaded.
 */
#include "common/recordingtarget.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/genSub.h"
#include "common/numtext.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"

namespace kadon {

namespace {

// Holds the size read from a picture file's first line. PaintPicture uses its type to recognise
// pictures made by this target.
class RecordedPicture : public Picture {
public:
  RecordedPicture(double w, double h) : w_(w), h_(h) {}
  double Width() const override { return w_; }
  double Height() const override { return h_; }

private:
  double w_, h_;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Font sizes and picture sizes are logged in the same format.
std::string Num(double v) {
  // Sizes and counts: the same short form as twips.
  return RecordingTarget::Twips(v);
}

}  // namespace

std::string RecordingTarget::Twips(double v) {
  if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
  // Rounds to hundredths, so 7.5 prints "7.5" and 40 prints "40". Because "%.2f" always writes a
  // point, stripping zeros stops at it and never eats integer digits: "100.00" becomes "100".
  double r = std::round(v * 100) / 100;
  // A small negative such as -0.004 rounds to -0, and this assignment makes it print "0".
  if (r == 0) r = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", r);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string RecordingTarget::Radians(double v) {
  if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  // A tiny negative such as -1e-9 prints as "-0.000000" and is normalised to the unsigned form.
  if (s == "-0.000000") s = "0.000000";
  return s;
}

void RecordingTarget::Write(const std::string& line) {
  log_.push_back(line);
  // The line is stored before the sink sees it, so a sink reading Log finds the line already
  // present.
  if (sink_) sink_(line);
}

std::string RecordingTarget::Pen() const {
  return " | fore " + std::to_string(fore_) + " width " + std::to_string(drawWidth_) + " mode " +
         std::to_string(drawMode_);
}

void RecordingTarget::SetForeColor(Colour c) {
  fore_ = c;
  Write("ForeColor " + std::to_string(c));
}

void RecordingTarget::SetBackColor(Colour c) {
  back_ = c;
  Write("BackColor " + std::to_string(c));
}

void RecordingTarget::SetFillStyle(int style) {
  fillStyle_ = style;
  Write("FillStyle " + std::to_string(style));
}

void RecordingTarget::SetFillColor(Colour c) {
  fillColour_ = c;
  Write("FillColor " + std::to_string(c));
}

void RecordingTarget::SetDrawMode(int mode) {
  drawMode_ = mode;
  Write("DrawMode " + std::to_string(mode));
}

void RecordingTarget::SetDrawWidth(double pixels) {
  // The value is converted by CIntValue and then clamped to 1..32767. Zero, negatives and NaN give
  // 1, and 40000 gives 32767.
  double w = CIntValue(pixels);
  if (!(w >= 1)) w = 1;
  if (w > 32767) w = 32767;
  drawWidth_ = static_cast<int>(w);
  Write("DrawWidth " + std::to_string(drawWidth_));
}

// Only logged. No scale state is kept.
void RecordingTarget::SetScaleMode(int mode) { Write("ScaleMode " + std::to_string(mode)); }

void RecordingTarget::SetFontName(const std::string& name) {
  fontName_ = name;
  Write("FontName " + name);
}

void RecordingTarget::SetFontSize(double points) {
  fontSize_ = points;
  Write("FontSize " + Num(points));
}

void RecordingTarget::SetFontBold(bool on) {
  bold_ = on;
  Write(std::string("FontBold ") + (on ? "1" : "0"));
}

void RecordingTarget::SetFontItalic(bool on) {
  italic_ = on;
  Write(std::string("FontItalic ") + (on ? "1" : "0"));
}

void RecordingTarget::SetFontStrikethru(bool on) {
  strike_ = on;
  Write(std::string("FontStrikethru ") + (on ? "1" : "0"));
}

void RecordingTarget::SetFontUnderline(bool on) {
  underline_ = on;
  Write(std::string("FontUnderline ") + (on ? "1" : "0"));
}

void RecordingTarget::SetOrientation(int orientation) {
  // Calls on any kind other than 1 are dropped without a log line.
  if (kind_ != 1) return;  // a picture has no orientation
  Write("Orientation " + std::to_string(orientation));
}

void RecordingTarget::SetCurrentX(double x) {
  currentX_ = x;
  Write("CurrentX " + Twips(x));
}

void RecordingTarget::SetCurrentY(double y) {
  currentY_ = y;
  Write("CurrentY " + Twips(y));
}

void RecordingTarget::Line(double x1, double y1, double x2, double y2, Colour colour) {
  Write("Line " + Twips(x1) + " " + Twips(y1) + " " + Twips(x2) + " " + Twips(y2) + " color " +
        std::to_string(colour) + Pen());
}

void RecordingTarget::Box(double x1, double y1, double x2, double y2, Colour colour) {
  Write("Box " + Twips(x1) + " " + Twips(y1) + " " + Twips(x2) + " " + Twips(y2) + " color " +
        std::to_string(colour) + Pen());
}

void RecordingTarget::FilledBox(double x1, double y1, double x2, double y2, Colour colour) {
  Write("FilledBox " + Twips(x1) + " " + Twips(y1) + " " + Twips(x2) + " " + Twips(y2) +
        " color " + std::to_string(colour) + Pen());
}

void RecordingTarget::Circle(double x, double y, double radius, Colour colour) {
  Write("Circle " + Twips(x) + " " + Twips(y) + " radius " + Twips(radius) + " color " +
        std::to_string(colour) + " fillstyle " + std::to_string(fillStyle_) + " fillcolor " +
        std::to_string(fillColour_) + Pen());
}

void RecordingTarget::Arc(double x, double y, double radius, double start, double end,
                          Colour colour) {
  Write("Arc " + Twips(x) + " " + Twips(y) + " radius " + Twips(radius) + " from " +
        Radians(start) + " to " + Radians(end) + " color " + std::to_string(colour) + Pen());
}

void RecordingTarget::Print(const std::string& text) {
  // The line logs the position before the text, and then X moves on by the text width. At size 10,
  // "AB" moves X by 10 * 10 * 2 = 200 twips, and Y is unchanged.
  Write("Print " + Quoted(text) + " at " + Twips(currentX_) + " " + Twips(currentY_) + " size " +
        Num(fontSize_) + Pen());
  currentX_ += TextWidth(text);
}

void RecordingTarget::PrintEmptyLine() {
  Write("EmptyLine");
  // Starts a new line: X returns to 0 and Y moves down one text height, 200 twips at size 10.
  currentX_ = 0;
  currentY_ += TextHeight("");
}

double RecordingTarget::TextWidth(const std::string& text) const {
  // The width depends only on the font size and the byte count from ByteLength, not on the
  // characters.
  return 10 * fontSize_ * static_cast<double>(ByteLength(text));
}

double RecordingTarget::TextHeight(const std::string&) const { return 20 * fontSize_; }

void RecordingTarget::EndDoc() { Write("EndDoc"); }
void RecordingTarget::NewPage() { Write("NewPage"); }

// Only Cls resets the position, while EndDoc and NewPage leave it as it is.
void RecordingTarget::Cls() {
  Write("Cls");
  currentX_ = 0;
  currentY_ = 0;
}

std::shared_ptr<Picture> RecordingTarget::LoadPicture(const std::string& path) {
  // A regular file only: a pipe in its place must not block the drawing.
  std::string bytes;
  std::string line;
  std::string word;
  double w = 0, h = 0;
  if (ReadWholeFile(path, bytes)) {
    // Without a newline the whole content counts as the first line. Fields after the height are
    // ignored, so "picture 2540 1270" loads with that size. A missing word, non-numeric or
    // non-positive sizes, or an unreadable file all log "failed" and return null.
    line = bytes.substr(0, bytes.find('\n'));
    std::istringstream fields(line);
    if (fields >> word >> w >> h && word == "picture" && w > 0 && h > 0) {
      Write("LoadPicture " + Quoted(path) + " size " + Num(w) + " " + Num(h));
      return std::make_shared<RecordedPicture>(w, h);
    }
  }
  Write("LoadPicture " + Quoted(path) + " failed");
  return nullptr;
}

bool RecordingTarget::PaintPicture(const Picture& picture, double x, double y) {
  // A picture not made by this target is refused with false and no log line.
  if (dynamic_cast<const RecordedPicture*>(&picture) == nullptr) return false;
  Write("PaintPicture at " + Twips(x) + " " + Twips(y) + Pen());
  return true;
}

bool RecordingTarget::PaintPicture(const Picture& picture, double x, double y, double width,
                                   double height) {
  if (dynamic_cast<const RecordedPicture*>(&picture) == nullptr) return false;
  Write("PaintPicture at " + Twips(x) + " " + Twips(y) + " size " + Twips(width) + " " +
        Twips(height) + Pen());
  return true;
}

void RecordingTarget::FloodFill(int px, int py, Colour border) {
  // The fill style and colour in force are logged with the call, since the call itself carries
  // only the border colour.
  Write("FloodFill pixel " + std::to_string(px) + " " + std::to_string(py) + " border " +
        std::to_string(border) + " fillstyle " + std::to_string(fillStyle_) + " fillcolor " +
        std::to_string(fillColour_) + Pen());
}

void RecordingTarget::TextOutRotated(const LogFont& font, int px, int py,
                                     const std::string& cp949Text, long length) {
  std::string bytes = cp949Text;
  // A negative length keeps the whole text, and a shorter length cuts the bytes before they are
  // converted to UTF-8 for the log.
  if (length >= 0 && static_cast<size_t>(length) < bytes.size()) bytes.resize(length);
  // The face name is read up to its first NUL or the end of the array, whichever comes first.
  std::string face(font.faceName, strnlen(font.faceName, sizeof font.faceName));
  Write("TextOut pixel " + std::to_string(px) + " " + std::to_string(py) + " " +
        Quoted(Cp949ToUtf8(bytes)) + " height " + std::to_string(font.height) + " weight " +
        std::to_string(font.weight) + " escapement " + std::to_string(font.escapement) +
        " charset " + std::to_string(font.charSet) + " face " + Cp949ToUtf8(face) + Pen());
}

}  // namespace kadon

// Text and number helpers shared by every program of the suite: table
// indexes, exponent number text, fitting a text to a byte width, axis
// scaling, rounding of depths to 0.1 m, trimming and ASCII upper case.
// Plain C++ without Qt.
#ifndef KADON_COMMON_TEXTUTIL_H
#define KADON_COMMON_TEXTUTIL_H

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace kadon {

// A table index held as int (the records use 16-bit and int indexes) as the
// index type of the standard containers. Callers have checked the range.
constexpr std::size_t At(int i) { return static_cast<std::size_t>(i); }

// The most CP949 bytes of a step name the programs keep: more than any
// listing line, result file line or text box of the suite shows. A longer
// name is cut where it is read, for laying out a name of megabytes would
// stall the run window and the viewer.
constexpr size_t kStepNameWidth = 255;

// `value` (taken in single precision) in exponent form with nInt digits
// before the point (the first not zero unless the value is), exactly nDec
// after it, rounded half away from zero, "E", the exponent's sign and at
// least two digits; a blank in front of a non-negative value so that columns
// line up. A NaN or infinity is written as zero. nInt below 1 counts as 1.
//   FormatExp(123.4567, 1, 6) == " 1.234567E+02"
std::string FormatExp(float value, int nInt, int nDec);
inline std::string FormatExp(double value, int nInt, int nDec) {
  return FormatExp(static_cast<float>(value), nInt, nDec);
}
// A text gives its leading number.
std::string FormatExp(std::string_view text, int nInt, int nDec);

// The text cut or padded to exactly `width` CP949 bytes; a two-byte
// character that would cross the width is dropped, never split. align 0
// pads on the right, 1 on the left, any other value does not pad.
std::string FitToWidth(std::string_view text, int width, int align);

// x to the power n by repeated multiplication; a negative n gives the
// inverse of the product.
double IntPower(double x, int n);

// Round axis ends low..high for data between a1 and a2 with nDiv divisions
// of a round step (1..9 times a power of ten). When a2 equals a1 it becomes
// a1 + 1, also for the caller. nDiv must be at least 1. The step is
// (high - low) / nDiv.
void AxisScale(double& a1, double& a2, double& low, double& high, int nDiv);

// x rounded to one decimal, halves up: 10 x is formed in single precision,
// so 2.35 gives 2.4.
double RoundTenth(float x);

template <typename T>
void SwapValues(T& a, T& b) {
  std::swap(a, b);
}

// Which ends of a text TrimBlanks cuts.
enum class TrimEnds { Both, Leading };

// `s` without the blanks at its ends (or its leading end only). `blanks` are
// the characters taken as blank: by default the space alone, for the
// readers keep tabs, which mean something in the model file; a few callers
// give " \t".
std::string TrimBlanks(std::string_view s, TrimEnds ends = TrimEnds::Both, std::string_view blanks = " ");

// ASCII letters upper-cased; every other byte (Hangul included) kept.
std::string Upper(std::string_view s);

// The bytes of the UTF-8 character that begins with `lead` (1 for a byte
// that begins none, so that a walk over damaged text still moves on).
std::size_t Utf8CharLength(unsigned char lead);
// A text quoted in a message (a line, a field that is no number): at most
// 100 characters (never inside a character), then " ..."; a pasted text of
// a million characters must not be carried into a box or a listing line.
std::string TextForMessage(std::string_view text);
// The first three characters of the line after leading blanks, upper-cased:
// the keyword by which every reader recognises a record.
std::string KeywordOf(std::string_view line);

}  // namespace kadon

#endif  // KADON_COMMON_TEXTUTIL_H

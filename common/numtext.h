// Number text: every form in which the suite writes or reads a number.
//
// The listings, result files, model file and configuration file are read by
// other programs and by engineers comparing runs, so each form is exact to
// the character. None depends on the C locale (Qt programs may change
// LC_NUMERIC). Single and double precision are separate overloads because
// the caller's type decides how many digits the text carries.
#ifndef KADON_COMMON_NUMTEXT_H
#define KADON_COMMON_NUMTEXT_H

#include <cstdint>
#include <string>
#include <string_view>

namespace kadon {

// The fixed-width number text of the listings and result lines: `value`
// right-aligned in nInt integer places and nDec decimals, rounded half away
// from zero on its 15-significant-digit decimal form, leading zeros blanked,
// the minus sign just before the first digit. A number too wide for nInt is
// never cut; the text grows. A NaN or infinity is written as 0. Widths
// below 0 count as 0 and above 32767 as 32767 (they are 16-bit values).
// With no integer places, a value below 1 has no integer digit (".50");
// a value that rounds to 0 with neither places nor decimals is "0".
std::string FmtN(double value, int nInt, int nDec);
// A single is widened exactly before its decimal form is taken.
std::string FmtN(float value, int nInt, int nDec);
std::string FmtN(int value, int nInt, int nDec);
// A truth value is not a number: like any value of another kind it is
// written as 0 (without this overload it would convert to 1).
inline std::string FmtN(bool /*value*/, int nInt, int nDec) { return FmtN(0.0, nInt, nDec); }
std::string FmtN(long value, int nInt, int nDec);
std::string FmtN(long long value, int nInt, int nDec);
// A text gives its leading number (LeadingNumber).
std::string FmtN(std::string_view text, int nInt, int nDec);
std::string FmtN(const char* text, int nInt, int nDec);
// The short name of FmtN that the listing writers use in their long rows.
// A number of any kind is widened to a double, which FmtN does as well.
inline std::string F(double value, int nInt, int nDec) { return FmtN(value, nInt, nDec); }

// The plain number text of the model and configuration files (BASIC Str):
// a sign slot (blank or "-"), 7 significant digits for a single and 15 for a
// double, no trailing zeros, no "0" before the point, exponent form
// ("1E-05", "2.1E+07") when the decimal exponent is below -4 or at least the
// digit count. Minus zero is " 0", and so are a NaN and an infinity (as in
// FmtN). No trailing blank: the model file's writer adds its own. Digits are
// rounded to nearest on the value's exact binary form.
std::string Str(float value);
std::string Str(double value);
std::string Str(long long value);
inline std::string Str(int value) { return Str(static_cast<long long>(value)); }
inline std::string Str(long value) { return Str(static_cast<long long>(value)); }
inline std::string Str(short value) { return Str(static_cast<long long>(value)); }

// The default text of text boxes and list cells (BASIC CStr): as Str, but
// with no sign slot and a "0" before the point ("0.5", "-0.5").
std::string CStr(float value);
std::string CStr(double value);
std::string CStr(long long value);
inline std::string CStr(int value) { return CStr(static_cast<long long>(value)); }
inline std::string CStr(long value) { return CStr(static_cast<long long>(value)); }
inline std::string CStr(short value) { return CStr(static_cast<long long>(value)); }

// The print-zone form of the runner's result files (BASIC Print #):
// items joined by "," start at the next zone start (columns 1, 15, 29, ...)
// at or after the current column; items joined by ";" follow at once. A
// number is its Str text and one trailing blank; a text is written as is.
//
//   PrintZone z; z.Num(1).Comma().Num(2.5f);   // " 1 " + 11 blanks + " 2.5 "
class PrintZone {
public:
  static constexpr int kZoneWidth = 14;

  PrintZone& Num(float v);
  PrintZone& Num(double v);
  PrintZone& Num(long long v);
  PrintZone& Num(int v) { return Num(static_cast<long long>(v)); }
  PrintZone& Num(long v) { return Num(static_cast<long long>(v)); }
  PrintZone& Num(short v) { return Num(static_cast<long long>(v)); }
  PrintZone& Text(std::string_view s);
  // Moves to the next zone start at or after the current column (an item
  // that ends exactly at a zone start is followed at once).
  PrintZone& Comma();
  // ";" joins without a gap: nothing to do, kept for readable call sites.
  PrintZone& Semicolon() { return *this; }

  // The line so far (UTF-8). Columns count the bytes the text takes in
  // CP949 once written: a Hangul syllable or other character CP949 holds
  // counts 2, a character it cannot hold 1 (it is written as "?"). Every
  // CJK ideograph counts 2, also the rare ones CP949 lacks.
  const std::string& str() const { return text_; }
  void clear() { text_.clear(); column_ = 0; }

private:
  std::string text_;
  long column_ = 0;  // bytes written since the start of the line
};

// Integer conversions of BASIC: CInt rounds half to even, Int is floor,
// Fix truncates. The 16-bit forms saturate at the Int16 range, and a NaN
// gives 0.
double CIntValue(double v);  // half to even, as a double (no range limit)
int16_t CInt(double v);      // half to even, saturated to Int16
int32_t CLng(double v);      // half to even, saturated to Int32
double Int(double v);        // floor
double Fix(double v);        // truncation towards zero
int16_t ToInt16(double v);   // saturating conversion of an already whole value

// The lenient leading number of a text: blanks, tabs and line feeds are
// ignored wherever they stand; then an optional sign, digits with at most
// one ".", and an optional exponent (E or D, either case, optional sign,
// digits) as far as they form a number. "12.5m" = 12.5, "1D3" = 1000,
// ".5" = 0.5, "abc", "-" and "" = 0. An exponent without digits is not
// taken; overflow saturates at the double range.
double LeadingNumber(std::string_view text);
// The same value in single precision, saturated at the float range.
float LeadingNumberSingle(std::string_view text);
// Whether a text is a number as a whole, the leading number with nothing
// left over: an optional sign, digits with at most one ".", an optional
// exponent (E or D, either case, optional sign, digits). "2.5", "-.5",
// "1D3" are; "2ND", "12.5m", "-", "." and "" are not.
bool IsNumberText(std::string_view text);
// Whether a text begins with a number: a digit, or a sign or a point
// before one ("5m", "-.5", ".5"); "-", "--", "*" and "" do not.
bool BeginsWithNumber(std::string_view text);
// Saturating double -> float (never an infinity from a finite value).
float ToSingle(double v);

}  // namespace kadon

#endif  // KADON_COMMON_NUMTEXT_H

/*
 * Writes numbers in exponent form, cuts text to a byte budget without splitting a UTF-8 lead
 * sequence, picks round axis ends, rounds to tenths, and trims and upper-cases ASCII text.
 * FormatExp rounds on the 15-digit decimal from to_chars, FitToWidth steps by Utf8CharLength while
 * counting width with ByteLength, and AxisScale finds its powers of ten with Normalise and
 * IntPower. The functions share no state.
 */
#include "common/textutil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/genSub.h"
#include "common/numtext.h"

namespace kadon {

std::string FormatExp(float value, int nInt, int nDec) {
  if (nInt < 1) nInt = 1;
  if (nDec < 0) nDec = 0;
  const int wanted = nInt + nDec;  // significant digits shown
  double x = value;
  if (!std::isfinite(x)) x = 0;

  std::string digits;  // `wanted` digits of the mantissa
  int exponent = 0;    // decimal exponent of the first digit
  const bool negative = x < 0;
  if (x == 0) {
    digits.assign(static_cast<size_t>(wanted), '0');
  } else {
    // The value's 15-significant-digit decimal, rounded half away from zero
    // to the digits shown (the same rounding base as the fixed-width form).
    char buf[64];
    // Precision 14 in scientific form gives one digit, the point and 14 digits: 123.4567f becomes
    // "1.23456703186035e+02".
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    std::string text(buf, res.ptr);
    const size_t e = text.find('e');
    exponent = std::atoi(text.c_str() + e + 1);
    // Drops the point, so 123.4567f gives "123456703186035" with exponent 2.
    std::string all = text.substr(0, 1) + text.substr(2, e - 2);  // 15 digits
    if (wanted < static_cast<int>(all.size())) {
      // Only the first dropped digit decides the rounding, on the magnitude; the sign is added
      // afterwards, which makes it half away from zero.
      const bool up = all[static_cast<size_t>(wanted)] >= '5';
      digits = all.substr(0, static_cast<size_t>(wanted));
      if (up) {
        int i = wanted - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
          ++digits[static_cast<size_t>(i)];
        } else {
          digits.insert(digits.begin(), '1');
          digits.pop_back();
          ++exponent;
        }
      }
    } else {
      digits = all + std::string(static_cast<size_t>(wanted) - all.size(), '0');
    }
    // The exponent belongs to the first digit; with nInt digits before the point it falls by nInt
    // - 1, so 123.4567 with nInt 2 gives " 12.34567E+01" for nDec 5.
    exponent -= nInt - 1;
  }

  std::string out = negative ? "-" : " ";
  out += digits.substr(0, static_cast<size_t>(nInt));
  out += '.';
  out += digits.substr(static_cast<size_t>(nInt));
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  std::string exp = std::to_string(std::abs(exponent));
  if (exp.size() < 2) exp.insert(exp.begin(), '0');
  out += exp;
  return out;
}

std::string FormatExp(std::string_view text, int nInt, int nDec) {
  return FormatExp(LeadingNumberSingle(text), nInt, nDec);
}

size_t Utf8CharLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::string TextForMessage(std::string_view text) {
  constexpr size_t kShown = 100;
  // The limit counts bytes: a text of up to 100 bytes is returned whole, without " ...".
  if (text.size() <= kShown) return std::string(text);
  size_t end = 0;
  while (end < text.size()) {
    const size_t next = end + Utf8CharLength(static_cast<unsigned char>(text[end]));
    // Stops before the character that would pass 100 bytes, so a multi-byte character is never
    // cut.
    if (next > kShown) break;
    end = next;
  }
  return std::string(text.substr(0, end)) + " ...";
}

std::string FitToWidth(std::string_view text, int width, int align) {
  std::string result;
  long bytes = 0;
  size_t last = 0;  // start of the last character taken
  for (size_t i = 0; i < text.size() && bytes < width;) {
    // The min keeps a lead byte near the end from reaching past the text.
    const size_t len = std::min(Utf8CharLength(static_cast<unsigned char>(text[i])), text.size() - i);
    last = result.size();
    result.append(text.substr(i, len));
    bytes += ByteLength(text.substr(i, len));
    i += len;
  }
  // Only the last character taken can pass the width: at width 5, four bytes and then a two-byte
  // character make 6, so it is dropped, leaving 4 bytes and one pad space.
  if (bytes > width) {
    bytes -= ByteLength(std::string_view(result).substr(last));
    result.erase(last);
  }
  if (bytes < width) {
    if (align == 0) result += Spaces(width - bytes);
    if (align == 1) result = Spaces(width - bytes) + result;
  }
  return result;
}

double IntPower(double x, int n) {
  double product = 1;
  const int count = n < 0 ? -n : n;
  for (int i = 0; i < count; ++i) product *= x;
  return n < 0 ? 1 / product : product;
}

namespace {

// r = s x 10^k with 1 <= s < 10; returns s and sets k.
double Normalise(double r, int& k) {
  k = 0;
  if (r <= 0 || !std::isfinite(r)) return r;  // nothing to scale
  while (r >= 10) {
    r /= 10;
    ++k;
  }
  while (r < 1) {
    r *= 10;
    --k;
  }
  return r;
}

}  // namespace

void AxisScale(double& a1, double& a2, double& low, double& high, int nDiv) {
  if (nDiv < 1) nDiv = 1;
  if (a2 == a1) a2 = a1 + 1;
  const double mn = std::min(a1, a2);
  const double mx = std::max(a1, a2);
  int k1 = 0;
  // Only the decade of the range is kept: 0..37 gives k1 1, so l0 is 0 and h0 is 40.
  Normalise(mx - mn, k1);
  const double p1 = IntPower(10, k1);
  const double l0 = std::floor(mn / p1) * p1;
  // Adding 0.999 rounds up unless the quotient is within 0.001 above a whole number.
  const double h0 = std::floor(mx / p1 + 0.999) * p1;
  int k2 = 0;
  const double s = Normalise((h0 - l0) / nDiv, k2);
  // The smallest of 1..9 not below s; a hair of tolerance keeps a step of
  // exactly 4 (computed as 4.0000000001) from becoming 5.
  int b = 1;
  while (b < 9 && b < s - 1e-9) ++b;
  // A step above 9 becomes 1 of the next decade: 0..40 over 4 divisions gives s 1 with k2 1, so
  // the step is 10 and the ends are 0 and 40.
  if (s - 1e-9 > 9) {
    b = 1;
    ++k2;
  }
  const double p2 = IntPower(10, k2);
  const double step = b * p2;
  high = std::floor((l0 + nDiv * step) / p2 + 0.999) * p2;
  low = high - nDiv * step;
  if (std::fabs(low) < 1e-5) low = 0;
  // Moves both ends down by whole steps, about half the spare room above the data, so the data sit
  // nearer the middle.
  if (a1 != 0) {
    const double shift = step * std::floor((high - mx) / (2 * step) + 0.4);
    low -= shift;
    high -= shift;
  }
}

double RoundTenth(float x) {
  // 2.35f times 10 is exactly 23.5 in float, which rounds to 24 and gives 2.4.
  const float s = x * 10.0f;  // single precision on purpose
  return std::floor(static_cast<double>(s) + 0.5) / 10;
}

std::string TrimBlanks(std::string_view s, TrimEnds ends, std::string_view blanks) {
  const size_t first = s.find_first_not_of(blanks);
  // An empty or all-blank text gives an empty string.
  if (first == std::string_view::npos) return "";
  if (ends == TrimEnds::Leading) return std::string(s.substr(first));
  const size_t last = s.find_last_not_of(blanks);
  return std::string(s.substr(first, last - first + 1));
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string KeywordOf(std::string_view line) {
  // A line with fewer than three characters after its blanks gives all of them.
  return Upper(TrimBlanks(line, TrimEnds::Leading).substr(0, 3));
}

}  // namespace kadon

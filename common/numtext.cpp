// Number text. Every form goes through the same two steps: the value's
// decimal digits are taken with std::to_chars (exact, locale-free), then
// laid out by hand. The listings format every line through here, so the
// common path makes at most one allocation.
#include "common/numtext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace kadon {
namespace {

// FmtN takes 16-bit widths; larger requests are clamped so that a bad
// argument cannot ask for gigabytes of blanks.
constexpr int kMaxWidth = 32767;

// The significant digits of a positive finite value: digits[0] is the
// first (non-zero) digit, worth 10^exponent.
struct Digits {
  std::array<char, 20> digits{};
  int count = 0;
  int exponent = 0;
};

// `precision` significant digits of |v| (v finite and non-zero), rounded
// to nearest on the exact binary value.
Digits SignificantDigits(double v, int precision) {
  char buf[48];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                           precision - 1);
  Digits d;
  const char* p = buf;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
  }
  // p is at 'e'; the exponent has a sign and at least two digits.
  int exp = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, exp);
  d.exponent = exp;
  return d;
}

void StripTrailingZeros(Digits& d) {
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
}

// The shortest general text of a value at `precision` significant digits,
// the common core of Str and CStr.
std::string GeneralText(double v, int precision, bool signSlot, bool zeroBeforePoint) {
  if (!std::isfinite(v) || v == 0) return signSlot ? " 0" : "0";
  Digits d = SignificantDigits(v, precision);
  StripTrailingZeros(d);

  std::string out;
  out.reserve(24);
  if (v < 0) {
    out.push_back('-');
  } else if (signSlot) {
    out.push_back(' ');
  }
  const int e = d.exponent;
  if (e < -4 || e >= precision) {
    out.push_back(d.digits[0]);
    if (d.count > 1) {
      out.push_back('.');
      out.append(d.digits.data() + 1, d.count - 1);
    }
    out.push_back('E');
    out.push_back(e < 0 ? '-' : '+');
    const int mag = std::abs(e);
    if (mag < 10) out.push_back('0');
    char eb[8];
    auto r = std::to_chars(eb, eb + sizeof eb, mag);
    out.append(eb, r.ptr);
  } else if (e >= 0) {
    const int intDigits = e + 1;
    out.append(d.digits.data(), std::min(intDigits, d.count));
    if (d.count < intDigits) out.append(intDigits - d.count, '0');
    if (d.count > intDigits) {
      out.push_back('.');
      out.append(d.digits.data() + intDigits, d.count - intDigits);
    }
  } else {
    if (zeroBeforePoint) out.push_back('0');
    out.push_back('.');
    out.append(-e - 1, '0');
    out.append(d.digits.data(), d.count);
  }
  return out;
}

// Bytes the text takes in CP949 when a file writer converts it. Kept here
// rather than taken from the platform layer so that the number text links
// nothing. ASCII is 1 byte; a character CP949 holds is 2 bytes; a character
// it cannot hold is written as "?", 1 byte, and so is each byte of invalid
// UTF-8. The table below lists the double-byte characters outside the
// Hangul syllables exactly, except that the whole CJK ideograph block counts
// 2: the few ideographs CP949 lacks (written as "?") are counted one byte
// too wide, which only shifts a print zone of a text no engineer types.
struct CodeRange {
  char32_t first;
  char32_t last;
};
constexpr CodeRange kDoubleByte[] = {
    {0x00A1, 0x00A1}, {0x00A4, 0x00A4}, {0x00A7, 0x00A8}, {0x00AA, 0x00AA}, {0x00AD, 0x00AE},
    {0x00B0, 0x00B4}, {0x00B6, 0x00BA}, {0x00BC, 0x00BF}, {0x00C6, 0x00C6}, {0x00D0, 0x00D0},
    {0x00D7, 0x00D8}, {0x00DE, 0x00DF}, {0x00E6, 0x00E6}, {0x00F0, 0x00F0}, {0x00F7, 0x00F8},
    {0x00FE, 0x00FE}, {0x0111, 0x0111}, {0x0126, 0x0127}, {0x0131, 0x0133}, {0x0138, 0x0138},
    {0x013F, 0x0142}, {0x0149, 0x014B}, {0x0152, 0x0153}, {0x0166, 0x0167}, {0x02C7, 0x02C7},
    {0x02D0, 0x02D0}, {0x02D8, 0x02DB}, {0x02DD, 0x02DD}, {0x0391, 0x03A1}, {0x03A3, 0x03A9},
    {0x03B1, 0x03C1}, {0x03C3, 0x03C9}, {0x0401, 0x0401}, {0x0410, 0x044F}, {0x0451, 0x0451},
    {0x2015, 0x2015}, {0x2018, 0x2019}, {0x201C, 0x201D}, {0x2020, 0x2021}, {0x2025, 0x2026},
    {0x2030, 0x2030}, {0x2032, 0x2033}, {0x203B, 0x203B}, {0x2074, 0x2074}, {0x207F, 0x207F},
    {0x2081, 0x2084}, {0x20AC, 0x20AC}, {0x2103, 0x2103}, {0x2109, 0x2109}, {0x2113, 0x2113},
    {0x2116, 0x2116}, {0x2121, 0x2122}, {0x2126, 0x2126}, {0x212B, 0x212B}, {0x2153, 0x2154},
    {0x215B, 0x215E}, {0x2160, 0x2169}, {0x2170, 0x2179}, {0x2190, 0x2199}, {0x21D2, 0x21D2},
    {0x21D4, 0x21D4}, {0x2200, 0x2200}, {0x2202, 0x2203}, {0x2207, 0x2208}, {0x220B, 0x220B},
    {0x220F, 0x220F}, {0x2211, 0x2211}, {0x221A, 0x221A}, {0x221D, 0x221E}, {0x2220, 0x2220},
    {0x2225, 0x2225}, {0x2227, 0x222C}, {0x222E, 0x222E}, {0x2234, 0x2235}, {0x223C, 0x223D},
    {0x2252, 0x2252}, {0x2260, 0x2261}, {0x2264, 0x2265}, {0x226A, 0x226B}, {0x2282, 0x2283},
    {0x2286, 0x2287}, {0x2299, 0x2299}, {0x22A5, 0x22A5}, {0x2312, 0x2312}, {0x2460, 0x246E},
    {0x2474, 0x2482}, {0x249C, 0x24B5}, {0x24D0, 0x24E9}, {0x2500, 0x2503}, {0x250C, 0x254B},
    {0x2592, 0x2592}, {0x25A0, 0x25A1}, {0x25A3, 0x25A9}, {0x25B2, 0x25B3}, {0x25B6, 0x25B7},
    {0x25BC, 0x25BD}, {0x25C0, 0x25C1}, {0x25C6, 0x25C8}, {0x25CB, 0x25CB}, {0x25CE, 0x25D1},
    {0x2605, 0x2606}, {0x260E, 0x260F}, {0x261C, 0x261C}, {0x261E, 0x261E}, {0x2640, 0x2640},
    {0x2642, 0x2642}, {0x2660, 0x2661}, {0x2663, 0x2665}, {0x2667, 0x266A}, {0x266C, 0x266D},
    {0x3000, 0x3003}, {0x3008, 0x3011}, {0x3013, 0x3015}, {0x3041, 0x3093}, {0x30A1, 0x30F6},
    {0x3131, 0x318E}, {0x3200, 0x321C}, {0x3260, 0x327B}, {0x327F, 0x327F}, {0x3380, 0x3384},
    {0x3388, 0x33CA}, {0x33CF, 0x33D0}, {0x33D3, 0x33D3}, {0x33D6, 0x33D6}, {0x33D8, 0x33D8},
    {0x33DB, 0x33DD}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3}, {0xF900, 0xFA0B}, {0xFF01, 0xFF5E},
    {0xFFE0, 0xFFE3}, {0xFFE5, 0xFFE6},
};

bool IsDoubleByte(char32_t c) {
  const auto* end = std::end(kDoubleByte);
  const auto* it = std::upper_bound(std::begin(kDoubleByte), end, c,
                                    [](char32_t v, const CodeRange& r) { return v < r.first; });
  if (it == std::begin(kDoubleByte)) return false;
  --it;
  return c <= it->last;
}

long Cp949Bytes(std::string_view s) {
  long bytes = 0;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++bytes;
      ++i;
      continue;
    }
    int len = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (len == 0 || i + len > n) {
      ++bytes;  // invalid byte: "?"
      ++i;
      continue;
    }
    char32_t c = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + k]);
      if ((cb & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (cb & 0x3F);
    }
    if (!ok) {
      ++bytes;
      ++i;
      continue;
    }
    bytes += IsDoubleByte(c) ? 2 : 1;
    i += len;
  }
  return bytes;
}

// Appends characters to a stack buffer, spilling to the heap only for
// texts of absurd length.
class SmallBuffer {
public:
  void push(char c) {
    if (size_ < sizeof inline_) {
      inline_[size_++] = c;
      return;
    }
    if (heap_.empty()) heap_.assign(inline_, size_);
    heap_.push_back(c);
    ++size_;
  }
  const char* data() const { return heap_.empty() ? inline_ : heap_.data(); }
  size_t size() const { return size_; }

private:
  char inline_[96];
  size_t size_ = 0;
  std::string heap_;
};

bool IsIgnoredBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---------------------------------------------------------------------------
// FmtN

std::string FmtN(double value, int nInt, int nDec) {
  nInt = std::clamp(nInt, 0, kMaxWidth);
  nDec = std::clamp(nDec, 0, kMaxWidth);
  if (!std::isfinite(value)) value = 0;

  // The rounded value as digits: digits[0] is worth 10^exponent; digits past
  // `count` are zeros. count == 0 means the value rounds to zero.
  Digits d;
  bool negative = false;
  if (value != 0) {
    d = SignificantDigits(value, 15);
    negative = value < 0;
    // Digits worth at least 10^-nDec are kept; the first dropped one
    // decides, halves away from zero.
    const long keep = static_cast<long>(d.exponent) + nDec + 1;
    if (keep < 15) {
      bool up = keep >= 0 && d.digits[keep] >= '5';
      d.count = keep < 0 ? 0 : static_cast<int>(keep);
      if (up) {
        int i = d.count - 1;
        while (i >= 0 && d.digits[i] == '9') --i;
        if (i >= 0) {
          ++d.digits[i];
          d.count = i + 1;
        } else {
          // 9..9 carried out of the first digit (or nothing was kept and
          // the dropped digit rounds up): the value is 10^(exponent+1).
          d.digits[0] = '1';
          d.count = 1;
          ++d.exponent;
        }
      }
      // Trailing zeros are implied.
      while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
    }
    if (d.count == 0) negative = false;
  }

  const int e = d.exponent;
  const int intDigits = d.count > 0 && e >= 0 ? e + 1 : 0;
  auto digitAt = [&](long place) -> char {  // digit worth 10^place
    const long idx = e - place;
    return d.count > 0 && idx >= 0 && idx < d.count ? d.digits[idx] : '0';
  };

  std::string out;
  const int pad = std::max(nInt - std::max(intDigits, 1), 0);
  out.reserve(static_cast<size_t>(pad) + intDigits + nDec + 3);
  if (intDigits == 0) {
    // Nothing before the point but zero: a 0 in the last integer place,
    // none at all when no integer places are asked for.
    if (nInt > 0) {
      out.append(pad, ' ');
      out.push_back('0');
    }
  } else {
    out.append(pad, ' ');
    for (int place = e; place >= 0; --place) out.push_back(digitAt(place));
  }
  if (nDec > 0) {
    out.push_back('.');
    for (int place = -1; place >= -nDec; --place) out.push_back(digitAt(place));
  }
  if (out.empty()) out = '0';  // no places asked for and the value rounds to 0
  if (negative) {
    if (pad > 0) {
      out[pad - 1] = '-';
    } else {
      out.insert(out.begin(), '-');
    }
  }
  return out;
}

std::string FmtN(float value, int nInt, int nDec) {
  return FmtN(static_cast<double>(value), nInt, nDec);
}
std::string FmtN(int value, int nInt, int nDec) {
  return FmtN(static_cast<double>(value), nInt, nDec);
}
std::string FmtN(long value, int nInt, int nDec) {
  return FmtN(static_cast<double>(value), nInt, nDec);
}
std::string FmtN(long long value, int nInt, int nDec) {
  return FmtN(static_cast<double>(value), nInt, nDec);
}
std::string FmtN(std::string_view text, int nInt, int nDec) {
  return FmtN(LeadingNumber(text), nInt, nDec);
}
std::string FmtN(const char* text, int nInt, int nDec) {
  return FmtN(LeadingNumber(text ? std::string_view(text) : std::string_view()), nInt, nDec);
}

// ---------------------------------------------------------------------------
// Str and CStr

std::string Str(float value) { return GeneralText(value, 7, true, false); }
std::string Str(double value) { return GeneralText(value, 15, true, false); }
std::string Str(long long value) {
  char buf[24];
  buf[0] = ' ';
  auto r = std::to_chars(buf + 1, buf + sizeof buf, value);
  return value < 0 ? std::string(buf + 1, r.ptr) : std::string(buf, r.ptr);
}

std::string CStr(float value) { return GeneralText(value, 7, false, true); }
std::string CStr(double value) { return GeneralText(value, 15, false, true); }
std::string CStr(long long value) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// ---------------------------------------------------------------------------
// PrintZone

PrintZone& PrintZone::Num(float v) { return Text(Str(v)).Text(" "); }
PrintZone& PrintZone::Num(double v) { return Text(Str(v)).Text(" "); }
PrintZone& PrintZone::Num(long long v) { return Text(Str(v)).Text(" "); }
PrintZone& PrintZone::Text(std::string_view s) {
  text_ += s;
  column_ += Cp949Bytes(s);
  return *this;
}
PrintZone& PrintZone::Comma() {
  const long next = (column_ + kZoneWidth - 1) / kZoneWidth * kZoneWidth;
  text_.append(static_cast<size_t>(next - column_), ' ');
  column_ = next;
  return *this;
}

// ---------------------------------------------------------------------------
// Integer conversions

double CIntValue(double v) {
  if (std::isnan(v)) return 0;
  if (!std::isfinite(v)) return v;
  const double f = std::floor(v);
  const double frac = v - f;  // exact for every double
  double r;
  if (frac > 0.5) {
    r = f + 1;
  } else if (frac < 0.5) {
    r = f;
  } else {
    r = std::fmod(f, 2.0) == 0 ? f : f + 1;
  }
  return r == 0 ? 0.0 : r;
}

int16_t ToInt16(double v) {
  if (std::isnan(v)) return 0;
  if (v >= std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (v <= std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(v);
}

int16_t CInt(double v) { return ToInt16(CIntValue(v)); }

int32_t CLng(double v) {
  const double r = CIntValue(v);
  if (std::isnan(r)) return 0;
  if (r >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (r <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

double Int(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::floor(v);
  return r == 0 ? 0.0 : r;
}

double Fix(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::trunc(v);
  return r == 0 ? 0.0 : r;
}

// ---------------------------------------------------------------------------
// Leading number

namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common case of a field: no blanks inside, at most 15 significant
// digits and a small exponent. Such a mantissa and power of ten are both
// exact in a double, so one multiplication or division gives the correctly
// rounded value, the same as the full conversion. False when the text
// needs the full reader.
bool QuickLeadingNumber(std::string_view text, double& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  uint64_t mantissa = 0;
  int digits = 0;  // significant digits in the mantissa
  int scale = 0;   // minus the digits after the point
  bool any = false;
  for (; p < end && IsDigit(*p); ++p) {
    any = true;
    if (mantissa != 0 || *p != '0') {
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
      if (++digits > 15) return false;
    }
  }
  if (p < end && *p == '.') {
    for (++p; p < end && IsDigit(*p); ++p) {
      any = true;
      --scale;
      if (mantissa != 0 || *p != '0') {
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        if (++digits > 15) return false;
      }
    }
  }
  if (!any) return false;
  if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
    const char* q = p + 1;
    bool expNegative = false;
    if (q < end && (*q == '-' || *q == '+')) {
      expNegative = *q == '-';
      ++q;
    }
    int exponent = 0;
    const char* first = q;
    for (; q < end && IsDigit(*q) && q - first < 4; ++q) exponent = exponent * 10 + (*q - '0');
    if (q > first) {
      scale += expNegative ? -exponent : exponent;
      p = q;
    } else if (q < end && IsIgnoredBlank(*q)) {
      return false;  // digits may still follow the blank
    }
  }
  // Whatever follows must end the number for certain; a blank could join
  // more digits to it.
  if (p < end && (IsIgnoredBlank(*p) || IsDigit(*p))) return false;
  if (scale < -22 || scale > 22) return false;
  const double m = static_cast<double>(mantissa);
  value = m == 0 ? 0.0 : scale < 0 ? m / kPow10[-scale] : m * kPow10[scale];
  if (negative && value != 0) value = -value;
  return true;
}

}  // namespace

double LeadingNumber(std::string_view text) {
  double quick = 0;
  if (QuickLeadingNumber(text, quick)) return quick;
  const size_t n = text.size();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < n && IsIgnoredBlank(text[i])) ++i;
  };

  SmallBuffer buf;
  bool negative = false;
  skipBlanks();
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  // Mantissa: digits with at most one point. Zeros before the first
  // significant digit of the integer part are dropped; `magnitude` is the
  // decimal position of the first significant digit (the count of integer
  // digits, or minus the zeros just after the point), to tell an overflow
  // from an underflow.
  bool anyDigit = false;
  bool point = false;
  bool significant = false;
  long magnitude = 0;
  for (;; ++i) {
    skipBlanks();
    if (i >= n) break;
    const char c = text[i];
    if (IsDigit(c)) {
      anyDigit = true;
      if (point) {
        buf.push(c);
        if (!significant && c == '0') --magnitude;
      } else if (significant || c != '0') {
        buf.push(c);
        ++magnitude;
      }
      if (c != '0') significant = true;
    } else if (c == '.' && !point) {
      point = true;
      buf.push('.');
    } else {
      break;
    }
  }
  if (!anyDigit || !significant) return 0;

  // Exponent: taken only when at least one digit follows the letter.
  long exponent = 0;
  {
    size_t j = i;
    auto skip = [&] {
      while (j < n && IsIgnoredBlank(text[j])) ++j;
    };
    skip();
    if (j < n && (text[j] == 'E' || text[j] == 'e' || text[j] == 'D' || text[j] == 'd')) {
      ++j;
      skip();
      bool expNegative = false;
      if (j < n && (text[j] == '+' || text[j] == '-')) {
        expNegative = text[j] == '-';
        ++j;
      }
      bool expDigit = false;
      for (;; ++j) {
        skip();
        if (j >= n || !IsDigit(text[j])) break;
        expDigit = true;
        // Beyond any double's range already; stop growing.
        if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
      }
      if (expDigit && expNegative) exponent = -exponent;
    }
  }
  if (exponent != 0) {
    char eb[16];
    eb[0] = 'e';
    auto r = std::to_chars(eb + 1, eb + sizeof eb, exponent);
    for (const char* p = eb; p < r.ptr; ++p) buf.push(*p);
  }

  double value = 0;
  auto res = std::from_chars(buf.data(), buf.data() + buf.size(), value,
                             std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    value = magnitude + exponent > 0 ? std::numeric_limits<double>::max() : 0.0;
  } else if (res.ec != std::errc()) {
    value = 0;
  }
  if (value == 0) return 0.0;
  return negative ? -value : value;
}

float ToSingle(double v) {
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  constexpr double kMax = std::numeric_limits<float>::max();
  if (v > kMax) return std::numeric_limits<float>::max();
  if (v < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(v);
}

float LeadingNumberSingle(std::string_view text) { return ToSingle(LeadingNumber(text)); }

namespace {

// The end of the digits of `text` from `i`.
size_t DigitsEnd(std::string_view text, size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

size_t AfterSign(std::string_view text) { return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0; }

}  // namespace

bool IsNumberText(std::string_view text) {
  size_t i = AfterSign(text);
  const size_t whole = DigitsEnd(text, i);
  size_t end = whole;
  if (end < text.size() && text[end] == '.') end = DigitsEnd(text, end + 1);
  // Digits before or after the point, not the point alone.
  if (end - i == (end > whole ? 1u : 0u)) return false;
  i = end;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    const size_t digits = i + 1 + AfterSign(text.substr(i + 1));
    i = DigitsEnd(text, digits);
    if (i == digits) return false;
  }
  return i == text.size();
}

bool BeginsWithNumber(std::string_view text) {
  size_t i = AfterSign(text);
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && IsDigit(text[i]);
}

}  // namespace kadon

// Every number form, checked character for character against texts worked
// out by hand from the value's decimal expansion.
#include "common/numtext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace kadon {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct FmtCase {
  double value;
  int nInt;
  int nDec;
  const char* text;
};

TEST(FmtNTest, DoubleTable) {
  const FmtCase cases[] = {
      // The reference table of the listings' number form.
      {1.5, 3, 2, "  1.50"},
      {-1.5, 3, 2, " -1.50"},
      {0, 3, 3, "  0.000"},
      {0.05, 3, 1, "  0.1"},
      {7, 4, 0, "   7"},
      {-7, 4, 0, "  -7"},
      {-0.5, 6, 3, "    -0.500"},
      {1234.5, 3, 1, "1234.5"},
      {-123.4, 3, 1, "-123.4"},
      {-0.5, 1, 2, "-0.50"},
      {-0.0004, 3, 2, "  0.00"},
      // 1.005 is 1.00499999999999989... in binary; its 15-digit decimal
      // 1.00500000000000 rounds up.
      {1.005, 3, 2, "  1.01"},
      {2.675, 1, 2, "2.68"},
      {0.005, 1, 2, "0.01"},
      // Halves away from zero at 0 decimals.
      {0.5, 1, 0, "1"},
      {2.5, 2, 0, " 3"},
      {-2.5, 3, 0, " -3"},
      {-0.5, 2, 0, "-1"},
      {0.49, 1, 0, "0"},
      // A carry through every digit adds an integer place; the text grows.
      {9.995, 1, 2, "10.00"},
      {-9.995, 2, 2, "-10.00"},
      {999.5, 3, 0, "1000"},
      {99.96, 4, 1, " 100.0"},
      // No integer places: a value below 1 has no integer digit.
      {0.5, 0, 2, ".50"},
      {-0.5, 0, 2, "-.50"},
      {0.4, 0, 0, "0"},
      {12.25, 0, 1, "12.3"},
      // Negative widths count as none.
      {3.7, -2, -1, "4"},
      // Only 15 significant digits are ever used; the rest are zeros.
      {123456789012345678.0, 1, 0, "123456789012346000"},
      {0.1234567890123456789, 1, 18, "0.123456789012346000"},
      {1e20, 3, 0, "100000000000000000000"},
      // Tiny values round to an unsigned zero.
      {-1e-300, 2, 3, " 0.000"},
      {1e-300, 1, 0, "0"},
      {-0.0, 3, 1, "  0.0"},
      // Unusable values are written as 0.
      {kNaN, 3, 1, "  0.0"},
      {kInf, 3, 1, "  0.0"},
      {-kInf, 2, 0, " 0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FmtN(c.value, c.nInt, c.nDec), c.text)
        << "FmtN(" << c.value << ", " << c.nInt << ", " << c.nDec << ")";
  }
}

TEST(FmtNTest, SingleIsWidenedExactly) {
  // 2.675f is exactly 2.6749999523162841796875: its 15-digit decimal
  // 2.67499995231628 rounds down, where the double 2.675 rounds up.
  EXPECT_EQ(FmtN(2.675f, 1, 2), "2.67");
  // 0.1f is exactly 0.100000001490116119384765625.
  EXPECT_EQ(FmtN(0.1f, 1, 10), "0.1000000015");
  EXPECT_EQ(FmtN(-1.5f, 3, 2), " -1.50");
}

TEST(FmtNTest, IntegersAndTexts) {
  EXPECT_EQ(FmtN(7, 4, 0), "   7");
  EXPECT_EQ(FmtN(-7L, 4, 0), "  -7");
  EXPECT_EQ(FmtN(12LL, 2, 1), "12.0");
  EXPECT_EQ(FmtN(static_cast<short>(-3), 3, 0), " -3");
  // A text gives its leading number.
  EXPECT_EQ(FmtN("12.5kN", 4, 1), "  12.5");
  EXPECT_EQ(FmtN("", 3, 1), "  0.0");
  EXPECT_EQ(FmtN(std::string("-3.2E2"), 5, 0), " -320");
  EXPECT_EQ(FmtN(std::string_view("abc"), 2, 0), " 0");
  EXPECT_EQ(FmtN(static_cast<const char*>(nullptr), 2, 0), " 0");
  // A truth value is no number: 0, not the 1 it would convert to.
  EXPECT_EQ(FmtN(true, 3, 1), "  0.0");
}

TEST(FmtNTest, HugeWidthsAreClampedNotFatal) {
  EXPECT_EQ(FmtN(1.0, 0, 1 << 30).size(), 2u + 32767u);
  EXPECT_EQ(FmtN(1.0, INT_MAX, 0).size(), 32767u);
}

struct GeneralCase {
  double value;
  const char* text;
};

TEST(StrTest, SingleTable) {
  const GeneralCase cases[] = {
      {0, " 0"},
      {0.5, " .5"},
      {-0.25, "-.25"},
      {21000000, " 2.1E+07"},
      {20.5, " 20.5"},
      {0.9, " .9"},
      {0.00001, " 1E-05"},
      {0.0001, " .0001"},
      {-0.0, " 0"},
      {1.8, " 1.8"},           // 1.79999995231628... shows 7 digits only
      {1234567, " 1234567"},   // exponent 6: still plain
      {9999999, " 9999999"},
      {12345678, " 1.234568E+07"},
      {10000000, " 1E+07"},
      {-1.5e-10, "-1.5E-10"},
      {100, " 100"},
      {-0.000123, "-.000123"},
      {1.0 / 3.0, " .3333333"},
      {3e38, " 3E+38"},
      {kNaN, " 0"},
      {kInf, " 0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(static_cast<float>(c.value)), c.text) << "Str(single " << c.value << ")";
  }
}

TEST(StrTest, DoubleTable) {
  const GeneralCase cases[] = {
      {0.1, " .1"},
      {1.0 / 3.0, " .333333333333333"},
      {-2.0 / 3.0, "-.666666666666667"},
      {123456789012345.0, " 123456789012345"},
      {1e15, " 1E+15"},
      {1e100, " 1E+100"},
      {2.5e-300, " 2.5E-300"},
      {0.00001, " 1E-05"},
      {21000000, " 21000000"},  // a double has room for 15 digits
      {-0.0, " 0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(c.value), c.text) << "Str(double " << c.value << ")";
  }
  // The caller's type decides the digits: the same single, widened.
  EXPECT_EQ(Str(0.1f), " .1");
  EXPECT_EQ(Str(static_cast<double>(0.1f)), " .100000001490116");
}

TEST(StrTest, Integers) {
  EXPECT_EQ(Str(1), " 1");
  EXPECT_EQ(Str(-2), "-2");
  EXPECT_EQ(Str(0), " 0");
  EXPECT_EQ(Str(static_cast<short>(-32768)), "-32768");
  EXPECT_EQ(Str(LLONG_MIN), "-9223372036854775808");
  EXPECT_EQ(Str(LLONG_MAX), " 9223372036854775807");
}

TEST(CStrTest, Table) {
  const GeneralCase singles[] = {
      {0.5, "0.5"},       {-0.5, "-0.5"},     {21000000, "2.1E+07"}, {0, "0"},
      {-0.0, "0"},        {0.0001, "0.0001"}, {0.00001, "1E-05"},    {-1.8, "-1.8"},
      {12.75, "12.75"},
  };
  for (const auto& c : singles) {
    EXPECT_EQ(CStr(static_cast<float>(c.value)), c.text) << "CStr(single " << c.value << ")";
  }
  EXPECT_EQ(CStr(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(CStr(-0.25), "-0.25");
  EXPECT_EQ(CStr(-2), "-2");
  EXPECT_EQ(CStr(40000L), "40000");
}

TEST(PrintZoneTest, CommaMovesToTheNextZone) {
  PrintZone z;
  z.Num(1).Comma().Num(2.5f);
  EXPECT_EQ(z.str(), " 1 " + std::string(11, ' ') + " 2.5 ");

  // The third item starts at column 29.
  z.Comma().Text("x");
  EXPECT_EQ(z.str().find('x'), 28u);
}

TEST(PrintZoneTest, SemicolonJoinsAndZoneStartIsKept) {
  PrintZone z;
  z.Num(-0.0f).Semicolon().Num(-2).Semicolon().Text("ab");
  EXPECT_EQ(z.str(), " 0 -2 ab");

  // An item ending exactly at a zone start is followed there at once.
  z.clear();
  z.Text("12345678901234").Comma().Text("y");
  EXPECT_EQ(z.str(), "12345678901234y");

  // Past a zone start, the next zone: 15 columns used -> column 29.
  z.clear();
  z.Text("123456789012345").Comma().Num(1.0);
  EXPECT_EQ(z.str(), "123456789012345" + std::string(13, ' ') + " 1 ");
}

TEST(PrintZoneTest, ColumnsCountCp949Bytes) {
  // "토질" takes 4 bytes in CP949 (6 in UTF-8): 10 blanks to column 15.
  PrintZone z;
  z.Text("토질").Comma().Num(1);
  EXPECT_EQ(z.str(), "토질" + std::string(10, ' ') + " 1 ");

  // Greek letters are double-byte in CP949; "ą" is not in it and is
  // written as one "?".
  z.clear();
  z.Text("αβ").Text("aąb").Comma().Text("|");
  EXPECT_EQ(z.str(), "αβaąb" + std::string(7, ' ') + "|");
}

TEST(IntegerConversionTest, CIntRoundsHalfToEven) {
  const struct {
    double value;
    int16_t expected;
  } cases[] = {
      {0.5, 0},     {1.5, 2},       {4.5, 4},        {-2.5, -2},      {2.5, 2},
      {-0.5, 0},    {2.4, 2},       {2.6, 3},        {-2.6, -3},      {-3.5, -4},
      {40000, 32767}, {-40000, -32768}, {32767.5, 32767}, {-32768.5, -32768}, {kNaN, 0},
      {kInf, 32767}, {-kInf, -32768},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CInt(c.value), c.expected) << "CInt(" << c.value << ")";
  }
  EXPECT_EQ(CIntValue(1e10 + 0.5), 1e10);
  EXPECT_FALSE(std::signbit(CIntValue(-0.4)));
  EXPECT_EQ(CLng(3e9), INT32_MAX);
  EXPECT_EQ(CLng(-2.5), -2);
  EXPECT_EQ(CLng(kNaN), 0);
}

TEST(IntegerConversionTest, IntFloorsAndFixTruncates) {
  EXPECT_EQ(Int(-2.5), -3);
  EXPECT_EQ(Int(2.5), 2);
  EXPECT_EQ(Int(-0.0), 0);
  EXPECT_EQ(Fix(-2.5), -2);
  EXPECT_EQ(Fix(2.7), 2);
  EXPECT_FALSE(std::signbit(Fix(-0.3)));
  EXPECT_EQ(Int(kNaN), 0);
  EXPECT_EQ(Fix(kNaN), 0);
  EXPECT_EQ(ToInt16(1e9), 32767);
  EXPECT_EQ(ToInt16(-1e9), -32768);
  EXPECT_EQ(ToInt16(kNaN), 0);
}

TEST(LeadingNumberTest, Table) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      // The reference examples.
      {"12abc", 12},
      {".5", 0.5},
      {"-3.2E2", -320},
      {"1D3", 1000},
      {"abc", 0},
      {"-", 0},
      {"", 0},
      // Blanks, tabs and line feeds are ignored wherever they stand.
      {"  1 2", 12},
      {"- 5", -5},
      {"\t3\n", 3},
      {"1 e 2", 100},
      // Signs, points and exponents.
      {"+7", 7},
      {"1.2.3", 1.2},
      {"5.", 5},
      {".", 0},
      {"007", 7},
      {"0.00012", 0.00012},
      {"1d-2", 0.01},
      {"2.5e+1x", 25},
      {"12.5kN", 12.5},
      {"2.5m", 2.5},
      {"1,5", 1},
      {"--5", 0},
      // An exponent without digits is not taken.
      {"1e", 1},
      {"1E+", 1},
      {"3Dx", 3},
      // No hexadecimal or octal prefixes.
      {"&H10", 0},
      {"0x1F", 0},
      // Overflow saturates; underflow gives 0.
      {"1e400", DBL_MAX},
      {"-1e400", -DBL_MAX},
      {"1e-400", 0},
      {"1e99999999999999999999", DBL_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LeadingNumber(c.text), c.value) << "LeadingNumber(\"" << c.text << "\")";
  }
  EXPECT_FALSE(std::signbit(LeadingNumber("-0")));
  EXPECT_FALSE(std::signbit(LeadingNumber("-0.0e5")));
}

TEST(LeadingNumberTest, LongTextsAreReadWhole) {
  // 300 zeros after the point, then a 1: 1e-301.
  EXPECT_DOUBLE_EQ(LeadingNumber("0." + std::string(300, '0') + "1"), 1e-301);
  // 400 ones: 1.111...e399, beyond the double range.
  EXPECT_EQ(LeadingNumber(std::string(400, '1')), DBL_MAX);
  // 200 ones with an exponent bringing them back into range.
  EXPECT_DOUBLE_EQ(LeadingNumber(std::string(200, '1') + "E-199"), 1.0 + 1.0 / 9.0);
  // Leading zeros in any number.
  EXPECT_EQ(LeadingNumber(std::string(1000, '0') + "42"), 42);
}

TEST(LeadingNumberTest, SingleSaturatesAtTheFloatRange) {
  EXPECT_EQ(LeadingNumberSingle("1E40"), FLT_MAX);
  EXPECT_EQ(LeadingNumberSingle("-1E40"), -FLT_MAX);
  EXPECT_EQ(LeadingNumberSingle("1.8"), 1.8f);
  EXPECT_EQ(ToSingle(1e300), FLT_MAX);
  EXPECT_EQ(ToSingle(-kInf), -FLT_MAX);
}

}  // namespace
}  // namespace kadon

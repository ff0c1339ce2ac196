// The text and number helpers, each checked against a table of worked
// values.
#include "common/textutil.h"

#include <gtest/gtest.h>

#include "common/genSub.h"

namespace kadon {
namespace {

TEST(FormatExp, WritesTheExponentFormWithASignSlot) {
  struct Case {
    double value;
    int nInt, nDec;
    const char* text;
  } cases[] = {
      {123.4567, 1, 6, " 1.234567E+02"},
      {-0.5, 1, 6, "-5.000000E-01"},
      {0, 1, 6, " 0.000000E+00"},
      {1.25, 1, 1, " 1.3E+00"},       // half away from zero
      {-1.25, 1, 1, "-1.3E+00"},
      {9.99999, 1, 2, " 1.00E+01"},   // rounding carries into the exponent
      {1.5e-12, 1, 3, " 1.500E-12"},
      {123.4567, 2, 3, " 12.346E+01"},
      {2.1e7, 1, 0, " 2.E+07"},       // the point stays without decimals
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatExp(c.value, c.nInt, c.nDec), c.text) << c.value;
  }
  EXPECT_EQ(FormatExp(std::string_view("2.5kN"), 1, 2), " 2.50E+00");
  EXPECT_EQ(FormatExp(std::string_view("abc"), 1, 2), " 0.00E+00");
}

TEST(FormatExp, TakesTheValueInSinglePrecision) {
  // 0.1 in single precision is 0.100000001490116; at 9 decimals its
  // single-precision digits show, a double would give 1.000000000.
  EXPECT_EQ(FormatExp(0.1, 1, 9), " 1.000000015E-01");
}

TEST(FitToWidth, CutsOrPadsToBytesWithoutSplittingHangul) {
  struct Case {
    const char* text;
    int width, align;
    const char* fitted;
  } cases[] = {
      {"AB", 5, 0, "AB   "},
      {"AB", 5, 1, "   AB"},
      {"AB", 5, 2, "AB"},
      {"ABCDEFG", 5, 0, "ABCDE"},
      {"ABCDEFG", 5, 1, "ABCDE"},
      {"가나다", 5, 0, "가나 "},
      {"가나다", 5, 1, " 가나"},
      {"A가나", 4, 0, "A가 "},
      {"", 3, 0, "   "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitToWidth(c.text, c.width, c.align), c.fitted) << c.text << " " << c.width;
  }
}

TEST(AxisScale, ChoosesRoundEndsAndCentresTheData) {
  struct Case {
    double a1, a2;
    int nDiv;
    double low, high, a2After;
  } cases[] = {
      {0, 7.3, 5, 0, 10, 7.3},
      {1, 2.2, 5, 0.6, 2.6, 2.2},  // step 0.4: 1.0..3.0, shifted by 0.4
      {4, 4, 2, 4, 5, 5},          // equal values: a2 becomes a1 + 1
      {0, 95, 2, 0, 100, 95},
  };
  for (const Case& c : cases) {
    double a1 = c.a1, a2 = c.a2, low = -99, high = -99;
    AxisScale(a1, a2, low, high, c.nDiv);
    EXPECT_NEAR(low, c.low, 1e-9) << c.a1 << " " << c.a2;
    EXPECT_NEAR(high, c.high, 1e-9) << c.a1 << " " << c.a2;
    EXPECT_EQ(a2, c.a2After);
    EXPECT_EQ(a1, c.a1);
  }
}

TEST(IntPower, MultipliesOrInverts) {
  EXPECT_DOUBLE_EQ(IntPower(10, -3), 0.001);
  EXPECT_EQ(IntPower(2, 0), 1);
  EXPECT_EQ(IntPower(2, 10), 1024);
  EXPECT_EQ(IntPower(-2, 3), -8);
}

TEST(RoundTenth, RoundsHalvesUpInSinglePrecision) {
  struct Case {
    float x;
    double rounded;
  } cases[] = {
      {2.35f, 2.4},  // 10 x in double would be 23.4999990 and give 2.3
      {-0.25f, -0.2}, {-0.26f, -0.3}, {4.96f, 5.0}, {2.07f, 2.1}, {0.0f, 0.0}, {0.04f, 0.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundTenth(c.x), c.rounded) << c.x;
}

}  // namespace
}  // namespace kadon

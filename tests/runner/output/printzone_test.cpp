// The print-zone form as the result files use it: every number form the
// graphic result, run summary and extremes files write, and the zone rules
// of their lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/numtext.h"

namespace kadon {
namespace {

// Each case is evaluated as the array is built. The label names the failing case in the assertion
// below.
TEST(ResultFileZones, NumbersAsTheFilesWriteThem) {
  // Single precision prints at most 7 significant digits, so float 0.3 stays " .3". Double prints
  // up to 15, so the same float widened shows its binary error. Single precision turns to exponent
  // form below 1E-04 and at 1E+07. Double precision still prints 21000000 plain.
  const struct {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"sign slot, positive", PrintZone().Num(5.0f).str(), " 5 "},
      {"sign slot, negative", PrintZone().Num(-5.0f).str(), "-5 "},
      {"minus zero", PrintZone().Num(-0.0f).str(), " 0 "},
      {"minus zero, double", PrintZone().Num(-0.0).str(), " 0 "},
      {"below one", PrintZone().Num(0.5f).str(), " .5 "},
      {"above minus one", PrintZone().Num(-0.25f).str(), "-.25 "},
      {"single not widened", PrintZone().Num(0.3f).str(), " .3 "},
      {"single of a depth", PrintZone().Num(2.55f).str(), " 2.55 "},
      {"double keeps 15 digits", PrintZone().Num(static_cast<double>(0.3f)).str(),
       " .300000011920929 "},
      {"whole single", PrintZone().Num(12.0f).str(), " 12 "},
      {"whole single at 7 digits", PrintZone().Num(-1000000.0f).str(), "-1000000 "},
      {"16-bit integer", PrintZone().Num(static_cast<int16_t>(-3)).str(), "-3 "},
      {"single small exponent", PrintZone().Num(0.00001f).str(), " 1E-05 "},
      {"single at -4 still plain", PrintZone().Num(0.0001f).str(), " .0001 "},
      {"single large exponent", PrintZone().Num(21000000.0f).str(), " 2.1E+07 "},
      {"single 10^7", PrintZone().Num(-10000000.0f).str(), "-1E+07 "},
      {"double small exponent", PrintZone().Num(-0.000012).str(), "-1.2E-05 "},
      {"double below 15 digits plain", PrintZone().Num(21000000.0).str(), " 21000000 "},
      {"double large exponent", PrintZone().Num(1.5e15).str(), " 1.5E+15 "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.what;
}

// Semicolon joins items without padding: "STEP" + "  " + " 3 " gives "STEP   3 ".
TEST(ResultFileZones, CommasSemicolonsAndTexts) {
  // Step head lines: "STEP", two blanks, the step number.
  EXPECT_EQ(PrintZone().Text("STEP").Semicolon().Text("  ").Semicolon().Num(3.0f).str(),
            "STEP   3 ");
  EXPECT_EQ(PrintZone().Text("STEP").Semicolon().Text("  ").Semicolon().Num(-3.0f).str(),
            "STEP  -3 ");

  // Comma moves to the next 14-column zone: " 1 " is 3 wide, so 11 blanks follow. An item of 15
  // characters runs past its zone, so the next zone starts at column 28 after 13 blanks. In the
  // text case, "cd" starts at column 14: the empty item takes no width, and the second comma does
  // not move on to column 28.
  const struct {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"next zone", PrintZone().Num(1).Comma().Num(2.5f).str(),
       " 1 " + std::string(11, ' ') + " 2.5 "},
      // 12 digits, sign slot and trailing blank fill the zone exactly.
      {"item filling its zone", PrintZone().Num(123456789012.0).Comma().Num(7).str(),
       " 123456789012  7 "},
      {"item overflowing its zone", PrintZone().Num(1234567890123.0).Comma().Num(7).str(),
       " 1234567890123 " + std::string(13, ' ') + " 7 "},
      {"text item and an empty one", PrintZone().Text("ab").Comma().Text("").Comma().Text("cd").str(),
       "ab" + std::string(12, ' ') + "cd"},
      {"semicolon joins", PrintZone().Num(1).Semicolon().Num(-2).Semicolon().Text("x").str(),
       " 1 -2 x"},
      {"three zones", PrintZone().Num(1).Comma().Num(2).Comma().Num(3).str(),
       " 1 " + std::string(11, ' ') + " 2 " + std::string(11, ' ') + " 3 "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.what;
}

}  // namespace
}  // namespace kadon

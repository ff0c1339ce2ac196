// The echo of the model data, line for line against layouts worked out by
// hand from the fixed columns (numbers formatted independently in single
// precision where the records are single).
#include "runner/input/echo.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

using testing::RunDriver;
using Lines = std::vector<std::string>;

// The echo of the model data: from the first form-feed line after the
// input echo to the end of the listing.
Lines ModelEcho(const RunDriver& run) {
  // The listing is compared as whole lines, so the input-echo heading must match exactly, its
  // trailing space included.
  const Lines listing = run.ListingLines();
  // If the heading is absent, find returns end, the next search starts there and the echo comes
  // back empty, so a test's size check fails rather than reading a wrong part of the listing.
  const auto inputEcho = std::find(listing.begin(), listing.end(),
                                   "  E C H O   O F   I N P U T   D A T A ");
  // The search for the form feed starts at the heading, so a form feed earlier in the listing is
  // never taken; the "\f" line is kept as the echo's first line, as in every expected list.
  const auto start = std::find(inputEcho, listing.end(), "\f");
  // Everything from the form feed to the end of the listing is returned, so any line written after
  // the print-out points has to be in the expected lines too.
  return Lines(start, listing.end());
}

// echo.dat: two soils, a profile of two layers, two wall sections, a strut
// read with Dini 5 mm, an anchor, a slab and an inner wall; 18 nodes, 11
// of them print-out points. The echo's count reaches 60 just before the
// anchor's first line.
const Lines kEchoFixtureExpected = {
      "\f",
      "",
      ">> Unit =      Metric <<",
      "",
      "",
      ">> SOIL PROPERTY DATA <<",
      " Soil      rt     rsub       C       Phi        Ks",
      "  No.    (t/m3)  (t/m3)   (t/m2)    (deg)     (t/m3)",
      "",
      "   1                  SAND                          ",
      " Top :    1.80     1.00     0.00     30.0      3000.0",
      " Bot :    1.80     1.00     0.00     30.0      3000.0",
      "",
      "   2                  CLAY                          ",
      " Top :    1.90     0.90     2.50      0.0      1500.0",
      " Bot :    1.90     0.90     4.00      0.0      2500.0",
      "",
      ">> PROFILE OF SOIL STRATA <<",
      " Profile      Top     Bottom     Active     Passive",
      "     no.     Depth     Depth    Soil no.    Soil no.",
      "      1       0.00      3.00          1           1",
      "      2       3.00      6.00          2           2",
      "",
      ">> VERTICAL WALL DATA <<",
      "                                                              *1      *2       *3  ",
      "Vwall  Depth      Area            i             E    Space  pRatio  aRatio   Myield",
      "  No    (m)       (m2)          (m4)         (t/m2)   (m)                   (t-m/ea)",
      "",
      "   1     4.0  0.011900000  0.000398000   21000000.0   1.80   0.167   0.167   12.50",
      "            ( 0.006611112  0.000221111   11666667.0 )             (divided by space)",
      "   2     6.0  0.020000000  0.000500000   21000000.0   2.00   0.200   0.200    0.00",
      "            ( 0.010000000  0.000250000   10500000.0 )             (divided by space)",
      "",
      "Note 1) pRatio is effective earth acting width of wall at Passive side ",
      "        to unit width ( k*B/1m ) for vertical wall below excavation line",
      "     2) aRatio is effective earth acting width of wall at Active side ",
      "        to unit width ( k*B/1m ) for vertical wall below excavation line",
      "     3) If Myield is not 0.0, elasto-plastic check is done and if actual wall ",
      "        moment exeeds Myield, beam inertia is changed as plastic hinge to ",
      "        carry only Myield",
      "",
      ">> STRUT DATA <<",
      "                                                    *1  ",
      "Strut   Depth      Area   Length   Space    Pini   Dini   Spring   Loss",
      "  No     (m)       (m2)     (m)     (m)    (t/m)   (mm)    (t/m)     % ",
      "",
      "   1     1.50   0.010000   10.0     1.0     20.0   -5.0",
      "              ( 0.010000                    20.0           21000   5.0 )",
      "Note 1) Dini is ininitial displacement of strut ",
      "",
      "",
      ">> ANCHOR DATA <<",
      "                                                            *1",
      "Anchor  Depth      Area     Angle  Length  Space    Pini   Dini   Spring    Loss",
      "  No     (m)       (m2)     (deg)    (m)    (m)    (t/m)   (mm)    (t/m)      %",
      "",
      "\f",
      "",
      "",
      "",
      "   1     3.00   0.0005000   30.0     8.0    2.0     50.0    0.0",
      "              ( 0.0002165                           21.7            568.3   10.0 )",
      "Note 1) Dini is ininitial displacement of anchor ",
      "",
      "",
      ">> SLAB DATA <<",
      "SLAB     Depth    Thkness    Length   ",
      "  No      (m)       (m)        (m)    ",
      "",
      "   1      5.00      0.250     10.0",
      "",
      "",
      ">> WALL DATA <<",
      "                                                         *1",
      " Wall    Dtop     Dbot",
      "  No     (m)      (m) ",
      "",
      "   1      3.0      5.0",
      "",
      "",
      ">> Minimum Soil Spring Constant  =   10.00",
      "",
      "",
      ">> Elastic Modulus of Refill Soil  =   1000.00",
      ">> Gap of Refill Soil  =   0.050",
      "",
      "",
      ">> VERTICAL POINTS ARE GENERATED AT SPECIFIC POINTS AS SOIL BOUNDARY,",
      "   STRUT,ANCHOR AND SLAB LOCATION,LOADING LOCATION ETC.",
      "",
      "   ADITIONAL POINTS ARE GENERATED IN   0.50 m INTERVAL",
      "",
      ">> VERTICAL DIVISION POINTS <<",
      "",
      "   (  1)   0.00   (  2)   0.50   (  3)   1.00   (  4)   1.50   (  5)   1.70",
      "   (  6)   2.30   (  7)   3.00   (  8)   3.20   (  9)   3.30   ( 10)   3.50",
      "   ( 11)   3.70   ( 12)   3.90   ( 13)   4.00   ( 14)   4.50   ( 15)   5.00",
      "   ( 16)   5.20   ( 17)   5.50   ( 18)   6.00",
      "",
      ">> PRINT OUT POINTS <<",
      "",
      "   (  1)   0.00   (  2)   0.50   (  3)   1.50   (  4)   2.30   (  5)   3.00",
      "   (  6)   3.50   (  7)   4.00   (  8)   4.50   (  9)   5.00   ( 10)   5.50",
      "   ( 11)   6.00"
};

// The whole echo of echo.dat is checked line for line against kEchoFixtureExpected.
TEST(EchoModelData, EveryBlockOfASmallModel) {
  auto run = RunDriver::FromFixture("echo.dat");
  // A refused run stops the test here, before an empty or partial listing is compared.
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(run.Ctx().MessageText, "");
  const Lines echo = ModelEcho(run);
  // The count is asserted before the loop so that a missing or extra line fails once, and so that
  // indexing kEchoFixtureExpected with the echo's indices stays in range.
  ASSERT_EQ(echo.size(), kEchoFixtureExpected.size());
  // The reported number counts from 1 at the form-feed line, not from the top of the listing.
  for (size_t i = 0; i < echo.size(); ++i) EXPECT_EQ(echo[i], kEchoFixtureExpected[i]) << "line " << i + 1;
  // CR LF after every line, the form feed alone on its line.
  EXPECT_NE(run.ListingBytes().find("\r\n\f\r\n\r\n>> Unit =      Metric <<\r\n"), std::string::npos);
}

// Only the unit names and the values change with SI; every column keeps its width.
TEST(EchoModelData, SIUnitsKeepTheColumns) {
  const std::string metric = testing::ReadBytes(std::string(KADON_TEST_DATA) + "/runner/echo.dat");
  // The fixture's bytes follow a new first line that ends with CR LF, so UNIT SI stays a line of
  // its own.
  auto si = RunDriver::FromBytes("UNIT SI\r\n" + metric);
  ASSERT_TRUE(si.Run());
  const Lines echo = ModelEcho(si);
  ASSERT_EQ(echo.size(), kEchoFixtureExpected.size());
  // Index 2 is the unit line and index 7 the second heading line of the soil table, the one with
  // the units.
  EXPECT_EQ(echo[2], ">> Unit =      SI <<");
  EXPECT_EQ(echo[7], "  No.   (kN/m3) (kN/m3)  (kN/m2)    (deg)    (kN/m3)");
  // The check starts at index 3 because the unit line itself is shorter in SI ("SI" against
  // "Metric"). The form feed and the empty line before it are compared in full elsewhere.
  for (size_t i = 3; i < echo.size(); ++i) {
    EXPECT_EQ(echo[i].size(), kEchoFixtureExpected[i].size()) << "line " << i + 1 << ": " << echo[i];
  }
  // The steel modulus is ten times the metric one, and so the strut spring.
  const auto strut = std::find(echo.begin(), echo.end(), "   1     1.50   0.010000   10.0     1.0     20.0   -5.0");
  ASSERT_NE(strut, echo.end());
  // The spring goes from 21000 to 210000, one digit more, and the padding before it is one space
  // shorter. This keeps the line the same length, as the loop above requires.
  EXPECT_EQ(*(strut + 1), "              ( 0.010000                    20.0          210000   5.0 )");
}

// Without struts, anchors, slabs or inner walls, the echo goes from the last wall note through one
// empty line straight to the minimum soil spring line.
TEST(EchoModelData, AModelWithoutSupportsGoesFromTheNotesToTheSingleValues) {
  auto run = RunDriver::FromLines({"OUTPUT 1", "SOIL 1 SAND", "1.8 1 0 30 3000 0 0 3000", "",
                                   "PROFILE 1 6 1 1", "", "VWALL  1  5.5  .01  .0001  2.1E+07  1  1  1  0",
                                   "DIVISION 0.5", "", "STEP 1 A", "END"});
  ASSERT_TRUE(run.Run());
  const Lines echo = ModelEcho(run);
  const auto notes = std::find(echo.begin(), echo.end(), "        carry only Myield");
  ASSERT_NE(notes, echo.end());
  // At least three lines from the note onward make notes + 1 and notes + 2 valid to dereference.
  ASSERT_GE(echo.end() - notes, 3);
  EXPECT_EQ(*(notes + 1), "");
  EXPECT_EQ(*(notes + 2), ">> Minimum Soil Spring Constant  =   10.00");
  // Twelve nodes, 0 to 5.5 m: an empty line, then 5, 5 and 2 entries.
  const auto points = std::find(echo.begin(), echo.end(), ">> VERTICAL DIVISION POINTS <<");
  ASSERT_NE(points, echo.end());
  // A division of 0.5 on a wall 5.5 m deep gives 0, 0.5, …, 5.5: twelve nodes, printed five to a
  // line. The print-out points here are the same twelve depths.
  const Lines expected = {
      ">> VERTICAL DIVISION POINTS <<",
      "",
      "   (  1)   0.00   (  2)   0.50   (  3)   1.00   (  4)   1.50   (  5)   2.00",
      "   (  6)   2.50   (  7)   3.00   (  8)   3.50   (  9)   4.00   ( 10)   4.50",
      "   ( 11)   5.00   ( 12)   5.50",
      "",
      ">> PRINT OUT POINTS <<",
      "",
      "   (  1)   0.00   (  2)   0.50   (  3)   1.00   (  4)   1.50   (  5)   2.00",
      "   (  6)   2.50   (  7)   3.00   (  8)   3.50   (  9)   4.00   ( 10)   4.50",
      "   ( 11)   5.00   ( 12)   5.50"};
  // The comparison runs to the end of the echo, so nothing may follow the last print-out line.
  EXPECT_EQ(Lines(points, echo.end()), expected);
}

TEST(EchoModelData, TheSoilTableBreaksItsPageAtSixty) {
  // The opening counts 14 and every soil 4: after 12 soils the count is 62,
  // so soil 13 starts on a new page.
  Lines model = {"OUTPUT 1"};
  // Soil 1's line carries the SOIL keyword and the later soils are indented; only soil 13 gets a
  // name longer than thirty characters.
  for (int k = 1; k <= 13; ++k) {
    model.push_back((k == 1 ? "SOIL  " : "      ") + std::to_string(k) +
                    (k == 13 ? "  A soil name longer than thirty characters" : "  Soil"));
    // Each soil has the same properties, so each echoes the same Top and Bot lines as soil 1 of
    // echo.dat.
    model.push_back("          1.8  1  0  30  3000  0  0  3000");
  }
  // A single profile, a wall and one step finish a model that the run accepts.
  model.insert(model.end(), {"", "PROFILE 1 10 1 1", "VWALL  1  5  .01  .0001  2.1E+07  1  1  1  0", "",
                             "STEP 1 A", "END"});
  auto run = RunDriver::FromLines(model);
  ASSERT_TRUE(run.Run());
  const Lines echo = ModelEcho(run);
  // The soil number is right-aligned in four columns and followed by 18 spaces. The name is
  // upper-cased and padded to thirty columns: "SOIL" and 26 spaces.
  const std::string soil12 = "  12" + std::string(18, ' ') + "SOIL" + std::string(26, ' ');
  const auto at = std::find(echo.begin(), echo.end(), soil12);
  ASSERT_NE(at, echo.end());
  // After soil 12's three lines comes the page break: the form feed, three empty lines, and then
  // the empty line that begins soil 13's block.
  const Lines expected = {soil12,
                          " Top :    1.80     1.00     0.00     30.0      3000.0",
                          " Bot :    1.80     1.00     0.00     30.0      3000.0",
                          "\f", "", "", "",
                          "",
                          "  13" + std::string(18, ' ') + "A SOIL NAME LONGER THAN THIRTY"};
  // Nine lines from soil 12's name cover its block, the page break and soil 13's name line.
  EXPECT_EQ(Lines(at, at + 9), expected);
}

}  // namespace
}  // namespace kadon

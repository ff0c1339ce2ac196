// The result pages drawn on the recording target, with the surface set up
// so that a page millimetre is 56.7 twips: positions are checked against
// the page millimetres worked out by hand from the windows of the frames,
// panels and diagrams.
#include <gtest/gtest.h>

#include <cmath>

#include "common/genSub.h"
#include "platform/core/clock.h"
#include "printer/pagecolours.h"
#include "printer/pagedraw.h"
#include "printer/pages.h"
#include "tests/printer/pagelog.h"
#include "tests/printer/printtest.h"

namespace kadon::kdp {
namespace {

using test::PageLog;

// The hand-made model's step: wall 10 m, nodes at 0, 2.5, 5, 7.5, 10 m
// (kinds 1, 1, 0, 1, 1), layer tops 0 and 4 m, a strut at 2.5 m (25.5), an
// anchor at 5 m at 30 degrees (12.5), excavation 3 m, water 8 and 9 m.
ResultSet Small() {
  ResultSet r;
  r.ProfileCount = 2;
  r.NodeCount = 5;
  r.StrutCount = 1;
  r.AnchorCount = 1;
  r.SizeTables();
  r.ProfileTable = {0, 0, 4};
  const float depth[] = {0, 0, 2.5f, 5, 7.5f, 10};
  const float kind[] = {0, 1, 1, 0, 1, 1};
  const float disp[] = {0, 0, 0.002f, 0.004f, 0.001f, 0};
  const float press[] = {0, 0, 1, 2, 4, 0};
  for (int i = 1; i <= 5; ++i) {
    r.NodeTable[static_cast<size_t>(i)] = {depth[i], disp[i], kind[i]};
    r.NodePressureTable[static_cast<size_t>(i)] = press[i];
  }
  r.ElementTable[1] = {0, -1.2f, 0, -0.5f};
  r.ElementTable[2] = {0.8f, -2, -0.5f, -2.5f};
  r.ElementTable[3] = {-2, -1, -2.5f, -1};
  r.ElementTable[4] = {-1, 0, -1, 0};
  r.StrutTable[1] = {2.5f, 1, 25.5f};
  r.AnchorTable[1] = {5, 30, 1, 12.5f};
  r.WaterLevels[1] = {8, 9};
  r.StepDepth = 3;
  r.StepValue4 = 0;
  r.MaxPressure = 4;
  r.MaxDisplacement = 4;
  r.MaxShear = 2;
  r.MaxMoment = 2.5f;
  return r;
}

// Landscape panel at x: world u across is x + 0.2 u mm; depth d is at
// 55 + 14.5 d mm (145 mm over the 10 m wall).
double LY(double d) { return 55 + 14.5 * d; }
// Portrait: 0.3 mm a unit, 95 + 18.5 d mm.
double PY(double d) { return 95 + 18.5 * d; }

class PageTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetProgram();
    plot.pinitialize(0, 0, 1, 1, 1, &rec);
    PrintingToPrinter = true;
    PageOrientation = 2;
    PrintRange = 1;
    UnitSystem = "S";
    ProjectTitle = "TEST WALL";
    PrintSettings.DataFilePath = "c:\\work\\site1.dat";
    StepTableCount = 3;
    StepTable[3] = {3, 3, "CUT TO 5M ", -1};
    StepValue5 = -1;
    SetFixedClock(2026, 12, 13, 9, 5, 7);
  }
  void TearDown() override { ClearFixedClock(); }
  PageLog Log() const { return PageLog(rec.Log()); }
  void Fresh() { rec.ClearLog(); }

  RecordingTarget rec{1};
  clsplot1 plot;
};

TEST_F(PageTest, LandscapeFrame) {
  DrawLandscapeFrame(plot, 3);
  const PageLog log = Log();
  // Title rule, second rule, 8 horizontal and 11 vertical table lines, and
  // 24 tick marks in each of the four diagram areas.
  EXPECT_EQ(log.lines.size(), 2u + 8 + 11 + 96);
  for (const auto& l : log.lines) EXPECT_EQ(l.width, 1);
  for (const auto& t : log.texts) EXPECT_EQ(t.size, 9) << t.text;
  EXPECT_EQ(log.CountLines(30, 14.5, 280, 14.5), 1);
  EXPECT_EQ(log.CountLines(30, 27.5, 280, 27.5), 1);
  EXPECT_EQ(log.CountLines(30, 35, 280, 35), 1);
  EXPECT_EQ(log.CountLines(30, 205, 280, 205), 1);
  EXPECT_EQ(log.CountLines(30, 35, 30, 205), 1);
  EXPECT_EQ(log.CountLines(280, 35, 280, 205), 1);
  for (double left : {75.0, 130.0, 185.0, 240.0}) {
    EXPECT_EQ(log.CountLines(left, 42.5, left, 205), 1) << left;       // area's left border
    EXPECT_EQ(log.CountLines(left, 202.5, left + 40, 202.5), 1) << left;  // base line
    // The twelfth long mark on the right border, the first short mark
    // 40/12 mm in.
    EXPECT_EQ(log.CountLines(left + 40, 42.5, left + 40, 50), 1) << left;
    EXPECT_EQ(log.CountLines(left + 40, 202.5, left + 40, 205), 1) << left;
    EXPECT_EQ(log.CountLines(left + 40.0 / 12, 49, left + 40.0 / 12, 50), 1) << left;
    EXPECT_EQ(log.CountLines(left + 40.0 / 12, 202.5, left + 40.0 / 12, 203.5), 1) << left;
  }
  const test::LoggedText* node = log.Text("Node");
  ASSERT_NE(node, nullptr);
  EXPECT_NEAR(node->x, 32.5, 0.01);
  EXPECT_NEAR(node->y, 41.5, 0.01);
  EXPECT_EQ(log.CountTexts("Value"), 4);
}

TEST_F(PageTest, PortraitFrame) {
  DrawPortraitFrame(plot, 3, 1);
  const PageLog log = Log();
  EXPECT_EQ(log.lines.size(), 2u + 6 + 7 + 48);
  for (const auto& l : log.lines) EXPECT_EQ(l.width, 1);
  EXPECT_EQ(log.CountLines(20, 65, 200, 65), 1);
  EXPECT_EQ(log.CountLines(20, 285, 200, 285), 1);
  EXPECT_EQ(log.CountLines(65, 85, 65, 285), 1);
  EXPECT_EQ(log.CountLines(140, 85, 140, 285), 1);
  EXPECT_EQ(log.CountLines(125, 65, 125, 285), 1);
  EXPECT_EQ(log.CountLines(200, 65, 200, 285), 1);
  // Long marks every 10 mm from each area's left border, short ones between.
  EXPECT_EQ(log.CountLines(75, 75, 75, 85), 1);
  EXPECT_EQ(log.CountLines(80, 84, 80, 85), 1);
  EXPECT_EQ(log.CountLines(195, 282.5, 195, 283.75), 1);
}

TEST_F(PageTest, TitleAndColumnTexts) {
  struct Case {
    const char* what;
    int orientation, range, page;
    std::string unit, path;
    std::vector<std::tuple<std::string, double, double>> texts;
  } cases[] = {
      {"landscape step line", 2, 1, 1, "S", "c:\\work\\site1.dat",
       {{"Step No.  3    << CUT TO 5M >>", 30.5, 32.5},
        {"Input Data File = site1.dat", 125, 25},
        {"Project : TEST WALL", 30.5, 25},
        {"K A D O N ", 30.5, 20},
        {"Date : 12-13-2026", 190, 25},
        {"Time :  09:05:07", 245, 25},
        {"Pressure (kN/㎡)", 75, 40},
        {"Displacement (mm)", 127.5, 40},
        {"Shear  (kN/m)", 185, 40},
        {"Moment (kNm/m)", 240, 40}}},
      {"landscape, path with slashes, metric", 2, 1, 1, "M", "c:/work/site1.dat",
       {{"Input Data File = site1.dat", 125, 25},
        {"Pressure  (t/㎡)", 75, 40},
        {"Shear   (t/m)", 185, 40},
        {"Moment  (tm/m)", 240, 40}}},
      {"several steps", 2, 2, 1, "S", "c:\\work\\site1.dat",
       {{"Step No. 99    << Results of each Step >>", 30.5, 32.5}}},
      {"portrait page 1", 1, 1, 1, "S", "c:\\work\\site1.dat",
       {{"Step No.  3    << CUT TO 5M  >>", 110, 55},
        {"Input Data File = c:\\work\\site1.dat", 30, 55},
        {"Date : 12-13-2026", 165, 37.5},
        {"Pressure (kN/㎡)", 70, 72.5},
        {"Displacement (mm)", 145, 72.5}}},
      {"portrait page 2", 1, 1, 2, "S", "c:\\work\\site1.dat",
       {{"   Shear  (kN/m)", 70, 72.5}, {"   Moment (kNm/m)", 145, 72.5}}},
  };
  for (const Case& c : cases) {
    Fresh();
    PrintRange = static_cast<int16_t>(c.range);
    UnitSystem = c.unit;
    PrintSettings.DataFilePath = c.path;
    if (c.orientation == 2) DrawLandscapeFrame(plot, 3);
    else DrawPortraitFrame(plot, 3, c.page);
    const PageLog log = Log();
    for (const auto& [text, x, y] : c.texts) {
      const test::LoggedText* t = log.Text(text);
      ASSERT_NE(t, nullptr) << c.what << ": " << text;
      EXPECT_NEAR(t->x, x, 0.01) << c.what << ": " << text;
      EXPECT_NEAR(t->y, y, 0.01) << c.what << ": " << text;
    }
  }
}

TEST_F(PageTest, ElevationElements) {
  const ResultSet base = Small();
  struct Case {
    const char* what;
    std::function<void(ResultSet&)> change;
    int orientation;
    std::vector<std::array<double, 4>> present, absent;
  } cases[] = {
      {"water at the wall-side level", [](ResultSet&) {}, 2, {{95, LY(8), 115, LY(8)}}, {}},
      {"water at value 4", [](ResultSet& r) { r.StepValue4 = 6; }, 2, {{95, LY(6), 115, LY(6)}},
       {{95, LY(8), 115, LY(8)}}},
      {"water at a negative value 4", [](ResultSet& r) { r.StepValue4 = -1; }, 2, {{95, LY(-1), 115, LY(-1)}}, {}},
      {"excavation-side water", [](ResultSet&) {}, 2, {{95, LY(9), 75, LY(9)}}, {}},
      {"excavation with its hatch", [](ResultSet&) {}, 2,
       {{95, LY(3), 75, LY(3)}, {88, LY(3), 89, LY(3) + 1}, {84, LY(3), 83, LY(3) + 1}}, {}},
      {"strut and wedge", [](ResultSet&) {}, 2, {{95, LY(2.5), 77, LY(2.5)}, {95, LY(2.5), 94, LY(2.5) - 0.5}}, {}},
      {"strut without force", [](ResultSet& r) { r.StrutTable[1].Active = 0; }, 2, {}, {{95, LY(2.5), 77, LY(2.5)}}},
      {"anchor at 0 degrees and its plate", [](ResultSet& r) { r.AnchorTable[1].Angle = 0; }, 2,
       {{93, LY(5), 113, LY(5)}, {94, LY(5) - 1, 94, LY(5) + 1}}, {}},
      {"slab", [](ResultSet& r) {
         r.SlabCount = 1;
         r.SlabTable = {{}, {6, 1, 3}};
       }, 2, {{95, LY(6), 77, LY(6)}}, {}},
      {"inner wall", [](ResultSet& r) {
         r.WallCount = 1;
         r.WallTable = {{}, {3, 7, 1}};
       }, 2, {{94.6, LY(3), 94.6, LY(7)}}, {}},
      {"layer tops", [](ResultSet&) {}, 2, {{95, LY(4), 115, LY(4)}, {102, LY(4), 101, LY(4) + 1}}, {}},
      {"portrait panel", [](ResultSet&) {}, 1,
       {{95, 95, 95, 280}, {95, PY(4), 125, PY(4)}, {95, PY(8), 125, PY(8)}}, {}},
  };
  for (const Case& c : cases) {
    Fresh();
    ResultSet r = base;
    c.change(r);
    if (c.orientation == 2) DrawElevation(r, 2, plot, 95);
    else DrawElevationPortrait(r, plot, 95, 2);
    const PageLog log = Log();
    for (const auto& l : c.present) EXPECT_EQ(log.CountLines(l[0], l[1], l[2], l[3]), 1) << c.what;
    for (const auto& l : c.absent) EXPECT_EQ(log.CountLines(l[0], l[1], l[2], l[3]), 0) << c.what;
  }
}

TEST_F(PageTest, AnchorAtThirtyDegrees) {
  DrawElevation(Small(), 2, plot, 95);
  // 90 units behind the wall at 0.2 mm a unit: the anchor drops by
  // 90 tan 30 units of page length, 18 tan 30 = 10.39 mm.
  const double drop = 18 * std::tan(30 * M_PI / 180);
  bool found = false;
  for (const auto& l : Log().lines) {
    if (std::fabs(l.x1 - 93) < 0.01 && std::fabs(l.x2 - 113) < 0.01) {
      EXPECT_NEAR(l.y2 - LY(5), drop, 0.01);
      EXPECT_NEAR(LY(5) - l.y1, drop / 9, 0.01);
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(PageTest, FillLevelAndVoidLayers) {
  ResultSet r = Small();
  auto groundLines = [&] { return Log().CountLines(95, 55, 115, 55); };
  DrawElevation(r, 1, plot, 95);
  EXPECT_EQ(groundLines(), 1);  // layer 1's top only
  Fresh();
  StepValue5 = 0;
  DrawElevation(r, 1, plot, 95);
  EXPECT_EQ(groundLines(), 2);  // and the fill at the ground surface
  StepValue5 = -1;

  r.ProfileCount = 4;
  r.ProfileTable = {0, 0, 2, 4, 6};
  PrintProfileVoid = {true, 2};
  Fresh();
  DrawElevation(r, 1, plot, 95);
  PageLog log = Log();
  EXPECT_EQ(log.CountLines(95, LY(0), 115, LY(0)), 0);
  EXPECT_EQ(log.CountLines(95, LY(2), 115, LY(2)), 0);
  EXPECT_EQ(log.CountLines(95, LY(4), 115, LY(4)), 1);
  EXPECT_EQ(log.CountLines(95, LY(6), 115, LY(6)), 1);
  Fresh();
  DrawElevationPortrait(r, plot, 95, 1);
  log = Log();
  for (double d : {0.0, 2.0, 4.0, 6.0}) EXPECT_EQ(log.CountLines(95, PY(d), 125, PY(d)), 1) << d;
}

TEST_F(PageTest, DepthColumn) {
  ResultSet r = Small();
  r.NodeTable[2].Kind = 2;
  DrawElevation(r, 1, plot, 95);
  const PageLog log = Log();
  // Nodes of kind exactly 1: 1, 4 and 5; number at 35 mm, depth at 50 mm,
  // 1 mm below the panel's depth axis.
  EXPECT_EQ(log.CountTexts("  2"), 0);
  EXPECT_EQ(log.CountTexts("  3"), 0);
  const test::LoggedText* last = log.Text("  5");
  ASSERT_NE(last, nullptr);
  EXPECT_NEAR(last->x, 35, 0.01);
  EXPECT_NEAR(last->y, 201, 0.01);
  const test::LoggedText* depth = log.Text(" 7.50");
  ASSERT_NE(depth, nullptr);
  EXPECT_NEAR(depth->x, 50, 0.01);
  EXPECT_NEAR(depth->y, 56 + 7.5 * 14.5, 0.01);
}

TEST_F(PageTest, WidthsOnPrinterAndPreview) {
  const ResultSet r = Small();
  DrawElevation(r, 2, plot, 95);
  PageLog log = Log();
  EXPECT_EQ(log.Find(95, 55, 95, 200)->width, 3);
  EXPECT_EQ(log.Find(95, LY(2.5), 77, LY(2.5))->width, 5);
  PrintingToPrinter = false;
  Fresh();
  DrawElevation(r, 2, plot, 95);
  for (const auto& l : Log().lines) EXPECT_EQ(l.width, 1);
  Fresh();
  DrawStepElevation(r, plot, 95, 1);
  log = Log();
  EXPECT_EQ(log.Find(95, 95, 95, 280)->width, 3);
}

TEST_F(PageTest, LaterStepPanel) {
  DrawElevation(Small(), 5, plot, 95);
  const PageLog log = Log();
  // Excavation line and hatch (7), strut and wedge (3), anchor and plate (2).
  EXPECT_EQ(log.lines.size(), 12u);
  EXPECT_TRUE(log.texts.empty());
  EXPECT_EQ(log.CountLines(95, LY(3), 75, LY(3)), 1);
}

TEST_F(PageTest, ColoursAndMonochrome) {
  const ResultSet r = Small();
  plot.GetPrinterMode1(true);
  DrawElevation(r, 1, plot, 95);
  DrawPressureDiagram(r, 0, plot);
  PageLog log = Log();
  EXPECT_EQ(log.Find(95, 55, 95, 200)->colour, kPageBlack);
  EXPECT_EQ(log.Find(95, LY(4), 115, LY(4))->colour, kPageMagenta);
  EXPECT_EQ(log.Find(95, LY(3), 75, LY(3))->colour, kPageMagenta);
  EXPECT_EQ(log.Find(95, LY(8), 115, LY(8))->colour, kPageBlue);
  EXPECT_EQ(log.Find(95, LY(2.5), 77, LY(2.5))->colour, kPageDarkRed);
  EXPECT_EQ(log.Find(95, 55, 95, 55)->colour, kPageRed);  // the curve's first line
  EXPECT_EQ(log.Text("  1")->colour, kPageBlack);

  plot.GetPrinterMode1(false);
  Fresh();
  DrawElevation(r, 1, plot, 95);
  DrawShearDiagram(r, 0, plot);
  log = Log();
  for (const auto& l : log.lines) EXPECT_EQ(l.colour, 0u);
  for (const auto& t : log.texts) EXPECT_EQ(t.colour, 0u);
}

TEST(NiceAxisStep, WorkedValues) {
  struct Case {
    double x, mantissa;
    int exponent;
  } cases[] = {
      // x = 250: m 2.5, k 2; 10: m 1, k 1; 0.25: m 2.5, k -1; 1: m 10, k -1;
      // 0: m 0, k -21.
      {250, 1, 2}, {10, 5, 0}, {0.25, 1, -1}, {1, 5, -1}, {0, 5, -22},
      {2.5, 1, 0}, {7, 3, 0}, {9.5, 5, 0}, {12, 5, 0}, {0.004, 2, -3},
      {120, 5, 1}, {23.4, 1, 1}, {0.75, 3, -1},
  };
  for (const Case& c : cases) {
    double m = 0;
    int e = 0;
    NiceAxisStep(c.x, m, e);
    EXPECT_EQ(m, c.mantissa) << c.x;
    EXPECT_EQ(e, c.exponent) << c.x;
  }
}

TEST_F(PageTest, AxisValues) {
  ResultSet r = Small();
  r.MaxPressure = 120;
  DrawPressureDiagram(r, 0, plot);
  PageLog log = Log();
  // Step 50 over 20/3 mm; the values stand 0.3 steps left of their axis
  // positions, at 46 and 48 mm.
  const std::tuple<const char*, double, double> pressure[] = {
      {"-150", 73, 46}, {"-100", 79.6667, 48}, {" -50", 86.3333, 46}, {"0", 94.3333, 48},
      {"  50", 99, 46}, {" 100", 105.6667, 48}, {" 150", 112.3333, 46}};
  for (const auto& [text, x, y] : pressure) {
    const test::LoggedText* t = log.Text(text);
    ASSERT_NE(t, nullptr) << text;
    EXPECT_NEAR(t->x, x, 0.01) << text;
    EXPECT_NEAR(t->y, y, 0.01) << text;
    EXPECT_EQ(t->size, 6) << text;
  }

  r.MaxShear = 0.75f;
  Fresh();
  DrawShearDiagram(r, 0, plot);
  log = Log();
  EXPECT_NEAR(log.Text("0.9")->x, 205 - 22, 0.01);
  EXPECT_NEAR(log.Text("-0.9")->x, 205 + 2.6 * 20 / 3, 0.01);

  r.MaxMoment = 0;
  Fresh();
  DrawMomentDiagram(r, 0, plot);
  log = Log();
  EXPECT_NE(log.Text("0.0000000000000000000000"), nullptr);
  EXPECT_NE(log.Text("0.0000000000000000000015"), nullptr);  // -(-3) steps of 5E-22
}

TEST_F(PageTest, CurvesAndValueColumns) {
  ResultSet r = Small();
  DrawPressureDiagram(r, 0, plot);
  PageLog log = Log();
  // From the zero line at depth 0 through the nodes (4 kN/m2 = 20 mm at
  // 6 a step) and back to the zero line at D; width 3 on the printer.
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NEAR(log.lines.front().x1, 95, 0.01);
  EXPECT_NEAR(log.lines.front().y1, 55, 0.01);
  EXPECT_EQ(log.lines.front().width, 3);
  EXPECT_EQ(log.CountLines(95 + 2 * 20.0 / 6, LY(5), 95 + 4 * 20.0 / 6, LY(7.5)), 1);
  EXPECT_NEAR(log.lines.back().x2, 95, 0.01);
  EXPECT_NEAR(log.lines.back().y2, 200, 0.01);
  EXPECT_NEAR(log.Text("   4.00")->x, 62, 0.01);
  EXPECT_NEAR(log.Text("   4.00")->y, 56 + 7.5 * 14.5, 0.01);

  r.NodeTable[5].Kind = 0;  // the last node still gets the bottom values
  Fresh();
  DrawShearDiagram(r, 0, plot);
  log = Log();
  // The strut's jump at node 2 (2.5 m): a horizontal line from -(-1.2) to
  // -(0.8), 20/3 mm a kN.
  EXPECT_EQ(log.CountLines(205 + 1.2 * 20 / 3, LY(2.5), 205 - 0.8 * 20 / 3, LY(2.5)), 1);
  // Both values, 0.1 m above and below the node, 1 mm below the depth axis.
  EXPECT_NEAR(log.Text("  -1.20")->y, 56 + 2.4 * 14.5, 0.01);
  EXPECT_NEAR(log.Text("   0.80")->y, 56 + 2.6 * 14.5, 0.01);
  EXPECT_NEAR(log.Text("   0.80")->x, 172, 0.01);
  EXPECT_NEAR(log.Text("   0.00", 201)->y, 201, 0.01);
  // Strut force 20 mm left of the wall line, 1 mm above its depth; anchor
  // force 5 mm right, 3 mm below.
  EXPECT_NEAR(log.Text("  25.5")->x, 185, 0.01);
  EXPECT_NEAR(log.Text("  25.5")->y, 54 + 2.5 * 14.5, 0.01);
  EXPECT_NEAR(log.Text("  12.5")->x, 210, 0.01);
  EXPECT_NEAR(log.Text("  12.5")->y, 58 + 5 * 14.5, 0.01);

  Fresh();
  DrawMomentDiagram(r, 0, plot);
  EXPECT_NE(Log().Text("   0.00", 201), nullptr);

  PrintRange = 2;
  Fresh();
  DrawShearDiagram(r, 0, plot);
  EXPECT_EQ(Log().texts.size(), 7u);  // the axis values only
  Fresh();
  DrawShearDiagram(r, 1, plot);
  EXPECT_TRUE(Log().texts.empty());
}

TEST_F(PageTest, PortraitDiagramsOnPageTwo) {
  PageOrientation = 1;
  const ResultSet r = Small();
  DrawShearDiagram(r, 0, plot);
  DrawMomentDiagram(r, 0, plot);
  const PageLog log = Log();
  // Shear at 95 mm, moment at 170 mm, each 30 mm for three steps.
  EXPECT_EQ(log.CountLines(95 + 1.2 * 10, PY(2.5), 95 - 0.8 * 10, PY(2.5)), 1);
  EXPECT_NEAR(log.lines.back().x2, 170, 0.01);
  EXPECT_NEAR(log.lines.back().y2, 280, 0.01);
}

// A listed step's block: the same step number and the same title, blanks
// around it and case aside, the title being the name line's first 40
// fields. The comparison splits the name line itself: whatever the program
// had split before is still there after it.
TEST(StepBlockMatchesTest, NumberAndTitle) {
  StepEntry entry;
  entry.StepNumber = 2;
  entry.Title = "1단 굴착 GL-5.0m ";  // as the step table keeps it
  const struct {
    double number;
    std::string name;
    bool match;
  } cases[] = {
      {2, "1단 굴착, GL-5.0m", true},
      {2, "  1단   굴착 GL-5.0M  ", true},  // separators and case
      {2.4, "1단 굴착 GL-5.0m", true},       // the head line's number, rounded
      {3, "1단 굴착 GL-5.0m", false},
      {2, "1단 굴착 GL-7.0m", false},
      {2, "1단", false},
      {2, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.name + "] " + std::to_string(c.number));
    InputLine = "STEP 9 DIG";
    SplitFields(3);
    EXPECT_EQ(StepBlockMatches(c.number, c.name, entry), c.match);
    EXPECT_EQ(InputLine, "STEP 9 DIG");
    EXPECT_EQ(FieldText[1], "STEP");
    EXPECT_EQ(FieldSingle[2], 9);
    EXPECT_EQ(FieldText[3], "DIG");
    EXPECT_EQ(FieldText[4], "");
  }
  // Past the fortieth field the words are not the title's.
  std::string longName;
  for (int k = 1; k <= 40; ++k) longName += "w" + std::to_string(k) + " ";
  entry.Title = longName;
  EXPECT_TRUE(StepBlockMatches(2, longName + "w41 w42", entry));
}

}  // namespace
}  // namespace kadon::kdp

// Fills, text, grids, colours, pages and pictures of the plotting class,
// checked on the recording target (15 twips a pixel, TextHeight 20 x size,
// TextWidth 10 x size x bytes). Positions are worked out by hand.
#include <cmath>
#include <cstring>

#include "common/plotcalls.h"
#include "tests/common/plottest.h"

namespace kadon {
namespace {

constexpr double kTol = 0.006;

std::string Fixture(const std::string& name) {
  return std::string(KADON_TEST_DATA) + "/plot/" + name;
}

// The lines drawn with a width above 1: the sweep lines of the fills (the
// outlines are drawn 1 pixel wide at mean scale 1).
std::vector<Seg> SweepLines(const RecordingTarget& rec) {
  std::vector<Seg> out;
  for (const std::string& l : Entries(rec, "Line"))
    if (ValueAfter(l, "width") != "1") out.push_back(SegOf(l));
  return out;
}
std::vector<Seg> OutlineLines(const RecordingTarget& rec) {
  std::vector<Seg> out;
  for (const std::string& l : Entries(rec, "Line"))
    if (ValueAfter(l, "width") == "1") out.push_back(SegOf(l));
  return out;
}

// True when (x, y) lies in the triangle, or within `tol` twips of it.
bool InTriangle(double x, double y, const double t[3][2], double tol) {
  for (int i = 0; i < 3; ++i) {
    const double* a = t[i];
    const double* b = t[(i + 1) % 3];
    const double* c = t[(i + 2) % 3];
    const double ex = b[0] - a[0], ey = b[1] - a[1];
    const double len = std::hypot(ex, ey);
    if (len == 0) continue;
    const double side = (ex * (y - a[1]) - ey * (x - a[0])) / len;
    const double inner = (ex * (c[1] - a[1]) - ey * (c[0] - a[0])) / len;
    if (inner > 0 ? side < -tol : side > tol) return false;
  }
  return true;
}

// --- Fills -----------------------------------------------------------------

TEST(PlotFills, FillAndFillBoxSaveSetDrawAndRestore) {
  PlotOn a, b;
  a.plot.pfill(1, 2, 3, 4, 255);
  b.plot.pFillBox(1, 2, 3, 4, 255);
  const std::vector<std::string> expected = {
      "FillStyle 0",
      "ForeColor 255",
      "DrawMode 13",
      "FilledBox 56.7 113.4 170.1 226.8 color 255 | fore 255 width 1 mode 13",
      "FillStyle 1",
      "ForeColor 0",
      "DrawMode 13"};
  EXPECT_EQ(a.rec.Log(), expected);
  EXPECT_EQ(b.rec.Log(), expected);
}

TEST(PlotFills, FillCircleKeepsTheCallersColours) {
  PlotOn t;
  t.rec.SetForeColor(16777215);
  t.rec.SetFillColor(65280);
  t.rec.ClearLog();
  t.plot.pFillCircle(10, 10, 2, 255);
  const std::vector<std::string> circles = Entries(t.rec, "Circle");
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0],
            "Circle 567 567 radius 113.4 color 255 fillstyle 0 fillcolor 255 | fore 255 width 1 "
            "mode 13");
  EXPECT_EQ(t.rec.ForeColor(), 16777215u);
  EXPECT_EQ(t.rec.FillColor(), 65280u);
  EXPECT_EQ(t.rec.FillStyle(), 1);
  EXPECT_EQ(t.rec.DrawMode(), 13);
}

TEST(PlotFills, EllipseIsTwentyFourSectors) {
  // A circle: the sectors' outer corners lie on radius r, 15 degrees apart.
  PlotOn t;
  t.plot.pFillEllipse(50, 50, 10, 0, 1, 255);
  std::vector<Seg> outline = OutlineLines(t.rec);
  ASSERT_EQ(outline.size(), 72u);  // three edges a sector
  for (int k = 0; k < 24; ++k) {
    const Seg& chord = outline[3 * k];  // corner k to corner k + 1
    const double t0 = k * 15 * 3.141592654 / 180;
    EXPECT_NEAR(chord.x1, 2835 + 567 * std::cos(t0), 0.01) << k;
    EXPECT_NEAR(chord.y1, 2835 + 567 * std::sin(t0), 0.01) << k;
    // Each sector's other edges meet at the centre.
    EXPECT_NEAR(outline[3 * k + 1].x2, 2835, kTol);
    EXPECT_NEAR(outline[3 * k + 1].y2, 2835, kTol);
  }
  EXPECT_FALSE(SweepLines(t.rec).empty());
  EXPECT_EQ(t.rec.ForeColor(), 0u);  // restored

  // Half as wide, turned by 90 degrees: the long axis runs along world y.
  PlotOn e;
  e.plot.pFillEllipse(50, 50, 10, 90, 0.5, 255);
  double maxDx = 0, maxDy = 0;
  for (const Seg& s : OutlineLines(e.rec)) {
    maxDx = std::max(maxDx, std::fabs(s.x1 - 2835));
    maxDy = std::max(maxDy, std::fabs(s.y1 - 2835));
  }
  EXPECT_NEAR(maxDy, 567, 0.01);
  EXPECT_NEAR(maxDx, 283.5, 0.01);
}

TEST(PlotFills, PolygonIsAFanFromTheVertexMean) {
  const std::vector<double> xs = {0, 1, 2, 1, 0};
  const std::vector<double> ys = {0, 0, 1, 2, 1};
  PlotOn t;
  t.rec.SetForeColor(255);
  t.rec.SetDrawMode(7);
  t.rec.ClearLog();
  t.plot.pFillPoly(xs, ys, 4, 0);
  EXPECT_EQ(t.rec.Log()[0], "ForeColor 0");
  EXPECT_EQ(t.rec.Log()[1], "DrawMode 1");  // black ink for colour 0
  std::vector<Seg> outline = OutlineLines(t.rec);
  ASSERT_EQ(outline.size(), 12u);
  const double corners[5][2] = {{56.7, 0}, {113.4, 56.7}, {56.7, 113.4}, {0, 56.7}, {56.7, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(outline[3 * i].x1, corners[i][0], kTol);
    EXPECT_NEAR(outline[3 * i].y1, corners[i][1], kTol);
    EXPECT_NEAR(outline[3 * i].x2, corners[i + 1][0], kTol);
    EXPECT_NEAR(outline[3 * i].y2, corners[i + 1][1], kTol);
    EXPECT_NEAR(outline[3 * i + 1].x2, 56.7, kTol);  // the mean (1, 1)
    EXPECT_NEAR(outline[3 * i + 1].y2, 56.7, kTol);
  }
  for (const std::string& l : Entries(t.rec, "Line")) EXPECT_EQ(ValueAfter(l, "mode"), "1");
  EXPECT_EQ(t.rec.ForeColor(), 255u);
  EXPECT_EQ(t.rec.DrawMode(), 7);

  PlotOn none;
  none.plot.pFillPoly(xs, ys, 0, 255);
  none.plot.pFillPoly(xs, ys, -3, 255);
  EXPECT_TRUE(none.rec.Log().empty());
  // A count beyond the tables fills the corners they hold.
  PlotOn beyond;
  beyond.plot.pFillPoly(xs, ys, 9, 255);
  EXPECT_EQ(OutlineLines(beyond.rec).size(), 12u);
}

TEST(PlotFills, TriangleSweepBandsGrowAndStopAtTheFarCorner) {
  // First edge vertical on the device from (0, 0) to (0, 567), the far
  // corner (56.7, 283.5): bands of 11, 11, 22 and 33 twips from the edge.
  // Each line is the chord at its band's start (edges y = 5x and
  // y = 567 - 5x) moved half a band on, one pixel wider than the band.
  PlotOn t;
  Access::pFillTri(t.plot, 0, 0, 0, 10, 1, 5);
  std::vector<std::string> lines = Entries(t.rec, "Line");
  std::vector<Seg> sweep = SweepLines(t.rec);
  ASSERT_EQ(sweep.size(), 4u);
  const double expected[4][4] = {
      {5.5, 0, 5.5, 567},      // band 0..11, width 2
      {16.5, 55, 16.5, 512},   // band 11..22, width 2
      {33, 110, 33, 457},      // band 22..44, width 3
      {60.5, 220, 60.5, 347},  // band 44..77, width 4: past the corner, ending the sweep
  };
  const char* widths[4] = {"2", "2", "3", "4"};
  size_t s = 0;
  for (const std::string& l : lines) {
    if (ValueAfter(l, "width") == "1") continue;
    const Seg g = SegOf(l);
    EXPECT_NEAR(g.x1, expected[s][0], 0.011) << s;
    EXPECT_NEAR(g.y1, expected[s][1], 0.011) << s;
    EXPECT_NEAR(g.x2, expected[s][2], 0.011) << s;
    EXPECT_NEAR(g.y2, expected[s][3], 0.011) << s;
    EXPECT_EQ(ValueAfter(l, "width"), widths[s]) << s;
    ++s;
  }
  EXPECT_EQ(t.rec.Log().back(), "DrawWidth 1");
  EXPECT_EQ(t.plot.LastX(), 0);  // the outline ends at the first corner
  EXPECT_EQ(t.plot.LastY(), 0);
}

TEST(PlotFills, TrianglesOfEveryShapeArePaintedWithinTheirOutline) {
  struct Case {
    const char* name;
    double c[3][2];
  };
  const Case cases[] = {
      {"horizontal first edge", {{0, 0}, {20, 0}, {10, 10}}},
      {"horizontal first edge, corner below", {{20, 5}, {0, 5}, {7, -30}}},
      {"vertical first edge", {{0, 0}, {0, 20}, {10, 10}}},
      {"nearly horizontal first edge", {{0.1 + 0.2, 3}, {40, 3.0000000000001}, {3, 30}}},
      {"obtuse", {{0, 0}, {50, 2}, {-20, 8}}},
      {"sliver", {{0, 0}, {100, 1}, {200, 2.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotOn t;
    Access::pFillTri(t.plot, c.c[0][0], c.c[0][1], c.c[1][0], c.c[1][1], c.c[2][0], c.c[2][1]);
    double dev[3][2];
    for (int i = 0; i < 3; ++i) {
      dev[i][0] = t.plot.cx(c.c[i][0]);
      dev[i][1] = t.plot.cy(c.c[i][1]);
    }
    // A line may reach past the edges by about half its band (its width in
    // pixels times 11 twips); anything further is wrong.
    bool any = false;
    for (const std::string& l : Entries(t.rec, "Line")) {
      const std::string width = ValueAfter(l, "width");
      if (width == "1") continue;
      any = true;
      const Seg s = SegOf(l);
      const double tol = 11 * std::stod(width);
      EXPECT_TRUE(InTriangle(s.x1, s.y1, dev, tol)) << l;
      EXPECT_TRUE(InTriangle(s.x2, s.y2, dev, tol)) << l;
      EXPECT_TRUE(std::isfinite(s.x1 + s.y1 + s.x2 + s.y2)) << l;
    }
    EXPECT_TRUE(any);
  }
  // A horizontal first edge is swept like any other, from that edge towards
  // the third corner: horizontal lines from y 0 up to the corner at 567
  // twips, so the outline edge stays sharp.
  PlotOn h;
  Access::pFillTri(h.plot, 0, 0, 20, 0, 10, 10);
  std::vector<Seg> sweep = SweepLines(h.rec);
  ASSERT_FALSE(sweep.empty());
  EXPECT_NEAR(sweep.front().y1, 5.5, kTol);  // the first band, 11 twips
  EXPECT_NEAR(sweep.front().x1, 0, kTol);
  EXPECT_NEAR(sweep.front().x2, 1134, kTol);
  for (const Seg& s : sweep) {
    EXPECT_NEAR(s.y1, s.y2, 1e-6);
    EXPECT_GT(s.y1, 0);
  }
  EXPECT_GT(sweep.back().y1, 500);
}

TEST(PlotFills, DegenerateTrianglesPaintOnlyTheirOutline) {
  const double cases[][6] = {
      {0, 0, 10, 10, 20, 20}, {5, 5, 5, 5, 5, 5}, {0, 0, 0, 0, 10, 0}, {0, 0, 10, 0, 10, 0}};
  for (const auto& c : cases) {
    PlotOn t;
    Access::pFillTri(t.plot, c[0], c[1], c[2], c[3], c[4], c[5]);
    EXPECT_EQ(Entries(t.rec, "Line").size(), 3u);
    EXPECT_TRUE(SweepLines(t.rec).empty());
    EXPECT_EQ(t.rec.Log().back(), "DrawWidth 1");
  }
  // Far off any page: the sweep still ends.
  PlotOn huge;
  Access::pFillTri(huge.plot, 0, 0, 1e15, 0, 0, 1e15);
  EXPECT_LE(SweepLines(huge.rec).size(), 100000u);
}

TEST(PlotFills, FillModeTable) {
  PlotOn t;
  t.plot.pfillMode(6);
  t.plot.pfillMode(0);
  t.plot.pfillMode(17);
  EXPECT_TRUE(t.rec.Log().empty());
  t.plot.pfillMode(7);
  t.plot.pfillMode(1);
  EXPECT_EQ(t.rec.Log(), (std::vector<std::string>{"DrawMode 7", "DrawMode 1"}));
  t.rec.ClearLog();
  t.plot.GetPrinterMode1(true);
  t.plot.pfillMode(1);
  EXPECT_EQ(t.rec.Log(), (std::vector<std::string>{"DrawMode 1", "DrawMode 13"}));
  // The system printer has one colour plane: black again after GetPrinterMode.
  t.rec.ClearLog();
  t.plot.GetPrinterMode(true);
  t.plot.pfillMode(1);
  EXPECT_EQ(t.rec.Log(), std::vector<std::string>{"DrawMode 1"});
}

TEST(PlotFills, ClearFlagTakesOnlyZeroAndOne) {
  clsplot1 p;
  const struct {
    double mode;
    int flag;
  } steps[] = {{1, 1}, {2, 1}, {-1, 1}, {0, 0}, {2, 0}, {1, 1}};
  for (const auto& s : steps) {
    p.pclear(s.mode);
    EXPECT_EQ(Access::clearFlag(p), s.flag) << s.mode;
  }
}

TEST(PlotFills, FloodFillStartsAtTheNearestPixel) {
  struct Case {
    int kind;
    double xTwips, yTwips;
    int px, py;
  };
  const Case cases[] = {{2, 1500, 600, 100, 40},
                        {2, 1507.5, 607.5, 100, 40},  // halves to even
                        {2, 1522.5, 622.5, 102, 42},
                        {1, 1500, 600, 100, 40}};  // the system printer: 15 as well
  for (const Case& c : cases) {
    PlotOn t(c.kind);
    t.plot.pfloodfill(c.xTwips / 56.7, c.yTwips / 56.7, 255, 65280);
    const std::vector<std::string> expected = {
        "FillStyle 0", "FillColor 65280",
        "FloodFill pixel " + std::to_string(c.px) + " " + std::to_string(c.py) +
            " border 255 fillstyle 0 fillcolor 65280 | fore 0 width 1 mode 13",
        "FillStyle 1", "FillColor 0"};
    EXPECT_EQ(t.rec.Log(), expected);
  }
}

// --- Text ------------------------------------------------------------------

TEST(PlotText, HeightRuleAndTheLastHeight) {
  PlotOn t;
  t.plot.ptext("AB", 10, 20, 10);
  EXPECT_EQ(Access::lastHeight(t.plot), 10);
  t.plot.ptext("AB", 10, 20, 0);
  EXPECT_EQ(Entries(t.rec, "FontSize"), (std::vector<std::string>{"FontSize 10", "FontSize 10"}));
  EXPECT_EQ(Access::lastHeight(t.plot), 10);
  // The value form applies a height only when it changes.
  t.rec.ClearLog();
  t.plot.pformvalue(1.5, 10, 20, "0.0", 0);
  t.plot.pformvalue(1.5, 10, 20, "0.0", 10);
  EXPECT_TRUE(Entries(t.rec, "FontSize").empty());
  t.plot.pformvalue(1.5, 10, 20, "0.0", 12);
  EXPECT_EQ(Entries(t.rec, "FontSize"), std::vector<std::string>{"FontSize 12"});
  EXPECT_EQ(Access::lastHeight(t.plot), 12);
}

TEST(PlotText, FontSizeLimits) {
  struct Case {
    int kind;
    double xnlg, th;
    const char* logged;
  };
  const Case cases[] = {{2, 1, 2, "FontSize 3"},     {1, 1, 2, "FontSize 2"},
                        {1, 1, 0.5, "FontSize 1"},   {2, 2, 2, "FontSize 4"},
                        {1, 1.5, 7, "FontSize 10.5"}, {3, 1, 2, "FontSize 2"}};
  for (const Case& c : cases) {
    PlotOn t(c.kind, 0, 0, c.xnlg, c.xnlg);
    t.plot.ptheight(c.th);
    EXPECT_EQ(t.rec.Log(), std::vector<std::string>{c.logged});
  }
}

TEST(PlotText, TextAtItsBaselineWithTheBoxBehindIt) {
  PlotOn t;
  t.plot.ptext("AB", 10, 20, 10);
  EXPECT_EQ(t.rec.Log(),
            (std::vector<std::string>{"FontSize 10", "CurrentX 567", "CurrentY 974",
                                      "Print \"AB\" at 567 974 size 10 | fore 0 width 1 mode 13"}));
  // On the printer the box is white; on the screen in the back colour.
  PlotOn printer(1);
  printer.plot.pclear(1);
  printer.plot.ptext("AB", 10, 20, 10);
  EXPECT_EQ(ValueAfter(Entries(printer.rec, "FilledBox").at(0), "color"), "16777215");
  PlotOn screen;
  screen.rec.SetBackColor(12345);
  screen.plot.pclear(1);
  screen.plot.ptext("AB", 10, 20, 10);
  EXPECT_EQ(ValueAfter(Entries(screen.rec, "FilledBox").at(0), "color"), "12345");
  EXPECT_EQ(screen.rec.Log().back(), "DrawMode 1");
}

TEST(PlotText, CentredAndRightAlignedTexts) {
  PlotOn t;
  t.plot.pclear(1);
  t.plot.ptextC("AB", 10, 30, 20, 10);  // width 200 twips, centre cx(20) = 1134
  EXPECT_EQ(Entries(t.rec, "CurrentX"), std::vector<std::string>{"CurrentX 1034"});
  Seg box = SegOf(Entries(t.rec, "FilledBox").at(0));
  EXPECT_NEAR((box.x1 + box.x2) / 2, 1134, kTol);
  EXPECT_NEAR(box.x2 - box.x1, 200, kTol);

  PlotOn r;
  r.plot.pclear(1);
  r.plot.ptextRt("가A", 30, 20, 10);  // 3 bytes: 300 twips, ends at 1701
  EXPECT_EQ(Entries(r.rec, "CurrentX"), std::vector<std::string>{"CurrentX 1401"});
  box = SegOf(Entries(r.rec, "FilledBox").at(0));
  EXPECT_NEAR(box.x1, 1401, kTol);
  EXPECT_NEAR(box.x2, 1701, kTol);
}

TEST(PlotText, VerticalTextOneCharacterALine) {
  PlotOn t;
  t.plot.pvtext("가나다", 10, 20, 5, 0, 10);
  EXPECT_EQ(Entries(t.rec, "FontSize"),
            (std::vector<std::string>{"FontSize 9", "FontSize 9", "FontSize 9"}));
  // 5 page mm apart towards growing world y; tops 0.8 x 180 twips above.
  EXPECT_EQ(Entries(t.rec, "CurrentY"),
            (std::vector<std::string>{"CurrentY 990", "CurrentY 1273.5", "CurrentY 1557"}));
  std::vector<std::string> prints = Entries(t.rec, "Print");
  ASSERT_EQ(prints.size(), 3u);
  EXPECT_TRUE(StartsWith(prints[0], "Print \"가\" at 567 990"));
  EXPECT_TRUE(StartsWith(prints[2], "Print \"다\" at 567 1557"));
  EXPECT_NEAR(t.plot.LastX(), 10, 1e-9);
  EXPECT_NEAR(t.plot.LastY(), 30, 1e-9);

  // Height 1 prints at the last height.
  PlotOn last;
  last.plot.ptext("A", 0, 0, 7);
  last.rec.ClearLog();
  last.plot.pvtext("A", 10, 20, 5, 0, 1);
  EXPECT_EQ(Entries(last.rec, "FontSize"), std::vector<std::string>{"FontSize 7"});
}

TEST(PlotText, FontAndStyle) {
  PlotOn t;
  t.plot.ChangeFont("굴림체");
  EXPECT_TRUE(t.rec.Log().empty());
  t.plot.ChangeFont("바탕");
  t.plot.ChangeFont("바탕");
  EXPECT_EQ(t.rec.Log(), std::vector<std::string>{"FontName 바탕"});

  struct Case {
    const char* text;
    const char* bold;
  };
  for (const Case& c : {Case{"true", "FontBold 1"}, Case{"T", "FontBold 1"},
                        Case{"to", "FontBold 1"}, Case{"False", "FontBold 0"},
                        Case{"", "FontBold 0"}, Case{"yes", "FontBold 0"}}) {
    t.rec.ClearLog();
    t.plot.ChangeFontStyle(1, c.text);
    EXPECT_EQ(t.rec.Log(), std::vector<std::string>{c.bold}) << c.text;
  }
  t.rec.ClearLog();
  t.plot.ChangeFontStyle(2, "t");
  t.plot.ChangeFontStyle(3, "t");
  t.plot.ChangeFontStyle(4, "t");
  t.plot.ChangeFontStyle(5, "t");
  t.plot.ChangeFontStyle(0, "true");
  EXPECT_EQ(t.rec.Log(),
            (std::vector<std::string>{"FontItalic 1", "FontStrikethru 1", "FontUnderline 1",
                                      "FontBold 0", "FontItalic 0", "FontStrikethru 0",
                                      "FontUnderline 0"}));
}

TEST(PlotText, TurnedTextThroughTheLogicalFont) {
  PlotOn t;
  t.plot.ptextR("AB", 10, 20, 90, 10);
  // 567 / 15 = 37.8 and 1134 / 15 = 75.6 pixels; 96 x 10 / 72 = 13.
  EXPECT_EQ(t.rec.Log(),
            (std::vector<std::string>{
                "FontSize 10",
                "TextOut pixel 38 76 \"AB\" height 13 weight 400 escapement 900 charset 1 face "
                "굴림체 | fore 0 width 1 mode 13"}));
  EXPECT_EQ(t.rec.FontName(), "굴림체");

  // On the printer an empty line comes first; a face given is used only for
  // the turned text.
  PlotOn p(1);
  p.plot.ptextR("한글", 10, 20, 45.05, 12, "바탕");
  EXPECT_EQ(p.rec.Log()[1], "EmptyLine");
  EXPECT_EQ(p.rec.Log()[2],
            "TextOut pixel 38 76 \"한글\" height 16 weight 400 escapement 450 charset 1 face 바탕 "
            "| fore 0 width 1 mode 13");
  EXPECT_EQ(p.rec.FontName(), "굴림체");

  // A face name longer than the record holds is cut at a character.
  PlotOn longName;
  longName.plot.ptextR("A", 0, 0, 0, 10, "가나다라마바사아자차카타파하가나");  // 32 bytes
  EXPECT_EQ(std::strlen(Access::logFont(longName.plot).faceName), 30u);
  longName.plot.ptextR("A", 0, 0, 0, 10, std::string(40, 'x'));
  EXPECT_EQ(std::strlen(Access::logFont(longName.plot).faceName), 31u);
}

TEST(PlotText, NumberForms) {
  struct Case {
    double v;
    const char* fmt;
    const char* text;
  };
  const Case cases[] = {
      {1234.5, "#,##0.00", "1,234.50"}, {1234567, "#,##0", "1,234,567"}, {0.5, "0.00", "0.50"},
      {0.5, "#.##", ".5"},              {-3.14159, "0.0", "-3.1"},       {2.5, "0", "3"},
      {7, "000", "007"},                {0.125, "0.0#", "0.13"},         {0.1, "0.0#", "0.1"},
      {-0.001, "0.00", "0.00"},         {5, "abc", "5"},                 {2.5, "", "2.5"},
  };
  for (const Case& c : cases) {
    PlotOn t;
    t.plot.pformvalue(c.v, 10, 20, c.fmt, 0);
    ASSERT_EQ(Entries(t.rec, "Print").size(), 1u);
    EXPECT_TRUE(StartsWith(Entries(t.rec, "Print")[0], std::string("Print \"") + c.text + "\""))
        << c.fmt << " " << Entries(t.rec, "Print")[0];
  }
  PlotOn v;
  v.plot.pvalue(3.14159, 10, 20, 3, 2, 10);
  EXPECT_TRUE(StartsWith(Entries(v.rec, "Print").at(0), "Print \"  3.14\" at 567 974"));
}

// --- Grids -----------------------------------------------------------------

// World x values of the constant-x lines (vertical on the device), with
// their widths, read back through the inverse map.
struct GridLines {
  std::vector<double> sub, main;
};
GridLines XLines(const PlotOn& t) {
  GridLines g;
  for (const std::string& l : Entries(t.rec, "Line")) {
    const Seg s = SegOf(l);
    if (std::fabs(s.x1 - s.x2) > 1e-9) continue;
    const double v = Access::cxinv(t.plot, s.x1);
    (ValueAfter(l, "width") == "1" ? g.sub : g.main).push_back(v);
  }
  return g;
}

TEST(PlotGrid, LinearAxisCountsFromTheLowEdge) {
  struct Case {
    double xubot, xutop, xdiv, xdiv1;
    std::vector<double> main, sub;
  };
  const Case cases[] = {
      {0, 10, 2, 1, {0, 2, 4, 6, 8, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {0, 10, 3, 1, {0, 3, 6, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {10, 0, 2, 1, {0, 2, 4, 6, 8, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},  // reversed edges
      {0, 10, 0, 1, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},                   // no main spacing
      {0, 10, 2, -1, {0, 2, 4, 6, 8, 10}, {}},                          // no sub spacing
  };
  for (const Case& c : cases) {
    PlotOn t;
    t.plot.setBlackWhite(true);
    t.plot.pgrid(0, c.xubot, 100, c.xutop, c.xdiv, c.xdiv1, 0, 0, 50, 5, 0, 0, 0, 255, 65280);
    GridLines g = XLines(t);
    ASSERT_EQ(g.main.size(), c.main.size());
    ASSERT_EQ(g.sub.size(), c.sub.size());
    for (size_t i = 0; i < c.main.size(); ++i) EXPECT_NEAR(g.main[i], c.main[i], 1e-4);
    for (size_t i = 0; i < c.sub.size(); ++i) EXPECT_NEAR(g.sub[i], c.sub[i], 1e-4);
  }
}

TEST(PlotGrid, LinearColoursWidthsAndOrder) {
  PlotOn t;
  t.plot.setBlackWhite(true);
  t.plot.pgrid(0, 0, 100, 10, 5, 2.5, 0, 0, 50, 5, 5, 0, 0, 255, 65280);
  // Sub lines first in the sub colour and width 1, then main lines on top;
  // then the constant-y lines (main only, as ydiv1 is 0), from xubot to xutop.
  const std::vector<std::string> expected = {
      "ForeColor 65280", "DrawWidth 1",
      "Line 1417.5 0 1417.5 2835 color 65280 | fore 65280 width 1 mode 13",
      "Line 2835 0 2835 2835 color 65280 | fore 65280 width 1 mode 13",
      "Line 4252.5 0 4252.5 2835 color 65280 | fore 65280 width 1 mode 13",
      "ForeColor 255", "DrawWidth 2",
      "Line 0 0 0 2835 color 255 | fore 255 width 2 mode 13",
      "Line 2835 0 2835 2835 color 255 | fore 255 width 2 mode 13",
      "Line 5670 0 5670 2835 color 255 | fore 255 width 2 mode 13",
      "Line 0 0 5670 0 color 255 | fore 255 width 2 mode 13",
      "Line 0 2835 5670 2835 color 255 | fore 255 width 2 mode 13"};
  EXPECT_EQ(t.rec.Log(), expected);
}

TEST(PlotGrid, LogarithmicAxisDecades) {
  PlotOn t;
  t.plot.setBlackWhite(true);
  t.plot.pgrid(0, 1, 90, 1000, 1, 0.5, 0, 0, 50, 5, 0, 0, 2, 255, 65280);
  // Per decade: the decade line and the main lines d..9d in the main colour,
  // then the sub lines 1.5d..10d in the sub colour.
  std::vector<double> main, sub;
  for (double d : {1.0, 10.0, 100.0}) {
    main.push_back(d);
    for (int j = 1; j <= 9; ++j) main.push_back(j * d);
    for (int j = 1; j <= 18; ++j) sub.push_back(d + j * 0.5 * d);
  }
  GridLines g = XLines(t);
  ASSERT_EQ(g.main.size(), main.size());
  ASSERT_EQ(g.sub.size(), sub.size());
  for (size_t i = 0; i < main.size(); ++i) EXPECT_NEAR(g.main[i] / main[i], 1, 2e-5) << i;
  for (size_t i = 0; i < sub.size(); ++i) EXPECT_NEAR(g.sub[i] / sub[i], 1, 2e-5) << i;
  // Within a decade the sub lines follow the main lines.
  std::vector<std::string> colours = Entries(t.rec, "ForeColor");
  EXPECT_EQ(colours.size(), 6u);
  EXPECT_EQ(colours[0], "ForeColor 255");
  EXPECT_EQ(colours[1], "ForeColor 65280");

  // A logarithmic axis needs positive edges; the other axis is still drawn.
  MessageLog msgs;
  PlotOn bad;
  bad.plot.pgrid(0, -1, 90, 1000, 1, 0.5, 0, 0, 50, 5, 1, 0, 2, 255, 65280);
  std::vector<Seg> lines = Segs(bad.rec);
  ASSERT_EQ(lines.size(), 6u);  // the constant-y lines at y = 0..5 only
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_NEAR(lines[i].y1, 567.0 * i, kTol);
  for (const Seg& s : lines) EXPECT_EQ(s.y1, s.y2);
}

// --- Colours and pages -----------------------------------------------------

TEST(PlotColours, ChangeColorUnderTheColourFlag) {
  PlotOn bw;  // colours not allowed
  bw.plot.ChangeColor(255, 1);
  EXPECT_EQ(bw.rec.Log(), std::vector<std::string>{"ForeColor 0"});
  EXPECT_EQ(bw.rec.BackColor(), 16777215u);

  PlotOn c;
  c.plot.setBlackWhite(true);
  c.plot.ChangeColor(0, 1);  // both records start black
  c.plot.ChangeColor(0, 2);
  c.plot.ChangeColor(255, 3);
  EXPECT_TRUE(c.rec.Log().empty());
  c.plot.ChangeColor(255, 2);
  c.plot.ChangeColor(255, 2);
  c.plot.ChangeColor(65280, 1);
  EXPECT_EQ(c.rec.Log(), (std::vector<std::string>{"ForeColor 255", "BackColor 65280"}));
  EXPECT_EQ(Access::foreColor(c.plot), 255u);
  EXPECT_EQ(Access::backColor(c.plot), 65280u);
}

TEST(PlotPages, PageCommandsByKind) {
  struct Case {
    int kind;
    const char* member;
    std::vector<std::string> log;
    size_t boxes;
  };
  const Case cases[] = {
      {1, "SkipPage", {"EndDoc"}, 0},   {1, "SkipPage1", {"NewPage"}, 0},
      {1, "EndPlot", {"EndDoc"}, 0},    {1, "Clear", {"EndDoc"}, 0},
      {2, "SkipPage", {}, 1},           {2, "SkipPage1", {}, 1},
      {2, "EndPlot", {}, 0},            {2, "Clear", {"Cls"}, 0},
      {3, "SkipPage", {}, 0},           {3, "SkipPage1", {}, 0},
      {3, "EndPlot", {}, 0},            {3, "Clear", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.member);
    MessageLog msgs;
    PlotOn t(c.kind);
    ASSERT_TRUE(CallPlotMember(t.plot, c.member, {}, nullptr).ok);
    EXPECT_EQ(t.rec.Log(), c.log);
    EXPECT_EQ(msgs.Texts(), std::vector<std::string>(c.boxes, "Preceed to Next Page ? "));
  }
}

// --- Pictures --------------------------------------------------------------

TEST(PlotPictures, PrintPictureScalesFromPictureUnits) {
  struct Case {
    double per;
    const char* paint;
  };
  for (const Case& c : {Case{0, "PaintPicture at 567 1134 size 1440 720"},
                        Case{100, "PaintPicture at 567 1134 size 1440 720"},
                        Case{50, "PaintPicture at 567 1134 size 720 360"}}) {
    PlotOn t(1);
    EXPECT_TRUE(t.plot.PrintPicture(Fixture("picture-2540x1270.pic"), 10, 20, c.per));
    EXPECT_TRUE(StartsWith(Entries(t.rec, "PaintPicture").at(0), c.paint)) << c.per;
  }
  PlotOn own;
  EXPECT_TRUE(own.plot.plotpicture(Fixture("picture-2540x1270.pic"), 10, 20));
  EXPECT_EQ(own.rec.Log(),
            (std::vector<std::string>{
                "CurrentX 567", "CurrentY 1134",
                "LoadPicture \"" + Fixture("picture-2540x1270.pic") + "\" size 2540 1270",
                "PaintPicture at 567 1134 | fore 0 width 1 mode 13"}));
  std::shared_ptr<Picture> pic = own.rec.LoadPicture(Fixture("picture-2540x1270.pic"));
  EXPECT_TRUE(own.plot.PaintPicture(pic.get(), 0, 0));
}

TEST(PlotPictures, MissingOrUnreadablePicturesDrawNothing) {
  for (const std::string& file : {Fixture("no-such.pic"), Fixture("not-a-picture.pic")}) {
    PlotOn t;
    EXPECT_FALSE(t.plot.plotpicture(file, 1, 1));
    EXPECT_FALSE(t.plot.PrintPicture(file, 1, 1, 50));
    EXPECT_TRUE(Entries(t.rec, "PaintPicture").empty());
  }
  PlotOn t;
  EXPECT_FALSE(t.plot.PaintPicture(nullptr, 1, 1));
  clsplot1 unbound;
  EXPECT_FALSE(unbound.plotpicture(Fixture("picture-2540x1270.pic"), 1, 1));
}

}  // namespace
}  // namespace kadon

// The step screen drawn on the recording target. Page scale 1 and offset 0,
// so a logged twip value / 56.7 is the page millimetre; every expected
// position below is worked out by hand from the layout of the screen.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>

#include "common/numtext.h"
#include "screen/screenp.h"
#include "tests/screen/screenlog.h"

namespace kadon {
namespace {

using screentest::Near;
using screentest::Same;
using screentest::Seg;
using screentest::Segments;
using screentest::Texts;

const Colour kBlue = Rgb(0, 0, 255);      // the wall and colour 9
const Colour kGreen2 = Rgb(0, 128, 0);    // colour 2
const Colour kDarkRed = Rgb(128, 0, 0);   // colour 4
const Colour kOlive = Rgb(128, 128, 0);   // colour 6
const Colour kLime = Rgb(0, 255, 0);      // colour 10
const Colour kCyan = Rgb(0, 255, 255);    // colour 11
const Colour kMagenta = Rgb(255, 0, 255); // colour 13
const Colour kYellow = Rgb(255, 255, 0);  // colour 14
const Colour kWhite15 = Rgb(255, 255, 255);

class ScreenTest : public ::testing::Test {
protected:
  void SetUp() override {
    plot.pinitialize(0, 0, 1, 1, 2, &rec);
    plot.GetPrinterMode(true);
    rec.ClearLog();
  }
  // A test window: page x = 100 * world x, page y = 10 * depth, so a wall
  // 10 m deep spans page y 0 to 100.
  void TestWindow() { plot.pwindow(0, 0, 100, 1, 0, 0, 100, -10, 0); }

  RecordingTarget rec;
  clsplot1 plot;
};

// The section of the worked example: layer tops 0 and 4 m, ground water at
// 2 m (retained side) and 5 m (excavation side), excavation at 3 m, a strut
// at 2 m, an anchor at 2.5 m and 30 degrees, a slab at 6 m, an inner wall
// from 5 to 8 m.
SectionView WorkedSection() {
  SectionView s;
  s.LayerTops = {0, 0, 4};
  s.WallSideWaterLevel = 2;
  s.ExcavationSideWaterLevel = 5;
  s.ExcavationDepth = 3;
  s.FillLevel = -1;
  s.Struts = {{}, {2, 0, true}};
  s.Anchors = {{}, {2.5f, 30, true}};
  s.Slabs = {{}, {6, 0, true}};
  s.InnerWalls = {{}, {5, 8, true}};
  return s;
}

struct Expected {
  double x1, y1, x2, y2;
  Colour colour;
  int width;
};

TEST_F(ScreenTest, SectionPanelDrawsItsItemsInOrderColourAndWidth) {
  TestWindow();
  // D = 10, V = 12, Wd = 0.8, xc = 0.25 (page x 25). A mark stroke is
  // 0.01 Wd = 0.8 mm wide and 0.01 V = 0.12 m = 1.2 mm deep.
  DrawSectionPanel(plot, WorkedSection(), 10, 0.25, 12, 0.8);
  const std::vector<Expected> want = {
      {25, 0, 25, 100, kBlue, 1},  // the wall
      // layer 1 top at 0: line to xc + 0.2 Wd, marks at 33.8, 36.2, 38.6
      {25, 0, 41, 0, kMagenta, 1},
      {33.8, 0, 33.0, 1.2, kMagenta, 1}, {36.2, 0, 35.4, 1.2, kMagenta, 1},
      {38.6, 0, 37.8, 1.2, kMagenta, 1}, {33.8, 0, 34.6, 1.2, kMagenta, 1},
      {36.2, 0, 37.0, 1.2, kMagenta, 1}, {38.6, 0, 39.4, 1.2, kMagenta, 1},
      // layer 2 top at 4 m
      {25, 40, 41, 40, kYellow, 1},
      {33.8, 40, 33.0, 41.2, kYellow, 1}, {36.2, 40, 35.4, 41.2, kYellow, 1},
      {38.6, 40, 37.8, 41.2, kYellow, 1}, {33.8, 40, 34.6, 41.2, kYellow, 1},
      {36.2, 40, 37.0, 41.2, kYellow, 1}, {38.6, 40, 39.4, 41.2, kYellow, 1},
      // retained-side water at 2 m, its triangle at xc + 0.1 Wd = 33
      {25, 20, 41, 20, kBlue, 1},
      {33, 20, 32.2, 18.8, kBlue, 1}, {32.2, 18.8, 33.8, 18.8, kBlue, 1},
      {33.8, 18.8, 33, 20, kBlue, 1},
      // excavation-side water at 5 m, triangle at 17
      {25, 50, 9, 50, kBlue, 1},
      {17, 50, 16.2, 48.8, kBlue, 1}, {16.2, 48.8, 17.8, 48.8, kBlue, 1},
      {17.8, 48.8, 17, 50, kBlue, 1},
      // excavation at 3 m, marks at 16.2, 13.8, 11.4 (right strokes first)
      {25, 30, 9, 30, kMagenta, 1},
      {16.2, 30, 17.0, 31.2, kMagenta, 1}, {13.8, 30, 14.6, 31.2, kMagenta, 1},
      {11.4, 30, 12.2, 31.2, kMagenta, 1}, {16.2, 30, 15.4, 31.2, kMagenta, 1},
      {13.8, 30, 13.0, 31.2, kMagenta, 1}, {11.4, 30, 10.6, 31.2, kMagenta, 1},
      // strut at 2 m: point strokes 0.011 V = 0.132 m up and down
      {25, 20, 9, 20, kDarkRed, 1},
      {25, 20, 24.2, 18.68, kDarkRed, 1}, {25, 20, 24.2, 21.32, kDarkRed, 1},
      // anchor at 2.5 m, 30 degrees: drop 0.2 V tan(30 * 3.1415 / 180)
      // = 2.4 * 0.5773297 = 1.38559 m
      {23.4, 25, 41, 38.8559, kDarkRed, 1},
      // slab at 6 m and inner wall 5..8 m, 0.008 Wd off the wall, width 3
      {24.36, 60, 9, 60, kOlive, 3},
      {24.36, 50, 24.36, 80, kOlive, 3},
  };
  const std::vector<Seg> got = Segments(rec);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("segment " + std::to_string(i + 1));
    EXPECT_TRUE(Same(got[i], want[i].x1, want[i].y1, want[i].x2, want[i].y2))
        << got[i].x1 << " " << got[i].y1 << " " << got[i].x2 << " " << got[i].y2;
    EXPECT_EQ(got[i].colour, want[i].colour);
    EXPECT_EQ(got[i].width, want[i].width);
  }
  // The view leaves colour 6 in force for the diagram's texts.
  plot.ptext("after", 0.1, 0, 8);
  EXPECT_EQ(Texts(rec).back().fore, kOlive);
}

// The layer lines: full-width lines starting at the wall to its right.
std::vector<Seg> LevelLines(const std::vector<Seg>& segs, double fromX, double toX) {
  std::vector<Seg> out;
  for (const Seg& s : segs) {
    if (Near(s.x1, fromX) && Near(s.x2, toX) && Near(s.y1, s.y2)) out.push_back(s);
  }
  return out;
}

struct SectionCase {
  const char* name;
  std::function<void(SectionView&)> change;
  double D;
  std::function<void(const std::vector<Seg>&)> check;
};

TEST_F(ScreenTest, SectionPanelCases) {
  const std::vector<SectionCase> cases = {
      {"a layer top below the wall bottom stops the layers; one at the bottom is drawn",
       [](SectionView& s) { s.LayerTops = {0, 0, 4, 10, 12, 6}; }, 10,
       [](const std::vector<Seg>& g) {
         // layer lines right of the wall in layer colours: 0, 4 and 10 m
         std::vector<double> depths;
         for (const Seg& s : LevelLines(g, 25, 41)) {
           if (s.colour == kMagenta || s.colour == kYellow) depths.push_back(s.y1 / 10);
         }
         ASSERT_EQ(depths.size(), 3u);
         EXPECT_TRUE(Near(depths[2], 10));
       }},
      {"only the first layer top is in colour 13",
       [](SectionView& s) { s.LayerTops = {0, 0, 4, 6}; }, 10,
       [](const std::vector<Seg>& g) {
         std::vector<Colour> colours;
         for (const Seg& s : LevelLines(g, 25, 41)) {
           if (s.colour == kMagenta || s.colour == kYellow) colours.push_back(s.colour);
         }
         EXPECT_EQ(colours, (std::vector<Colour>{kMagenta, kYellow, kYellow}));
       }},
      {"no fill draws no fill line",
       [](SectionView& s) { s.FillLevel = -1; }, 10,
       [](const std::vector<Seg>& g) {
         for (const Seg& s : g) EXPECT_NE(s.colour, kLime);
       }},
      {"a fill at 0 is drawn at the top",
       [](SectionView& s) { s.FillLevel = 0; }, 10,
       [](const std::vector<Seg>& g) {
         int fills = 0;
         for (const Seg& s : g) {
           if (s.colour != kLime) continue;
           ++fills;
           EXPECT_TRUE(Same(s, 25, 0, 41, 0));
           EXPECT_EQ(s.width, 1);
         }
         EXPECT_EQ(fills, 1);
       }},
      {"both water levels and triangles are drawn without ground-water data",
       [](SectionView& s) {
         s.WallSideWaterLevel = 0;
         s.ExcavationSideWaterLevel = 0;
       },
       10,
       [](const std::vector<Seg>& g) {
         // at depth 0: one line to each side of the wall in colour 9
         int right = 0, left = 0;
         for (const Seg& s : LevelLines(g, 25, 41)) right += s.colour == kBlue && Near(s.y1, 0);
         for (const Seg& s : LevelLines(g, 25, 9)) left += s.colour == kBlue && Near(s.y1, 0);
         EXPECT_EQ(right, 1);
         EXPECT_EQ(left, 1);
         int water = 0;
         for (const Seg& s : g) water += s.colour == kBlue ? 1 : 0;
         EXPECT_EQ(water, 1 + 8);  // the wall, two lines and two triangles of three
       }},
      {"a water-pressure diagram starting at 0 leaves the mark at the wall-side level",
       [](SectionView& s) { s.WaterPressureFirstDepth = 0; }, 10,
       [](const std::vector<Seg>& g) {
         bool at2 = false;
         for (const Seg& s : LevelLines(g, 25, 41)) at2 = at2 || (s.colour == kBlue && Near(s.y1, 20));
         EXPECT_TRUE(at2);
       }},
      {"a water-pressure diagram starting at 7 m moves the retained-side mark",
       [](SectionView& s) { s.WaterPressureFirstDepth = 7; }, 10,
       [](const std::vector<Seg>& g) {
         int at7 = 0, at2 = 0;
         for (const Seg& s : LevelLines(g, 25, 41)) {
           if (s.colour != kBlue) continue;
           at7 += Near(s.y1, 70) ? 1 : 0;
           at2 += Near(s.y1, 20) ? 1 : 0;
         }
         EXPECT_EQ(at7, 1);
         EXPECT_EQ(at2, 0);
       }},
      {"supports and inner walls not in place are not drawn",
       [](SectionView& s) {
         s.Struts[1].InPlace = false;
         s.Anchors[1].InPlace = false;
         s.Slabs[1].InPlace = false;
         s.InnerWalls[1].InPlace = false;
       },
       10,
       [](const std::vector<Seg>& g) {
         for (const Seg& s : g) {
           EXPECT_NE(s.colour, kDarkRed);
           EXPECT_NE(s.colour, kOlive);
         }
       }},
      {"an anchor at 0 degrees is horizontal",
       [](SectionView& s) { s.Anchors[1].Angle = 0; }, 10,
       [](const std::vector<Seg>& g) {
         int anchors = 0;
         for (const Seg& s : g) {
           if (s.colour == kDarkRed && Near(s.x1, 23.4)) {
             ++anchors;
             EXPECT_TRUE(Same(s, 23.4, 25, 41, 25));
           }
         }
         EXPECT_EQ(anchors, 1);
       }},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    rec.ClearLog();
    TestWindow();
    SectionView s = WorkedSection();
    c.change(s);
    DrawSectionPanel(plot, s, c.D, 0.25, 1.2 * c.D, 0.8);
    c.check(Segments(rec));
  }
}

TEST_F(ScreenTest, AnchorDropGrowsWithTheWallDepthNotItsLength) {
  // Drop = 0.2 V tan(a) with V = 1.2 D, in metres of depth: at 45 degrees
  // (tan(45 * 3.1415 / 180) = 0.9999537) a wall of 10 m drops 2.39989 m, one
  // of 20 m twice that. The window maps 10 m to 100 mm in both cases.
  for (double D : {10.0, 20.0}) {
    rec.ClearLog();
    plot.pwindow(0, 0, 100, 1, 0, 0, 100, -10, 0);
    SectionView s = WorkedSection();
    s.Anchors[1].Angle = 45;
    DrawSectionPanel(plot, s, D, 0.25, 1.2 * D, 0.8);
    for (const Seg& g : Segments(rec)) {
      if (g.colour == kDarkRed && Near(g.x1, 23.4)) {
        EXPECT_NEAR((g.y2 - g.y1) / 10, 2.39989 * D / 10, 0.0002) << D;
      }
    }
  }
}

// Nodes at the given depths and displacements; pressures as given.
struct Wall {
  std::vector<WallNode> nodes{1};
  std::vector<ActiveSideNode> active{1};
  std::vector<ElementResult> elements{1};

  Wall(std::vector<float> depths, std::vector<float> disp = {}, std::vector<float> press = {}) {
    for (size_t i = 0; i < depths.size(); ++i) {
      WallNode n;
      n.Depth = depths[i];
      n.Disp = i < disp.size() ? disp[i] : 0;
      nodes.push_back(n);
      ActiveSideNode a;
      a.FinalPressure = i < press.size() ? press[i] : 0;
      active.push_back(a);
      elements.push_back(ElementResult{});
    }
  }
  void Element(int i, float st, float sb, float mt, float mb) {
    ElementResult& e = elements[static_cast<size_t>(i)];
    e.ShearTop = st;
    e.ShearBottom = sb;
    e.MomentTop = mt;
    e.MomentBottom = mb;
  }
  StepResultsView View() const {
    StepResultsView v;
    v.NodeCount = static_cast<int>(nodes.size()) - 1;
    v.Nodes = nodes;
    v.ActiveSide = active;
    v.Elements = elements;
    return v;
  }
};

std::vector<Seg> OfColour(const std::vector<Seg>& segs, Colour c) {
  std::vector<Seg> out;
  for (const Seg& s : segs) {
    if (s.colour == c) out.push_back(s);
  }
  return out;
}

TEST_F(ScreenTest, NodeDiagramsRunFromTheTopToTheWallBottomOnTheRight) {
  TestWindow();
  // Pressures 0, 2, -4 at 0, 5, 10 m: m = 4, r = 0.07 * 0.8 / 4 = 0.014
  // world x per unit, 1.4 mm on this page.
  Wall w({0, 5, 10}, {}, {0, 2, -4});
  DrawPressurePanel(plot, w.View(), " (t", 0.25, 12, 0.8);
  const std::vector<Seg> curve = OfColour(Segments(rec), kCyan);
  ASSERT_EQ(curve.size(), 4u);
  EXPECT_TRUE(Same(curve[0], 25, 0, 25, 0));
  EXPECT_TRUE(Same(curve[1], 25, 0, 27.8, 50));
  EXPECT_TRUE(Same(curve[2], 27.8, 50, 19.4, 100));
  EXPECT_TRUE(Same(curve[3], 19.4, 100, 25, 100));  // closing to (xc, -D)
  for (const Seg& s : curve) EXPECT_EQ(s.width, 1);
  const auto texts = Texts(rec);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Pressure");
  EXPECT_EQ(texts[1].text, "Max P =  4.00  (t/m2)");
  // The maxima text starts 0.05 Wd = 0.04 left of the wall line.
  EXPECT_TRUE(Near(texts[1].x, 21, 0.01));
}

TEST_F(ScreenTest, ElementDiagramsStepAtNodesAndPointLeftForPositiveValues) {
  TestWindow();
  // Shears: element 1 (0..5 m) 3 and -1, element 2 (5..10 m) 2 and 6:
  // m = 6, r = 0.056 / 6; on the page 100 r = 0.9333 mm per unit.
  Wall w({0, 5, 10});
  w.Element(1, 3, -1, 0, 0);
  w.Element(2, 2, 6, 0, 0);
  DrawShearPanel(plot, w.View(), " (t", 0.25, 12, 0.8);
  const std::vector<Seg> curve = OfColour(Segments(rec), kCyan);
  ASSERT_EQ(curve.size(), 5u);
  EXPECT_TRUE(Same(curve[0], 25, 0, 22.2, 0));              // to element 1's top value
  EXPECT_TRUE(Same(curve[1], 22.2, 0, 25.93333, 50));       // along element 1
  EXPECT_TRUE(Same(curve[2], 25.93333, 50, 23.13333, 50));  // the step at node 2
  EXPECT_TRUE(Same(curve[3], 23.13333, 50, 19.4, 100));     // along element 2
  EXPECT_TRUE(Same(curve[4], 19.4, 100, 25, 100));          // closing
  EXPECT_EQ(Texts(rec)[1].text, "Max S =  6.00  (t)");
}

struct DiagramCase {
  const char* name;
  std::function<void(clsplot1&, const StepResultsView&, const std::string&)> draw;
  Wall wall;
  std::string label;
  std::string maxima;
  bool onWall;  // the whole curve lies on the wall line
};

TEST_F(ScreenTest, DiagramScalesAndLabels) {
  Wall still({0, 5, 10});
  Wall smallMoments({0, 5, 10});
  smallMoments.Element(1, 0, 0, 0.05f, -0.02f);
  smallMoments.Element(2, 0, 0, -0.09f, 0.03f);
  Wall moments({0, 5, 10});
  moments.Element(1, 0, 0, 1, -12.345f);
  const std::vector<DiagramCase> cases = {
      {"nothing has moved",
       [](clsplot1& p, const StepResultsView& v, const std::string&) {
         DrawDisplacementPanel(p, v, MeasuredOverlay{}, -1, 0.25, 12, 0.8);
       },
       still, " (t", "Max D =" + FmtN(0.001, 3, 1) + " mm", true},
      {"all moments below 0.1",
       [](clsplot1& p, const StepResultsView& v, const std::string& l) {
         DrawMomentPanel(p, v, l, 0.25, 12, 0.8);
       },
       smallMoments, " (t", "Max M =" + FmtN(0.1, 3, 2) + "  (tm)", false},
      {"SI moments", [](clsplot1& p, const StepResultsView& v, const std::string& l) {
         DrawMomentPanel(p, v, l, 0.25, 12, 0.8);
       },
       moments, "(kN", "Max M = 12.35 (kNm)", false},
      {"all pressures 0",
       [](clsplot1& p, const StepResultsView& v, const std::string& l) {
         DrawPressurePanel(p, v, l, 0.25, 12, 0.8);
       },
       still, "(kN", "Max P =" + FmtN(0.1, 3, 2) + " (kN/m2)", true},
  };
  for (const DiagramCase& c : cases) {
    SCOPED_TRACE(c.name);
    rec.ClearLog();
    TestWindow();
    c.draw(plot, c.wall.View(), c.label);
    const auto texts = Texts(rec);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, c.maxima);
    const std::vector<Seg> curve = OfColour(Segments(rec), kCyan);
    ASSERT_FALSE(curve.empty());
    EXPECT_TRUE(Same(curve.front(), 25, 0, curve.front().x2, curve.front().y2));
    EXPECT_TRUE(Near(curve.back().x2, 25) && Near(curve.back().y2, 100));
    if (c.onWall) {
      for (const Seg& s : curve) EXPECT_TRUE(Near(s.x1, 25) && Near(s.x2, 25));  // on the wall
    }
  }
  // Moments below 0.1 stay small: 0.09 is drawn 0.09 * 0.056 / 0.1 left.
  rec.ClearLog();
  TestWindow();
  DrawMomentPanel(plot, smallMoments.View(), " (t", 0.25, 12, 0.8);
  const std::vector<Seg> curve = OfColour(Segments(rec), kCyan);
  EXPECT_TRUE(Near(curve[2].x2, 25 + 100 * 0.09 * 0.056 / 0.1));
}

TEST_F(ScreenTest, DisplacementsPointRight) {
  TestWindow();
  Wall w({0, 5, 10}, {0, 0.002f, 0.004f});
  DrawDisplacementPanel(plot, w.View(), MeasuredOverlay{}, -1, 0.25, 12, 0.8);
  // m = 0.004, r = 14: 0.004 m lies 0.056 = 5.6 mm right of the wall.
  const std::vector<Seg> curve = OfColour(Segments(rec), kCyan);
  ASSERT_EQ(curve.size(), 4u);
  EXPECT_TRUE(Same(curve[2], 27.8, 50, 30.6, 100));
  EXPECT_EQ(Texts(rec)[1].text, "Max D =  4.0 mm");
}

struct OverlayCase {
  const char* name;
  MeasuredSets sets;
  bool haveSets;
  double step;
  MeasuredOverlay limits;
  std::vector<std::array<double, 4>> white;  // expected white segments (colour, width unused)
  size_t count;                 // expected number when `white` is empty
};

std::vector<MeasuredPoint> Points(std::vector<std::pair<float, float>> pts) {
  std::vector<MeasuredPoint> out(1);
  for (auto [d, v] : pts) out.push_back({d, v});
  return out;
}

TEST_F(ScreenTest, MeasuredOverlay) {
  // Computed displacements 0, -0.001, -0.004 at 0, 5, 10 m: m = 0.004 and
  // r = 0.056 / 0.004 = 14 world x per metre: 1 mm measured = 1.4 mm page.
  Wall w({0, 5, 10}, {0, -0.001f, -0.004f});
  std::vector<MeasuredPoint> hundred(1);
  for (int k = 1; k <= 100; ++k) hundred.push_back({0.1f * k, 0.001f});
  const MeasuredOverlay runner{nullptr, 1, 60, 80};
  const std::vector<OverlayCase> cases = {
      {"first point at 0.5 m starts with a vertical segment; cut after the first point "
       "below the wall",
       {{}, Points({{0.5f, 0.002f}, {3, 0.004f}, {12, 0.001f}, {4, 0.003f}})}, true, 1,
       runner,
       {{27.8, 0, 27.8, 5}, {27.8, 5, 30.6, 30}, {30.6, 30, 26.4, 120}}, 0},
      {"cut at a later point of depth 0",
       {{}, Points({{1, 0.001f}, {2, 0.002f}, {0, 0.003f}, {3, 0.001f}})}, true, 1, runner,
       {{26.4, 0, 26.4, 10}, {26.4, 10, 27.8, 20}}, 0},
      {"stops after point 80", {{}, hundred}, true, 1, runner, {}, 80},
      {"a negative step draws nothing", {{}, hundred}, true, -1, runner, {}, 0},
      {"a step above 60 draws nothing", {{}, hundred}, true, 61, runner, {}, 0},
      {"an empty table draws one zero-length segment at the top", {}, false, 3, runner,
       {{25, 0, 25, 0}}, 0},
      {"the viewer's limits: step 0 and 200 points a set", {hundred}, true, 0,
       MeasuredOverlay{nullptr, 0, 100, 200}, {}, 100},
  };
  for (const OverlayCase& c : cases) {
    SCOPED_TRACE(c.name);
    rec.ClearLog();
    TestWindow();
    MeasuredOverlay m = c.limits;
    m.Sets = c.haveSets ? &c.sets : nullptr;
    DrawDisplacementPanel(plot, w.View(), m, c.step, 0.25, 12, 0.8);
    const std::vector<Seg> white = OfColour(Segments(rec), kWhite15);
    if (c.white.empty()) {
      EXPECT_EQ(white.size(), c.count);
      continue;
    }
    ASSERT_EQ(white.size(), c.white.size());
    for (size_t i = 0; i < white.size(); ++i) {
      EXPECT_TRUE(Same(white[i], c.white[i][0], c.white[i][1], c.white[i][2], c.white[i][3]))
          << i << ": " << white[i].x1 << " " << white[i].y1 << " " << white[i].x2 << " "
          << white[i].y2;
      EXPECT_EQ(white[i].width, 1);
    }
  }
}

class RecordedTexts : public StepScreenTexts {
public:
  void SetFileText(const std::string& t) override { texts["file"] = t; }
  void SetProjectText(const std::string& t) override { texts["project"] = t; }
  void SetStepNoText(const std::string& t) override { texts["step"] = t; }
  void SetStepNameText(const std::string& t) override { texts["name"] = t; }
  std::map<std::string, std::string> texts;
};

StepScreen WorkedScreen(const Wall& w, double step) {
  StepScreen s;
  s.Section = WorkedSection();
  s.Results = w.View();
  s.StepNumber = step;
  s.StepName = "Excavation to 3m ";
  s.ProjectTitle = "Site a 현장";
  s.InputFilePath = "/data/Site/wall.dat";
  return s;
}

TEST_F(ScreenTest, StepScreenTextsFrameCaptionAndPanels) {
  Wall w({0, 5, 10});
  RecordedTexts texts;
  DrawStepScreen(plot, &texts, WorkedScreen(w, 3));
  EXPECT_EQ(texts.texts["file"], "/data/Site/wall.dat");  // a path keeps its case
  EXPECT_EQ(texts.texts["project"], "SITE A 현장");
  EXPECT_EQ(texts.texts["step"], "3");
  EXPECT_EQ(texts.texts["name"], "Excavation to 3m ");

  ASSERT_FALSE(rec.Log().empty());
  size_t cls = 0;
  while (cls < rec.Log().size() && rec.Log()[cls] != "Cls") ++cls;
  ASSERT_LT(cls, rec.Log().size()) << "the picture is cleared";

  const std::vector<Seg> g = Segments(rec);
  ASSERT_GE(g.size(), 7u);
  // Frame, the four dividers (W = 95.5, H = 120), the caption box.
  const std::vector<Expected> frame = {
      {0, 0, 95.5, 120, kGreen2, 2},
      {0, 60, 39.155, 60, kGreen2, 2},
      {62.075, 60, 95.5, 60, kGreen2, 2},
      {49.66, 0, 49.66, 57.97101, kGreen2, 2},
      {49.66, 63.82979, 49.66, 120, kGreen2, 2},
      {39.155, 58.53659, 61.693, 63.15789, kWhite15, 2},
  };
  for (size_t i = 0; i < frame.size(); ++i) {
    SCOPED_TRACE("frame item " + std::to_string(i));
    EXPECT_TRUE(Same(g[i], frame[i].x1, frame[i].y1, frame[i].x2, frame[i].y2))
        << g[i].x1 << " " << g[i].y1 << " " << g[i].x2 << " " << g[i].y2;
    EXPECT_EQ(g[i].colour, frame[i].colour);
    EXPECT_EQ(g[i].width, frame[i].width);
  }
  EXPECT_EQ(g[0].kind, "Box");
  EXPECT_EQ(g[5].kind, "Box");
  const auto t = Texts(rec);
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0].text, "현재STEP : 3");
  EXPECT_EQ(t[0].fore, kWhite15);

  // The four walls, in the order pressure, displacement, shear, moment:
  // upper panels show 0..10 m at page y 9.6..56.4, lower ones at
  // 69.6..116.4; xc = 0.25 and 0.75 are page x 23.875 and 71.625.
  std::vector<Seg> walls;
  for (const Seg& s : g) {
    if (s.colour == kBlue && Near(s.x1, s.x2) && s.y2 - s.y1 > 40) walls.push_back(s);
  }
  ASSERT_EQ(walls.size(), 4u);
  EXPECT_TRUE(Same(walls[0], 23.875, 9.6, 23.875, 56.4));
  EXPECT_TRUE(Same(walls[1], 71.625, 9.6, 71.625, 56.4));
  EXPECT_TRUE(Same(walls[2], 23.875, 69.6, 23.875, 116.4));
  EXPECT_TRUE(Same(walls[3], 71.625, 69.6, 71.625, 116.4));

  // Titles over each panel in colour 6, in the same order.
  std::vector<std::string> titles;
  for (const auto& x : t) {
    if (x.text.rfind("Max", 0) != 0 && x.text.rfind("현재", 0) != 0) {
      titles.push_back(x.text);
      EXPECT_EQ(x.fore, kOlive);
    }
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Pressure", "Displacement", "Shear Force",
                                              "Bending Moment"}));
}

TEST_F(ScreenTest, CaptionOfANegativeStepHasNoBlankBeforeTheMinus) {
  EXPECT_EQ(StepCaption(3), "현재STEP : 3");
  EXPECT_EQ(StepCaption(-2), "현재STEP :-2");
  Wall w({0, 5, 10});
  RecordedTexts texts;
  DrawStepScreen(plot, &texts, WorkedScreen(w, -2));
  EXPECT_EQ(Texts(rec)[0].text, "현재STEP :-2");
  EXPECT_EQ(texts.texts["step"], "-2");
}

TEST_F(ScreenTest, ViewerArgumentsFirstLayerAndMeasuredLimits) {
  // A viewer's step: layers 1 and 2 emptied by a void, so drawing starts at
  // layer 3, whose top is the ground surface in colour 13; the viewer's
  // measured table holds step 0.
  Wall w({0, 5, 10}, {0, -0.001f, -0.004f});
  StepScreen s = WorkedScreen(w, 0);
  s.Section.LayerTops = {0, 0, 2, 4, 6};
  s.Section.FirstLayer = 3;
  MeasuredSets sets = {Points({{1, 0.001f}, {2, 0.002f}})};
  s.Measured = MeasuredOverlay{&sets, 0, 100, 200};
  DrawStepScreen(plot, nullptr, s);
  std::vector<std::pair<double, Colour>> layers;
  for (const Seg& g : Segments(rec)) {
    // upper left panel: lines from the wall at 23.875 to 23.875 + 0.16 * 95.5
    if (Near(g.x1, 23.875) && Near(g.x2, 39.155) && Near(g.y1, g.y2) &&
        (g.colour == kMagenta || g.colour == kYellow) && g.y1 < 60) {
      layers.push_back({(g.y1 - 9.6) / 4.68, g.colour});
    }
  }
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_TRUE(Near(layers[0].first, 4) && layers[0].second == kMagenta);
  EXPECT_TRUE(Near(layers[1].first, 6) && layers[1].second == kYellow);
  // Step 0 lies inside the viewer's table: two white segments.
  EXPECT_EQ(OfColour(Segments(rec), kWhite15).size(), 1u + 2u);  // caption box + overlay
}

TEST_F(ScreenTest, AWallWithoutDepthDrawsOnlyFrameAndCaption) {
  Wall w({0});
  DrawStepScreen(plot, nullptr, WorkedScreen(w, 1));
  EXPECT_EQ(Segments(rec).size(), 6u);
}

}  // namespace
}  // namespace kadon

// The plotting class's set-up, coordinate maps, current point, orientation,
// printer mode, lines, shapes and markers, checked on the recording target.
// Device values are worked out by hand from 56.7 twips a page millimetre.
#include <cmath>

#include "tests/common/plottest.h"

namespace kadon {
namespace {

constexpr double kTol = 0.006;  // the log rounds twips to 0.01

const std::string kPwindowWarning =
    "Error in sub PWINDOW\\r\\n top or bottom maybe the same check and try again";
const std::string kOrientWarning = "change printer orientation at control pannel";

// --- Set-up and maps -------------------------------------------------------

TEST(PlotSetup, ScreenDefaultsMapOneWorldUnitToOnePageMillimetre) {
  RecordingTarget rec(2);
  clsplot1 p;
  p.pinitialize(0, 0, 1, 1, 2, &rec);
  EXPECT_DOUBLE_EQ(p.cx(10), 567);
  EXPECT_DOUBLE_EQ(p.cy(10), 567);
  EXPECT_EQ(p.Curxs(), 1);
  EXPECT_EQ(p.Curys(), 1);
  EXPECT_EQ(p.pKind(), 2.0f);
  // The screen gets black ink and the suite's face; no scale mode.
  EXPECT_EQ(rec.Log(), (std::vector<std::string>{"ForeColor 0", "FontName 굴림체"}));
  EXPECT_EQ(Access::fontName(p), "굴림체");
}

TEST(PlotSetup, PrinterOffsetAndScaleWithZeroScaleTakenAsOne) {
  RecordingTarget rec(1);
  clsplot1 p;
  p.pinitialize(10, 20, 0, 2, 1, &rec);
  EXPECT_DOUBLE_EQ(Access::meanScale(p), 1.5);
  EXPECT_EQ(rec.Log(), (std::vector<std::string>{"ScaleMode 1", "FontName 굴림체"}));
  EXPECT_NEAR(p.cx(0), 567, 1e-9);
  EXPECT_NEAR(p.cy(0), 1134, 1e-9);
  EXPECT_EQ(p.pKind(), 1.0f);
}

TEST(PlotSetup, KindOtherThanPrinterOrScreen) {
  MessageLog msgs;
  RecordingTarget rec(3);
  clsplot1 p;
  p.pinitialize(0, 0, 1, 1, 3, &rec);
  // Not a printer: no scale mode, black ink as on a picture.
  EXPECT_EQ(rec.Log().front(), "ForeColor 0");
  EXPECT_EQ(p.pKind(), 3.0f);
  // Not the screen: the orientation is asked for.
  p.ChangeOrint(2);
  EXPECT_EQ(msgs.Texts(), std::vector<std::string>{kOrientWarning});
  // Not a printer target: no orientation to set.
  rec.ClearLog();
  p.SetOrint(2);
  EXPECT_TRUE(rec.Log().empty());
}

TEST(PlotWindow, LinearWindowScalesAndMaps) {
  PlotOn t;
  t.plot.pwindow(20, 0, 120, 10, 200, 0, 100, 5, 0);
  EXPECT_DOUBLE_EQ(t.plot.Curxs(), 10);
  EXPECT_DOUBLE_EQ(t.plot.Curys(), -20);
  EXPECT_NEAR(t.plot.cx(5), 3969, 1e-9);  // 56.7 * (10 * 5 + 20)
  EXPECT_NEAR(t.plot.cy(5), 5670, 1e-9);  // 56.7 * (-20 * 5 + 200)
  // The inverses give the world values back.
  EXPECT_NEAR(Access::cxinv(t.plot, 3969), 5, 1e-12);
  EXPECT_NEAR(Access::cyinv(t.plot, 5670), 5, 1e-12);
}

TEST(PlotWindow, LogarithmicAxes) {
  PlotOn t;
  t.plot.pwindow(0, 1, 90, 1000, 0, 0, 1, 1, 2);  // x logarithmic, 3 decades on 90 mm
  EXPECT_NEAR(t.plot.Curxs(), 30, 1e-6);
  EXPECT_NEAR(t.plot.cx(10), 1701, 1e-4);  // one decade: 30 mm
  EXPECT_NEAR(t.plot.cy(1), 56.7, 1e-9);   // y stays linear
  EXPECT_NEAR(Access::cxinv(t.plot, 1701), 10, 1e-6);
  // A value whose ratio is not positive maps to the reference edge.
  EXPECT_NEAR(t.plot.cx(-5), 0, 1e-9);
  // Both logarithmic.
  t.plot.pwindow(10, 1, 30, 100, 50, 10, 10, 1000, 3);
  EXPECT_NEAR(t.plot.Curys(), -20, 1e-6);
  EXPECT_NEAR(t.plot.cy(100), 56.7 * 30, 1e-4);
  EXPECT_NEAR(Access::cyinv(t.plot, 56.7 * 30), 100, 1e-5);
}

TEST(PlotWindow, FailedAxisKeepsItsScaleAndWarns) {
  MessageLog msgs;
  PlotOn t;
  t.plot.pwindow(5, 3, 50, 3, 10, 0, 50, 20, 0);  // x edges equal
  EXPECT_EQ(msgs.Texts(), std::vector<std::string>{kPwindowWarning});
  EXPECT_EQ(t.plot.Curxs(), 1);                     // kept
  EXPECT_DOUBLE_EQ(t.plot.Curys(), 2);              // (50 - 10) / 20
  EXPECT_NEAR(t.plot.cx(3), 283.5, 1e-9);           // new edges: page 5 at world 3
  EXPECT_NEAR(t.plot.cy(0), 567, 1e-9);
  ASSERT_EQ(msgs.Lines().size(), 1u);
  EXPECT_NE(msgs.Lines()[0].find("\tmsgbox\texclamation ok\t"), std::string::npos);

  // A logarithmic axis with a non-positive edge fails the same way.
  t.plot.pwindow(0, -1, 90, 100, 0, 0, 1, 1, 2);
  EXPECT_EQ(msgs.Texts().size(), 2u);
  EXPECT_EQ(t.plot.Curxs(), 1);
}

TEST(PlotWindow, UnknownModeMapsEveryPointToTheOffset) {
  MessageLog msgs;
  PlotOn t(2, 10, 20, 1, 1);
  t.plot.pwindow(0, 0, 1, 1, 0, 0, 1, 1, 4);
  EXPECT_EQ(msgs.Texts(), std::vector<std::string>{kPwindowWarning});
  for (double v : {-100.0, 0.0, 7.5, 1e6}) {
    EXPECT_NEAR(t.plot.cx(v), 567, 1e-9);
    EXPECT_NEAR(t.plot.cy(v), 1134, 1e-9);
  }
}

// --- Current point ---------------------------------------------------------

TEST(PlotMoves, RelativeAndMillimetreMoves) {
  PlotOn t;
  t.plot.pmoveto(1, 1);
  t.plot.pmoverelto(2, 3);
  EXPECT_EQ(t.plot.LastX(), 3);
  EXPECT_EQ(t.plot.LastY(), 4);

  // World y up the page (negative y scale): 5 mm towards growing world y is
  // up the page, a quarter of a world unit at 20 mm a unit.
  t.plot.pwindow(100, 0, 0, 10, 200, 0, 100, 5, 0);  // x scale -10, y scale -20
  t.plot.pmovemmto(0, 0, 0, 5);
  EXPECT_NEAR(t.plot.LastY(), 0.25, 1e-12);
  EXPECT_LT(t.plot.cy(t.plot.LastY()), t.plot.cy(0));  // higher on the page
  t.plot.pmovemmto(0, 5, 0, 0);
  EXPECT_NEAR(t.plot.LastX(), 0.5, 1e-12);

  // Offsets are page millimetres before the page scale.
  PlotOn scaled(2, 0, 0, 2, 3);
  scaled.plot.pmovemmto(1, 4, 1, -6);
  EXPECT_NEAR(scaled.plot.LastX(), 5, 1e-12);
  EXPECT_NEAR(scaled.plot.LastY(), -5, 1e-12);
  EXPECT_TRUE(scaled.rec.Log().empty());  // moves draw nothing
}

TEST(PlotMoves, BeforeInitialiseEverythingMapsToTheOrigin) {
  clsplot1 p;
  EXPECT_EQ(p.cx(10), 0);
  EXPECT_EQ(p.cy(-3), 0);
  EXPECT_EQ(Access::cxinv(p, 500), 0);
  EXPECT_EQ(Access::cyinv(p, 500), 0);
  EXPECT_EQ(p.Curxs(), 1);
  EXPECT_EQ(p.pKind(), 0.0f);
  p.pmoveto(1, 2);
  p.pmoverelto(1, 1);
  EXPECT_EQ(p.LastX(), 2);
  EXPECT_EQ(p.LastY(), 3);
  p.pmovemmto(4, 5, 6, 7);  // the inverse of a zero page scale is 0
  EXPECT_EQ(p.LastX(), 0);
  EXPECT_EQ(p.LastY(), 0);
  // Drawing members draw nothing and never crash.
  p.pmoveto(1, 1);
  p.pline(0, 0, 1, 1, 2);
  p.plinerelto(1, 1, 1);
  p.pbox(0, 0, 1, 1, 1);
  p.pcircle(0, 0, 1, 0, 0, 1);
  p.pcircledot(0, 0, 1, 0, 0, 1, 1, 1);
  p.plinedot(0, 0, 1, 1, 1, 1, 1);
  p.parrow(0, 0, 1, 1, 0, 1);
  p.ticmark(0, 0, 1, 2, 1);
  p.plwidth(3);
  p.SetOrint(2);
  EXPECT_EQ(p.LastX(), 1);  // the failed lines kept the point
  EXPECT_EQ(Access::lastThick(p), 0);
}

// --- Orientation and printer mode -----------------------------------------

TEST(PlotOrientation, ChangeOrintWarnsOncePerChangeOnThePrinterOnly) {
  MessageLog msgs;
  PlotOn printer(1);
  printer.plot.ChangeOrint(2);
  printer.plot.ChangeOrint(2);
  EXPECT_EQ(msgs.Texts(), std::vector<std::string>{kOrientWarning});
  EXPECT_EQ(Access::lastOrient(printer.plot), 2);
  printer.plot.ChangeOrint(1);
  EXPECT_EQ(msgs.Texts().size(), 2u);
  EXPECT_TRUE(printer.rec.Log().empty());  // the orientation itself is not set

  PlotOn screen(2);
  screen.plot.ChangeOrint(2);
  EXPECT_EQ(msgs.Texts().size(), 2u);
  EXPECT_EQ(Access::lastOrient(screen.plot), 0);
}

TEST(PlotOrientation, SetOrintOnPrinterAndPicture) {
  PlotOn printer(1);
  for (double o : {0.5, 1.0, 1.5, 2.0, 7.0}) printer.plot.SetOrint(o);
  EXPECT_EQ(printer.rec.Log(),
            (std::vector<std::string>{"Orientation 1", "Orientation 1", "Orientation 2",
                                      "Orientation 2", "Orientation 2"}));
  PlotOn screen(2);
  screen.plot.SetOrint(2);
  EXPECT_TRUE(screen.rec.Log().empty());
}

TEST(PlotPrinterMode, Flags) {
  struct Case {
    const char* text;
    bool type;
  };
  const Case cases[] = {{"T", true}, {"t", true}, {"True", false}, {"F", false}, {"", false},
                        {" T", false}};
  clsplot1 p;
  for (const Case& c : cases) {
    p.setPrinterType(c.text);
    EXPECT_EQ(Access::printerType(p), c.type) << "[" << c.text << "]";
  }
  p.setBlackWhite(true);
  EXPECT_TRUE(Access::colorFlag(p));

  PlotOn t(1);
  t.plot.GetPrinterMode1(true);
  EXPECT_TRUE(Access::printerType(t.plot));
  EXPECT_TRUE(Access::colorFlag(t.plot));
  // The system printer has one colour plane: not a colour printer, though
  // colours stay allowed.
  t.plot.GetPrinterMode(true);
  EXPECT_FALSE(Access::printerType(t.plot));
  EXPECT_TRUE(Access::colorFlag(t.plot));
  t.plot.GetPrinterMode1(false);
  EXPECT_FALSE(Access::printerType(t.plot));
  EXPECT_FALSE(Access::colorFlag(t.plot));
}

// --- Thickness and lines ---------------------------------------------------

TEST(PlotLines, WidthIsMeanScaleTimesThicknessAtLeastOnePixel) {
  struct Case {
    double xnlg, ynlg, lw;
    const char* logged;
  };
  const Case cases[] = {
      {1, 2, 2, "DrawWidth 3"},    // mean scale 1.5
      {1, 2, 0.4, "DrawWidth 1"},  // 0.6 raised to 1
      {1, 2, -3, "DrawWidth 1"},
      {1, 1, 2.5, "DrawWidth 2"},  // halves to even
      {1, 1, 3.5, "DrawWidth 4"},
  };
  for (const Case& c : cases) {
    PlotOn t(2, 0, 0, c.xnlg, c.ynlg);
    t.plot.plwidth(c.lw);
    EXPECT_EQ(t.rec.Log(), std::vector<std::string>{c.logged}) << c.lw;
    EXPECT_EQ(Access::lastThick(t.plot), 0);  // plwidth alone leaves the cache
  }
}

TEST(PlotLines, ThicknessRuleSetsTheWidthOnlyWhenItChanges) {
  PlotOn t;
  t.plot.pline(0, 0, 1, 0, 2);
  t.plot.pline(0, 0, 1, 0, 2);
  t.plot.pline(0, 0, 1, 0, 0);
  t.plot.pline(0, 0, 1, 0, 3);
  t.plot.pline(0, 0, 1, 0, 0);
  EXPECT_EQ(Entries(t.rec, "DrawWidth"), (std::vector<std::string>{"DrawWidth 2", "DrawWidth 3"}));
  EXPECT_EQ(Entries(t.rec, "Line").size(), 5u);
  // Each line carries the width in force.
  EXPECT_EQ(ValueAfter(Entries(t.rec, "Line")[2], "width"), "2");
  EXPECT_EQ(ValueAfter(Entries(t.rec, "Line")[4], "width"), "3");

  PlotOn zero;
  zero.plot.pline(0, 0, 1, 1, 0);
  EXPECT_TRUE(Entries(zero.rec, "DrawWidth").empty());
}

TEST(PlotLines, TestColourIsGreenWhateverTheForeColour) {
  PlotOn t;
  t.rec.SetForeColor(255);
  t.plot.pline(0, 0, 10, 0, 1, true);
  t.plot.pline(0, 0, 10, 0, 1);
  std::vector<std::string> lines = Entries(t.rec, "Line");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(ValueAfter(lines[0], "color"), "32768");
  EXPECT_EQ(ValueAfter(lines[1], "color"), "255");
  EXPECT_EQ(t.plot.LastX(), 10);
  EXPECT_EQ(t.plot.LastY(), 0);
}

TEST(PlotLines, LinesFromTheCurrentPoint) {
  PlotOn t;
  t.plot.pmoveto(1, 1);
  t.plot.plinerelto(5, -2, 0);
  EXPECT_EQ(t.plot.LastX(), 6);
  EXPECT_EQ(t.plot.LastY(), -1);
  t.plot.plineto(10, 2, 0);
  t.plot.plinemmto(10, 3, 2, -4, 0);  // 3 mm right, 4 mm towards smaller y
  EXPECT_NEAR(t.plot.LastX(), 13, 1e-12);
  EXPECT_NEAR(t.plot.LastY(), -2, 1e-12);
  std::vector<Seg> s = Segs(t.rec);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_NEAR(s[0].x1, 56.7, kTol);
  EXPECT_NEAR(s[0].y1, 56.7, kTol);
  EXPECT_NEAR(s[0].x2, 340.2, kTol);
  EXPECT_NEAR(s[0].y2, -56.7, kTol);
  EXPECT_NEAR(s[1].x2, 567, kTol);
  EXPECT_NEAR(s[1].y2, 113.4, kTol);
  EXPECT_NEAR(s[2].x1, 567, kTol);
  EXPECT_NEAR(s[2].x2, 737.1, kTol);
  EXPECT_NEAR(s[2].y2, -113.4, kTol);
}

TEST(PlotLines, Polyline) {
  const std::vector<double> xs = {99, 1, 2, 3, 4};  // element 0 unused
  const std::vector<double> ys = {99, 0, 1, 0, 1};
  PlotOn t;
  t.plot.pmoveto(-1, -1);
  t.plot.ppolyline(xs, ys, 0, 1);
  t.plot.ppolyline(xs, ys, -2, 1);
  EXPECT_TRUE(t.rec.Log().empty());
  EXPECT_EQ(t.plot.LastX(), -1);

  t.plot.ppolyline(xs, ys, 4, 1);
  std::vector<Seg> s = Segs(t.rec);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_NEAR(s[0].x1, 56.7, kTol);
  EXPECT_NEAR(s[2].x2, 226.8, kTol);
  EXPECT_NEAR(s[2].y2, 56.7, kTol);
  EXPECT_EQ(t.plot.LastX(), 4);
  EXPECT_EQ(t.plot.LastY(), 1);

  // A count beyond the tables draws what they hold and keeps the point.
  t.rec.ClearLog();
  t.plot.pmoveto(-1, -1);
  t.plot.ppolyline(xs, ys, 7, 1);
  EXPECT_EQ(Segs(t.rec).size(), 3u);
  EXPECT_EQ(t.plot.LastX(), -1);
  // One point: nothing drawn, the point becomes current.
  t.rec.ClearLog();
  t.plot.ppolyline(xs, ys, 1, 1);
  EXPECT_TRUE(Segs(t.rec).empty());
  EXPECT_EQ(t.plot.LastX(), 1);
}

// The dashes of plinedot, in page mm from the start, for a 25 mm segment
// with 4 mm dashes and 2 mm gaps: the last 3 mm stay blank.
TEST(PlotLines, DashedLineMeasuresWholePeriodsFromItsOwnStart) {
  struct Case {
    const char* name;
    double ynlg;
    double window[9];  // pwindow arguments
    double x1, y1, x2, y2;
    bool vertical;
    double startTwips, direction, twipsPerMm;
    double endX, endY;
  };
  const Case cases[] = {
      {"left to right", 1, {0, 0, 1, 1, 0, 0, 1, 1, 0}, 10, 50, 35, 50, false, 567, 1, 56.7, 34, 50},
      {"right to left", 1, {0, 0, 1, 1, 0, 0, 1, 1, 0}, 35, 50, 10, 50, false, 1984.5, -1, 56.7, 11,
       50},
      {"negative x scale", 1, {100, 0, 0, 100, 100, 0, 0, 100, 0}, 10, 50, 35, 50, false, 5103, -1,
       56.7, 34, 50},
      {"vertical on page scale 2", 2, {0, 0, 1, 1, 0, 0, 1, 1, 0}, 0, 0, 0, 25, true, 0, 1, 113.4, 0,
       24},
  };
  const double dashes[4][2] = {{0, 4}, {6, 10}, {12, 16}, {18, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotOn t(2, 0, 0, 1, c.ynlg);
    const double* w = c.window;
    t.plot.pwindow(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]);
    t.plot.plinedot(c.x1, c.y1, c.x2, c.y2, 1, 4, 2);
    std::vector<Seg> s = Segs(t.rec);
    ASSERT_EQ(s.size(), 5u);
    // The dot at the start.
    const double a0 = c.vertical ? s[0].y1 : s[0].x1;
    EXPECT_NEAR(a0, c.startTwips, kTol);
    EXPECT_NEAR(c.vertical ? s[0].y2 : s[0].x2, c.startTwips, kTol);
    for (int i = 0; i < 4; ++i) {
      const double from = c.vertical ? s[i + 1].y1 : s[i + 1].x1;
      const double to = c.vertical ? s[i + 1].y2 : s[i + 1].x2;
      EXPECT_NEAR(from, c.startTwips + c.direction * dashes[i][0] * c.twipsPerMm, kTol) << i;
      EXPECT_NEAR(to, c.startTwips + c.direction * dashes[i][1] * c.twipsPerMm, kTol) << i;
    }
    EXPECT_NEAR(t.plot.LastX(), c.endX, 1e-9);
    EXPECT_NEAR(t.plot.LastY(), c.endY, 1e-9);
  }
}

TEST(PlotLines, DashedLineWithoutPeriodOrLengthDrawsTheDotOnly) {
  struct Case {
    double x2, l1, l2;
  };
  const Case cases[] = {{30, 0, 0}, {30, -1, 0.5}, {10, 4, 2}};  // the last has no length
  for (const Case& c : cases) {
    PlotOn t;
    t.plot.plinedot(10, 5, c.x2, 5, 1, c.l1, c.l2);
    std::vector<Seg> s = Segs(t.rec);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0].x1, 567, kTol);
    EXPECT_NEAR(s[0].x2, 567, kTol);
    EXPECT_EQ(t.plot.LastX(), 10);
  }
  // An absurdly fine period ends at once, drawn solid.
  PlotOn fine;
  fine.plot.plinedot(0, 0, 1000, 0, 1, 1e-9, 1e-9);
  EXPECT_EQ(Segs(fine.rec).size(), 2u);
}

// --- Shapes ----------------------------------------------------------------

TEST(PlotShapes, BoxAlwaysSetsItsWidthButKeepsTheCachedThickness) {
  PlotOn t;
  t.plot.pline(0, 0, 1, 1, 3);
  t.rec.ClearLog();
  t.plot.pbox(0, 0, 10, 20, 0);
  EXPECT_EQ(t.rec.Log().front(), "DrawWidth 1");
  std::vector<Seg> b = Segs(t.rec, "Box");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(b[0].x2, 567, kTol);
  EXPECT_NEAR(b[0].y2, 1134, kTol);
  EXPECT_EQ(Access::lastThick(t.plot), 3);
  t.rec.ClearLog();
  t.plot.pline(0, 0, 1, 1, 3);  // the cache says 3: the 1-pixel width stays
  EXPECT_TRUE(Entries(t.rec, "DrawWidth").empty());

  t.rec.ClearLog();
  t.plot.pbox(0, 0, 1, 1, 2);  // the rule, then the box's own setting
  EXPECT_EQ(Entries(t.rec, "DrawWidth"), (std::vector<std::string>{"DrawWidth 2", "DrawWidth 2"}));
  EXPECT_EQ(t.plot.LastX(), 1);  // unchanged by the box
}

TEST(PlotShapes, CircleAnglesAndFullTurns) {
  struct Case {
    double a1, a2;
    const char* expect;  // the log entry after the centre
  };
  const Case cases[] = {
      {0, 0, "Circle 567 567 radius 113.4"},
      {0, 360, "Circle 567 567 radius 113.4"},
      {360, 0, "Circle 567 567 radius 113.4"},
      {-90, 90, "Arc 567 567 radius 113.4 from 4.712389 to 1.570796"},
      {30, 400, "Arc 567 567 radius 113.4 from 0.523599 to 0.698132"},
      {-800, 1000, "Arc 567 567 radius 113.4 from 4.886922 to 4.886922"},
  };
  for (const Case& c : cases) {
    PlotOn t;
    t.plot.pcircle(10, 10, 2, c.a1, c.a2, 0);
    ASSERT_EQ(t.rec.Log().size(), 1u);
    EXPECT_TRUE(StartsWith(t.rec.Log()[0], c.expect)) << t.rec.Log()[0];
  }
  // A negative x scale draws the circle of its size.
  PlotOn neg;
  neg.plot.pwindow(100, 0, 0, 100, 0, 0, 1, 1, 0);
  neg.plot.pcircle(10, 10, 2, 0, 0, 0);
  EXPECT_EQ(ValueAfter(neg.rec.Log()[0], "radius"), "113.4");
}

TEST(PlotShapes, DashedCircleOfTenAndAHalfPeriods) {
  // 2 mm dashes, 1 mm gaps; a radius whose circumference is 10.5 periods.
  const double r = 10.5 * 3 / (2 * 3.141592654);
  PlotOn t;
  t.plot.pcircledot(10, 10, r, 0, 0, 1, 2, 1);
  std::vector<std::string> arcs = Entries(t.rec, "Arc");
  ASSERT_EQ(arcs.size(), 11u);
  for (size_t i = 0; i < 10; ++i) {
    const double from = std::stod(ValueAfter(arcs[i], "from"));
    const double to = std::stod(ValueAfter(arcs[i], "to"));
    EXPECT_NEAR(from, i * 3 / r, 2e-6) << i;  // a period is 3 mm of arc
    EXPECT_NEAR(to - from, 2 / r, 2e-6) << i;
  }
  // The closing arc: from the end of the tenth dash to the full turn.
  EXPECT_NEAR(std::stod(ValueAfter(arcs[10], "from")), 29 / r, 2e-6);
  EXPECT_NEAR(std::stod(ValueAfter(arcs[10], "to")), 6.283185, 2e-6);
}

TEST(PlotShapes, DashedCircleWithoutPeriodOrRadiusIsOneSolidArc) {
  struct Case {
    double r, l1, l2;
  };
  for (const Case& c : {Case{2, 0, 0}, Case{2, -2, 1}, Case{0, 2, 1}, Case{-2, 2, 1}}) {
    PlotOn t;
    t.plot.pcircledot(10, 10, c.r, 90, 180, 0, c.l1, c.l2);
    ASSERT_EQ(t.rec.Log().size(), 1u);
    EXPECT_TRUE(StartsWith(t.rec.Log()[0], "Arc 567 567")) << t.rec.Log()[0];
    EXPECT_EQ(ValueAfter(t.rec.Log()[0], "from"), "1.570796");
    EXPECT_EQ(ValueAfter(t.rec.Log()[0], "to"), "3.141593");
  }
}

TEST(PlotShapes, ArrowDrawsSixLinesAndEndsAtTheLastTip) {
  PlotOn t;
  t.plot.parrow(0, 0, 10, 4, 0, 1);
  // Worked by hand: b = 0.1 rad, sin b = 0.0998334, cos b = 0.9950042;
  // P1 = (-0.1996668, 1.9900083), P2 = -P1; Q1, Q2 at 2/3 and 1/3 of P1,
  // Q3, Q4 at 1/3 and 2/3 of P2; the apex T = (10, 0).
  const double p1x = -0.1996668, p1y = 1.9900083;
  const double expected[6][4] = {
      {10, 0, 0, 0},
      {p1x, p1y, -p1x, -p1y},
      {10, 0, p1x * 2 / 3, p1y * 2 / 3},
      {10, 0, p1x / 3, p1y / 3},
      {10, 0, -p1x / 3, -p1y / 3},
      {10, 0, -p1x * 2 / 3, -p1y * 2 / 3},
  };
  std::vector<Seg> s = Segs(t.rec);
  ASSERT_EQ(s.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(s[i].x1, 56.7 * expected[i][0], 0.01) << i;
    EXPECT_NEAR(s[i].y1, 56.7 * expected[i][1], 0.01) << i;
    EXPECT_NEAR(s[i].x2, 56.7 * expected[i][2], 0.01) << i;
    EXPECT_NEAR(s[i].y2, 56.7 * expected[i][3], 0.01) << i;
  }
  EXPECT_NEAR(t.plot.LastX(), -p1x * 2 / 3, 1e-6);
  EXPECT_NEAR(t.plot.LastY(), -p1y * 2 / 3, 1e-6);
}

// --- Markers ---------------------------------------------------------------

TEST(PlotMarkers, RectangleIsThreeQuartersAsWideAsHigh) {
  PlotOn t;
  t.plot.ticmark(50, 50, 4, 2, 1);
  std::vector<Seg> s = Segs(t.rec);
  ASSERT_EQ(s.size(), 4u);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const Seg& g : s) {
    minX = std::min({minX, g.x1, g.x2});
    maxX = std::max({maxX, g.x1, g.x2});
    minY = std::min({minY, g.y1, g.y2});
    maxY = std::max({maxY, g.y1, g.y2});
  }
  EXPECT_NEAR(maxX - minX, 170.1, 0.02);  // 3 mm
  EXPECT_NEAR(maxY - minY, 226.8, 0.02);  // 4 mm
  EXPECT_NEAR((maxX + minX) / 2, 2835, 0.01);
  EXPECT_NEAR((maxY + minY) / 2, 2835, 0.01);
  // The outline is closed and ends where it started.
  EXPECT_NEAR(s[0].x1, s[3].x2, 0.01);
  EXPECT_NEAR(s[0].y1, s[3].y2, 0.01);
  EXPECT_NEAR(t.plot.LastX(), 51.5, 1e-9);
  EXPECT_NEAR(t.plot.LastY(), 52, 1e-9);

  PlotOn none;
  none.plot.pmoveto(3, 3);
  none.plot.ticmark(50, 50, 4, 6, 0);
  EXPECT_TRUE(none.rec.Log().empty());
  EXPECT_EQ(none.plot.LastX(), 3);
}

TEST(PlotMarkers, PlusAndCrossUseHeavierLines) {
  for (double typ : {3.0, 4.0}) {
    PlotOn t;
    t.plot.ticmark(50, 50, 10, typ, 5);
    EXPECT_EQ(Entries(t.rec, "DrawWidth"),
              (std::vector<std::string>{"DrawWidth 5", "DrawWidth 7"}));
    EXPECT_EQ(Segs(t.rec).size(), 2u);
    EXPECT_DOUBLE_EQ(Access::lastThick(t.plot), 7);
  }
  PlotOn plus;
  plus.plot.ticmark(50, 50, 10, 3, 1);
  std::vector<Seg> s = Segs(plus.rec);
  EXPECT_NEAR(s[0].y1, 56.7 * 54, kTol);  // 0.4 s towards growing y
  EXPECT_NEAR(s[0].y2, 56.7 * 46, kTol);
  EXPECT_NEAR(s[1].x1, 56.7 * 46, kTol);
  EXPECT_NEAR(s[1].x2, 56.7 * 54, kTol);
}

TEST(PlotMarkers, CircleAndTriangles) {
  PlotOn t;
  t.plot.ticmark(50, 50, 4, 0, 1);  // a circle of diameter 4 mm
  EXPECT_TRUE(StartsWith(Entries(t.rec, "Circle").at(0), "Circle 2835 2835 radius 113.4"));
  EXPECT_EQ(t.plot.LastX(), 0);  // unchanged

  PlotOn tri;
  tri.plot.ticmark(50, 50, 10, 1, 1);
  std::vector<Seg> s = Segs(tri.rec);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_NEAR(s[0].y1, 56.7 * 57, kTol);
  EXPECT_NEAR(s[0].x2, 56.7 * 55, kTol);
  EXPECT_NEAR(s[0].y2, 56.7 * 47, kTol);
  EXPECT_NEAR(tri.plot.LastY(), 57, 1e-9);

  PlotOn inv;
  inv.plot.ticmark(50, 50, 10, 5, 1);
  s = Segs(inv.rec);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_NEAR(s[0].y1, 56.7 * 43, kTol);
  EXPECT_NEAR(s[0].x2, 56.7 * 45, kTol);
  EXPECT_NEAR(s[0].y2, 56.7 * 53, kTol);
}

}  // namespace
}  // namespace kadon

// The drawings of the back-analysis progress window on the recording
// target, page scale 1: a logged twip / 56.7 is a page millimetre, and every
// position below is worked out by hand from the layout.
#include "runner/back/screenpBack.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/numtext.h"
#include "common/recordingtarget.h"
#include "common/textutil.h"
#include "runner/engine/iterate.h"
#include "tests/screen/screenlog.h"

namespace kadon {
namespace {

using screentest::Near;
using screentest::Same;
using screentest::Seg;
using screentest::Segments;
using screentest::Texts;

const Colour kBlack = Rgb(0, 0, 0);
const Colour kBlue = Rgb(0, 0, 255);      // colour 9
const Colour kTeal = Rgb(0, 128, 128);    // colour 3
const Colour kRed = Rgb(255, 0, 0);       // colour 12
const Colour kMagenta = Rgb(255, 0, 255); // colour 13
const Colour kOlive = Rgb(128, 128, 0);   // colour 6

// A wall of nodes every 2.5 m to 10 m, two layers (tops 0 and 4 m).
struct Wall {
  std::vector<WallNode> nodes;
  std::vector<ActiveSideNode> active;
  std::vector<ElementResult> elements;
  explicit Wall(const std::vector<float>& disp) {
    nodes.assign(6, {});
    active.assign(6, {});
    elements.assign(6, {});
    for (int i = 1; i <= 5; ++i) {
      nodes[i].Depth = 2.5f * (i - 1);
      nodes[i].Disp = disp[static_cast<size_t>(i - 1)];
      active[i].FinalPressure = static_cast<float>(i);
    }
  }
  StepScreen Screen(double step, const MeasuredSets* measured = nullptr) const {
    StepScreen s;
    s.Section.LayerTops = {0, 0, 4};
    s.Section.ExcavationDepth = 3;
    s.Results.NodeCount = 5;
    s.Results.Nodes = nodes;
    s.Results.ActiveSide = active;
    s.Results.Elements = elements;
    s.Measured.Sets = measured;
    s.StepNumber = step;
    return s;
  }
};

class BackDrawing : public ::testing::Test {
protected:
  void SetUp() override {
    disp.pinitialize(0, 0, 1, 1, 2, &dispRec);
    obj.pinitialize(0, 0, 1, 1, 2, &objRec);
    disp.GetPrinterMode(true);
    obj.GetPrinterMode(true);
    dispRec.ClearLog();
    objRec.ClearLog();
    window.Disp = &disp;
    window.Obj = &obj;
    window.SetText = [this](const BackStatus& t, int which) {
      shown[which] = which == 1 ? t.Project : which == 2 ? t.Progress : t.Design;
    };
    window.Yield = [this] { ++yields; };
    window.DrawingFinished = [this](const std::string& p) { finished.push_back(p); };
    RunCommand() = 0;
  }
  void TearDown() override { RunCommand() = 0; }
  void Clear() {
    dispRec.ClearLog();
    objRec.ClearLog();
    finished.clear();
  }

  RecordingTarget dispRec, objRec;
  clsplot1 disp, obj;
  BackProgressWindow window;
  ProgressPlotState state;
  std::map<int, std::string> shown;
  int yields = 0;
  std::vector<std::string> finished;
};

TEST_F(BackDrawing, ProgressPictureFrameCaptionAndPanels) {
  Wall w({0, 0.001f, 0.002f, 0.003f, 0.004f});
  BackStatus texts{"project", "progress", "design"};
  DrawBackProgress(window, state, w.Screen(7), texts, 5, 1, 1);
  EXPECT_EQ(shown[1], "project");
  EXPECT_EQ(shown[2], "progress");
  EXPECT_EQ(shown[3], "design");
  EXPECT_EQ(yields, 3 + 4);
  EXPECT_EQ(finished, (std::vector<std::string>{"pctObj", "pctDisp"}));

  const std::vector<Seg> g = Segments(dispRec);
  ASSERT_GE(g.size(), 5u);
  struct Expected {
    double x1, y1, x2, y2;
  };
  // Frame 118 x 192, the three dividers, the caption box.
  const Expected frame[] = {{0, 0, 118, 192},       {0, 96, 46.02, 96}, {69.62, 96, 118, 96},
                            {59, 0, 59, 90.24},     {46.02, 90.24, 69.62, 96}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Same(g[i], frame[i].x1, frame[i].y1, frame[i].x2, frame[i].y2))
        << g[i].x1 << " " << g[i].y1 << " " << g[i].x2 << " " << g[i].y2;
    EXPECT_EQ(g[i].colour, kBlack);
    EXPECT_EQ(g[i].width, 2);
  }
  const auto t = Texts(dispRec);
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0].text, "현재STEP : 7");
  // The walls: black, depth 0 at page y 15.36 and 10 m at 90.24, at xc 0.25
  // and 0.75 (page x 29.5 and 88.5), each drawn twice (section view of
  // either panel pair).
  std::vector<Seg> walls;
  for (const Seg& s : g) {
    if (s.colour == kBlack && Near(s.x1, s.x2) && Near(s.y1, 15.36) && Near(s.y2, 90.24)) {
      walls.push_back(s);
    }
  }
  ASSERT_EQ(walls.size(), 2u);
  EXPECT_NEAR(walls[0].x1, 29.5, 0.002);
  EXPECT_NEAR(walls[1].x1, 88.5, 0.002);
  // Both layer tops in colour 13; the curves in colour 9; titles colour 6.
  int tops = 0, curves = 0;
  for (const Seg& s : g) {
    if (s.colour == kMagenta && Near(s.y1, 15.36 + 7.488 * 4) && Near(s.y2, s.y1)) ++tops;
    if (s.colour == kBlue) ++curves;
  }
  EXPECT_EQ(tops, 2);
  EXPECT_GE(curves, 2 * 5);
  for (const auto& x : t) {
    if (x.text == "Pressure" || x.text == "Displacement") {
      EXPECT_EQ(x.fore, kOlive);
    }
  }

  // A negative step: no blank before the minus.
  Clear();
  DrawBackProgress(window, state, w.Screen(-7), texts, 5, 1, 2);
  EXPECT_EQ(Texts(dispRec)[0].text, "현재STEP :-7");
}

TEST_F(BackDrawing, DisplacementScaleAndMeasuredPoints) {
  // xc 0.75 is page x 88.5; Wd 0.8 is 94.4 mm; r = 0.07 Wd / m.
  auto maxText = [this] {
    for (const auto& x : Texts(dispRec)) {
      if (x.text.rfind("Max D", 0) == 0) return x.text;
    }
    return std::string();
  };
  auto measuredSegments = [this] {
    std::vector<Seg> out;
    for (const Seg& s : Segments(dispRec)) {
      if (s.colour == kRed) out.push_back(s);
    }
    return out;
  };
  MeasuredSets sets(61, std::vector<MeasuredPoint>(81));
  sets[7][1] = {0, 0.004f};
  sets[7][2] = {5, 0.010f};  // larger than every computed value
  Wall w({0, 0.001f, 0.002f, 0.003f, 0.004f});
  DrawBackDisplacementPanel(disp, w.Screen(7, &sets).Results, {&sets, 1, 60, 80}, 7, 0.75,
                            12, 0.8);
  EXPECT_EQ(maxText(), "Max D = 10.0 mm");
  const std::vector<Seg> m = measuredSegments();
  ASSERT_FALSE(m.empty());
  // The measured 10 mm at r = 0.056 / 0.01 reaches 0.75 + 0.056 of the world x.
  double right = 0;
  for (const Seg& s : m) right = std::max({right, s.x1, s.x2});
  EXPECT_NEAR(right, 0.806, 1e-4);

  // A wall that barely moves is drawn at the scale of 1 mm, with its true
  // maximum in the text.
  dispRec.ClearLog();
  Wall still({0, 0.00001f, 0.00002f, 0.00003f, 0.00004f});
  DrawBackDisplacementPanel(disp, still.Screen(8).Results, {nullptr, 1, 60, 80}, 8, 0.75, 12,
                            0.8);
  EXPECT_EQ(maxText(), "Max D =  0.0 mm");
  double far = 0;
  for (const Seg& s : Segments(dispRec)) {
    if (s.colour == kBlue) far = std::max({far, s.x1, s.x2});
  }
  EXPECT_NEAR(far, 0.75 + 0.056 * 0.04, 2e-4);  // 0.04 mm of 1 mm (logged to 0.01 twip)

  // Steps beyond the table draw no measured points.
  dispRec.ClearLog();
  DrawBackDisplacementPanel(disp, w.Screen(61).Results, {&sets, 1, 60, 80}, 61, 0.75, 12, 0.8);
  EXPECT_TRUE(measuredSegments().empty());
}

// Text y of the history labels: value 0 at page y 31, 20 at 3.
TEST_F(BackDrawing, ObjectiveHistory) {
  auto labels = [this] {
    std::vector<std::string> out;
    for (const auto& x : Texts(objRec)) out.push_back(x.text);
    return out;
  };
  auto blue = [this] {
    std::vector<Seg> out;
    for (const Seg& s : Segments(objRec)) {
      if (s.colour == kBlue) out.push_back(s);
    }
    return out;
  };
  ASSERT_TRUE(PlotObjectiveHistory(obj, state, 30, 1, 1));
  EXPECT_EQ(labels(), (std::vector<std::string>{"   0", "  40", "  80", " 120", " 160", " 200",
                                                "   0.0", "  10.0", "  20.0"}));
  for (const auto& x : Texts(objRec)) EXPECT_EQ(x.fore, kOlive);
  EXPECT_EQ(state.History[1], 20);  // 30 held at 20
  EXPECT_FALSE(PlotObjectiveHistory(obj, state, 5, 1, 1));  // the same call again

  objRec.ClearLog();
  ASSERT_TRUE(PlotObjectiveHistory(obj, state, 10, 1, 2));
  // One segment from (1, 20) to (2, 10): page x 10 + 183 / 200 per call.
  ASSERT_EQ(blue().size(), 1u);
  EXPECT_TRUE(Same(blue()[0], 10 + 0.915, 3, 10 + 1.83, 17));
  EXPECT_TRUE(labels().empty());  // no redraw

  // Iteration 2 begins at call 3: the marker of iteration 1 at (2, 10).
  objRec.ClearLog();
  ASSERT_TRUE(PlotObjectiveHistory(obj, state, 8, 2, 3));
  EXPECT_NEAR(state.MarkerX[1], 2, 1e-9);
  EXPECT_NEAR(state.MarkerY[1], 10, 1e-6);
  bool marker = false;
  for (const std::string& l : objRec.Log()) marker |= l.find("color " + std::to_string(kRed)) != std::string::npos;
  EXPECT_TRUE(marker);

  // 8 redraws everything with the marker, and is reset.
  objRec.ClearLog();
  RunCommand() = 8;
  ASSERT_TRUE(PlotObjectiveHistory(obj, state, 7, 2, 4));
  EXPECT_EQ(RunCommand(), 0);
  EXPECT_FALSE(labels().empty());
  EXPECT_EQ(blue().size(), 3u + 1u);  // the chain to call 4, then the new segment

  // Call 101 keeps the axis to 200; call 201 rescales to 500.
  for (int k = 5; k <= 101; ++k) PlotObjectiveHistory(obj, state, 1, 2, k);
  EXPECT_EQ(state.XMax, 200);
  objRec.ClearLog();
  for (int k = 102; k <= 201; ++k) PlotObjectiveHistory(obj, state, 1, 2, k);
  EXPECT_EQ(state.XMax, 500);

  // Call 1 of a new group forgets the markers.
  objRec.ClearLog();
  PlotObjectiveHistory(obj, state, 3, 1, 1);
  EXPECT_EQ(state.MarkedIteration, 0);
  marker = false;
  for (const std::string& l : objRec.Log()) {
    marker |= l.rfind("Circle", 0) == 0 || l.find("color " + std::to_string(kRed)) != std::string::npos;
  }
  EXPECT_FALSE(marker);
}

// The history drawn the plain way, every call at once as it comes: the
// reference the recorded drawing is held to.
namespace at_once {

void Colour(clsplot1& plot, int n) { plot.ChangeColor(PaletteColour(n), 2); }

void Axes(clsplot1& plot, double& xmax, double& ymax, int count, int labelColour) {
  double a1 = 0, a2 = 20, low = 0;
  AxisScale(a1, a2, low, ymax, 2);
  a1 = 0;
  a2 = 2.0 * std::max(100, count);
  AxisScale(a1, a2, low, xmax, 5);
  plot.Clear();
  Colour(plot, 0);
  plot.pgrid(10, 0, 193, xmax, xmax / 5, xmax / 10, 31, 0, 3, ymax, ymax / 2, ymax / 4, 0,
             PaletteColour(0), PaletteColour(0));
  Colour(plot, labelColour);
  for (int i = 0; i <= 5; ++i) {
    plot.pmovemmto(xmax * i / 5, -3.5, 0, -3);
    plot.ptext(FmtN(xmax * i / 5, 4, 0), plot.LastX(), plot.LastY(), 8);
  }
  for (int i = 0; i <= 2; ++i) {
    plot.pmovemmto(0, -10, ymax * i / 2, -1);
    plot.ptext(FmtN(ymax * i / 2, 4, 1), plot.LastX(), plot.LastY(), 8);
  }
}

void Chain(clsplot1& plot, const std::vector<float>& v, int last) {
  for (int i = 2; i <= last; ++i) plot.pline(i - 1, v[i - 1], i, v[i], 1.5);
}

void Objective(clsplot1& plot, ProgressPlotState& s, float objective, int iteration, int k) {
  if (k == s.DrawnCall) return;
  s.DrawnCall = k;
  bool redraw = false;
  if (k == 1) {
    redraw = true;
    s.MarkedIteration = 0;
  }
  if (RunCommand() == 8) {
    redraw = true;
    RunCommand() = 0;
  }
  if (k > s.XMax) redraw = true;
  const float v = std::min(objective, 20.0f);
  s.History[k] = v;
  if (redraw) {
    Axes(plot, s.XMax, s.YMax, k, 6);
    Colour(plot, 9);
    Chain(plot, s.History, k);
    Colour(plot, 12);
    for (int j = 1; j <= iteration - 1; ++j) plot.ticmark(s.MarkerX[j], s.MarkerY[j], 1.5, 0, 0.8);
  }
  plot.pwindow(10, 0, 193, s.XMax, 31, 0, 3, s.YMax, 0);
  if (k == 1) return;
  Colour(plot, 9);
  plot.pline(k - 1, s.History[k - 1], k, v, 1.5);
  if (iteration > 1 && iteration != s.MarkedIteration) {
    s.MarkerX[iteration - 1] = k - 1;
    s.MarkerY[iteration - 1] = s.History[k - 1];
    Colour(plot, 12);
    plot.ticmark(k - 1, s.History[k - 1], 1.5, 0, 0.8);
    s.MarkedIteration = iteration;
  }
}

void Genetic(clsplot1& plot, ProgressPlotState& s, const std::vector<double>& fit, int npop, int g) {
  bool redraw = g == 1;
  if (RunCommand() == 8) {
    redraw = true;
    RunCommand() = 0;
  }
  if (g > s.GaXMax) redraw = true;
  double least = 0, average = 0, greatest = 0;
  int index = 0;
  FitnessStats(fit, least, average, greatest, index, npop);
  s.Best[g] = static_cast<float>(std::min(least, 20.0));
  s.Average[g] = static_cast<float>(std::min(average, 20.0));
  if (redraw) {
    Axes(plot, s.GaXMax, s.GaYMax, g, 0);
    Colour(plot, 9);
    Chain(plot, s.Best, g - 1);
    Colour(plot, 3);
    Chain(plot, s.Average, g - 1);
  }
  plot.pwindow(10, 0, 193, s.GaXMax, 31, 0, 3, s.GaYMax, 0);
  if (g == 1) return;
  Colour(plot, 9);
  plot.pline(g - 1, s.Best[g - 1], g, s.Best[g], 1.5);
  Colour(plot, 3);
  plot.pline(g - 1, s.Average[g - 1], g, s.Average[g], 1.5);
}

}  // namespace at_once

// Between repaints the drivers only record the history; drawn later, in
// one go, the picture must be the one that drawing every call at once
// leaves: the same drawing operations since the picture was last cleared.
// The calls cover markers at iteration changes, 다시그리기 (8) pressed
// at an iteration change (its redraw shows the markers as they stood), the
// axis growing at call 201, a second group starting at call 1, and for the
// genetic algorithm a generation drawn at several steps of its best's run.
TEST(BackHistoryRecording, DrawingRecordedCallsLaterLeavesTheSamePicture) {
  struct Call {
    int k = 0, iteration = 0;
    float objective = 0;
    bool press = false;  // 다시그리기 before the call
  };
  std::vector<Call> calls;
  for (int k = 1; k <= 230; ++k) {
    const int iteration = 1 + k / 7;
    calls.push_back({k, iteration, 25.0f - 0.1f * static_cast<float>(k % 50), k == 14 || k == 90});
  }
  for (int k = 1; k <= 12; ++k) calls.push_back({k, 1 + k / 4, 3.0f + static_cast<float>(k), k == 8});
  // The picture since its last clearing: its drawing operations, each
  // with the colour, width and mode it was drawn with (the state changes
  // between them, which draw nothing, left out).
  auto picture = [](const RecordingTarget& t) {
    const auto& log = t.Log();
    auto from = std::find(log.rbegin(), log.rend(), "Cls");
    std::vector<std::string> drawn;
    for (auto it = from.base(); it != log.end(); ++it) {
      if (it->find(" | ") != std::string::npos) drawn.push_back(*it);
    }
    return drawn;
  };
  // Draws at once, or records and draws at every `every`-th call and at
  // the end; the picture at each drawing is kept.
  // A history picture on the recording target, with its plot's state.
  struct History {
    History() {
      plot.pinitialize(0, 0, 1, 1, 2, &rec);
      plot.GetPrinterMode(true);
    }
    RecordingTarget rec;
    clsplot1 plot;
    ProgressPlotState state;
  };
  auto optimizer = [&](int every) {
    History h;
    auto& [rec, plot, state] = h;
    std::vector<std::vector<std::string>> pictures;
    for (size_t i = 0; i < calls.size(); ++i) {
      const Call& c = calls[i];
      if (c.press) RunCommand() = 8;
      if (every == 0) {
        at_once::Objective(plot, state, c.objective, c.iteration, c.k);
      } else {
        EXPECT_TRUE(RecordObjectiveHistory(state, c.objective, c.iteration, c.k));
      }
      EXPECT_EQ(RunCommand(), 0);
      if (every <= 1 || (i + 1) % static_cast<size_t>(every) == 0 || i + 1 == calls.size()) {
        DrawRecordedHistory(plot, state);
        EXPECT_TRUE(state.Unplotted.empty());
        if ((i + 1) % 30 == 0 || i + 1 == calls.size()) pictures.push_back(picture(rec));
      }
    }
    return pictures;
  };
  const auto atOnce = optimizer(0);
  ASSERT_EQ(atOnce.size(), 9u);
  EXPECT_GT(atOnce[6].size(), 230u);  // call 210: the whole history redrawn at 201, and on
  EXPECT_EQ(optimizer(1), atOnce);
  EXPECT_EQ(optimizer(5), atOnce);
  EXPECT_EQ(optimizer(15), atOnce);
  EXPECT_EQ(optimizer(30), atOnce);

  auto genetic = [&](int every) {
    History h;
    auto& [rec, plot, state] = h;
    int n = 0;
    for (int g = 1; g <= 240; ++g) {
      const double best = 2 + 15.0 / g;
      const std::vector<double> fit{0, best + 3, best, best + 30};
      for (int step = 0; step < 3; ++step) {  // three measured steps of the best's run
        if (g == 60 && step == 1) RunCommand() = 8;
        if (every == 0) {
          at_once::Genetic(plot, state, fit, 3, g);
          continue;
        }
        EXPECT_TRUE(RecordGaHistory(state, fit, 3, g));
        if (++n % every == 0) DrawRecordedHistory(plot, state);
      }
    }
    DrawRecordedHistory(plot, state);
    return picture(rec);
  };
  const auto gaAtOnce = genetic(0);
  EXPECT_GT(gaAtOnce.size(), 300u);
  EXPECT_EQ(genetic(1), gaAtOnce);
  EXPECT_EQ(genetic(7), gaAtOnce);
  EXPECT_EQ(genetic(1000), gaAtOnce);
}

TEST_F(BackDrawing, SkippingKeepsThePanelsOfTheIteration) {
  Wall w({0, 0.001f, 0.002f, 0.003f, 0.004f});
  BackStatus texts;
  DrawBackProgress(window, state, w.Screen(3), texts, 5, 1, 1);
  RunCommand() = 7;
  Clear();
  DrawBackProgress(window, state, w.Screen(3), texts, 4, 1, 2);
  EXPECT_EQ(finished, (std::vector<std::string>{"pctObj"}));  // the history grows
  EXPECT_TRUE(dispRec.Log().empty());
  Clear();
  DrawBackProgress(window, state, w.Screen(3), texts, 4, 1, 2);  // same call: nothing
  EXPECT_TRUE(finished.empty());
  Clear();
  DrawBackProgress(window, state, w.Screen(3), texts, 3, 2, 3);  // a new iteration
  EXPECT_EQ(finished, (std::vector<std::string>{"pctObj", "pctDisp"}));
  // 8 while skipping redraws the history and ends the skipping.
  RunCommand() = 8;
  Clear();
  DrawBackProgress(window, state, w.Screen(3), texts, 3, 2, 4);
  EXPECT_EQ(RunCommand(), 0);
  EXPECT_EQ(finished, (std::vector<std::string>{"pctObj", "pctDisp"}));
}

TEST_F(BackDrawing, GeneticHistory) {
  Wall w({0, 0.001f, 0.002f, 0.003f, 0.004f});
  BackStatus texts;
  const std::vector<double> fit1{0, 30, 10, 20}, fit2{0, 4, 8, 6};
  RunCommand() = 7;  // changes nothing here
  DrawBackProgressGa(window, state, w.Screen(3), texts, fit1, 3, 1);
  EXPECT_EQ(finished, (std::vector<std::string>{"pctObj", "pctDisp"}));
  EXPECT_EQ(state.Best[1], 10);
  EXPECT_EQ(state.Average[1], 20);
  for (const auto& x : Texts(objRec)) EXPECT_EQ(x.fore, kBlack);
  Clear();
  DrawBackProgressGa(window, state, w.Screen(3), texts, fit2, 3, 2);
  EXPECT_EQ(finished, (std::vector<std::string>{"pctObj", "pctDisp"}));
  std::vector<Seg> best, average;
  for (const Seg& s : Segments(objRec)) {
    if (s.colour == kBlue) best.push_back(s);
    if (s.colour == kTeal) average.push_back(s);
  }
  ASSERT_EQ(best.size(), 1u);
  ASSERT_EQ(average.size(), 1u);
  // (1, 10) to (2, 4) and (1, 20) to (2, 6): 1.4 mm a unit of y, 0.915 mm of x.
  EXPECT_TRUE(Same(best[0], 10.915, 17, 11.83, 25.4));
  EXPECT_TRUE(Same(average[0], 10.915, 3, 11.83, 22.6));
  for (const std::string& l : objRec.Log()) EXPECT_NE(l.rfind("Circle", 0), 0u);  // no markers
  Clear();
  DrawBackProgressGa(window, state, w.Screen(3), texts, fit2, 3, 1);  // generation 1 redraws
  EXPECT_FALSE(Texts(objRec).empty());
}

TEST_F(BackDrawing, TheDriversCallBuildsTextsAndDraws) {
  RunContext run;
  run.ProjectTitle = "P";
  run.InputFilePath = "m.dat";
  run.Counts.StepCount = 2;
  run.Counts.CurrentStep = 2;
  run.Counts.NodeCount = 3;
  run.WallNodes.assign(4, {});
  run.ActiveSideNodes.assign(4, {});
  run.ElementResults.assign(4, {});
  for (int i = 1; i <= 3; ++i) run.WallNodes[i].Depth = static_cast<float>(i);
  MinloArgs args;
  args.OBJ = 2.5f;
  static LayerParamTable layers;
  static SupportParamTable supports;
  const MeasuredDisplacementTable disp = EmptyMeasuredDisplacements();
  const MeasuredLoadTable loads{};
  GroupSearch search;
  search.Calls = 4;
  search.Iteration = 2;
  BackProgress none;
  ShowBackProgress(none, run, args, layers, supports, disp, loads, 1, search);  // nothing shown
  BackProgress progress{&window, {}, {}};
  ShowBackProgress(progress, run, args, layers, supports, disp, loads, 1, search);
  EXPECT_EQ(shown[1], "Project =P\r\nFile    =m.dat\r\nStep    = 2   ");
  EXPECT_EQ(shown[2], "역해석 Group= 1\r\n탐색회수    = 2\r\n총계산회수  =   4\r\n"
                      "목적함수    =    2.500\r\n");
  EXPECT_EQ(progress.Plot.DrawnCall, 4);
  EXPECT_EQ(finished, (std::vector<std::string>{"pctObj", "pctDisp"}));
}

}  // namespace
}  // namespace kadon

/*
 * Draws the back-analysis progress window and holds back drawing between window repaints.
 * ShowBackProgress and ShowBackProgressGa build the status texts and the step screen. When no
 * repaint is due, they only record: the Record*History functions append HistoryEntry items to
 * ProgressPlotState::Unplotted, and RecordBackProgress keeps the latest texts and screen in
 * PendingProgress. When a repaint is due, DrawBackProgress or DrawBackProgressGa draws the texts,
 * replays the recorded history on pctObj and draws pctDisp, and AfterDrawing then settles what
 * still waits. FlushBackProgress draws whatever waits at the end of a group, and RunCommand()
 * values 7 and 8 steer skipping and redrawing.
 */
#include "runner/back/screenpBack.h"

#include <algorithm>

#include "common/numtext.h"
#include "runner/engine/iterate.h"
#include "runner/run/runanalysis.h"
#include "runner/state/runutil.h"

namespace kadon {

namespace {

// RunCommand values read here: 7 skips redrawing pctDisp while the iteration is unchanged, and 8
// forces a full history redraw and is then reset to 0 by the code that honours it.
constexpr int16_t kRunCommandSkip = 7;
constexpr int16_t kRunCommandRedraw = 8;
constexpr double W = kBackPageWidth;
constexpr double H = kBackPageHeight;

void SetColour(clsplot1& plot, int n) { plot.ChangeColor(PaletteColour(n), 2); }

void Yield(BackProgressWindow& window) {
  if (window.Yield) window.Yield();
}

void Finished(BackProgressWindow& window, const char* picture) {
  if (window.DrawingFinished) window.DrawingFinished(picture);
}

// Yield runs after each of the three boxes even when SetText is empty, so the window still gets
// its events.
void SetTexts(BackProgressWindow& window, const BackStatus& texts) {
  for (int which = 1; which <= 3; ++which) {
    if (window.SetText) window.SetText(texts, which);
    Yield(window);
  }
}

// Frame, dividers, caption and the two panels of pctDisp.
void DrawDispPicture(BackProgressWindow& window, const StepScreen& screen) {
  clsplot1& plot = *window.Disp;
  plot.Clear();
  plot.pwindow(0, 0, 1, 1, 0, 0, 1, 1, 0);
  SetColour(plot, 0);
  plot.pbox(0, 0, W, H, 2);
  plot.pline(0, 0.5 * H, 0.39 * W, 0.5 * H, 2);
  plot.pline(0.59 * W, 0.5 * H, W, 0.5 * H, 2);
  plot.pline(0.5 * W, 0, 0.5 * W, 0.47 * H, 2);
  SetColour(plot, 0);
  plot.ptext(StepCaption(screen.StepNumber), 0.42 * W, 0.49 * H, 8);
  plot.pbox(0.39 * W, 0.47 * H, 0.59 * W, 0.5 * H, 2);

  const double D = screen.Results.WallBottom();
  // The negated test also returns for a NaN depth.
  if (!(D > 0)) return;  // a wall without depth has no panel window
  // The panels' vertical extent is 20 % beyond the wall, for example D = 20 gives V = 24, and xc
  // 0.25 and 0.75 place the two panel pairs in the left and right halves.
  const double V = 1.2 * D;
  const double Wd = kScreenWidthUnit;
  SetColour(plot, 0);
  plot.pwindow(0, 0, W, 1, 0.08 * H, 0, 0.47 * H, -D, 0);
  DrawBackSectionPanel(plot, screen.Section, D, 0.25, V, Wd);
  // Yielding between panels keeps the window responsive during a long drawing.
  Yield(window);
  DrawBackPressurePanel(plot, screen.Results, screen.ForceLabel, 0.25, V, Wd);
  Yield(window);
  DrawBackSectionPanel(plot, screen.Section, D, 0.75, V, Wd);
  Yield(window);
  DrawBackDisplacementPanel(plot, screen.Results, screen.Measured, screen.StepNumber, 0.75, V,
                            Wd);
  Yield(window);
}

// The upper ends of the history plot's axes for `count` calls or
// generations.
void HistoryScales(double& xmax, double& ymax, int count) {
  // The y range starts as 0 to 20 because every plotted value is capped at 20.
  double a1 = 0, a2 = 20, low = 0;
  AxisScale(a1, a2, low, ymax, 2);
  a1 = 0;
  // The x range is twice the count with a floor of 100: count 40 gives 200 and count 150 gives
  // 300, both before AxisScale adjusts them.
  a2 = 2.0 * std::max(100, count);
  AxisScale(a1, a2, low, xmax, 5);
}

// Fresh axes, grid and labels of the history plot for `count` calls or
// generations.
void HistoryAxes(clsplot1& plot, double& xmax, double& ymax, int count, int labelColour) {
  HistoryScales(xmax, ymax, count);
  plot.Clear();
  SetColour(plot, 0);
  // The major and minor divisions (xmax/5, xmax/10, ymax/2, ymax/4) match the label loops below:
  // six x labels and three y labels.
  plot.pgrid(10, 0, 193, xmax, xmax / 5, xmax / 10, 31, 0, 3, ymax, ymax / 2, ymax / 4, 0,
             PaletteColour(0), PaletteColour(0));
  SetColour(plot, labelColour);
  for (int i = 0; i <= 5; ++i) {
    const double v = xmax * i / 5;
    plot.pmovemmto(v, -3.5, 0, -3);
    plot.ptext(FmtN(v, 4, 0), plot.LastX(), plot.LastY(), 8);
  }
  for (int i = 0; i <= 2; ++i) {
    const double v = ymax * i / 2;
    plot.pmovemmto(0, -10, v, -1);
    plot.ptext(FmtN(v, 4, 1), plot.LastX(), plot.LastY(), 8);
  }
}

}  // namespace

void DrawBackSectionPanel(clsplot1& plot, const SectionView& section, double D, double xc,
                          double V, double Wd) {
  DrawSectionPanel(plot, section, D, xc, V, Wd, BackPanelStyle());
}

void DrawBackPressurePanel(clsplot1& plot, const StepResultsView& results,
                           const std::string& forceLabel, double xc, double V, double Wd) {
  DrawPressurePanel(plot, results, forceLabel, xc, V, Wd, BackPanelStyle());
}

void DrawBackDisplacementPanel(clsplot1& plot, const StepResultsView& results,
                               const MeasuredOverlay& measured, double stepNumber, double xc,
                               double V, double Wd) {
  DrawDisplacementPanel(plot, results, measured, stepNumber, xc, V, Wd, BackPanelStyle());
}

// Returns false without recording for a repeated call counter. DrawnCall is updated before the
// range check, so a repeated out-of-range counter is also ignored.
bool RecordObjectiveHistory(ProgressPlotState& state, float objective, int iteration, int calls) {
  const int k = calls;
  if (k == state.DrawnCall) return false;
  state.DrawnCall = k;
  if (k < 1 || k > kHistoryCalls) return false;  // beyond the history: not recorded
  bool redraw = false;
  if (k == 1) {
    redraw = true;
    // Call 1 starts a new history, so no iteration has been marked yet.
    state.MarkedIteration = 0;
  }
  if (RunCommand() == kRunCommandRedraw) {
    redraw = true;
    RunCommand() = 0;
  }
  // Redraws once the call passes the axis end. If XMax came out as 200, call 201 recomputes the
  // scale from a2 = 402.
  if (k > state.XMax) redraw = true;
  const float v = std::min(objective, 20.0f);
  // History is indexed from 1, and entry 0 stays unused.
  state.History[static_cast<size_t>(k)] = v;

  HistoryEntry e;
  e.Count = k;
  e.Redraw = redraw;
  e.Iteration = iteration;
  e.To = v;
  if (redraw) {
    // What came before is cleared by this drawing.
    state.Unplotted.clear();
    HistoryScales(state.XMax, state.YMax, k);
    // Chain holds History[1..k], this call's value included.
    e.Chain.assign(state.History.begin() + 1, state.History.begin() + k + 1);
    // The markers as they stand before this call's own.
    const int markers = std::min(iteration - 1, kHistoryCalls);
    for (int j = 1; j <= markers; ++j) {
      e.MarkerX.push_back(state.MarkerX[static_cast<size_t>(j)]);
      e.MarkerY.push_back(state.MarkerY[static_cast<size_t>(j)]);
    }
  }
  if (k > 1) {
    e.From = state.History[static_cast<size_t>(k - 1)];
    // The first call seen of a new iteration marks the end of the previous one. For example,
    // iteration 3 first appearing at call 17 stores marker 2 at (16, History[16]).
    if (iteration > 1 && iteration != state.MarkedIteration) {
      // The previous iteration ended at the call before.
      const int j = iteration - 1;
      if (j <= kHistoryCalls) {
        state.MarkerX[static_cast<size_t>(j)] = k - 1;
        state.MarkerY[static_cast<size_t>(j)] = e.From;
        e.Marker = true;
      }
      // This is set even when j is beyond the marker table, so the marker is not retried on later
      // calls.
      state.MarkedIteration = iteration;
    }
  }
  state.Unplotted.push_back(std::move(e));
  return true;
}

// Unlike the objective history, this has no check for a repeated counter, so a repeated generation
// is recorded again.
bool RecordGaHistory(ProgressPlotState& state, const std::vector<double>& fit, int npop,
                     int generation) {
  const int g = generation;
  if (g < 1 || g > kHistoryGenerations) return false;
  bool redraw = g == 1;
  if (RunCommand() == kRunCommandRedraw) {
    redraw = true;
    RunCommand() = 0;
  }
  if (g > state.GaXMax) redraw = true;
  double least = 0, average = 0, greatest = 0;
  int index = 0;
  // least is taken as the generation's best.
  FitnessStats(fit, least, average, greatest, index, npop);
  state.Best[static_cast<size_t>(g)] = static_cast<float>(std::min(least, 20.0));
  state.Average[static_cast<size_t>(g)] = static_cast<float>(std::min(average, 20.0));

  HistoryEntry e;
  e.Genetic = true;
  e.Count = g;
  e.Redraw = redraw;
  if (redraw) {
    state.Unplotted.clear();
    HistoryScales(state.GaXMax, state.GaYMax, g);
    // The chains stop at g - 1, and the segment from g - 1 to g comes from From/To below; at g = 1
    // both chains are empty.
    e.Chain.assign(state.Best.begin() + 1, state.Best.begin() + g);
    e.AverageChain.assign(state.Average.begin() + 1, state.Average.begin() + g);
  }
  if (g > 1) {
    e.From = state.Best[static_cast<size_t>(g - 1)];
    e.To = state.Best[static_cast<size_t>(g)];
    e.AverageFrom = state.Average[static_cast<size_t>(g - 1)];
    e.AverageTo = state.Average[static_cast<size_t>(g)];
  }
  state.Unplotted.push_back(std::move(e));
  return true;
}

namespace {

// `values` holds the points 1, 2, ... of a chain.
void ChainOf(clsplot1& plot, const std::vector<float>& values) {
  // values[0] is point 1 at x = 1, so n values give n - 1 segments.
  for (size_t i = 1; i < values.size(); ++i) {
    plot.pline(static_cast<double>(i), values[i - 1], static_cast<double>(i + 1), values[i], 1.5);
  }
}

}  // namespace

void DrawRecordedHistory(clsplot1& plot, ProgressPlotState& state) {
  // A redraw clears Unplotted, so only the first entry can be a redraw, and the axis ends kept in
  // state are the ones that redraw computed; the later entries therefore draw on the same axes.
  for (const HistoryEntry& e : state.Unplotted) {
    const int k = e.Count;
    if (e.Genetic) {
      double xmax = state.GaXMax, ymax = state.GaYMax;
      if (e.Redraw) {
        HistoryAxes(plot, xmax, ymax, k, 0);
        SetColour(plot, 9);
        ChainOf(plot, e.Chain);
        SetColour(plot, 3);
        ChainOf(plot, e.AverageChain);
      }
      // Restores the data window, page x 10 to 193 mapped to 0 to xmax and page y 31 to 3 mapped
      // to 0 to ymax, after HistoryAxes may have cleared the plot.
      plot.pwindow(10, 0, 193, xmax, 31, 0, 3, ymax, 0);
      if (k == 1) continue;
      SetColour(plot, 9);
      plot.pline(k - 1, e.From, k, e.To, 1.5);
      SetColour(plot, 3);
      plot.pline(k - 1, e.AverageFrom, k, e.AverageTo, 1.5);
      continue;
    }
    double xmax = state.XMax, ymax = state.YMax;
    if (e.Redraw) {
      HistoryAxes(plot, xmax, ymax, k, 6);
      SetColour(plot, 9);
      ChainOf(plot, e.Chain);
      SetColour(plot, 12);
      for (size_t j = 0; j < e.MarkerX.size(); ++j) plot.ticmark(e.MarkerX[j], e.MarkerY[j], 1.5, 0, 0.8);
    }
    plot.pwindow(10, 0, 193, xmax, 31, 0, 3, ymax, 0);
    if (k == 1) continue;
    SetColour(plot, 9);
    plot.pline(k - 1, e.From, k, e.To, 1.5);
    if (e.Marker) {
      SetColour(plot, 12);
      plot.ticmark(k - 1, e.From, 1.5, 0, 0.8);
    }
  }
  // Every recorded entry is now on the picture, so a later replay starts empty.
  state.Unplotted.clear();
}

bool PlotObjectiveHistory(clsplot1& plot, ProgressPlotState& state, float objective,
                          int iteration, int calls) {
  const bool recorded = RecordObjectiveHistory(state, objective, iteration, calls);
  // Draws even when nothing new was recorded, so entries left from earlier calls still reach the
  // picture.
  DrawRecordedHistory(plot, state);
  return recorded;
}

bool PlotGaHistory(clsplot1& plot, ProgressPlotState& state, const std::vector<double>& fit,
                   int npop, int generation) {
  const bool recorded = RecordGaHistory(state, fit, npop, generation);
  DrawRecordedHistory(plot, state);
  return recorded;
}

void DrawBackProgress(BackProgressWindow& window, ProgressPlotState& state,
                      const StepScreen& screen, const BackStatus& texts, float objective,
                      int iteration, int calls, const DrawingFinisher& finish) {
  SetTexts(window, texts);
  // With no Obj plot nothing is recorded, because the && skips the call.
  const bool history =
      window.Obj != nullptr && PlotObjectiveHistory(*window.Obj, state, objective, iteration, calls);
  bool disp = false;
  // DrawnIteration advances even when there is no Disp plot, so the skip rule follows iterations,
  // not drawings.
  if (!(RunCommand() == kRunCommandSkip && iteration == state.DrawnIteration)) {
    state.DrawnIteration = iteration;
    if (window.Disp != nullptr) {
      DrawDispPicture(window, screen);
      disp = true;
    }
  }
  // A finisher takes over both "drawing finished" notices.
  if (finish) return finish(history, disp);
  if (history) Finished(window, "pctObj");
  if (disp) Finished(window, "pctDisp");
}

void DrawBackProgressGa(BackProgressWindow& window, ProgressPlotState& state,
                        const StepScreen& screen, const BackStatus& texts,
                        const std::vector<double>& fit, int npop, int generation,
                        const DrawingFinisher& finish) {
  SetTexts(window, texts);
  const bool history =
      window.Obj != nullptr && PlotGaHistory(*window.Obj, state, fit, npop, generation);
  // The genetic algorithm draws pctDisp at every call and ignores command 7.
  if (window.Disp != nullptr) DrawDispPicture(window, screen);
  if (finish) return finish(history, window.Disp != nullptr);
  if (history) Finished(window, "pctObj");
  if (window.Disp != nullptr) Finished(window, "pctDisp");
}

void PendingProgress::KeepScreen(const StepScreen& screen) {
  Screen = screen;
  // The views in Screen.Results are repointed at vectors this object owns, so the kept screen
  // outlives the re-run that overwrites the run's node tables. The copies must be made before the
  // assignments that follow.
  Nodes.assign(screen.Results.Nodes.begin(), screen.Results.Nodes.end());
  ActiveSide.assign(screen.Results.ActiveSide.begin(), screen.Results.ActiveSide.end());
  Elements.assign(screen.Results.Elements.begin(), screen.Results.Elements.end());
  Screen.Results.Nodes = Nodes;
  Screen.Results.ActiveSide = ActiveSide;
  Screen.Results.Elements = Elements;
  Disp = true;
}

bool ProgressRepaintDue(const BackProgress& progress) {
  const BackProgressWindow* window = progress.Window;
  if (window == nullptr) return false;
  // An empty RepaintDue counts as always due.
  return !window->RepaintDue || window->RepaintDue();
}

void FlushBackProgress(BackProgress& progress) {
  PendingProgress& p = progress.Pending;
  if (progress.Window == nullptr) return;
  BackProgressWindow& window = *progress.Window;
  // Draws in the order texts, pctDisp, history, and only then the finished notices. The flags are
  // cleared so a second flush draws nothing twice.
  if (p.Texts) SetTexts(window, p.Status);
  if (p.Disp && window.Disp != nullptr) DrawDispPicture(window, p.Screen);
  if (window.Obj != nullptr) DrawRecordedHistory(*window.Obj, progress.Plot);
  if (p.ObjDrawn) Finished(window, "pctObj");
  if (p.Disp && window.Disp != nullptr) Finished(window, "pctDisp");
  p.Texts = p.Disp = p.ObjDrawn = false;
}

namespace {

// A progress drawing between two repaints: the objective history has
// recorded its segment and marker (RunCommand 8 takes effect at once) for
// the next drawing of pctObj; the texts and pctDisp, which the next drawing
// makes afresh, only wait.
void RecordBackProgress(BackProgress& progress, const StepScreen& screen, BackStatus&& texts,
                        bool history, bool disp) {
  PendingProgress& p = progress.Pending;
  // Only the latest texts are kept, whereas ObjDrawn stays set once any history has been recorded.
  p.Status = std::move(texts);
  p.Texts = true;
  p.ObjDrawn = p.ObjDrawn || history;
  // Callers have already checked that progress.Window is not null.
  if (disp && progress.Window->Disp != nullptr) p.KeepScreen(screen);
}

// After a drawing made at a repaint: what it drew no longer waits; a
// pctDisp it skipped (건너띄기) shows the one that waits.
void AfterDrawing(BackProgress& progress, bool history, bool disp) {
  PendingProgress& p = progress.Pending;
  BackProgressWindow& window = *progress.Window;
  p.Texts = false;
  if (disp) p.Disp = false;
  // When this drawing skipped pctDisp under command 7, an earlier screen that still waits is
  // drawn, so the window shows the latest pctDisp.
  if (p.Disp && window.Disp != nullptr) DrawDispPicture(window, p.Screen);
  if (history || p.ObjDrawn) Finished(window, "pctObj");
  if (disp || p.Disp) Finished(window, "pctDisp");
  p.Disp = p.ObjDrawn = false;
}

}  // namespace

void ShowBackProgress(BackProgress& progress, const RunContext& run, const MinloArgs& args,
                      const LayerParamTable& layers, const SupportParamTable& supports,
                      const MeasuredDisplacementTable& displacements,
                      const MeasuredLoadTable& loads, int group, const GroupSearch& search) {
  if (progress.Window == nullptr) return;
  BackProgressWindow& window = *progress.Window;
  BackStatus texts;
  BackStatusTexts({run, args, layers, supports, loads, group, search.Iteration, search.Calls},
                  texts);
  const StepScreen screen = StepScreenOfRun(run, &displacements);
  if (!ProgressRepaintDue(progress)) {
    const bool history =
        window.Obj != nullptr &&
        RecordObjectiveHistory(progress.Plot, args.OBJ, search.Iteration, search.Calls);
    // Uses the same skip rule as DrawBackProgress, so recorded and drawn runs agree on when
    // pctDisp changes. RecordBackProgress then checks whether there is a Disp plot at all.
    const bool disp = !(RunCommand() == kRunCommandSkip &&
                        search.Iteration == progress.Plot.DrawnIteration);
    if (disp) progress.Plot.DrawnIteration = search.Iteration;
    RecordBackProgress(progress, screen, std::move(texts), history, disp);
    return;
  }
  DrawBackProgress(window, progress.Plot, screen, texts, args.OBJ, search.Iteration, search.Calls,
                   [&progress](bool history, bool disp) { AfterDrawing(progress, history, disp); });
}

void ShowBackProgressGa(BackProgress& progress, const RunContext& run, const MinloArgs& args,
                        const LayerParamTable& layers, const SupportParamTable& supports,
                        const MeasuredDisplacementTable& displacements,
                        const MeasuredLoadTable& loads, int group, int generation, int evalCount,
                        const std::vector<double>& fit, int npop) {
  if (progress.Window == nullptr) return;
  BackProgressWindow& window = *progress.Window;
  BackStatus texts;
  BackStatusTextsGa({run, args, layers, supports, loads, group, generation, evalCount}, fit, npop,
                    texts);
  const StepScreen screen = StepScreenOfRun(run, &displacements);
  if (!ProgressRepaintDue(progress)) {
    const bool history =
        window.Obj != nullptr && RecordGaHistory(progress.Plot, fit, npop, generation);
    // pctDisp always waits for the genetic algorithm, matching DrawBackProgressGa.
    RecordBackProgress(progress, screen, std::move(texts), history, true);
    return;
  }
  DrawBackProgressGa(window, progress.Plot, screen, texts, fit, npop, generation,
                     [&progress](bool history, bool disp) { AfterDrawing(progress, history, disp); });
}

}  // namespace kadon

// The drawings of the back-analysis progress window: the pressure and
// displacement panels of the evaluation just run (picture pctDisp) and the
// history of the objective over the evaluations of the group (picture
// pctObj). Plain drawing through the plotting class, so that the same code
// draws on the window's pictures and on the recording target of the tests.
//
// pctDisp: a page 118 mm wide and 192 mm high, of which the upper part
// shows: a frame, dividers, the caption with the step number, and the
// step screen's section view with the pressure curve (left) and with the
// displacement curve and the measured points (right), on a white picture.
//
// pctObj: the plot area spans page x 10 to 193 mm and page y 31 mm (value 0)
// up to 3 mm (value 20); the x axis runs to 2 x max(100, calls) rounded by
// the axis scaling, so it is redrawn wider when the calls pass its end.
// Objective values above 20 are drawn at 20.
#ifndef KADON_RUNNER_BACK_SCREENPBACK_H
#define KADON_RUNNER_BACK_SCREENPBACK_H

#include <functional>
#include <string>
#include <vector>

#include "common/clsplot1.h"
#include "runner/back/backstatus.h"
#include "runner/back/minlobridge.h"
#include "screen/screenp.h"

namespace kadon {

inline constexpr int kHistoryCalls = 2000;        // calls and markers of a group
inline constexpr int kHistoryGenerations = 100000;

// One call's or generation's drawing of a history picture, kept until the
// picture is drawn: the values as they were, so that the picture comes out
// as if each had been drawn at once. A redraw clears the picture, so only
// the entries from the last redraw on are kept.
struct HistoryEntry {
  bool Genetic = false;  // the genetic algorithm's history, else the optimizer's
  int Count = 0;         // the call or generation
  bool Redraw = false;  // fresh axes and the whole history first
  int Iteration = 0;    // the optimizer's search count (its redraw's markers)
  float From = 0, To = 0;            // the segment to Count (the optimizer, the best)
  float AverageFrom = 0, AverageTo = 0;  // the genetic algorithm's average
  bool Marker = false;  // the previous iteration's marker at Count - 1
  // A redraw's history to Count (to Count - 1 for the genetic algorithm's
  // best and average) and markers 1 ... Iteration - 1.
  std::vector<float> Chain, AverageChain;
  std::vector<double> MarkerX, MarkerY;
};

// What the drawings keep for the whole run.
struct ProgressPlotState {
  // The optimizer.
  int DrawnIteration = 0;   // iteration whose panels were drawn last
  double XMax = 0;          // upper ends of the objective plot's axes
  double YMax = 0;
  int MarkedIteration = 0;  // iteration marked last
  int DrawnCall = 0;        // call drawn last
  std::vector<float> History = std::vector<float>(kHistoryCalls + 1, 0.0f);
  std::vector<double> MarkerX = std::vector<double>(kHistoryCalls + 1, 0.0);
  std::vector<double> MarkerY = std::vector<double>(kHistoryCalls + 1, 0.0);
  // The genetic algorithm.
  double GaXMax = 0;
  double GaYMax = 0;
  std::vector<float> Best = std::vector<float>(kHistoryGenerations + 1, 0.0f);
  std::vector<float> Average = std::vector<float>(kHistoryGenerations + 1, 0.0f);
  // The history drawings recorded and not yet made on pctObj.
  std::vector<HistoryEntry> Unplotted;
};

// The window's side of a progress drawing: the two plotting objects, the
// three text boxes, the event loop, and the "drawing finished" of each
// picture (for the snapshots). Empty functions are skipped.
struct BackProgressWindow {
  clsplot1* Disp = nullptr;  // pctDisp
  clsplot1* Obj = nullptr;   // pctObj
  std::function<void(const BackStatus& texts, int which)> SetText;  // 1 txtProj, 2 txtBack, 3 txtDesign
  // Lets the window handle its events (its repaints and button presses);
  // the window may hand them on less often than it is called.
  std::function<void()> Yield;
  // Hands on what a Yield left unhandled, so that the last state shows;
  // the drivers call it when a group's search ends.
  std::function<void()> Flush;
  std::function<void(const std::string& picture)> DrawingFinished;
  // Shows (true) or hides (false) the window; the driver shows it only
  // while it searches the groups.
  std::function<void(bool visible)> SetVisible;
  // True when a drawing made now would be shown at once (the window hands
  // on its repaints at most every kBackRepaintInterval); empty: always.
  // Between repaints the drivers only record what the window is to show.
  std::function<bool()> RepaintDue;
};

// Ends a progress drawing in place of the pictures' "drawing finished":
// told whether pctObj and pctDisp were drawn on.
using DrawingFinisher = std::function<void(bool history, bool disp)>;

// The optimizer's progress drawing after a re-run step with a measurement
// window: the texts, the objective history, and (unless skipping within an
// iteration) pctDisp.
void DrawBackProgress(BackProgressWindow& window, ProgressPlotState& state,
                      const StepScreen& screen, const BackStatus& texts, float objective,
                      int iteration, int calls, const DrawingFinisher& finish = {});
// The genetic algorithm's: pctDisp at every call.
void DrawBackProgressGa(BackProgressWindow& window, ProgressPlotState& state,
                        const StepScreen& screen, const BackStatus& texts,
                        const std::vector<double>& fit, int npop, int generation,
                        const DrawingFinisher& finish = {});

// The objective history: recorded (the values, the axes' ends, the markers
// and the drawing it asks for), then drawn with what was recorded before;
// false when nothing was recorded (a call counter seen before, or one
// beyond the history).
bool PlotObjectiveHistory(clsplot1& plot, ProgressPlotState& state, float objective,
                          int iteration, int calls);
bool RecordObjectiveHistory(ProgressPlotState& state, float objective, int iteration, int calls);
// The best and average objective of each generation, the same way.
bool PlotGaHistory(clsplot1& plot, ProgressPlotState& state, const std::vector<double>& fit,
                   int npop, int generation);
bool RecordGaHistory(ProgressPlotState& state, const std::vector<double>& fit, int npop,
                     int generation);
// Makes the recorded history drawings on pctObj, in their order: the
// picture is the one that drawing each at once would have left. Between
// repaints the drivers only record, for drawing on a picture between two
// evaluations slows the evaluations more than the drawing itself costs.
void DrawRecordedHistory(clsplot1& plot, ProgressPlotState& state);

// The step screen's panels in the progress window's style.
void DrawBackSectionPanel(clsplot1& plot, const SectionView& section, double D, double xc,
                          double V, double Wd);
void DrawBackPressurePanel(clsplot1& plot, const StepResultsView& results,
                           const std::string& forceLabel, double xc, double V, double Wd);
void DrawBackDisplacementPanel(clsplot1& plot, const StepResultsView& results,
                               const MeasuredOverlay& measured, double stepNumber, double xc,
                               double V, double Wd);

// The texts and the pctDisp picture of a progress drawing that came
// between two repaints: only the latest counts, for both are drawn afresh
// each time. The step screen keeps its own copy of the node tables, which
// the next re-run overwrites.
struct PendingProgress {
  bool Texts = false;     // the status texts wait
  bool Disp = false;      // pctDisp waits
  bool ObjDrawn = false;  // pctObj has history recorded and not yet shown
  BackStatus Status;
  StepScreen Screen;
  std::vector<WallNode> Nodes;
  std::vector<ActiveSideNode> ActiveSide;
  std::vector<ElementResult> Elements;

  void KeepScreen(const StepScreen& screen);
};

// What a driver holds for the progress window: the window's side (null
// when nothing is shown, as in the tests and the harness), the plots'
// state for the whole run and what waits for the next repaint.
struct BackProgress {
  BackProgressWindow* Window = nullptr;
  ProgressPlotState Plot;
  PendingProgress Pending;
};

// True when the progress window shows a drawing made now: there is a
// window, and its repaint is due.
bool ProgressRepaintDue(const BackProgress& progress);

// Draws what waits for a repaint (the latest texts and pctDisp, and the
// "drawing finished" of both pictures), so that the window shows the state
// the last progress drawing left, as after every drawing of its own. The
// drivers call it at the end of each group's search.
void FlushBackProgress(BackProgress& progress);

// The optimizer driver's progress after EvalObjective of a re-run step with
// a measurement window: the status texts of the run's current step, then
// the drawing (the search count is the iteration counter, the evaluation
// count the call counter).
void ShowBackProgress(BackProgress& progress, const RunContext& run, const MinloArgs& args,
                      const LayerParamTable& layers, const SupportParamTable& supports,
                      const MeasuredDisplacementTable& displacements,
                      const MeasuredLoadTable& loads, int group, const GroupSearch& search);
// The genetic-algorithm driver's, with the generation and evaluation counts.
void ShowBackProgressGa(BackProgress& progress, const RunContext& run, const MinloArgs& args,
                        const LayerParamTable& layers, const SupportParamTable& supports,
                        const MeasuredDisplacementTable& displacements,
                        const MeasuredLoadTable& loads, int group, int generation, int evalCount,
                        const std::vector<double>& fit, int npop);

// The pctDisp page.
inline constexpr double kBackPageWidth = 118;   // mm
inline constexpr double kBackPageHeight = 192;  // mm

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_SCREENPBACK_H

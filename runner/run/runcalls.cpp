// The calls of an analysis run as the program makes them: the engine, the
// listing tables and result-file writers, and the window.
// Declared in runner/run/runanalysis.h.
#include "runner/engine/iterate.h"
#include "runner/engine/soilupdate.h"
#include "runner/engine/stepsetup.h"
#include "platform/core/events.h"
#include "runner/input/stepreader.h"
#include "runner/output/extremes.h"
#include "runner/output/pressuretables.h"
#include "runner/output/resultants.h"
#include "runner/output/resultfiles.h"
#include "runner/run/runanalysis.h"
#include "runner/output/runsummary.h"
#include "runner/output/settlement.h"
#include "runner/output/walldepth.h"

namespace kadon {

// Builds every call of the run as a lambda that reads what it needs from the AnalysisRun it is
// handed, so a test or the back analysis can swap any single entry and keep the rest. StepSolved
// is the only call left empty, so an analysis run skips it.
StepCalls DefaultStepCalls() {
  StepCalls k;
  k.PrepareStep = [](AnalysisRun& r) { return PrepareStep(r.Ctx); };
  k.IterateStep = [](AnalysisRun& r) {
    // The step's last iteration count and errors are stored on the run so that WriteGraphicStep,
    // later in the same step, can write them.
    const StepIterationResult res = IterateStep(r.Ctx, r.Work, r.Ctx.Counts.CurrentStep, r.Converged);
    r.IterationCount = res.IterationCount;
    r.IterationError = res.IterationError;
    r.IterationShownError = res.ShownError;
  };
  k.ComputeNetPressure = [](AnalysisRun& r) { ComputeNetPressure(r.Ctx); };
  k.PrintPressureTables = [](AnalysisRun& r) {
    // Depth, step number and name are read from the context when the call is made, so the tables
    // show the state the step's solution left.
    PrintPressureTables(r.Ctx, r.Ctx.Excavation.ExcavationDepth, r.Ctx.Counts.CurrentStep,
                        r.Ctx.StepName);
  };
  k.PrintResultants = [](AnalysisRun& r) {
    PrintResultants(r.Ctx, r.Ctx.Excavation.ExcavationDepth, r.Ctx.Counts.CurrentStep,
                    r.Ctx.StepName);
  };
  k.WriteStepExtremes = [](AnalysisRun& r) {
    WriteStepExtremes(r.Files.Extremes, r.Ctx, r.Ctx.Excavation.ExcavationDepth,
                      r.Ctx.Counts.CurrentStep);
  };
  k.WriteGraphicStep = [](AnalysisRun& r) {
    // The head is filled from the context as it is now, while the count and error come from the
    // fields IterateStep stored; this call must therefore follow IterateStep within a step.
    const RunContext& c = r.Ctx;
    GraphicStepHead head;
    head.StepNumber = c.Counts.CurrentStep;
    head.StepName = c.StepName;
    head.ExcavationDepth = c.Excavation.ExcavationDepth;
    head.WallSideWaterLevel = c.Gwl.WallSideLevel;
    head.ExcavationSideWaterLevel = c.Gwl.ExcavationSideLevel;
    head.WaterPressureStart = c.WaterDiagram.Y1;
    head.FillLevel = c.FillTop;
    WriteGraphicStep(r.Files.Graphic, r.Ctx, head, r.IterationCount, r.IterationError,
                     c.MessageText);
  };
  k.PrintSettlement = [](AnalysisRun& r) {
    PrintSettlement(r.Ctx, r.Ctx.Excavation.ExcavationDepth, r.Ctx.Counts.CurrentStep,
                    r.Ctx.StepName);
  };
  k.CheckWallDepth = [](AnalysisRun& r) {
    CheckWallDepth(r.Ctx, r.Ctx.Excavation.ExcavationDepth, r.Ctx.Counts.CurrentStep,
                   r.Ctx.StepName);
  };
  k.DrawStepScreen = [](AnalysisRun& r) {
    // Without a window nothing is drawn and DrawingFinished is not called.
    if (r.Window == nullptr) return;
    DrawStepScreen(r.Window->Plot(), r.Window, StepScreenOfRun(r.Ctx, r.Measured));
    r.Window->DrawingFinished();
  };
  k.ProcessEvents = [](AnalysisRun&) { ProcessPendingEvents(); };
  k.WaitAfterStep = [](AnalysisRun&) { WaitAfterStep(); };
  // Notices from carrying the plastic state go into the run's EngineWork.
  k.CarryPlasticState = [](AnalysisRun& r) { CarryPlasticState(r.Ctx, r.Work.Notices); };
  k.WaitWhilePaused = [](AnalysisRun&) { WaitWhilePaused(); };
  k.WriteGraphicHeader = [](AnalysisRun& r) { WriteGraphicHeader(r.Files.Graphic, r.Ctx); };
  k.WriteRunSummary = [](AnalysisRun& r) { WriteRunSummary(r.Files.Summary, r.Ctx); };
  k.WriteResultEnds = [](AnalysisRun& r) {
    // Both end lines are written together, the extremes file first.
    WriteExtremesEnd(r.Files.Extremes);
    WriteGraphicEnd(r.Files.Graphic);
  };
  // False here means the run was refused.
  k.ReadStep = [](AnalysisRun& r) { return ReadStep(r.Ctx); };
  return k;
}

}  // namespace kadon

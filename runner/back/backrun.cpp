/*
 * Drives the runs of one back analysis over a shared BackRun. StartBackRun opens the files and
 * starts the run. RecordAllSteps runs every step once to fill the parameter tables and record the
 * model state after each step. ReplayAllSteps runs the steps again with each step's stored values,
 * at the saved output level. BackStep is the single step of both, and the throttle shared by the
 * run and the context paces the window's repaints throughout.
 */
#include "runner/back/backrun.h"

#include <cerrno>
#include <string>

#include "common/genSub.h"
#include "runner/back/groups.h"
#include "runner/state/listing.h"
#include "runner/input/prepare.h"

namespace kadon {

// Members are built in declaration order, so both tables exist before Pass takes references to
// them.
BackRun::BackRun(RunContext& ctx, RunWindow* window)
    : Ctx(ctx),
      Run(ctx, window),
      Layers(std::make_unique<LayerParamTable>()),
      Supports(std::make_unique<SupportParamTable>()),
      Pass(Run, *Layers, *Supports) {
  // Each hook holds its own copy of the shared throttle, so ticking stays valid for as long as the
  // hook is kept.
  Run.Calls.ProcessEvents = [events = Events](AnalysisRun&) { events->Tick(); };
  Ctx.Hooks.ProcessEvents = [events = Events] { events->Tick(); };
}

BackRun::~BackRun() {
  // Flushing shows the last state drawn even when the throttle held back its repaint; clearing the
  // context hook stops the context ticking this run's throttle after the run ends.
  Events->Flush();
  Ctx.Hooks.ProcessEvents = {};
}

bool StartBackRun(BackRun& b, const std::string& inputPath) {
  std::string failed;
  if (!OpenBackRunFiles(b.Ctx, inputPath, b.Run.Files, failed)) {
    // errno is read before Close, which may overwrite it.
    const std::string reason = SystemReason(errno);
    b.Run.Files.Close();
    return RefuseRun(b.Ctx, "Cannot create run file " + failed + reason);
  }
  // The start of the run opens the listing afresh, so it starts empty; the
  // trace as well, unless it is to keep the earlier runs' traces.
  if (!StartRunWithFiles(b.Run, inputPath)) {
    b.Run.Files.Close();
    return false;
  }
  b.SavedOutput = b.Ctx.OutputOption;
  return true;
}

bool BackStep(BackRun& b, bool silent, const std::function<void(BackRun&)>& beforePass) {
  if (!ReadNextStep(b.Run)) return false;
  // A step's OUTPUT command cannot switch the output on.
  if (silent) b.Ctx.OutputOption = -1;
  if (beforePass) beforePass(b);
  if (b.Ctx.InitialStrutLoadFlag == 1 && !BackInitialStrutPass(b.Run, b.Pass)) return false;
  return BackStepPass(b.Run, b.Pass);
}

bool RecordAllSteps(BackRun& b, bool silent, bool traced) {
  const BackCounts counts = b.Counts();
  NextStepLine(b.Ctx, InputLine, 1);
  // Nothing of a restart file read before (its creeps, differences and
  // support states) may stay in a run that starts anew.
  b.Layers->Clear();
  b.Supports->Clear();
  InitParamTables(b.Ctx, *b.Layers, *b.Supports);
  InitLayerDefaults(counts, *b.Layers);
  b.Pass.Record = true;
  b.Pass.GroupFinished = false;
  bool ok = true;
  // One digest per step, plus entry 0 for the model as read; a step outside 1..Steps is run but
  // not recorded.
  b.RecordedStates.assign(static_cast<size_t>(counts.Steps) + 1, StateDigest{});
  b.RecordedStates[0] = DigestModelState(b.Ctx);
  while (ok && !AtEndOfSteps()) {
    ok = BackStep(b, silent);
    const int step = static_cast<int>(b.Ctx.Counts.CurrentStep);
    if (ok && step >= 1 && step <= counts.Steps) {
      b.RecordedStates[static_cast<size_t>(step)] = DigestModelState(b.Ctx);
    }
    if (ok && b.Run.Calls.DrawStepScreen) b.Run.Calls.DrawStepScreen(b.Run);
  }
  b.Pass.Record = false;
  b.Events->Flush();
  if (!ok) return false;
  // The loop changed the model; putting the snapshot back lets the replay start from the model as
  // read.
  RestoreModelSnapshot(b.Snapshot, b.Ctx);
  ClampRecordedCoefficients(counts, *b.Layers);
  MarkSupportInstallSteps(b.Ctx, *b.Supports);
  if (traced) TraceParamTables(b.Ctx.Trace, counts, *b.Layers, *b.Supports, 1, counts.Current(), 0, 1);
  return true;
}

bool ReplayAllSteps(BackRun& b, const std::function<void(BackRun&)>& afterStep) {
  const BackCounts counts = b.Counts();
  b.Pass.Record = false;
  b.Pass.GroupFinished = false;
  SeekInputStep(b.Ctx, 1);
  b.Ctx.OutputOption = b.SavedOutput;
  while (!AtEndOfSteps()) {
    const bool ok = BackStep(b, false, [&counts](BackRun& r) {
      CopyStepToCurrent(counts, *r.Layers, *r.Supports, static_cast<int>(r.Ctx.Counts.CurrentStep));
    });
    if (!ok) return false;
    if (b.Run.Calls.DrawStepScreen) b.Run.Calls.DrawStepScreen(b.Run);
    if (b.Run.Calls.ProcessEvents) b.Run.Calls.ProcessEvents(b.Run);
    if (afterStep) afterStep(b);
  }
  b.Events->Flush();
  return true;
}

}  // namespace kadon

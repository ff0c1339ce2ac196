#include "runner/back/backdriver.h"

#include <cmath>
#include <memory>
#include <string>

#include "common/genSub.h"
#include "common/numtext.h"
#include "platform/core/clock.h"
#include "platform/core/fixednames.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/back/backfile.h"
#include "runner/back/backreport.h"
#include "runner/back/backrun.h"
#include "runner/back/groups.h"
#include "runner/back/meafile.h"
#include "runner/back/minlobridge.h"
#include "runner/back/objective.h"
#include "runner/back/screenpBack.h"
#include "runner/state/listing.h"
#include "runner/state/runutil.h"

namespace kadon {

namespace {

// The optimizer's trace starts afresh with one line; the library appends
// to it. Nothing reads it, so a failed write is of no consequence.
void StartOptimizerTrace() {
  TextWriter w;
  if (w.Open(names::kOptimizerTrace)) {
    w.WriteLine("BACK ");
    w.Close();
  }
}

// The tables of a back analysis have room for 59 steps, 29 profile layers
// and 30 supports; a larger model is refused before anything is read.
bool ModelFitsTheTables(RunContext& ctx) {
  const ModelCounts& c = ctx.Counts;
  const int supports = c.StrutCount + c.AnchorCount + c.SlabCount;
  if (c.StepCount <= kBackModelSteps && c.ProfileCount <= kBackModelProfiles &&
      supports <= kBackSupports) {
    return true;
  }
  const std::string text = "BACK ANALYSIS: AT MOST 59 STEPS, 29 PROFILE LAYERS AND 30 SUPPORTS (THIS MODEL: " +
                           std::to_string(c.StepCount) + ", " + std::to_string(c.ProfileCount) + ", " +
                           std::to_string(supports) + ")";
  ReportMessage(ctx, 2, text);
  ShowMessage(text, MsgIcon::Critical);
  CloseRunFiles(ctx);
  ctx.Refused = true;
  return false;
}

RunOutcome Refused(BackRun& b) {
  b.Run.Files.Close();
  CloseRunFiles(b.Ctx);
  b.Ctx.Refused = true;
  return RunOutcome{true, b.Ctx.UnitSystem};
}

int StepOf(const RunContext& ctx) { return static_cast<int>(ctx.Counts.CurrentStep); }

void DrawStep(BackRun& b) {
  if (b.Run.Calls.DrawStepScreen) b.Run.Calls.DrawStepScreen(b.Run);
  if (b.Run.Calls.ProcessEvents) b.Run.Calls.ProcessEvents(b.Run);
}

}  // namespace

RunOutcome RunBackAnalysisOptimizer(RunContext& ctx, RunWindow* window,
                                    const std::string& inputPath,
                                    BackProgressWindow* progressWindow) {
  // Phase 1 and 2: the optimizer trace, the run files, the start of the run.
  const float start = static_cast<float>(SecondsSinceMidnight());
  auto b = std::make_unique<BackRun>(ctx, window);
  BindRunWindow(b->Run);
  StartOptimizerTrace();
  b->Run.Converged = true;
  if (!StartBackRun(*b, inputPath)) return Refused(*b);
  if (!ModelFitsTheTables(ctx)) return Refused(*b);
  const BackCounts counts = b->Counts();
  LayerParamTable& layers = *b->Layers;
  SupportParamTable& supports = *b->Supports;

  // Phase 3: the back-analysis inputs.
  auto steps = std::make_unique<BackStepTable>();
  BackSettings settings;
  int16_t readError = 0;
  MeasuredDisplacementTable displacements = EmptyMeasuredDisplacements();
  auto loads = std::make_unique<MeasuredLoadTable>();
  ReadBackFile(ctx, *steps, settings, readError, ctx.OutputOption);
  ReadMeaFile(ctx, *steps, displacements, *loads, readError, ctx.OutputOption);
  BackGroupTable groups{};
  int groupCount = 0;
  BuildBackGroups(*steps, counts.Steps, groups, groupCount, &ctx.Trace,
                  static_cast<int>(ctx.OutputOption));
  if (readError == 1) {
    ShowMessage("역해석 명령파일 또는 계측데이터 파일을 읽는데 에러가 있습니다.");
    b->Run.Files.Close();
    EndRunAtOnce(ctx);
  }

  // Phase 4: the snapshot of the model as read.
  SaveModelSnapshot(ctx, b->Snapshot);
  if (!WriteSnapshotFile(inputPath, ctx)) {
    RefuseRun(ctx, "SNAPSHOT FILE " + SnapshotFilePath(inputPath) + " CANNOT BE WRITTEN");
    return Refused(*b);
  }

  // Phase 5: the restart file or the initial run.
  int16_t restartFlag = settings.RestartFlag;
  float restartStep = 0;
  if (restartFlag == 0) {
    int result = 0;
    ReadRestartFile(ctx, restartStep, layers, supports, result);
    if (result == 1) {
      restartFlag = -1;
      restartStep = 0;
    }
  }
  b->SavedOutput = ctx.OutputOption;
  ctx.OutputOption = -1;
  const std::string base = StripExtension(inputPath);
  if (restartFlag == -1) {
    // The set-up's listing is kept aside while the initial run appends.
    ctx.Listing.Close();
    if (!RunFilesWritten(b->Run)) return Refused(*b);
    CopyFileChecked(base + ".out", base + ".temp");
    if (!ctx.Listing.Open(base + ".out", TextWriter::Mode::Append)) {
      RefuseRun(ctx, "OUTPUT FILE : CANNOT OPEN " + base + ".out");
      return Refused(*b);
    }
    if (!RecordAllSteps(*b)) return Refused(*b);
    restartStep = 0;
    restartFlag = 0;
    b->Run.Files.Close();
    CloseRunFiles(ctx);
    if (!RunFilesWritten(b->Run)) return Refused(*b);
    for (const char* ext : {".out", ".kd1", ".kd2", ".kd3", ".dbg"}) {
      CopyFileChecked(base + ext, base + ".f" + std::string(ext + 1));
    }
    CopyFileChecked(base + ".temp", base + ".out");
    std::string failed;
    if (!OpenBackRunFiles(ctx, inputPath, b->Run.Files, failed)) {
      RefuseRun(ctx, "Cannot create run file " + failed);
      return Refused(*b);
    }
    if (b->Run.Calls.WriteGraphicHeader) b->Run.Calls.WriteGraphicHeader(b->Run);
  }
  SeekInputStep(ctx, 1);
  ctx.OutputOption = -1;
  if (restartStep >= 1) {
    // The steps up to the restart point with the values stored for them;
    // the END line stops a restart step the model no longer has.
    while (!AtEndOfSteps()) {
      const bool ok = BackStep(*b, true, [&counts](BackRun& r) {
        CopyStepToCurrent(counts, *r.Layers, *r.Supports, StepOf(r.Ctx));
      });
      if (!ok) return Refused(*b);
      DrawStep(*b);
      if (ctx.Counts.CurrentStep == restartStep) {
        SaveModelSnapshot(ctx, b->Snapshot);
        break;
      }
    }
  }

  // Phase 6: the groups.
  int firstGroup = 1;
  if (restartStep >= 1) {
    firstGroup = groupCount + 2;
    for (int g = 1; g <= groupCount; ++g) {
      if (groups[static_cast<size_t>(g)].End == restartStep) {
        firstGroup = g + 1;
        break;
      }
    }
  }
  MinloLibrary library;
  auto args = std::make_unique<MinloArgs>();
  GroupScore score;
  BackProgress progress;
  progress.Window = progressWindow;
  GroupSearch search;
  int group = 0;
  BackReportData report;
  report.Design = args.get();
  report.Layers = &layers;
  report.Supports = &supports;
  report.Displacements = &displacements;
  report.Loads = loads.get();
  report.Steps = steps.get();
  b->Pass.PrintReport = [&](AnalysisRun& run) {
    report.Group = group;
    report.SearchCount = search.Iteration;
    report.EvaluationCount = search.Calls;
    PrintBackReport(run.Ctx, report);
  };
  for (group = firstGroup; group <= groupCount; ++group) {
    const int first = static_cast<int>(groups[static_cast<size_t>(group)].Start);
    const int last = static_cast<int>(groups[static_cast<size_t>(group)].End);
    b->Pass.GroupFinished = false;
    *args = MinloArgs{};
    score.StartGroup();
    search = GroupSearch{};
    const bool refused = SetDesignVariables(ctx, layers, supports, groups, group, settings.CreepBound,
                                            *args) == DesignOutcome::Refused;
    const int level = static_cast<int>(ctx.OutputOption);
    TraceParamTables(ctx.Trace, counts, layers, supports, first, last, args->OBJ, level);
    TraceParamTables(ctx.Trace, counts, layers, supports, counts.Current(), counts.Current(),
                     args->OBJ, level);
    TraceDesignVariables(ctx.Trace, *args, counts, 0, 0, level);
    // A refused group is not searched: its steps run once, with the report.
    if (refused) search.Finished = true;
    for (;;) {
      const bool finishedBefore = search.Finished;
      if (!refused) {
        CallMinlo(ctx, *args, library, layers, supports, search);
        if (search.Error > 0) {
          ShowMessage(std::string("역 해석 수행중에 에러가 발생하였습니다.") + CRLF + "역해석 그룹 = " +
                      FmtN(group, 2, 0) + "Step = " + FmtN(ctx.Counts.CurrentStep, 3, 0));
          search.Error = 0;
        }
      }
      b->Pass.GroupFinished = search.Finished;
      SeekInputStep(ctx, first);
      RestoreModelSnapshot(b->Snapshot, ctx);
      score.StartEvaluation();
      while (!AtEndOfSteps()) {
        b->Run.Converged = true;
        if (!BackStep(*b, true)) return Refused(*b);
        const int s = StepOf(ctx);
        if (s >= 1 && s <= kBackMaxSteps && !(*steps)[static_cast<size_t>(s)].date1.empty()) {
          EvalObjective(ctx, displacements, *loads, layers, supports, settings.LFA, *args, score,
                        b->Run.Converged);
          ShowBackProgress(progress, ctx, *args, layers, supports, displacements, *loads, group,
                           search);
        }
        if (s >= last) break;
      }
      if (b->Pass.GroupFinished || finishedBefore) break;
    }
    b->Pass.GroupFinished = false;
    TraceParamTables(ctx.Trace, counts, layers, supports, 1, counts.Current(), args->OBJ, 1);
    PropagateFitted(counts, layers, supports, first, last);
    TraceParamTables(ctx.Trace, counts, layers, supports, 1, counts.Current(), args->OBJ, 1);
    SaveModelSnapshot(ctx, b->Snapshot);
    if ((*steps)[static_cast<size_t>(last)].Flag > 10) {
      int result = 0;
      WriteRestartFile(inputPath, counts.Steps, static_cast<float>(last), counts.Profiles,
                       counts.Supports(), layers, supports, result);
      if (result != 0) {
        ReportMessage(ctx, 1, "RESTART FILE " + base + ".sav CANNOT BE WRITTEN: NO RESTART POINT AFTER STEP " +
                                  std::to_string(last));
      }
    }
  }

  // Phase 7: the final run with the fitted values and the end block.
  ctx.MessageText.clear();
  if (window != nullptr) window->SetMessageText("");
  if (!ReadSnapshotFile(inputPath, ctx)) {
    RefuseRun(ctx, "SNAPSHOT FILE " + SnapshotFilePath(inputPath) + " CANNOT BE READ");
    return Refused(*b);
  }
  if (!ReplayAllSteps(*b)) return Refused(*b);
  float seconds = static_cast<float>(SecondsSinceMidnight()) - start;
  if (seconds < 0) seconds += 86400;
  FinishRun(b->Run, seconds);
  b->Run.Files.Close();
  CloseRunFiles(ctx);
  EndRunDisplays(b->Run);
  if (!RunFilesWritten(b->Run)) return Refused(*b);
  return RunOutcome{false, ctx.UnitSystem};
}

}  // namespace kadon

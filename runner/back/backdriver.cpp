#include "runner/back/backdriver.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/stepkeywords.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/fixednames.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/back/backfile.h"
#include "runner/back/backreport.h"
#include "runner/back/backrun.h"
#include "runner/back/backstatus.h"
#include "runner/back/comparedreadings.h"
#include "runner/back/gabridge.h"
#include "runner/back/groups.h"
#include "runner/back/meafile.h"
#include "runner/back/minlobridge.h"
#include "runner/back/objective.h"
#include "runner/back/screenpBack.h"
#include "runner/state/earlierresults.h"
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

// The fitted Ka acts as a factor on the active coefficients of the nodes.
// A Peck envelope or an earth-pressure table given by a step command
// follows it only in part: PECK and PECK2 envelopes scale with the fitted
// Ka, a PECK1 envelope does not, and a table follows it in its surcharge
// term only. The engineer is told at the start, with the commands named,
// in the listing and in one box; the run goes on.
void WarnUnfittedPressureModels(RunContext& ctx) {
  std::string commands;
  bool scaled = false, peck1 = false, table = false;
  for (const std::string& raw : ctx.StepLines) {
    std::string line = Upper(TrimBlanks(raw));
    if (!line.empty() && line[0] == '\t') line = TrimBlanks(line.substr(1));
    const std::string key = line.substr(0, 3);
    if (key != "PEC" && key != "EAR") continue;
    const std::string command = line.substr(0, line.find_first_of(" \t,"));
    if (key == "EAR") {
      table = true;
    } else if (WordsOfLine(line).Word == LineWord::Variant1) {
      peck1 = true;
    } else {
      scaled = true;
    }
    if ((" " + commands + ",").find(" " + command + ",") != std::string::npos) continue;
    commands += (commands.empty() ? "" : ", ") + command;
  }
  if (commands.empty()) return;
  std::string what;
  auto add = [&what](const char* part) { what += (what.empty() ? "" : "; ") + std::string(part); };
  if (scaled) add("A PECK OR PECK2 ENVELOPE SCALES WITH THE FITTED Ka");
  if (peck1) add("A PECK1 ENVELOPE DOES NOT FOLLOW THE FIT");
  if (table) add("AN EARTH-PRESSURE TABLE FOLLOWS THE FIT IN ITS SURCHARGE TERM ONLY");
  const std::string text = "BACK ANALYSIS: THE STEPS USE " + commands + ": " + what;
  ReportMessage(ctx, 1, text);
  ShowMessage(text);
}

// Whether a step's date window found a measurement set: the set gave it a
// displacement reading or a load of its own (a load carried from an
// earlier step counts no set).
bool StepHasASet(const MeasuredDisplacementTable& displacements, const MeasuredLoadTable& loads,
                 int step) {
  if (step < 1 || step > kBackMaxSteps) return false;
  if (ReadingCount(displacements, step) > 0) return true;
  for (int i = 1; i <= kBackMaxSupports; ++i) {
    if (loads[static_cast<size_t>(step)][static_cast<size_t>(i)].count > 0) return true;
  }
  return false;
}

// The steps of the groups: only they are compared. A measured step after
// the last group, or a run without groups, fits nothing and is not told.
std::array<bool, kBackMaxSteps + 1> GroupedSteps(const BackGroupTable& groups, int groupCount, int last) {
  std::array<bool, kBackMaxSteps + 1> grouped{};
  for (int g = 1; g <= groupCount && g < static_cast<int>(groups.size()); ++g) {
    for (int k = std::max(1, static_cast<int>(groups[static_cast<size_t>(g)].Start));
         k <= std::min(last, static_cast<int>(groups[static_cast<size_t>(g)].End)); ++k) {
      grouped[static_cast<size_t>(k)] = true;
    }
  }
  return grouped;
}

// The steps whose date window found no measurement set: a CAL or SAV step
// (the measurement reader set its Flag to 0, so it ends no group), and a
// step of a group given by its STE line alone. Such a step has nothing to
// compare and is not compared. One listing warning each and one box naming
// them with their dates. True when at least one step asked to be fitted and
// none of them found a set: nothing would be fitted.
bool WarnUnmatchedSteps(RunContext& ctx, const BackStepTable& steps,
                        const std::array<float, kBackMaxSteps + 1>& asked,
                        const MeasuredDisplacementTable& displacements, const MeasuredLoadTable& loads,
                        const std::array<bool, kBackMaxSteps + 1>& grouped,
                        std::array<bool, kBackMaxSteps + 1>& notCompared,
                        std::array<bool, kBackMaxSteps + 1>& withoutASet) {
  const int last = std::min(ctx.Counts.StepCount, kBackMaxSteps);
  int askedSteps = 0, matched = 0;
  std::string box;
  for (int k = 1; k <= last; ++k) {
    const auto& step = steps[static_cast<size_t>(k)];
    const bool cal = asked[static_cast<size_t>(k)] >= 1;
    if (cal) ++askedSteps;
    if (step.date1.empty()) {
      if (cal) ++matched;
      continue;
    }
    if (StepHasASet(displacements, loads, k)) {
      if (cal) ++matched;
      continue;
    }
    notCompared[static_cast<size_t>(k)] = true;
    withoutASet[static_cast<size_t>(k)] = true;
    if (!cal && !grouped[static_cast<size_t>(k)]) continue;
    const std::string text = "BACK ANALYSIS: NO MEASUREMENT SET OF " + StripExtension(ctx.InputFilePath) +
                             ".mea IS DATED FROM " + TrimBlanks(step.date1) + " TO " +
                             TrimBlanks(step.date2) + ", THE WINDOW OF STEP " + std::to_string(k) +
                             (cal ? "; THE STEP IS NOT COMPARED AND ENDS NO GROUP"
                                  : "; THE STEP IS NOT COMPARED");
    ReportMessage(ctx, 1, text);
    box += (box.empty() ? "" : CRLF) + text;
  }
  if (!box.empty()) ShowMessage(box);
  return askedSteps > 0 && matched == 0;
}

// What the readings of the measured steps of the groups come to.
struct ReadingsVerdict {
  bool NothingCompared = false;  // no measured step of a group compares a reading
  bool DepthsOffTheWall = false; // a step's depths lie below the wall as if not in m
};

// The measured steps of the groups whose readings tell of depths not in m
// (most of them, or every one below the top, lie below the wall bottom),
// whether or not the step has loads, and those that compare no reading at
// all: one listing warning each, counted, and one box naming them. A step
// that compares nothing is kept out of the fit; one that compares a single
// reading is fitted on it.
ReadingsVerdict WarnStepReadings(RunContext& ctx, const BackStepTable& steps,
                                 const MeasuredDisplacementTable& displacements,
                                 const MeasuredLoadTable& loads,
                                 const std::array<bool, kBackMaxSteps + 1>& grouped,
                                 std::array<bool, kBackMaxSteps + 1>& notCompared) {
  const int last = std::min(ctx.Counts.StepCount, kBackMaxSteps);
  ReadingsVerdict verdict;
  int measured = 0, usable = 0;
  std::string box;
  const std::string mea = StripExtension(ctx.InputFilePath) + ".mea";
  for (int k = 1; k <= last; ++k) {
    const auto& step = steps[static_cast<size_t>(k)];
    if (step.date1.empty() || !grouped[static_cast<size_t>(k)] || notCompared[static_cast<size_t>(k)]) continue;
    ++measured;
    const ReadingTally t = TallyReadings(ctx, displacements, k);
    const int compared = t.OnWall + ComparedLoads(ctx, loads, nullptr, k);
    if (compared > 0) ++usable;
    else notCompared[static_cast<size_t>(k)] = true;
    const bool offTheWall = DepthsBeyondTheWall(t);
    if (!offTheWall && compared > 0) continue;
    std::string text = "BACK ANALYSIS: STEP " + std::to_string(k) + " COMPARES " + std::to_string(compared) +
                       (compared == 1 ? " READING" : " READINGS") + " OF " + mea;
    if (t.BelowBottom > 0) {
      text += "; " + std::to_string(t.BelowBottom) + " OF ITS " + std::to_string(t.Readings) +
              " DEPTHS LIE BELOW THE WALL BOTTOM AT " + TrimBlanks(FmtN(t.Bottom, 3, 3)) + " m";
    }
    if (t.AboveTop > 0) {
      text += "; " + std::to_string(t.AboveTop) + " LIE ABOVE THE WALL TOP";
    }
    if (offTheWall) {
      verdict.DepthsOffTheWall = true;
      text += "; CHECK THAT THE DEPTHS ARE IN m FROM THE WALL TOP";
    }
    text += compared > 0 ? "; THE STEP IS FITTED ON THE READINGS ON THE WALL" : "; THE STEP IS NOT COMPARED";
    ReportMessage(ctx, 1, text);
    box += (box.empty() ? "" : CRLF) + text;
  }
  if (!box.empty()) ShowMessage(box);
  verdict.NothingCompared = measured > 0 && usable == 0;
  return verdict;
}

RunOutcome Refused(BackRun& b) {
  b.Run.Files.Close();
  CloseRunFiles(b.Ctx);
  b.Ctx.Refused = true;
  return RunOutcome{true, b.Ctx.UnitSystem};
}

int StepOf(const RunContext& ctx) { return static_cast<int>(ctx.Counts.CurrentStep); }

// The progress window is loaded hidden and shown only while the groups are
// searched; the step-result window makes way for it meanwhile.
void ShowProgressWindow(BackProgressWindow* progress, bool visible) {
  if (progress != nullptr && progress->SetVisible) progress->SetVisible(visible);
}

void DrawStep(BackRun& b) {
  if (b.Run.Calls.DrawStepScreen) b.Run.Calls.DrawStepScreen(b.Run);
  if (b.Run.Calls.ProcessEvents) b.Run.Calls.ProcessEvents(b.Run);
}

// A step the search analyses again (the restart pre-run, a group's run):
// silent, and its warnings left to the final run, which tells each once.
bool RepeatStep(BackRun& b, const std::function<void(BackRun&)>& beforePass = {}) {
  struct Repeating {
    RunContext& ctx;
    explicit Repeating(RunContext& c) : ctx(c) { ctx.RepeatsSteps = true; }
    ~Repeating() { ctx.RepeatsSteps = false; }
    Repeating(const Repeating&) = delete;
    Repeating& operator=(const Repeating&) = delete;
  } repeating(b.Ctx);
  return BackStep(b, true, beforePass);
}

// Which driver runs the shared phases.
enum class BackMode { Optimizer, Genetic };

// What the first five phases leave for the group loop and the final run.
struct BackSession {
  BackSession(RunContext& ctx, RunWindow* window, const std::string& inputPath,
              BackProgressWindow* progress)
      : Ctx(ctx), Window(window), Progress(progress), InputPath(inputPath),
        Base(StripExtension(inputPath)), B(std::make_unique<BackRun>(ctx, window)) {}

  RunContext& Ctx;
  RunWindow* Window;
  BackProgressWindow* Progress;
  const std::string InputPath;
  const std::string Base;
  float Start = 0;
  std::unique_ptr<BackRun> B;
  BackCounts Counts;
  std::unique_ptr<BackStepTable> Steps = std::make_unique<BackStepTable>();
  BackSettings Settings;
  MeasuredDisplacementTable Displacements = EmptyMeasuredDisplacements();
  std::unique_ptr<MeasuredLoadTable> Loads = std::make_unique<MeasuredLoadTable>();
  BackGroupTable Groups{};
  int GroupCount = 0;
  float RestartStep = 0;
  int FirstGroup = 1;
  // Whether the restart pair the run found is kept with the earlier results.
  bool PairKept = false;
  // The report of the group's last run; the driver fills in its counts.
  BackReportData Report;
  std::function<void(BackReportData&)> ReportCounts;

  // Measured steps that compare no reading (no set in the window, nothing
  // on the wall): kept out of the fit.
  std::array<bool, kBackMaxSteps + 1> NotCompared{};
  // Measured steps whose date window found no set.
  std::array<bool, kBackMaxSteps + 1> WithoutASet{};
  // The back analysis's own warnings (its inputs, the restart file, the
  // set-up of the model, the groups): the run summary counts them with the
  // final run's, whose step warnings replace those of the many trial runs.
  std::vector<std::string> Warnings;

  // A step whose comparison enters the objective.
  bool Measured(int step) const {
    return step >= 1 && step <= kBackMaxSteps && !(*Steps)[static_cast<size_t>(step)].date1.empty() &&
           !NotCompared[static_cast<size_t>(step)];
  }
  // The groups run so far that compared a reading or a load (or whose
  // evaluations did not converge, which is told by itself), and those that
  // hold measured steps and compared nothing.
  int GroupsCompared = 0;
  int GroupsComparedNothing = 0;
  // Whether a group's last run compared nothing though it holds a measured
  // step: its measured loads belong to supports whose creep it does not fit.
  bool ComparedNothing(int start, int end, const GroupScore& score) const {
    if (score.Compared || score.Unconverged) return false;
    for (int k = start; k <= end; ++k) {
      if (Measured(k)) return true;
    }
    return false;
  }
  // A warning of the back analysis itself, kept for the run summary.
  void Warn(const std::string& text) {
    const size_t before = Ctx.Warnings.size();
    ReportMessage(Ctx, 1, text);
    if (Ctx.Warnings.size() > before) Warnings.push_back(Ctx.Warnings.back());
  }
};

// Whether the restart file just read was written by this model as it now
// stands: its recorded coefficients and support states against those of a
// recording run of the model. The recording runs silently (no listing
// line, no trace, no drawing, no warning counted) and leaves the model as
// read; an accepted file's tables are put back for the restart. `refused`
// is set, with the reason in the listing and a box, when they differ.
// False when the run was refused.
bool RestartFileIsTheModels(BackSession& s, float restartStep, const std::vector<StateDigest>& inRecord,
                            bool& refused) {
  RunContext& ctx = s.Ctx;
  BackRun& b = *s.B;
  const auto fileLayers = std::make_unique<LayerParamTable>(*b.Layers);
  const auto fileSupports = std::make_unique<SupportParamTable>(*b.Supports);
  const std::vector<std::string> warnings = ctx.Warnings;
  const std::vector<int> notConverged = ctx.NotConvergedSteps;
  const std::string messages = ctx.MessageText;
  const bool converged = b.Run.Converged;
  const float output = ctx.OutputOption;
  ctx.Listing.Close();
  if (!RunFilesWritten(b.Run)) return false;
  // Nor is it drawn: the steps the engineer sees are those of the run.
  const auto draw = b.Run.Calls.DrawStepScreen;
  b.Run.Calls.DrawStepScreen = nullptr;
  const bool recorded = RecordAllSteps(b, true, false);
  b.Run.Calls.DrawStepScreen = draw;
  if (!recorded) return false;
  if (!ctx.Listing.Open(s.Base + ".out", TextWriter::Mode::Append)) {
    RefuseRun(ctx, "OUTPUT FILE : CANNOT OPEN " + s.Base + ".out");
    return false;
  }
  ctx.Warnings = warnings;
  ctx.NotConvergedSteps = notConverged;
  ctx.MessageText = messages;
  if (ctx.Hooks.MessageTextChanged) ctx.Hooks.MessageTextChanged(ctx.MessageText);
  b.Run.Converged = converged;
  ctx.OutputOption = output;
  const std::string another = "IT WAS WRITTEN FOR ANOTHER STATE OF THE MODEL: ";
  std::string why = RestartRecordingDiffers(s.Counts, *fileLayers, *fileSupports, *b.Layers, *b.Supports);
  if (!why.empty()) why = another + why;
  if (why.empty()) {
    // Any edit of what the analysis reads up to the restart step shows in
    // the state the recording run leaves after some step; a title, a step
    // name or an output level does not.
    why = RestartStatesDiffer(inRecord, b.RecordedStates, static_cast<int>(restartStep));
    if (!why.empty()) why = another + why;
  }
  *b.Layers = *fileLayers;
  *b.Supports = *fileSupports;
  if (!why.empty()) {
    RefuseRestartFile(ctx, why);
    refused = true;
  }
  return true;
}

// What a phase of the opening hands back to the driver. Only the driver
// ends the run: a phase that refuses has shown its box or written its
// reason, and returns.
enum class [[nodiscard]] PhaseOutcome {
  GoOn,
  // The run is refused, its reason in the listing: the driver hands back
  // a refused run, and the program's start puts the earlier results back
  // and ends with status 1.
  RunRefused,
  // The back-analysis inputs cannot be used: the driver keeps this run's
  // listing aside, puts the earlier results back and ends the program
  // with status 1, before the first step.
  InputsRefused,
};

// Phase 1: the windows of the set-up. The step-result window takes the
// run; the progress window is made once and hidden until the groups.
void ShowSetUpWindows(BackSession& s) {
  s.Start = static_cast<float>(SecondsSinceMidnight());
  BindRunWindow(s.B->Run);
  ShowProgressWindow(s.Progress, true);
  ShowProgressWindow(s.Progress, false);
}

// Phase 2: the optimizer trace, the run files and the start of the run, and
// the model-limit check. The optimizer empties the trace file; the genetic
// algorithm appends to it.
PhaseOutcome StartModelRun(BackSession& s, BackMode mode) {
  RunContext& ctx = s.Ctx;
  BackRun& b = *s.B;
  StartOptimizerTrace();
  b.Run.Converged = true;
  ctx.TraceKeepsEarlierRuns = mode == BackMode::Genetic;
  if (!StartBackRun(b, s.InputPath)) return PhaseOutcome::RunRefused;
  if (!ModelFitsTheTables(ctx)) return PhaseOutcome::RunRefused;
  WarnUnfittedPressureModels(ctx);
  s.Counts = b.Counts();
  return PhaseOutcome::GoOn;
}

// Where the listing of a refused back analysis is kept: its warnings name
// the lines and steps that made the inputs unusable, and the earlier
// listing is put back in its place.
std::string RefusedListingPath(const BackSession& s) { return s.Base + ".refused.out"; }

// A run that fits nothing fails as a refused run does: the cause in the
// listing, which is kept aside, and in one box; the earlier results are
// put back by the program's end, and the status is 1.
RunOutcome FitsNothing(BackSession& s, const std::string& cause) {
  RunContext& ctx = s.Ctx;
  const std::string text = "BACK ANALYSIS: NOTHING IS FITTED: " + cause;
  ReportMessage(ctx, 2, text);
  s.B->Run.Files.Close();
  CloseRunFiles(ctx);
  CopyFileChecked(s.Base + ".out", RefusedListingPath(s));
  ShowMessage(text + CRLF + "SEE " + RefusedListingPath(s), MsgIcon::Critical);
  ctx.Refused = true;
  return RunOutcome{true, ctx.UnitSystem};
}

// A continued run whose restart step ends no group of the command file
// (the file was changed since the restart file was written) runs no group.
bool NoGroupContinues(const BackSession& s) {
  return s.RestartStep >= 1 && s.FirstGroup > s.GroupCount + 1;
}

std::string NoGroupContinuesText(const BackSession& s) {
  const std::string step = std::to_string(static_cast<int>(s.RestartStep));
  return "THE RESTART FILE " + RestartFilePath(s.InputPath) + " WAS WRITTEN AFTER STEP " + step +
         ", WHICH ENDS NO GROUP OF " + s.Base +
         ".back: NO GROUP RUNS; END A GROUP AT STEP " + step + " (CAL) OR START ANEW (RES)";
}

// After the groups: every group that ran compared nothing.
RunOutcome ComparedNothingAtRunTime(BackSession& s) {
  return FitsNothing(s, "NO GROUP COMPARED A READING OR A LOAD: THE MEASURED STEPS HAVE NO READING ON THE "
                        "WALL AND THEIR MEASURED LOADS BELONG TO SUPPORTS WHOSE CREEP NO GROUP FITS; SEE " +
                            s.Base + ".mea AND THE CAL STEPS OF " + s.Base + ".back");
}

// Phase 3: the command file, the measurement file and the groups they
// make. Inputs that cannot be read, or that give nothing to fit, are
// refused with a box; the driver then ends the program.
PhaseOutcome ReadBackInputs(BackSession& s) {
  RunContext& ctx = s.Ctx;
  int16_t readError = 0;
  // The command file's reader walks the steps for their depths; the
  // warnings of the inputs and of the restart file belong to no step.
  const float stepBefore = ctx.Counts.CurrentStep;
  ReadBackFile(ctx, *s.Steps, s.Settings, readError, ctx.OutputOption);
  ctx.Counts.CurrentStep = stepBefore;
  std::array<float, kBackMaxSteps + 1> asked{};
  for (size_t k = 0; k < asked.size(); ++k) asked[k] = (*s.Steps)[k].Flag;
  bool toldWhy = false;
  ReadMeaFile(ctx, *s.Steps, s.Displacements, *s.Loads, readError, ctx.OutputOption, &toldWhy);
  BuildBackGroups(*s.Steps, s.Counts.Steps, s.Groups, s.GroupCount, &ctx.Trace,
                  static_cast<int>(ctx.OutputOption));
  if (readError == 1) {
    // A measurement file whose fault its reader named is told once, by it.
    if (!toldWhy) ShowMessage("역해석 명령파일 또는 계측데이터 파일을 읽는데 에러가 있습니다.");
    return PhaseOutcome::InputsRefused;
  }
  const std::array<bool, kBackMaxSteps + 1> grouped =
      GroupedSteps(s.Groups, s.GroupCount, std::min(ctx.Counts.StepCount, kBackMaxSteps));
  if (WarnUnmatchedSteps(ctx, *s.Steps, asked, s.Displacements, *s.Loads, grouped, s.NotCompared,
                         s.WithoutASet)) {
    ShowMessage("BACK ANALYSIS: NOTHING IS FITTED: NO CAL OR SAV STEP OF " + s.Base +
                    ".back FOUND A MEASUREMENT SET IN ITS DATE WINDOW IN " + s.Base +
                    ".mea; CHECK THE DATES OF BOTH FILES" + CRLF + "SEE " + RefusedListingPath(s),
                MsgIcon::Critical);
    return PhaseOutcome::InputsRefused;
  }
  const ReadingsVerdict verdict =
      WarnStepReadings(ctx, *s.Steps, s.Displacements, *s.Loads, grouped, s.NotCompared);
  if (verdict.NothingCompared) {
    std::string why;
    if (verdict.DepthsOffTheWall) why += "; CHECK THAT THE DEPTHS ARE IN m FROM THE WALL TOP";
    bool unmatched = false;
    for (int k = 1; k <= std::min(ctx.Counts.StepCount, kBackMaxSteps); ++k) {
      const auto& step = (*s.Steps)[static_cast<size_t>(k)];
      if (!step.date1.empty() && grouped[static_cast<size_t>(k)] && !StepHasASet(s.Displacements, *s.Loads, k)) {
        unmatched = true;
      }
    }
    if (unmatched) why += "; CHECK THE DATES OF BOTH FILES";
    if (why.empty()) why = "; NO READING LIES ON THE WALL AND NO LOAD OF A STRUT OR ANCHOR IS MEASURED";
    ShowMessage("BACK ANALYSIS: NOTHING IS FITTED: NO MEASURED STEP OF " + s.Base + ".back COMPARES A READING OF " +
                    s.Base + ".mea WITH THE WALL" + why + CRLF + "SEE " + RefusedListingPath(s),
                MsgIcon::Critical);
    return PhaseOutcome::InputsRefused;
  }
  return PhaseOutcome::GoOn;
}

// Phase 4: the snapshot of the model as read, in memory and on disk.
PhaseOutcome SaveSnapshot(BackSession& s) {
  SaveModelSnapshot(s.Ctx, s.B->Snapshot);
  if (!WriteSnapshotFile(s.InputPath, s.Ctx)) {
    RefuseRun(s.Ctx, "SNAPSHOT FILE " + SnapshotFilePath(s.InputPath) + " CANNOT BE WRITTEN");
    return PhaseOutcome::RunRefused;
  }
  return PhaseOutcome::GoOn;
}

// Phase 5a: the restart point of a continued run (CON): the restart file's
// step and tables, when the file is this model's. `startAnew` is set when
// the run starts from the model as read (RES, or a file refused), and then
// `restartStep` is 0.
PhaseOutcome ReadRestartPoint(BackSession& s, bool& startAnew, float& restartStep) {
  RunContext& ctx = s.Ctx;
  BackRun& b = *s.B;
  int16_t restartFlag = s.Settings.RestartFlag;
  restartStep = 0;
  if (restartFlag == 0) {
    int result = 0;
    const size_t warned = ctx.Warnings.size();
    ReadRestartFile(ctx, restartStep, *b.Layers, *b.Supports, result, s.Settings.CreepBound);
    // A continued run that finds no restart file starts anew: said when the
    // command file asks to continue, or a record of the model stands
    // without its restart file. A first run, which asks nothing, is not told.
    const std::string sav = RestartFilePath(s.InputPath);
    if (result == 1 && ctx.Warnings.size() == warned && !FileExists(sav) &&
        (s.Settings.ContinueAsked || FileExists(RestartStateFilePath(s.InputPath)))) {
      RefuseRestartFile(ctx, "IT DOES NOT EXIST");
    }
    s.Warnings = ctx.Warnings;
    std::vector<StateDigest> recorded;
    if (result == 0) {
      // The record beside the restart file must name it: a pair of which
      // one was written by another run is refused like a damaged file,
      // before the long recording run.
      const RestartRecord record = ReadRestartStateFile(s.InputPath, recorded);
      if (record != RestartRecord::Matches) {
        RefuseRestartFile(ctx, record == RestartRecord::MissingOrDamaged
                                   ? "ITS RECORD OF THE MODEL " + RestartStateFilePath(s.InputPath) +
                                         " IS MISSING OR DAMAGED"
                                   : "IT IS NOT THE FILE ITS RECORD OF THE MODEL " +
                                         RestartStateFilePath(s.InputPath) +
                                         " WAS WRITTEN WITH: ONE OF THE TWO IS DAMAGED OR OF ANOTHER RUN");
        result = 1;
      }
    }
    if (result == 0) {
      bool refused = false;
      if (!RestartFileIsTheModels(s, restartStep, recorded, refused)) return PhaseOutcome::RunRefused;
      if (refused) result = 1;
    }
    if (result == 1) {
      restartFlag = -1;
      restartStep = 0;
    }
  }
  s.Warnings = ctx.Warnings;
  startAnew = restartFlag == -1;
  return PhaseOutcome::GoOn;
}

// Phase 5b: the initial run of a run that starts anew: every step with the
// model's own values recorded in the tables, its results copied to the
// first-run files (.fout, .fkd1...), and the run files opened again for the
// groups. The set-up's listing is kept aside while the initial run appends.
PhaseOutcome RecordInitialRun(BackSession& s, BackMode mode) {
  RunContext& ctx = s.Ctx;
  BackRun& b = *s.B;
  const std::string& base = s.Base;
  ctx.Listing.Close();
  if (!RunFilesWritten(b.Run)) return PhaseOutcome::RunRefused;
  // The first-run copies of an earlier back analysis are set aside with the
  // other results, before this run writes its own: every end that puts the
  // earlier results back (a refusal, a signal, the next run after a kill)
  // puts them back too, so that no first run of another fit stands beside
  // them.
  if (EarlierResults* earlier = EarlierResults::Current()) {
    earlier->SetAsideToo(base, kFirstRunFiles, std::size(kFirstRunFiles));
  }
  // The set-up pages end where the initial run starts appending: the
  // listing is cut back to them afterwards, which needs no room on the
  // disk; the copy beside the model is for the user.
  std::error_code sizeError;
  const std::uintmax_t headSize = std::filesystem::file_size(base + ".out", sizeError);
  std::string headWarning;
  if (!CopyFile(base + ".out", base + ".temp")) {
    const int error = errno != 0 ? errno : EIO;
    ShowCopyFailure(base + ".out -> " + base + ".temp", error);
    headWarning = "LISTING: THE COPY OF ITS TITLE PAGE AND INPUT ECHO " + base + ".temp CANNOT BE WRITTEN (" +
                  std::strerror(error) + ")";
  }
  if (!ctx.Listing.Open(base + ".out", TextWriter::Mode::Append)) {
    RefuseRun(ctx, "OUTPUT FILE : CANNOT OPEN " + base + ".out" + SystemReason(errno));
    return PhaseOutcome::RunRefused;
  }
  if (!RecordAllSteps(b, mode == BackMode::Optimizer)) return PhaseOutcome::RunRefused;
  b.Run.Files.Close();
  CloseRunFiles(ctx);
  if (!RunFilesWritten(b.Run)) return PhaseOutcome::RunRefused;
  // A first-run copy that cannot be written is told in a box and counted
  // as a warning of the run, as the copy of the set-up pages is.
  for (const char* ext : {".out", ".kd1", ".kd2", ".kd3", ".dbg"}) {
    const std::string copy = base + ".f" + std::string(ext + 1);
    if (CopyFile(base + ext, copy)) continue;
    const int error = errno != 0 ? errno : EIO;
    ShowCopyFailure(base + ext + " -> " + copy, error);
    headWarning += std::string(headWarning.empty() ? "" : "; ") + "FIRST-RUN COPY: " + copy +
                   " CANNOT BE WRITTEN (" + std::strerror(error) + ")";
  }
  std::error_code cutError = sizeError;
  if (!cutError) std::filesystem::resize_file(base + ".out", headSize, cutError);
  if (cutError) {
    // The set-up pages cannot be had back: the listing goes on from the
    // initial run's pages, and the user is told.
    headWarning += std::string(headWarning.empty() ? "" : "; ") + "LISTING: " + base +
                   ".out CANNOT BE CUT BACK TO ITS TITLE PAGE AND INPUT ECHO (" + cutError.message() +
                   "): THE INITIAL RUN'S PAGES STAY BEFORE THE BACK ANALYSIS";
  }
  std::string failed;
  if (!OpenBackRunFiles(ctx, s.InputPath, b.Run.Files, failed)) {
    RefuseRun(ctx, "Cannot create run file " + failed + SystemReason(errno));
    return PhaseOutcome::RunRefused;
  }
  if (!headWarning.empty()) {
    // The listing's warning belongs to no step.
    const float stepBefore = ctx.Counts.CurrentStep;
    ctx.Counts.CurrentStep = 0;
    s.Warn(headWarning);
    ctx.Counts.CurrentStep = stepBefore;
  }
  if (b.Run.Calls.WriteGraphicHeader) b.Run.Calls.WriteGraphicHeader(b.Run);
  return PhaseOutcome::GoOn;
}

// Phase 5c: the input back at its first step, and a continued run replayed
// up to its restart point with the values stored for each step; the END
// line stops a restart step the model no longer has.
PhaseOutcome ReplayToRestartPoint(BackSession& s, float restartStep) {
  RunContext& ctx = s.Ctx;
  BackRun& b = *s.B;
  SeekInputStep(ctx, 1);
  ctx.OutputOption = -1;
  if (!(restartStep >= 1)) return PhaseOutcome::GoOn;
  const BackCounts counts = s.Counts;
  while (!AtEndOfSteps()) {
    const bool ok = RepeatStep(b, [&counts](BackRun& r) {
      CopyStepToCurrent(counts, *r.Layers, *r.Supports, StepOf(r.Ctx));
    });
    if (!ok) return PhaseOutcome::RunRefused;
    DrawStep(b);
    if (ctx.Counts.CurrentStep == restartStep) {
      SaveModelSnapshot(ctx, b.Snapshot);
      break;
    }
  }
  return PhaseOutcome::GoOn;
}

// The first group to run: the one after the group that ends at the restart
// step; none (past the last) when no group ends there.
int FirstGroupAfter(const BackSession& s, float restartStep) {
  if (!(restartStep >= 1)) return 1;
  for (int g = 1; g <= s.GroupCount; ++g) {
    if (s.Groups[static_cast<size_t>(g)].End == restartStep) return g + 1;
  }
  return s.GroupCount + 2;
}

// The report of each group's last run reads the session's tables.
void BindBackReport(BackSession& s) {
  BackRun& b = *s.B;
  s.Report.Layers = b.Layers.get();
  s.Report.Supports = b.Supports.get();
  s.Report.Displacements = &s.Displacements;
  s.Report.Loads = s.Loads.get();
  s.Report.Steps = s.Steps.get();
  s.Report.WithoutASet = &s.WithoutASet;
  b.Pass.PrintReport = [&s](AnalysisRun& run) {
    if (s.ReportCounts) s.ReportCounts(s.Report);
    PrintBackReport(run.Ctx, s.Report);
  };
}

// Everything before the groups: the set-up, the inputs, the snapshot, and
// the restart point or the initial run. The optimizer runs the initial run
// at output level -1; the genetic algorithm at the model's output level, so
// that the first-run copies hold its results. False when the run was
// refused. The phases return what they found; only here does the opening
// end the program (inputs that cannot be used) or hand a refused run back.
[[nodiscard]] bool OpenBackAnalysis(BackSession& s, BackMode mode) {
  ShowSetUpWindows(s);
  // The command and measurement files are read once the model is, and
  // reading the model starts the run files: the earlier results are kept
  // aside first and put back when the back-analysis inputs are refused.
  // The program's run start keeps them already when it started this run.
  std::optional<EarlierResults> own;
  if (EarlierResults::Current() == nullptr) own.emplace(s.Base, mode == BackMode::Genetic);
  EarlierResults& earlier = own ? *own : *EarlierResults::Current();
  if (StartModelRun(s, mode) == PhaseOutcome::RunRefused) return false;
  if (ReadBackInputs(s) == PhaseOutcome::InputsRefused) {
    // Before the first step: this run's listing kept aside, where its
    // warnings name what made the inputs unusable, the earlier results put
    // back in its place.
    s.B->Run.Files.Close();
    CloseRunFiles(s.Ctx);
    CopyFileChecked(s.Base + ".out", RefusedListingPath(s));
    earlier.PutBack();
    EndProgramAtOnce(1);
  }
  if (own) own->Discard();
  if (SaveSnapshot(s) == PhaseOutcome::RunRefused) return false;

  bool startAnew = false;
  float restartStep = 0;
  if (ReadRestartPoint(s, startAnew, restartStep) == PhaseOutcome::RunRefused) return false;
  s.B->SavedOutput = s.Ctx.OutputOption;
  if (mode == BackMode::Optimizer) s.Ctx.OutputOption = -1;
  if (startAnew && RecordInitialRun(s, mode) == PhaseOutcome::RunRefused) return false;
  if (ReplayToRestartPoint(s, restartStep) == PhaseOutcome::RunRefused) return false;
  s.RestartStep = restartStep;

  // Phase 6 begins: the progress window takes the step-result window's place.
  ShowProgressWindow(s.Progress, true);
  HideRunWindow(s.B->Run);
  s.FirstGroup = FirstGroupAfter(s, restartStep);
  BindBackReport(s);
  return true;
}

int GroupStart(const BackSession& s, int group) {
  return static_cast<int>(s.Groups[static_cast<size_t>(group)].Start);
}
int GroupEnd(const BackSession& s, int group) {
  return static_cast<int>(s.Groups[static_cast<size_t>(group)].End);
}

// The design variables of the group and their three traces. True when the
// group is refused (too many variables): it is then not searched.
bool SetUpGroup(BackSession& s, int group, MinloArgs& args) {
  RunContext& ctx = s.Ctx;
  const BackCounts& counts = s.Counts;
  LayerParamTable& layers = *s.B->Layers;
  SupportParamTable& supports = *s.B->Supports;
  const size_t warned = ctx.Warnings.size();
  const bool refused = SetDesignVariables(ctx, layers, supports, s.Groups, group,
                                          s.Settings.CreepBound, args) == DesignOutcome::Refused;
  // A group refused for its many variables is a warning of the back analysis.
  for (size_t w = warned; w < ctx.Warnings.size(); ++w) s.Warnings.push_back(ctx.Warnings[w]);
  const int level = static_cast<int>(ctx.OutputOption);
  TraceParamTables(ctx.Trace, counts, layers, supports, GroupStart(s, group), GroupEnd(s, group),
                   args.OBJ, level);
  TraceParamTables(ctx.Trace, counts, layers, supports, counts.Current(), counts.Current(),
                   args.OBJ, level);
  TraceDesignVariables(ctx.Trace, args, counts, 0, 0, level);
  return refused;
}

// One re-run of the group's steps from the snapshot, with the design in the
// tables; `afterStep` sees each step run, and whether it has a measurement
// window. False when the run was refused.
bool RerunGroup(BackSession& s, int group, GroupScore& score,
                const std::function<void(bool measured)>& afterStep) {
  RunContext& ctx = s.Ctx;
  BackRun& b = *s.B;
  const int last = GroupEnd(s, group);
  SeekInputStep(ctx, GroupStart(s, group));
  RestoreModelSnapshot(b.Snapshot, ctx);
  score.StartEvaluation();
  while (!AtEndOfSteps()) {
    b.Run.Converged = true;
    if (!RepeatStep(b)) return false;
    const int step = StepOf(ctx);
    afterStep(s.Measured(step));
    if (step >= last) break;
  }
  return true;
}

// The restart pair of the group ending at step `last` cannot be written:
// `failed` names the file and `error` the reason. The earlier pair stays as
// it was, in its place (the pair is replaced whole or not at all), so that
// a continued run resumes from the earlier restart point; where there was
// none, it starts anew. The listing and one box say which.
void TellRestartPointNotWritten(BackSession& s, const std::string& failed, int error, int last) {
  const std::string path = RestartFilePath(s.InputPath);
  const std::string olderFile = RewriteTargetOf(path);
  // The earlier file as the next run of the model finds it: where the
  // write could not put it back, it waits beside its place (or the mark
  // that there was none does), and that run puts it back.
  const bool older = FileExists(PairKeptPath(olderFile, true)) ||
                     (!FileExists(PairKeptPath(olderFile, false)) && FileExists(olderFile) && !IsFolder(olderFile));
  // Protected by its user: the file, or its folder, takes no rewrite.
  const size_t slash = olderFile.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : olderFile.substr(0, slash);
  const bool guarded = older && (!MayRewrite(olderFile) || !MayRewrite(folder));
  const bool record = failed != path;
  s.Warn("RESTART FILE " + s.Base + ".sav " +
         (record ? ": ITS RECORD OF THE MODEL " + failed + " CANNOT BE WRITTEN" : std::string("CANNOT BE WRITTEN")) +
         ": NO RESTART POINT AFTER STEP " + std::to_string(last) +
         (older ? "; THE OLDER RESTART FILE IS KEPT AS IT WAS" : ""));
  ShowMessage(failed + " (" + std::strerror(error) + ")" + CRLF +
              (record ? "재시작 파일의 모델 기록을 쓰지 못했으므로 단계 " + std::to_string(last) +
                            " 이후의 재시작점은 없습니다. "
                      : std::string("재시작 파일을 쓰지 못했습니다. ")) +
              (!older    ? std::string("이전 재시작 파일은 남아 있지 않으므로 다음 계속 실행(CON)은 처음부터 시작합니다.")
               : guarded ? std::string("이전 재시작 파일은 보호되어 그대로 남아 있습니다. 다음 계속 실행(CON)은 "
                                       "그 파일의 이전 재시작점에서 시작합니다.")
                         : std::string("이전 재시작 파일과 그 모델 기록은 그대로 남아 있습니다. 다음 계속 실행(CON)은 "
                                       "그 파일의 이전 재시작점에서 시작합니다.")));
}

// The restart pair after the group ending at step `last`. The pair the run
// found is kept with the earlier results before the run first replaces it,
// so that a run that ends with its earlier results put back (a refusal, a
// failed write, a signal) puts that pair back too; a pair that cannot be
// kept is not replaced.
void WriteRestartPoint(BackSession& s, int last) {
  const BackCounts& counts = s.Counts;
  BackRun& b = *s.B;
  if (!s.PairKept) {
    if (EarlierResults* earlier = EarlierResults::Current()) {
      const std::string unkept = earlier->KeepInPlace(s.Base, kRestartPairFiles, std::size(kRestartPairFiles));
      if (!unkept.empty()) {
        TellRestartPointNotWritten(s, unkept, errno != 0 ? errno : EIO, last);
        return;
      }
    }
    s.PairKept = true;
  }
  const std::string failed = WriteRestartPair(s.InputPath, counts.Steps, static_cast<float>(last), counts.Profiles,
                                              counts.Supports(), *b.Layers, *b.Supports, b.RecordedStates);
  if (!failed.empty()) TellRestartPointNotWritten(s, failed, errno != 0 ? errno : EIO, last);
}

// After the group's last run: the fitted values carried to the later steps,
// the snapshot for the next group, and the restart file when the group's
// last step asks for one.
void EndGroup(BackSession& s, int group, const MinloArgs& args, const GroupScore& score) {
  // The group's last drawing shows, whatever the window's throttle skipped.
  if (s.Progress != nullptr && s.Progress->Flush) s.Progress->Flush();
  RunContext& ctx = s.Ctx;
  BackRun& b = *s.B;
  const BackCounts& counts = s.Counts;
  LayerParamTable& layers = *b.Layers;
  SupportParamTable& supports = *b.Supports;
  const int first = GroupStart(s, group);
  const int last = GroupEnd(s, group);
  b.Pass.GroupFinished = false;
  TraceParamTables(ctx.Trace, counts, layers, supports, 1, counts.Current(), args.OBJ, 1);
  PropagateFitted(counts, layers, supports, first, last);
  TraceParamTables(ctx.Trace, counts, layers, supports, 1, counts.Current(), args.OBJ, 1);
  SaveModelSnapshot(ctx, b.Snapshot);
  // A group that compared nothing leaves no restart point: a later
  // continued run fits it again.
  const bool comparedNothing = s.ComparedNothing(first, last, score);
  if (comparedNothing) {
    ++s.GroupsComparedNothing;
  } else {
    ++s.GroupsCompared;
  }
  if (!comparedNothing && (*s.Steps)[static_cast<size_t>(last)].Flag > 10) WriteRestartPoint(s, last);
}

// The current column as SetUpGroup left it: the group's start design.
struct StartDesign {
  std::array<float, kMaxDesignVariables + 1> X{};
  std::vector<LayerParam> Layers;
  std::vector<SupportParam> Supports;

  void Keep(const BackSession& s, const MinloArgs& args) {
    const BackCounts& c = s.Counts;
    X = args.X;
    Layers.clear();
    Supports.clear();
    for (int L = 1; L <= c.Profiles + 1; ++L) Layers.push_back(s.B->Layers->At(c.Current(), L));
    for (int i = 1; i <= c.Supports(); ++i) Supports.push_back(s.B->Supports->At(c.Current(), i));
  }
  void PutBack(BackSession& s, MinloArgs& args) const {
    const BackCounts& c = s.Counts;
    args.X = X;
    for (int L = 1; L <= static_cast<int>(Layers.size()); ++L) {
      s.B->Layers->At(c.Current(), L) = Layers[static_cast<size_t>(L - 1)];
    }
    for (int i = 1; i <= static_cast<int>(Supports.size()); ++i) {
      s.B->Supports->At(c.Current(), i) = Supports[static_cast<size_t>(i - 1)];
    }
  }
};

// A group whose every evaluation failed to converge has no design to
// prefer: the search's last is arbitrary, and it would be carried to the
// later steps. The start design is put back for the group's last run, and
// the listing, the run's messages and the progress window say so.
void KeepStartDesign(BackSession& s, int group, const StartDesign& start, MinloArgs& args,
                     BackProgress& progress) {
  // What waits for a repaint was drawn before this text.
  FlushBackProgress(progress);
  start.PutBack(s, args);
  s.Report.StartDesignKept = true;
  const std::string text = "BACK ANALYSIS GROUP " + std::to_string(group) +
                           ": NO EVALUATION CONVERGED; NOTHING IS FITTED, THE START VALUES ARE KEPT";
  s.Warn(text);
  if (s.Progress != nullptr && s.Progress->SetText) {
    BackStatus texts;
    texts.Progress = text;
    s.Progress->SetText(texts, 2);
  }
}

// A group none of whose steps compared a reading (its readings off the
// wall, or only loads of supports whose creep it does not fit) has nothing
// to fit: the start design is put back for its last run, and the report,
// the listing and the run summary say so.
void KeepStartDesignOfAnUncomparedGroup(BackSession& s, int group, const StartDesign& start,
                                        MinloArgs& args, BackProgress& progress) {
  FlushBackProgress(progress);
  start.PutBack(s, args);
  s.Report.NothingCompared = true;
  const std::string text = "BACK ANALYSIS GROUP " + std::to_string(group) +
                           ": NO READING IS COMPARED WITH THE WALL; NOTHING IS FITTED, THE START VALUES ARE KEPT";
  s.Warn(text);
  if (s.Progress != nullptr && s.Progress->SetText) {
    BackStatus texts;
    texts.Progress = text;
    s.Progress->SetText(texts, 2);
  }
}

// Phase 7: the final run with the fitted values and the end block.
RunOutcome FinishBackAnalysis(BackSession& s) {
  RunContext& ctx = s.Ctx;
  BackRun& b = *s.B;
  ShowProgressWindow(s.Progress, false);
  ShowRunWindow(b.Run);
  ctx.MessageText.clear();
  // The summary tells of the back analysis and of the final run, not of
  // every trial of the search.
  ctx.Warnings = s.Warnings;
  ctx.NotConvergedSteps.clear();
  if (s.Window != nullptr) s.Window->SetMessageText("");
  if (!ReadSnapshotFile(s.InputPath, ctx)) {
    RefuseRun(ctx, "SNAPSHOT FILE " + SnapshotFilePath(s.InputPath) + " CANNOT BE READ");
    return Refused(b);
  }
  if (!ReplayAllSteps(b)) return Refused(b);
  float seconds = static_cast<float>(SecondsSinceMidnight()) - s.Start;
  if (seconds < 0) seconds += 86400;
  FinishRun(b.Run, seconds);
  b.Run.Files.Close();
  CloseRunFiles(ctx);
  EndRunDisplays(b.Run);
  if (!RunFilesWritten(b.Run)) return Refused(b);
  return FinishedOutcome(ctx);
}

}  // namespace

RunOutcome RunBackAnalysisOptimizer(RunContext& ctx, RunWindow* window,
                                    const std::string& inputPath,
                                    BackProgressWindow* progressWindow) {
  BackSession s(ctx, window, inputPath, progressWindow);
  if (!OpenBackAnalysis(s, BackMode::Optimizer)) return Refused(*s.B);
  if (NoGroupContinues(s)) return FitsNothing(s, NoGroupContinuesText(s));
  BackRun& b = *s.B;
  LayerParamTable& layers = *b.Layers;
  SupportParamTable& supports = *b.Supports;

  // Phase 6: the groups.
  MinloLibrary library;
  auto args = std::make_unique<MinloArgs>();
  GroupScore score;
  BackProgress progress;
  progress.Window = progressWindow;
  GroupSearch search;
  int group = 0;
  s.Report.Design = args.get();
  s.ReportCounts = [&](BackReportData& report) {
    report.Group = group;
    report.SearchCount = search.Iteration;
    report.EvaluationCount = search.Calls;
  };
  StartDesign start;
  for (group = s.FirstGroup; group <= s.GroupCount; ++group) {
    b.Pass.GroupFinished = false;
    // Every group is a problem of its own: the optimizer's arguments start
    // from their defaults, whatever the group before left in them.
    *args = MinloArgs{};
    score.StartGroup();
    search = GroupSearch{};
    s.Report.StartDesignKept = false;
    s.Report.NothingCompared = false;
    const bool refused = SetUpGroup(s, group, *args);
    start.Keep(s, *args);
    // A refused group is not searched: its steps run once, with the report.
    if (refused) search.Finished = true;
    // The runs of the search, before the group's last: none when the
    // search ended at once (an optimizer error).
    int evaluations = 0;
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
      b.Pass.GroupFinished = search.Finished;
      if (search.Finished && !finishedBefore && score.NoConvergedEvaluation()) {
        KeepStartDesign(s, group, start, *args, progress);
      } else if (search.Finished && !finishedBefore && evaluations > 0 && !score.Compared) {
        KeepStartDesignOfAnUncomparedGroup(s, group, start, *args, progress);
      }
      const bool ran = RerunGroup(s, group, score, [&](bool measured) {
        if (!measured) return;
        EvalObjective(ctx, s.Displacements, *s.Loads, layers, supports, s.Settings.LFA, *args,
                      score, b.Run.Converged);
        // The window keeps saying that the start design was kept.
        if (s.Report.StartDesignKept || s.Report.NothingCompared) return;
        ShowBackProgress(progress, ctx, *args, layers, supports, s.Displacements, *s.Loads, group,
                         search);
      });
      if (!ran) return Refused(b);
      if (b.Pass.GroupFinished || finishedBefore) break;
      ++evaluations;
    }
    FlushBackProgress(progress);
    EndGroup(s, group, *args, score);
  }

  if (s.GroupsCompared == 0 && s.GroupsComparedNothing > 0) return ComparedNothingAtRunTime(s);
  return FinishBackAnalysis(s);
}

RunOutcome RunBackAnalysisGa(RunContext& ctx, RunWindow* window, const std::string& inputPath,
                             int& Method, BackProgressWindow* progressWindow) {
  BackSession s(ctx, window, inputPath, progressWindow);
  if (!OpenBackAnalysis(s, BackMode::Genetic)) return Refused(*s.B);
  if (NoGroupContinues(s)) return FitsNothing(s, NoGroupContinuesText(s));
  BackRun& b = *s.B;
  LayerParamTable& layers = *b.Layers;
  SupportParamTable& supports = *b.Supports;

  // Phase 6: the groups, each searched by the genetic algorithm.
  GaArrays ga;
  auto args = std::make_unique<MinloArgs>();
  GroupScore score;
  BackProgress progress;
  progress.Window = progressWindow;
  GaSearch search;
  int group = 0;
  s.Report.Design = args.get();
  s.ReportCounts = [&](BackReportData& report) {
    report.Group = group;
    report.SearchCount = search.Generation;
    report.EvaluationCount = search.EvalCount;
  };
  StartDesign start;
  for (group = s.FirstGroup; group <= s.GroupCount; ++group) {
    b.Pass.GroupFinished = false;
    // Each group starts from the default arguments, as with the optimizer.
    *args = MinloArgs{};
    score.StartGroup();
    search = GaSearch{};
    search.Method = Method;
    s.Report.StartDesignKept = false;
    s.Report.NothingCompared = false;
    const bool refused = SetUpGroup(s, group, *args);
    start.Keep(s, *args);
    if (refused) {
      // Not searched: its steps run once, with the report.
      search.Finished = true;
    } else {
      InitGa(ga, search, *args, &ctx.Trace);
      Method = search.Method;
    }
    // The runs of the search, before the group's last: none when the
    // search ended at once (an optimizer error).
    int evaluations = 0;
    for (;;) {
      if (!refused) GaStep(ctx.Trace, s.Counts, ga, search, *args, layers, supports);
      b.Pass.GroupFinished = search.Finished;
      if (search.Finished && !refused && score.NoConvergedEvaluation()) {
        KeepStartDesign(s, group, start, *args, progress);
      } else if (search.Finished && !refused && evaluations > 0 && !score.Compared) {
        KeepStartDesignOfAnUncomparedGroup(s, group, start, *args, progress);
      }
      const bool ran = RerunGroup(s, group, score, [&](bool measured) {
        if (measured) {
          EvalObjective(ctx, s.Displacements, *s.Loads, layers, supports, s.Settings.LFA, *args,
                        score, b.Run.Converged);
        }
        // The window follows the best of each population only.
        if (search.Info == 2) {
          ShowBackProgressGa(progress, ctx, *args, layers, supports, s.Displacements, *s.Loads,
                             group, search.Generation, search.EvalCount, ga.Fit, search.Npop);
        }
      });
      if (!ran) return Refused(b);
      if (b.Pass.GroupFinished) break;
      ++evaluations;
    }
    FlushBackProgress(progress);
    EndGroup(s, group, *args, score);
  }

  if (s.GroupsCompared == 0 && s.GroupsComparedNothing > 0) return ComparedNothingAtRunTime(s);
  return FinishBackAnalysis(s);
}

}  // namespace kadon

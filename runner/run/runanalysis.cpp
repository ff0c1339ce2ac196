/*
 * Runs an analysis of one input file. It checks that the input opens, creates the run files,
 * starts the run, then reads steps up to the END line and analyses each through the replaceable
 * calls of StepCalls, with an initial strut pass before a step that asks for one. At the end it
 * writes the end block and run summary and closes the files. The RunContext holds the model state
 * that every step shares. AnalysisRun pairs it with the optional RunWindow and the result writers.
 * Any refusal sets ctx.Refused and ends the run with the refused outcome, which carries the unit
 * system.
 */
#include "runner/run/runanalysis.h"

#include <algorithm>
#include <cerrno>
#include <cctype>

#include "common/genSub.h"
#include "common/numtext.h"
#include "platform/core/clock.h"
#include "runner/state/listing.h"
#include "runner/state/runutil.h"
#include "runner/input/prepare.h"
#include "runner/input/runstart.h"
#include "runner/input/stepreader.h"

namespace kadon {

namespace {

// An empty entry of StepCalls is skipped, so a caller can leave out any stage.
void Call(const RunCall& f, AnalysisRun& run) {
  if (f) f(run);
}

// Leading blanks and tabs are skipped, and a line shorter than three characters gives fewer.
// Example: "  end steps" gives "END".
std::string Upper3(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::string key = line.substr(i, 3);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// Tables are 1-based with slot 0 unused. Index 0, a negative index or one past the end gives null;
// a table of size 4 has rows 1 to 3.
template <typename T>
const T* Row(const std::vector<T>& table, int i) {
  return i >= 1 && static_cast<size_t>(i) < table.size() ? &table[static_cast<size_t>(i)] : nullptr;
}

// Creates the run files in their order: listing, plot, trace, extremes,
// graphic result, run summary. The listing and the trace are only created
// here (emptied); the run start opens them for the run. False, with the
// path of the file that failed, when one cannot be created.
bool CreateRunFiles(const std::string& inputPath, ResultFiles& files, std::string& failed) {
  const std::vector<std::string> paths = RunFilePaths(inputPath);
  // One entry per path of RunFilePaths, in the same order; null marks the listing and the trace,
  // which are only emptied here.
  TextWriter* keep[] = {nullptr, &files.Plot, nullptr, &files.Extremes, &files.Graphic,
                        &files.Summary};
  for (size_t i = 0; i < paths.size(); ++i) {
    TextWriter probe;
    TextWriter& w = keep[i] != nullptr ? *keep[i] : probe;
    if (!w.Open(paths[i])) {
      failed = paths[i];
      // Closing the other files may change errno, so it is restored for the caller's
      // SystemReason(errno).
      const int error = errno;  // the reason of the failed open, for the box
      files.Close();
      errno = error;
      return false;
    }
    if (keep[i] == nullptr) w.Close();
  }
  return true;
}

// Does nothing when the listing is not open. Otherwise it adds the non-convergence warning with
// the context's message text, then the solution time, then a form feed that ends the page.
void WriteEndBlock(AnalysisRun& run, float seconds) {
  TextWriter& out = run.Ctx.Listing;
  if (!out.IsOpen()) return;
  if (!run.Converged) {
    out.WriteLine("");
    out.WriteLine("*********   WARNING !  **********************");
    out.WriteLine("Calculation not converged in the calculation ");
    out.WriteLine("The result is not guaranted to be reliable");
    out.WriteLine("Check data, change data and run again ");
    out.WriteLine("");
    out.WriteLine(run.Ctx.MessageText);
  }
  out.WriteLine("");
  out.WriteLine("");
  out.WriteLine(" TOTAL SOLUTION TIME = " + FmtN(seconds, 4, 2) + " SEC");
  out.WriteLine("\f");
}

}  // namespace

// The order here fixes the index of each file in CreateRunFiles: listing, plot, trace, extremes,
// graphic result, run summary.
std::vector<std::string> RunFilePaths(const std::string& inputPath) {
  const std::string base = StripExtension(inputPath);
  return {base + ".out", base + ".plt", base + ".dbg", base + ".kd1", base + ".kd2", base + ".kd3"};
}

// Checks the four result writers this run keeps open, together with the context's own files.
bool RunFilesWritten(AnalysisRun& run) {
  ResultFiles& f = run.Files;
  return RunFilesWritten(run.Ctx, {&f.Plot, &f.Extremes, &f.Graphic, &f.Summary});
}

void ResultFiles::Close() {
  for (TextWriter* w : {&Plot, &Extremes, &Graphic, &Summary}) {
    if (w->IsOpen()) w->Close();
  }
}

// ---------------------------------------------------------------------------
// Shear finishing

void AdjustElementShear(RunModel& m) {
  // n is capped so that WallNodes[n] exists. Elements run from 1 to n - 1, each lying between node
  // i and node i + 1.
  const int n = std::min<int>(m.Counts.NodeCount, static_cast<int>(m.WallNodes.size()) - 1);
  if (static_cast<int>(m.ActiveSideNodes.size()) <= n ||
      static_cast<int>(m.PassiveSideNodes.size()) <= n ||
      static_cast<int>(m.ElementResults.size()) < n) {
    // Side tables shorter than n + 1 rows, or fewer element rows than n, leave the shears
    // unchanged.
    return;
  }
  for (int i = 1; i <= n - 1; ++i) {
    ElementResult& e = m.ElementResults[static_cast<size_t>(i)];
    const float top = m.ActiveSideNodes[static_cast<size_t>(i)].SpringReaction +
                      m.PassiveSideNodes[static_cast<size_t>(i)].SpringReaction;
    const float bottom = m.ActiveSideNodes[static_cast<size_t>(i + 1)].SpringReaction +
                         m.PassiveSideNodes[static_cast<size_t>(i + 1)].SpringReaction;
    // Half of each node's total spring reaction goes to the element above it and half to the one
    // below. Example: reactions of 4 at the top node and 6 at the bottom node give ShearTop - 2
    // and ShearBottom + 3.
    e.ShearTop = e.ShearTop - top / 2;
    e.ShearBottom = e.ShearBottom + bottom / 2;
  }
}

// Makes the shear continuous at each interior node by giving both elements the mean of their two
// values. Example: 10 at the bottom of one element and 6 at the top of the next both become 8.
// AnalyseStep runs it after AdjustElementShear.
void AverageElementShear(RunModel& m) {
  const int n = std::min<int>(m.Counts.NodeCount, static_cast<int>(m.ElementResults.size()) - 1);
  for (int i = 2; i <= n - 1; ++i) {
    ElementResult& above = m.ElementResults[static_cast<size_t>(i - 1)];
    ElementResult& below = m.ElementResults[static_cast<size_t>(i)];
    const float mean = (below.ShearTop + above.ShearBottom) / 2;
    above.ShearBottom = mean;
    below.ShearTop = mean;
  }
}

// ---------------------------------------------------------------------------
// Initial strut results


void PrintInitialStrutResults(RunContext& ctx) {
  const int count =
      std::min<int>(ctx.Counts.StrutCount, static_cast<int>(ctx.StrutSupports.size()) - 1);
  for (int k = 1; k <= count; ++k) {
    StrutSupport& s = ctx.StrutSupports[static_cast<size_t>(k)];
    // Only struts in state 2 are taken. They become state 1, which is the state LowestSupport and
    // the step screen count as in place. The change happens even when nothing is printed.
    if (s.State != 2) continue;
    s.State = 1;
    // A strut without a node on the wall (deeper than the last node) moves
    // with nothing: its installation displacement is 0.
    const WallNode* node = s.Node <= ctx.Counts.NodeCount ? Row(ctx.WallNodes, s.Node) : nullptr;
    s.Dini = node != nullptr ? node->Disp : 0.0f;
    s.Pdisp = s.Spring * s.Dini;
    // Example: Spring 5000 and Dini 0.002 give Pdisp 10. With Pini 100 and Loss 0.1, Ptotal is 90
    // + 10 = 100.
    s.Ptotal = (1 - s.Loss) * s.Pini + s.Pdisp;
    if (ctx.OutputOption < 1 || !ctx.Listing.IsOpen()) continue;
    TextWriter& out = ctx.Listing;
    out.WriteLine("");
    out.WriteLine(">> CALCULATION RESULTS DUE TO INITIAL STRUT LOADS <<");
    out.WriteLine("");
    out.WriteLine(" STRUT NO. " + FmtN(k, 3, 0) + ",  INITIAL LOAD = " + FmtN(s.Pini, 4, 2) +
                  "  AT DEPTH = " + FmtN(s.Depth, 3, 1));
    out.WriteLine(" DISPLACEMENT DUE TO LOAD = " + FmtN(s.Dini * 1000.0f, 3, 2) +
                  " mm, P(disp) = " + FmtN(s.Pdisp, 5, 2) + ForcePerMetreWord(ctx, " ton"));
    if (s.Loss != 0) {
      out.WriteLine(" INITIAL LOAD IS CHANGED TO " + FmtN((1 - s.Loss) * s.Pini, 4, 2) +
                    ForcePerMetreWord(ctx, " t"));
    }
    out.WriteLine("");
  }
}

// ---------------------------------------------------------------------------
// The step screen of the run

StepScreen StepScreenOfRun(const RunContext& c, const MeasuredSets* measured) {
  StepScreen s;
  SectionView& v = s.Section;
  // Each list starts with one placeholder at index 0 so its indices follow the 1-based model
  // tables; the layer tops start with a top at 0.
  v.LayerTops.assign(1, 0.0f);
  for (int i = 1; i <= c.Counts.ProfileCount; ++i) {
    const ProfileLayer* p = Row(c.ProfileLayers, i);
    if (p != nullptr) v.LayerTops.push_back(p->Top);
  }
  v.FirstLayer = 1;
  v.WallSideWaterLevel = c.Gwl.WallSideLevel;
  // A level just given by GWL is kept marked until the step's set-up takes
  // it; the drawing shows the level itself.
  float exc = c.Gwl.ExcavationSideLevel;
  // Only a level above 100 is taken as marked and divided back to the level itself.
  if (exc > 100) exc /= kGivenLevelMark;
  v.ExcavationSideWaterLevel = exc;
  v.WaterPressureFirstDepth = c.WaterDiagram.Y1;
  v.ExcavationDepth = c.Excavation.ExcavationDepth;
  v.FillLevel = c.FillTop;
  v.Struts.assign(1, ScreenSupport{});
  for (int k = 1; k <= c.Counts.StrutCount; ++k) {
    if (const StrutSupport* p = Row(c.StrutSupports, k)) {
      v.Struts.push_back({p->Depth, 0, p->State == 1});
    }
  }
  v.Anchors.assign(1, ScreenSupport{});
  for (int k = 1; k <= c.Counts.AnchorCount; ++k) {
    if (const AnchorSupport* p = Row(c.AnchorSupports, k)) {
      v.Anchors.push_back({p->Depth, p->Angle, p->State == 1});
    }
  }
  v.Slabs.assign(1, ScreenSupport{});
  for (int k = 1; k <= c.Counts.SlabCount; ++k) {
    if (const SlabSupport* p = Row(c.SlabSupports, k)) {
      v.Slabs.push_back({p->Depth, 0, p->Installed == 1});
    }
  }
  v.InnerWalls.assign(1, ScreenInnerWall{});
  for (int k = 1; k <= c.Counts.InnerWallCount; ++k) {
    if (const InnerWall* p = Row(c.InnerWalls, k)) {
      v.InnerWalls.push_back({p->Top, p->Bottom, p->Installed == 1});
    }
  }
  s.Results.NodeCount = c.Counts.NodeCount;
  s.Results.Nodes = c.WallNodes;
  s.Results.ActiveSide = c.ActiveSideNodes;
  s.Results.Elements = c.ElementResults;
  s.Measured = MeasuredOverlay{measured, 1, 60, 80};
  s.StepNumber = c.Counts.CurrentStep;
  s.StepName = c.StepName;
  s.ProjectTitle = c.ProjectTitle;
  s.InputFilePath = c.InputFilePath;
  s.ForceLabel = ForceUnitLabel(c);
  return s;
}

// ---------------------------------------------------------------------------
// One step

namespace {

// True when every displacement, force and pressure of the step's solution
// is a finite number. A NaN or an infinity would be written as 0 by the
// number formats, so a listing of a wall that does not move would follow.
// One pass over the tables: 0 x v is 0 for a finite v and NaN otherwise.
bool SolutionIsFinite(const RunModel& m) {
  // A finite sum stays 0 or -0, and -0 == 0 holds. A single NaN or infinity, for example 0 × inf,
  // makes the probe NaN, and NaN == 0 is false.
  float probe = 0;
  auto add = [&probe](float v) { probe += 0.0f * v; };
  // Node rows are limited by the node count and by all three side tables; elements are one fewer
  // than nodes.
  const int nodes = std::min({m.Counts.NodeCount, static_cast<int>(m.WallNodes.size()) - 1,
                              static_cast<int>(m.ActiveSideNodes.size()) - 1,
                              static_cast<int>(m.PassiveSideNodes.size()) - 1});
  for (int i = 1; i <= nodes; ++i) {
    const WallNode& w = m.WallNodes[static_cast<size_t>(i)];
    const ActiveSideNode& a = m.ActiveSideNodes[static_cast<size_t>(i)];
    const PassiveSideNode& p = m.PassiveSideNodes[static_cast<size_t>(i)];
    add(w.Disp);
    add(w.Rotation);
    add(a.FinalPressure);
    add(a.Pacted);
    add(a.SpringReaction);
    add(p.Pacted);
    add(p.SpringReaction);
  }
  const int elements = std::min(nodes - 1, static_cast<int>(m.ElementResults.size()) - 1);
  for (int i = 1; i <= elements; ++i) {
    const ElementResult& e = m.ElementResults[static_cast<size_t>(i)];
    add(e.ShearTop);
    add(e.ShearBottom);
    add(e.MomentTop);
    add(e.MomentBottom);
  }
  for (int k = 1; k <= m.Counts.StrutCount && k < static_cast<int>(m.StrutSupports.size()); ++k) {
    add(m.StrutSupports[static_cast<size_t>(k)].Force);
  }
  for (int k = 1; k <= m.Counts.AnchorCount && k < static_cast<int>(m.AnchorSupports.size()); ++k) {
    add(m.AnchorSupports[static_cast<size_t>(k)].Force);
  }
  for (int k = 1; k <= m.Counts.SlabCount && k < static_cast<int>(m.SlabSupports.size()); ++k) {
    add(m.SlabSupports[static_cast<size_t>(k)].Force);
  }
  return probe == 0;
}

}  // namespace

std::string NonFiniteSolutionText(double step) {
  return "STEP " + FmtN(step, 3, 0) +
         " : THE SOLUTION GIVES A DISPLACEMENT, FORCE OR PRESSURE THAT IS NOT A FINITE NUMBER;"
         " CHECK THE MODEL DATA";
}

bool AnalyseStep(AnalysisRun& run) { return AnalyseStep(run, run.Calls); }

// The order matters. The shear corrections need the net pressures, and the finiteness test needs
// the corrected shears. Nothing is printed or written before that test passes.
bool AnalyseStep(AnalysisRun& run, const StepCalls& k) {
  RunContext& c = run.Ctx;
  // A failed preparation refuses the run without analysing.
  if (k.PrepareStep && !k.PrepareStep(run)) {
    c.Refused = true;
    return false;
  }
  Call(k.IterateStep, run);
  Call(k.ComputeNetPressure, run);
  AdjustElementShear(c);
  if (c.ShearAveragingFlag == 1) AverageElementShear(c);
  // Nothing of a solution that is not a number reaches a listing or a
  // result file.
  if (!SolutionIsFinite(c)) return RefuseRun(c, NonFiniteSolutionText(c.Counts.CurrentStep));
  Call(k.StepSolved, run);
  if (c.OutputOption >= 2) Call(k.PrintPressureTables, run);
  // OutputOption gives the detail: at 2 or more the pressure tables are printed, and at 0 or more
  // the resultants, extremes, graphic step, settlement and wall check. The wall check needs a
  // positive step number, so it is skipped for step 0 and for the negated number of the initial
  // strut pass.
  if (c.OutputOption >= 0) {
    Call(k.PrintResultants, run);
    Call(k.WriteStepExtremes, run);
    Call(k.WriteGraphicStep, run);
    if (c.GroundSettlementFlag == 1) Call(k.PrintSettlement, run);
    if (c.Counts.CurrentStep > 0 && c.WallDepthCheckFlag == 1) Call(k.CheckWallDepth, run);
  }
  Call(k.DrawStepScreen, run);
  Call(k.ProcessEvents, run);
  Call(k.WaitAfterStep, run);
  if (c.SolutionOption == 1) Call(k.CarryPlasticState, run);
  // False also when a result file has failed to write, so the step loop stops.
  return !c.Refused && RunFilesWritten(run);
}

bool InitialStrutPass(AnalysisRun& run) { return InitialStrutPass(run, run.Calls); }

bool InitialStrutPass(AnalysisRun& run, const StepCalls& calls) {
  RunContext& c = run.Ctx;
  ExcavationState& ex = c.Excavation;

  // The pass stands at the excavation and the water of the previous step.
  const bool excavated = ex.ExcavatedFlag == 1;
  const float keptDepth = ex.ExcavationDepth;
  const float keptActive = c.ArchingActiveRatio;
  const float keptResidual = c.ArchingResidualRatio;
  if (excavated) {
    ex.ExcavationDepth = ex.PreviousExcavationDepth;
    ex.PreviousExcavationDepth = ex.EarlierExcavationDepth;
    c.ArchingActiveRatio = c.PreviousArchingActiveRatio;
    c.ArchingResidualRatio = c.PreviousArchingResidualRatio;
  }
  const bool water = c.WaterLevelChanged == 1;
  const float keptWall = c.Gwl.WallSideLevel;
  const float keptExcavationSide = c.Gwl.ExcavationSideLevel;
  if (water) {
    c.Gwl.WallSideLevel = c.PreviousWallSideLevel;
    c.Gwl.ExcavationSideLevel = c.PreviousExcavationSideLevel;
  }
  const std::string keptName = c.StepName;
  // The negated step number marks the pass in headers and keeps the wall check out of it.
  c.Counts.CurrentStep = -c.Counts.CurrentStep;
  c.StepName = kInitialStrutPassName;

  const bool ok = AnalyseStep(run, calls);
  if (ok) {
    if (c.OutputOption >= 1) {
      PageHeader(c, HeaderKind::Running, c.Counts.CurrentStep, c.StepName, c.ProjectTitle);
    }
    PrintInitialStrutResults(c);
  }

  // The restore runs whether or not the pass succeeded.
  if (excavated) {
    ex.EarlierExcavationDepth = ex.PreviousExcavationDepth;
    ex.PreviousExcavationDepth = ex.ExcavationDepth;
    ex.ExcavationDepth = keptDepth;
    c.ArchingActiveRatio = keptActive;
    c.ArchingResidualRatio = keptResidual;
  }
  if (water) {
    // The water levels the pass ends with become the previous levels for the step that follows.
    c.PreviousWallSideLevel = c.Gwl.WallSideLevel;
    c.PreviousExcavationSideLevel = c.Gwl.ExcavationSideLevel;
    c.Gwl.WallSideLevel = keptWall;
    c.Gwl.ExcavationSideLevel = keptExcavationSide;
  }
  // Cleared so the pass runs once for this step.
  c.InitialStrutLoadFlag = 0;
  c.StepName = keptName;
  c.Counts.CurrentStep = -c.Counts.CurrentStep;
  return ok;
}

// ---------------------------------------------------------------------------
// The run

RunOutcome RunAnalysis(RunWindow& window, const std::string& inputPath,
                       const RunOptions& options) {
  RunContext ctx;
  // Each call starts from a fresh context.
  return RunAnalysisOn(ctx, &window, inputPath, options);
}

void BindRunWindow(AnalysisRun& run) {
  RunWindow* window = run.Window;
  if (window == nullptr) return;
  window->ShowRun();
  // The hooks keep the raw window pointer, so the window must outlive them. EndRunDisplays clears
  // only the iteration hook.
  run.Ctx.Hooks.MessageTextChanged = [window](const std::string& text) {
    window->SetMessageText(text);
  };
  run.Ctx.Hooks.MessageAppended = [window](const std::string& addition) {
    window->AppendMessageText(addition);
  };
  run.Ctx.Hooks.ShowInputTitle = [window](RunContext& c) {
    // The path in its own case (it names a file on a case-sensitive file
    // system); only the title is upper-cased.
    std::string project = c.ProjectTitle;
    for (char& ch : project) {
      // Only ASCII letters are upper-cased.
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    window->SetFileText(c.InputFilePath);
    // As wide as the listing's page header gives the title: a title of
    // many thousands of characters would be laid out anew at every step.
    window->SetProjectText(FitToWidth(project, 49, 2));
  };
  run.Ctx.Hooks.ShowIteration = [window](const std::string& it, const std::string& err) {
    window->SetIterationTexts(it, err);
  };
}

void EndRunDisplays(AnalysisRun& run) {
  if (run.Window != nullptr) run.Ctx.Hooks.ShowIteration = {};
}

void HideRunWindow(AnalysisRun& run) {
  RunWindow* window = run.Window;
  if (window == nullptr) return;
  window->HideRun();
  run.WindowHidden = true;
  run.StepsWhileHidden = false;
  // The message length is recorded so ShowRunWindow can tell whether messages arrived while the
  // window was hidden. Clearing the hooks sends nothing to the hidden window.
  run.MessagesWhenHidden = run.Ctx.MessageText.size();
  run.Ctx.Hooks.ShowIteration = {};
  run.Ctx.Hooks.MessageTextChanged = {};
  run.Ctx.Hooks.MessageAppended = {};
}

void ShowRunWindow(AnalysisRun& run) {
  RunWindow* window = run.Window;
  if (window == nullptr) return;
  const bool wasHidden = run.WindowHidden;
  run.WindowHidden = false;
  BindRunWindow(run);
  if (!wasHidden) return;
  const RunContext& ctx = run.Ctx;
  // The step texts are refreshed only when a step was read while the window was hidden.
  if (run.StepsWhileHidden) {
    window->SetStepNoText(StepNumberText(ctx.Counts.CurrentStep));
    window->SetStepNameText(ctx.StepName);
    window->SetIterationTexts(CStr(run.IterationCount), CStr(run.IterationShownError));
  }
  if (ctx.MessageText.size() != run.MessagesWhenHidden) window->SetMessageText(ctx.MessageText);
}

bool StartRunWithFiles(AnalysisRun& run, const std::string& inputPath) {
  RunContext& ctx = run.Ctx;
  // These hooks capture the run by reference, so they must not be used after the run ends.
  ctx.Hooks.WaitWhilePaused = [&run](RunContext&) { Call(run.Calls.WaitWhilePaused, run); };
  ctx.Hooks.WriteGraphicHeader = [&run](RunContext&) { Call(run.Calls.WriteGraphicHeader, run); };
  if (!StartAnalysisRun(ctx, inputPath)) return false;
  // Without an earth-pressure table the table still has its one point.
  if (ctx.Counts.EarthPointCount < 1) ctx.Counts.EarthPointCount = 1;
  return true;
}

// InputLine is the current input line. Only its first three characters count, so "end" and
// "ENDING" both end the steps.
bool AtEndOfSteps() { return Upper3(InputLine) == "END"; }

bool ReadNextStep(AnalysisRun& run) {
  RunContext& ctx = run.Ctx;
  // The step flags are cleared before each read, so a flag set for one step does not carry over.
  ClearStepFlags(ctx);
  const int cursor = ctx.StepCursor;
  if (run.Calls.ReadStep && !run.Calls.ReadStep(run)) ctx.Refused = true;
  if (ctx.Refused) return false;
  // A step that read nothing would be read for ever.
  if (ctx.StepCursor == cursor) {
    RefuseRun(ctx, "STEP DATA : CANNOT READ THE STEPS OF " + ctx.InputFilePath);
    return false;
  }
  // Latches true once any step is read while the window is hidden, until HideRunWindow resets it.
  run.StepsWhileHidden = run.StepsWhileHidden || run.WindowHidden;
  if (run.Window != nullptr && !run.WindowHidden) {
    run.Window->SetStepNoText(StepNumberText(ctx.Counts.CurrentStep));
    run.Window->SetStepNameText(ctx.StepName);
  }
  return true;
}

void FinishRun(AnalysisRun& run, float seconds) {
  WriteEndBlock(run, seconds);
  // The end block is written before the summary and the result file ends.
  Call(run.Calls.WriteRunSummary, run);
  Call(run.Calls.WriteResultEnds, run);
}

RunOutcome RunAnalysisOn(RunContext& ctx, RunWindow* window, const std::string& inputPath,
                         const RunOptions& options) {
  const bool whole = options.Scope == RunScope::Whole;
  AnalysisRun run(ctx, window);
  // AdjustCalls may replace any stage before the run starts.
  if (options.AdjustCalls) options.AdjustCalls(run.Calls);
  auto clock = options.Clock ? options.Clock : [] { return SecondsSinceMidnight(); };
  // The unit system is taken again on each refusal after the start, since starting the run may
  // change it.
  RunOutcome refused{true, ctx.UnitSystem};

  run.Converged = true;
  const float start = static_cast<float>(clock());
  BindRunWindow(run);
  // The window's display of the iterations ends with this run.
  struct DisplayEnd {
    AnalysisRun& run;
    ~DisplayEnd() { EndRunDisplays(run); }
  } displayEnd{run};

  // Only the Whole scope creates files and analyses steps; any other scope only starts the run and
  // reads its steps.
  if (whole) {
    // The input must open before any run file is made.
    TextReader probe;
    // The input is opened first, so a bad path leaves no new empty run files behind.
    if (!probe.Open(inputPath)) {
      RefuseRun(ctx, "Cannot open input file " + inputPath + SystemReason(errno));
      return refused;
    }
    probe.Close();
    std::string failed;
    if (!CreateRunFiles(inputPath, run.Files, failed)) {
      RefuseRun(ctx, "Cannot create run file " + failed + SystemReason(errno));
      return refused;
    }
  }
  const bool started = whole ? StartRunWithFiles(run, inputPath) : StartAnalysisRun(ctx, inputPath);
  if (!started) {
    run.Files.Close();
    refused.UnitSystem = ctx.UnitSystem;
    return refused;
  }
  // The same minimum that StartRunWithFiles sets for the Whole scope.
  if (!whole && ctx.Counts.EarthPointCount < 1) ctx.Counts.EarthPointCount = 1;

  // The step loop, to the END line that always closes the step lines.
  while (!AtEndOfSteps()) {
    if (!ReadNextStep(run)) break;
    if (whole) {
      if (ctx.InitialStrutLoadFlag == 1 && !InitialStrutPass(run)) break;
      if (!AnalyseStep(run)) break;
    }
    if (options.AfterStep) options.AfterStep(ctx);
  }
  if (ctx.Refused) {
    run.Files.Close();
    CloseRunFiles(ctx);
    refused.UnitSystem = ctx.UnitSystem;
    return refused;
  }

  if (whole) {
    // The clock counts from midnight, so a run past midnight wraps round. Example: a start at
    // 86390 and an end at 10 give -86380 + 86400 = 20 s.
    float seconds = static_cast<float>(clock()) - start;
    if (seconds < 0) seconds += 86400;
    FinishRun(run, seconds);
  }
  CloseRunFiles(ctx);
  // The files are closed before the write check, so errors that show only on flushing are caught.
  run.Files.Close();
  // Most of a small file's failed writes show only when it is flushed.
  if (!RunFilesWritten(run)) {
    refused.UnitSystem = ctx.UnitSystem;
    return refused;
  }
  if (options.Finished) options.Finished(ctx);
  return FinishedOutcome(ctx);
}

}  // namespace kadon

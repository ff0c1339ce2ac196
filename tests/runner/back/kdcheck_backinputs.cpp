// kdcheck back-inputs: the start of an analysis run on a model, then the
// back-analysis command file and measurement file beside it, printing what
// the readers keep.
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/numtext.h"
#include "runner/back/backfile.h"
#include "runner/back/groups.h"
#include "runner/back/meafile.h"
#include "runner/back/paramtables.h"
#include "runner/state/listing.h"
#include "runner/input/runstart.h"
#include "tests/kdcheck/kdcheck.h"

namespace kadon {
namespace {

// Wraps a value in square brackets, so an empty value, or blanks at either end of one, can still
// be seen in the printed line.
std::string B(const std::string& s) { return "[" + s + "]"; }

// Only the first argument that is not an option becomes the model, and later ones are ignored. A
// trailing "--output" with no value after it fails the first test: it becomes the model if none is
// set yet, and is otherwise dropped. Returns 2 for usage or a missing file, 1 for a refused run or
// a read error, and 0 otherwise.
int BackInputs(const std::vector<std::string>& args) {
  std::string model;
  bool haveOutput = false;
  bool tables = false;
  float output = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--output" && i + 1 < args.size()) {
      haveOutput = true;
      output = LeadingNumberSingle(args[++i]);
    } else if (args[i] == "--tables") {
      tables = true;
    } else if (model.empty()) {
      model = args[i];
    }
  }
  if (model.empty()) {
    std::fprintf(stderr, "usage: kdcheck back-inputs MODEL.dat [--output N] [--tables]\n");
    return 2;
  }
  if (!std::filesystem::exists(model)) {
    std::fprintf(stderr, "kdcheck: no file %s\n", model.c_str());
    return 2;
  }
  RunContext ctx;
  // A refused start ends the command before either side file is read.
  if (!StartAnalysisRun(ctx, model, RunStage::Complete)) {
    std::printf("-- run refused\n");
    return 1;
  }
  // The model's output level is used only when "--output" was not given, so an explicit "--output
  // 0" still overrides it.
  if (!haveOutput) output = ctx.OutputOption;
  BackStepTable steps{};
  BackSettings settings;
  int16_t error = 0;
  MeasuredDisplacementTable disp = EmptyMeasuredDisplacements();
  MeasuredLoadTable loads{};
  // Both readers share `error` and `steps`, and the measurement reader runs even when the command
  // file read set `error`.
  ReadBackFile(ctx, steps, settings, error, output);
  ReadMeaFile(ctx, steps, disp, loads, error, output);
  const int stepCount = ctx.Counts.StepCount;
  const float current = ctx.Counts.CurrentStep;
  BackGroupTable groups{};
  int groupCount = 0;
  // The output level is truncated toward zero for the group builder, so "--output 1.7" becomes 1
  // and "--output -0.5" becomes 0.
  BuildBackGroups(steps, stepCount, groups, groupCount, &ctx.Trace, static_cast<int>(output));
  // These are static, so they sit in static storage rather than on this function's stack.
  static LayerParamTable layerTable;
  static SupportParamTable supportTable;
  const BackCounts counts = BackCountsOf(ctx);
  // The table steps run in this order, and the trace covers step columns 1 to counts.Current().
  if (tables) {
    InitParamTables(ctx, layerTable, supportTable);
    InitLayerDefaults(counts, layerTable);
    ClampRecordedCoefficients(counts, layerTable);
    MarkSupportInstallSteps(ctx, supportTable);
    TraceParamTables(ctx.Trace, counts, layerTable, supportTable, 1, counts.Current(), 0, 1);
  }
  // The files are closed before printing; everything printed below comes from the tables in
  // memory.
  CloseRunFiles(ctx);

  std::printf("BackReadError %s\n", B(CStr(static_cast<int>(error))).c_str());
  std::printf("RestartFlag %s\n", B(CStr(static_cast<int>(settings.RestartFlag))).c_str());
  std::printf("LFA %s\n", B(CStr(settings.LFA)).c_str());
  std::printf("CreepBound %s\n", B(CStr(settings.CreepBound)).c_str());
  std::printf("CurrentStep %s\n", B(CStr(current)).c_str());
  // The bound takes the smaller of the step count and kBackMaxSteps, so a larger count cannot
  // index past the table. Index 0 is not printed.
  for (int s = 1; s <= std::min(stepCount, kBackMaxSteps); ++s) {
    const BackStep& b = steps[static_cast<size_t>(s)];
    std::printf("step %d date1 %s date2 %s ExDepth %s Flag %s\n", s, B(b.date1).c_str(),
                B(b.date2).c_str(), B(CStr(b.ExDepth)).c_str(), B(CStr(b.Flag)).c_str());
  }
  for (int s = 1; s <= kBackMaxSteps; ++s) {
    for (int j = 1; j <= kBackMaxPoints; ++j) {
      const MeasuredPoint& p = disp[static_cast<size_t>(s)][static_cast<size_t>(j)];
      // A point that was read prints even at depth 0 with value 0; an unread point prints only if
      // it holds a nonzero depth or value.
      if (!p.Read && p.Depth == 0 && p.Value == 0) continue;
      std::printf("point %d %d depth %s value %s\n", s, j, B(CStr(p.Depth)).c_str(),
                  B(CStr(p.Value)).c_str());
    }
  }
  for (int s = 1; s <= kBackMaxSteps; ++s) {
    for (int m = 1; m <= kBackMaxSupports; ++m) {
      const MeasuredLoad& l = loads[static_cast<size_t>(s)][static_cast<size_t>(m)];
      // A carried load, which keeps its value with count 0, still prints; only a slot with both
      // zero is skipped.
      if (l.load == 0 && l.count == 0) continue;
      std::printf("load %d %d load %s count %s\n", s, m, B(CStr(l.load)).c_str(),
                  B(CStr(static_cast<int>(l.count))).c_str());
    }
  }
  for (int g = 1; g <= groupCount; ++g) {
    const BackGroup& b = groups[static_cast<size_t>(g)];
    std::printf("group %d Start %s End %s ExTop %s ExBot %s\n", g, B(CStr(b.Start)).c_str(),
                B(CStr(b.End)).c_str(), B(CStr(b.ExTop)).c_str(), B(CStr(b.ExBot)).c_str());
  }
  if (tables) {
    // The layer rows run to Profiles + 1, one row past the profile count.
    for (int L = 1; L <= counts.Profiles + 1; ++L) {
      for (int k = 1; k <= counts.Current(); ++k) {
        std::printf("layer %d step %d", L, k);
        for (const LayerField& f : kLayerFields) {
          // Each field is reached through its pointer to member and printed with %.9g, which gives
          // enough significant digits to tell any two float values apart.
          std::printf(" %s %.9g", f.Name, static_cast<double>(layerTable.At(k, L).*(f.Member)));
        }
        std::printf("\n");
      }
    }
    for (int i = 1; i <= counts.Supports(); ++i) {
      for (int k = 1; k <= counts.Current(); ++k) {
        std::printf("support %d step %d", i, k);
        for (const SupportField& f : kSupportFields) {
          std::printf(" %s %.9g", f.Name,
                      static_cast<double>(supportTable.At(k, i).*(f.Member)));
        }
        std::printf("\n");
      }
    }
  }
  // The tables are printed even when a read failed, but the exit status is then 1.
  return error == 0 ? 0 : 1;
}

// The object at namespace scope registers the command under "back-inputs" with its usage and help
// text.
KdcheckCommand backInputs(
    "back-inputs", "back-inputs MODEL.dat [--output N] [--tables]",
    "runs the start of an analysis run on the model (rewriting it as a run does), then reads "
    "MODEL.back and MODEL.mea at output level N (default: the model's); prints [BackReadError], "
    "[RestartFlag], [LFA], [CreepBound], the [current step], each step's [date1] [date2] "
    "[ExDepth] [Flag], every measured point and load that is not 0 and the groups; with "
    "--tables also sets up the parameter tables (defaults, clamping, install marks), traces "
    "them for steps 1..n+1 and prints every record of columns 1..n+1; the trace goes to "
    "MODEL.dbg, the warnings to MODEL.out, message boxes to the message log",
    BackInputs);

}  // namespace
}  // namespace kadon

// kdcheck back-vars: the design variables of every group of a model,
// without a search: the readers, the recording run of a back analysis and
// the groups, then for each group in turn the choice of its variables.
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/numtext.h"
#include "runner/back/backfile.h"
#include "runner/back/backrun.h"
#include "runner/back/groups.h"
#include "runner/back/meafile.h"
#include "runner/back/minlobridge.h"
#include "runner/state/listing.h"
#include "tests/kdcheck/kdcheck.h"

namespace kadon {
namespace {

// Returns 2 for usage or a missing file, 1 for a refused run or a read error, and 0 otherwise,
// including when a group's choice is refused.
int BackVars(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fprintf(stderr, "usage: kdcheck back-vars MODEL.dat\n");
    return 2;
  }
  if (!std::filesystem::exists(args[0])) {
    std::fprintf(stderr, "kdcheck: no file %s\n", args[0].c_str());
    return 2;
  }
  RunContext ctx;
  BackRun b(ctx, nullptr);
  if (!StartBackRun(b, args[0])) {
    std::printf("-- run refused\n");
    PrintBracketed(ctx.MessageText);
    return 1;
  }
  // The model's own output level is used, with no override.
  const float output = ctx.OutputOption;
  BackStepTable steps{};
  BackSettings settings;
  int16_t error = 0;
  MeasuredDisplacementTable disp = EmptyMeasuredDisplacements();
  MeasuredLoadTable loads{};
  ReadBackFile(ctx, steps, settings, error, output);
  // The measurement file is read only after a clean command file read. Either failure prints "[1]"
  // whatever value `error` holds.
  if (error == 0) ReadMeaFile(ctx, steps, disp, loads, error, output);
  if (error != 0) {
    b.Run.Files.Close();
    CloseRunFiles(ctx);
    std::printf("-- BackReadError [1]\n");
    return 1;
  }
  // The snapshot is saved before the recording run, in the same order back-replay uses.
  SaveModelSnapshot(ctx, b.Snapshot);
  if (!RecordAllSteps(b)) {
    b.Run.Files.Close();
    CloseRunFiles(ctx);
    std::printf("-- run refused\n");
    PrintBracketed(ctx.MessageText);
    return 1;
  }
  BackGroupTable groups{};
  int groupCount = 0;
  // The groups are built only after the recording run succeeds.
  BuildBackGroups(steps, ctx.Counts.StepCount, groups, groupCount, &ctx.Trace,
                  static_cast<int>(output));
  const BackCounts counts = b.Counts();
  // One MinloArgs is reused for every group, and each SetDesignVariables call refills it before
  // NDV and the variables are printed.
  MinloArgs minlo;
  for (int g = 1; g <= groupCount; ++g) {
    const BackGroup& group = groups[static_cast<size_t>(g)];
    DesignChoice choice;
    // A refused outcome only marks the NDV line, and the loop goes on to the next group.
    const DesignOutcome outcome = SetDesignVariables(ctx, *b.Layers, *b.Supports, groups, g,
                                                     settings.CreepBound, minlo, &choice);
    std::printf("group %d start %s end %s ExTop %s ExBot %s\n", g, CStr(group.Start).c_str(),
                CStr(group.End).c_str(), CStr(group.ExTop).c_str(), CStr(group.ExBot).c_str());
    std::printf("node %d ks %.9g E %.9g I %.9g beta %.9g D %.9g\n", choice.Node,
                static_cast<double>(choice.Ks), static_cast<double>(choice.E),
                static_cast<double>(choice.I), choice.Beta, static_cast<double>(choice.D));
    std::printf("NDV %d%s\n", minlo.NDV, outcome == DesignOutcome::Refused ? " refused" : "");
    // Variables are 1-based, from 1 to NDV.
    for (int i = 1; i <= minlo.NDV; ++i) {
      std::printf("variable %d code %d X %.9g XL %.9g XU %.9g\n", i, minlo.VariableCode[i],
                  static_cast<double>(minlo.X[i]), static_cast<double>(minlo.XL[i]),
                  static_cast<double>(minlo.XU[i]));
    }
    // Live and Penalty are read from column counts.Current() after this group's choice, for layers
    // 1 to Profiles + 1.
    for (int k = 1; k <= counts.Profiles + 1; ++k) {
      const LayerParam& at = b.Layers->At(counts.Current(), k);
      std::printf("layer %d Live %.9g Penalty %.9g\n", k, static_cast<double>(at.Live),
                  static_cast<double>(at.Penalty));
    }
    for (int i = 1; i <= counts.Supports(); ++i) {
      const SupportParam& at = b.Supports->At(counts.Current(), i);
      std::printf("support %d Live %.9g Penalty %.9g\n", i, static_cast<double>(at.Live),
                  static_cast<double>(at.Penalty));
    }
    // The design-variable block for this group is written to the trace after its printed lines.
    TraceDesignVariables(ctx.Trace, minlo, counts, 0, 0, 1);
  }
  // Both the back run's files and the run's own files are closed, on this path as on each failure
  // path above.
  b.Run.Files.Close();
  CloseRunFiles(ctx);
  return 0;
}

KdcheckCommand backVars(
    "back-vars", "back-vars MODEL.dat",
    "runs the start of an analysis run on the model, reads MODEL.back and MODEL.mea, makes the "
    "recording run of a back analysis and the groups, then chooses the design variables of each "
    "group in turn (no search) and prints the group, the node at its deepest excavation with ks, "
    "E, I, beta and D, the variables with their codes and bounds, and Live and Penalty of the "
    "current column; the design-variable blocks go to MODEL.dbg",
    BackVars);

}  // namespace
}  // namespace kadon

// kdcheck back-replay: a back analysis's recording run of every step and
// then the replay of every step with the recorded values, as the final run
// of a back analysis writes it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "runner/back/backrun.h"
#include "runner/state/listing.h"
#include "tests/kdcheck/kdcheck.h"

namespace kadon {
namespace {

int BackReplay(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fprintf(stderr, "usage: kdcheck back-replay MODEL.dat\n");
    return 2;
  }
  if (!std::filesystem::exists(args[0])) {
    std::fprintf(stderr, "kdcheck: no file %s\n", args[0].c_str());
    return 2;
  }
  RunContext ctx;
  BackRun b(ctx, nullptr);
  bool ok = StartBackRun(b, args[0]);
  if (ok) {
    SaveModelSnapshot(ctx, b.Snapshot);
    ok = RecordAllSteps(b) && ReplayAllSteps(b);
  }
  if (ok && b.Run.Calls.WriteResultEnds) b.Run.Calls.WriteResultEnds(b.Run);
  const int steps = ctx.Counts.StepCount;
  b.Run.Files.Close();
  CloseRunFiles(ctx);
  if (!ok) {
    std::printf("-- run refused\n");
    PrintBracketed(ctx.MessageText);
    return 1;
  }
  std::printf("-- recorded and replayed [%d] steps\n", steps);
  return 0;
}

KdcheckCommand backReplay(
    "back-replay", "back-replay MODEL.dat",
    "runs the start of an analysis run on the model (rewriting it as a run does), a back "
    "analysis's recording run of every step at output level -1 and then every step again with "
    "the recorded coefficients at the model's output level; leaves MODEL.out, .dbg, .kd1 and .kd2 "
    "as a run would and prints the [step count]",
    BackReplay);

}  // namespace
}  // namespace kadon

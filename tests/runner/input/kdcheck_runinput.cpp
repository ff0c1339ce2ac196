// kdcheck runinput: the start of an analysis run on a copy of a model file
// and the reading of its steps (their commands carried out, no analysis),
// printing the listing and the run's message text.
#include <cstdio>
#include <filesystem>

#include "tests/kdcheck/kdcheck.h"
#include "tests/runner/rundriver.h"

namespace kadon {
namespace {

int RunInput(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fprintf(stderr, "usage: kdcheck runinput MODEL.dat [prepared]\n");
    return 2;
  }
  if (!std::filesystem::exists(args[0])) {
    std::fprintf(stderr, "kdcheck: no file %s\n", args[0].c_str());
    return 2;
  }
  const bool preparedOnly = args.size() > 1 && args[1] == "prepared";
  auto run = testing::RunDriver::FromBytes(testing::ReadBytes(args[0]),
                                           std::filesystem::path(args[0]).filename().string());
  const bool ok = preparedOnly ? run.Run(RunStage::Prepared) : run.RunSteps();
  for (const std::string& line : run.ListingLines()) std::printf("%s\n", line.c_str());
  std::printf("-- message text:\n");
  PrintBracketed(run.Ctx().MessageText);
  std::printf("-- run %s\n", ok ? "started" : "refused");
  return ok ? 0 : 1;
}

KdcheckCommand runInput("runinput", "runinput MODEL.dat [prepared]",
                        "runs the start of an analysis run and reads the steps of a copy of the "
                        "model (no analysis); prints the listing and the [message text]",
                        RunInput);

}  // namespace
}  // namespace kadon

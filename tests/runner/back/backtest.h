// A run of the two back-analysis input readers on a copy of a model: the
// command file and the measurement file are written beside the copy, the
// start of the analysis run is carried out, then the readers run with the
// run files open.
#ifndef KADON_TESTS_RUNNER_BACK_BACKTEST_H
#define KADON_TESTS_RUNNER_BACK_BACKTEST_H

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/genSub.h"
#include "runner/back/backfile.h"
#include "runner/back/meafile.h"
#include "tests/runner/rundriver.h"

namespace kadon::testing {

class BackInputsRun {
public:
  explicit BackInputsRun(const std::string& fixture = "back/wall.dat")
      : run(RunDriver::FromFixture(fixture)) {}
  explicit BackInputsRun(RunDriver driver) : run(std::move(driver)) {}

  // UTF-8 lines written as CP949 with CR LF after each.
  void WriteBack(const std::vector<std::string>& lines) { WriteSide(".back", Cp949Text(lines)); }
  void WriteMea(const std::vector<std::string>& lines) { WriteSide(".mea", Cp949Text(lines)); }
  void WriteSide(const std::string& ext, const std::string& bytes) {
    std::ofstream out(StripExtension(run.InputPath()) + ext, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  // The start of the run, the command file and (when asked) the
  // measurement file at output level `output`.
  void Read(float output, bool withMea = true) {
    run.Run(RunStage::Complete, [&](RunContext& ctx) {
      ReadBackFile(ctx, steps, settings, error, output);
      if (withMea) ReadMeaFile(ctx, steps, disp, loads, error, output);
      currentStep = ctx.Counts.CurrentStep;
    });
  }

  std::vector<std::string> Trace() const {
    std::vector<std::string> lines;
    ReadAllLines(run.Folder().empty() ? "" : StripExtension(run.InputPath()) + ".dbg", lines);
    return lines;
  }

  RunDriver run;
  BackStepTable steps{};
  BackSettings settings;
  int16_t error = 0;
  MeasuredDisplacementTable disp = EmptyMeasuredDisplacements();
  MeasuredLoadTable loads{};
  float currentStep = 0;
};

// The lines of `all` after the first line equal to `heading` (with it).
inline std::vector<std::string> LinesFrom(const std::vector<std::string>& all,
                                          const std::string& heading) {
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] == heading) return {all.begin() + static_cast<long>(i), all.end()};
  }
  return {};
}

}  // namespace kadon::testing

#endif  // KADON_TESTS_RUNNER_BACK_BACKTEST_H

// Test driver of the runner's input: runs the start of an analysis run on a
// copy of a model file in a fresh temporary folder and leaves the listing,
// the trace, the logged message boxes and the run's state for the test.
//
// The tests of the input side run the runner through it: copy the model
// (the run rewrites its input), run the runner's own start and step loop
// (RunAnalysisOn) as far as the test needs, then read the files and tables.
#ifndef KADON_TESTS_RUNNER_RUNDRIVER_H
#define KADON_TESTS_RUNNER_RUNDRIVER_H

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runner/state/runcontext.h"
#include "runner/input/runstart.h"
#include "tests/support/testutil.h"

namespace kadon::testing {

class RunDriver {
public:
  // A copy of tests/data/runner/<fixture> as the model file.
  static RunDriver FromFixture(const std::string& fixture);
  // A model file written from `lines` (UTF-8, stored as CP949 with CR LF).
  static RunDriver FromLines(const std::vector<std::string>& lines,
                             const std::string& fileName = "model.dat");
  // A model file holding exactly these bytes.
  static RunDriver FromBytes(const std::string& bytes, const std::string& fileName = "model.dat");

  RunDriver(RunDriver&&) noexcept;
  RunDriver& operator=(RunDriver&&) noexcept;
  ~RunDriver();  // removes the temporary folder

  // Runs the start of the run up to `until` on a fresh run context, then
  // flushes and closes the run files. Running again runs the (possibly
  // rewritten) model file again. The clock is fixed at 03-05-2024 14:07:09. Returns what the
  // run start returned (false: refused).
  bool Run(RunStage until = RunStage::Complete);
  // The same, then `withFiles` sees the run with its files still open
  // (when the start was not refused), before they are closed.
  bool Run(RunStage until, const std::function<void(RunContext&)>& withFiles);

  // The start of the run, then the step loop until InputLine begins with
  // "END": before each step the step flags are cleared, then the step is
  // read and its commands carried out; afterStep sees the run after each
  // step's commands. Returns false when the run was refused.
  bool RunSteps(const std::function<void(RunContext&)>& afterStep = {});

  RunContext& Ctx() { return *ctx_; }
  const std::string& Folder() const { return folder_; }
  const std::string& InputPath() const { return input_; }
  std::string ListingPath() const;
  std::string TracePath() const;

  // The listing as bytes on disk, and as UTF-8 lines.
  std::string ListingBytes() const;
  std::vector<std::string> ListingLines() const;
  // The input file's bytes as they are now.
  std::string InputBytes() const;
  // The logged message boxes, one line each.
  std::vector<std::string> MessageLog() const;

private:
  RunDriver() = default;
  std::string folder_;
  std::string input_;
  std::unique_ptr<RunContext> ctx_;
};

// Runs in the model's folder, as the runner does, and comes back after.
class InFolder {
public:
  explicit InFolder(const std::string& folder) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(old_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

private:
  std::filesystem::path old_;
};

// Reads a whole file as bytes ("" when missing).
using test::ReadBytes;
// UTF-8 lines -> CP949 bytes with CR LF after every line.
std::string Cp949Text(const std::vector<std::string>& lines);

// Writes `lines` (UTF-8) as a CP949 file with CR LF after every line.
void WriteCp949Lines(const std::string& path, const std::vector<std::string>& lines);

// The displacements of a finished run's wall nodes above the wall bottom,
// moved by `offsetMm`, as the reading lines of a measurement set ("depth
// mm" each), appended to `lines`.
void AppendDisplacementReadings(const RunContext& run, double offsetMm,
                                std::vector<std::string>& lines);

// The evaluation count of a back analysis's report in a listing: the last
// "Total Number of Dispalcement Calculation" line's (0 when there is none).
int ReportedEvaluationCount(const std::string& listing);

}  // namespace kadon::testing

#endif  // KADON_TESTS_RUNNER_RUNDRIVER_H

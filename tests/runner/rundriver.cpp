/*
 * Implements the run tests' driver. Each factory writes the model bytes into a new folder under
 * TMPDIR (or /tmp) and creates an empty run context. Run and RunSteps point the message log into
 * that folder, reset the UI service, fix the clock, replace the context and start the runner, then
 * close the run files and clear the clock before returning. The accessors read the listing and the
 * message log back from disk. The destructor closes any open run files before it removes the
 * folder.
 */
#include "tests/runner/rundriver.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/genSub.h"
#include "platform/core/clock.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/state/listing.h"
#include "runner/run/runanalysis.h"

#ifndef KADON_TEST_DATA
#define KADON_TEST_DATA "tests/data"
#endif

namespace kadon::testing {

namespace {

// mkdtemp rewrites the trailing XXXXXX in place and needs a writable, NUL-terminated buffer, hence
// the vector copy; an unset or empty TMPDIR falls back to /tmp.
std::string MakeFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kdrun.XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  return buf.data();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // The stream is checked after writing, so a failed open or write throws instead of leaving a
  // short model file.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

std::string Cp949Text(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Utf8ToCp949(line) + "\r\n";
  return bytes;
}

void WriteCp949Lines(const std::string& path, const std::vector<std::string>& lines) {
  TextWriter w;
  w.Open(path);
  for (const std::string& l : lines) w.WriteLine(l);
  w.Close();
}

void AppendDisplacementReadings(const RunContext& run, double offsetMm,
                                std::vector<std::string>& lines) {
  // Nodes are indexed 1..NodeCount, so the last node's depth serves as the wall bottom, and nodes
  // at or below it are skipped.
  const float bottom = run.WallNodes[static_cast<size_t>(run.Counts.NodeCount)].Depth;
  for (int i = 1; i <= run.Counts.NodeCount; ++i) {
    const WallNode& n = run.WallNodes[static_cast<size_t>(i)];
    if (!(n.Depth < bottom)) continue;
    char buf[64];
    // Disp is in metres and is shown sign-flipped in millimetres: Disp 0.003 at depth 2.5 with
    // offset 1.0 gives "2.5000 -2.000000".
    std::snprintf(buf, sizeof buf, "%.4f %.6f", static_cast<double>(n.Depth),
                  -1000.0 * n.Disp + offsetMm);
    lines.push_back(buf);
  }
}

int ReportedEvaluationCount(const std::string& listing) {
  std::vector<std::string> lines;
  ReadAllLines(listing, lines);
  int count = 0;
  const std::string key = "Total Number of Dispalcement Calculation =";
  for (const std::string& l : lines) {
    // rfind at position 0 tests for a prefix; each match overwrites count, so the last report
    // wins, and stoi throws if no number follows the key.
    if (l.rfind(key, 0) == 0) count = std::stoi(l.substr(key.size()));
  }
  return count;
}

RunDriver RunDriver::FromBytes(const std::string& bytes, const std::string& fileName) {
  RunDriver d;
  d.folder_ = MakeFolder();
  d.input_ = d.folder_ + "/" + fileName;
  WriteBytes(d.input_, bytes);
  d.ctx_ = std::make_unique<RunContext>();
  return d;
}

RunDriver RunDriver::FromLines(const std::vector<std::string>& lines, const std::string& fileName) {
  return FromBytes(Cp949Text(lines), fileName);
}

RunDriver RunDriver::FromFixture(const std::string& fixture) {
  const std::string source = std::string(KADON_TEST_DATA) + "/runner/" + fixture;
  if (!std::filesystem::exists(source)) throw std::runtime_error("missing fixture " + source);
  return FromBytes(ReadBytes(source), std::filesystem::path(fixture).filename().string());
}

RunDriver::RunDriver(RunDriver&&) noexcept = default;
RunDriver& RunDriver::operator=(RunDriver&&) noexcept = default;

RunDriver::~RunDriver() {
  // Run files are closed before the folder is removed, with removal errors ignored.
  if (ctx_) CloseRunFiles(*ctx_);
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
}

bool RunDriver::Run(RunStage until) { return Run(until, {}); }

bool RunDriver::Run(RunStage until, const std::function<void(RunContext&)>& withFiles) {
  // The environment variable is process-wide, so each run points the log back into this driver's
  // folder.
  setenv("KADON_MSGLOG", (folder_ + "/messages.log").c_str(), 1);
  ResetUiServiceForTesting();
  SetFixedClock(2024, 3, 5, 14, 7, 9);
  // The previous context's files are closed before it is replaced, so the new run starts from the
  // model file on disk.
  if (ctx_) CloseRunFiles(*ctx_);
  ctx_ = std::make_unique<RunContext>();
  const bool ok = StartAnalysisRun(*ctx_, input_, until);
  // withFiles runs only when the start was not refused, and before the files are closed.
  if (ok && withFiles) withFiles(*ctx_);
  CloseRunFiles(*ctx_);
  ClearFixedClock();
  return ok;
}

bool RunDriver::RunSteps(const std::function<void(RunContext&)>& afterStep) {
  setenv("KADON_MSGLOG", (folder_ + "/messages.log").c_str(), 1);
  ResetUiServiceForTesting();
  SetFixedClock(2024, 3, 5, 14, 7, 9);
  if (ctx_) CloseRunFiles(*ctx_);
  ctx_ = std::make_unique<RunContext>();
  // The runner's own start and step loop, the steps read but not analysed.
  RunOptions options;
  options.Scope = RunScope::StepsReadOnly;
  options.AfterStep = afterStep;
  // No window is passed; success is the inverse of the result's Refused flag.
  const bool ok = !RunAnalysisOn(*ctx_, nullptr, input_, options).Refused;
  CloseRunFiles(*ctx_);
  ClearFixedClock();
  return ok;
}

// Both paths swap the input's extension, e.g. model.dat gives model.out and model.dbg.
std::string RunDriver::ListingPath() const { return StripExtension(input_) + ".out"; }
std::string RunDriver::TracePath() const { return StripExtension(input_) + ".dbg"; }
std::string RunDriver::ListingBytes() const { return ReadBytes(ListingPath()); }
std::string RunDriver::InputBytes() const { return ReadBytes(input_); }

std::vector<std::string> RunDriver::ListingLines() const {
  std::vector<std::string> lines;
  ReadAllLines(ListingPath(), lines);
  return lines;
}

// Unlike ListingLines, the log is read as raw lines without CP949 conversion; a missing log yields
// an empty vector.
std::vector<std::string> RunDriver::MessageLog() const {
  std::vector<std::string> lines;
  std::ifstream in(folder_ + "/messages.log");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace kadon::testing

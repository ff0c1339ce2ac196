// Every model file of examples/ and tests/data run through the kdr program
// (run mode 1, as the main program starts it), and its results per
// construction step compared with the table kept in
// tests/data/kdr/results.txt: whether the step converged, its largest wall
// displacement, bending moment and support force of each kind, rounded as
// `kdcheck run-maxima` prints them, and the number of warnings of the run.
// A model the runner refuses is listed as refused.
//
// A change of the engine that changes any model's results fails here until
// the table is updated in the same commit, with the reason in the commit
// message: the table shows the reach of a change before it lands. With
// KADON_RESULTS_TABLE set to a file name the test writes the table it got
// there, to compare and copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/runner/kdr/kdrjob.h"
#include "tests/support/testutil.h"
#include "tests/viewer/stepmaxima.h"
#include "viewer/viewerstart.h"

namespace kadon {
namespace {

namespace fs = std::filesystem;
using kdrtest::KdrJob;

// The model files, as paths relative to the source folder, in name order.
std::vector<std::string> ModelFiles() { return kadon::test::ModelFilesOfTheSource(KADON_SOURCE_DIR); }

// The step numbers of the run summary's "NOT CONVERGED :" list.
std::vector<int> NotConverged(const std::vector<std::string>& log) {
  std::vector<int> steps;
  for (const std::string& line : log) {
    if (line.rfind("RUN SUMMARY : ", 0) != 0) continue;
    const size_t at = line.find("NOT CONVERGED :");
    if (at == std::string::npos) break;
    std::istringstream in(line.substr(at + 15));
    int step = 0;
    while (in >> step) steps.push_back(step);
    break;
  }
  return steps;
}

// The number of warnings of the run summary's "n WARNING(S)"; -1 without
// a summary.
int WarningCount(const std::vector<std::string>& log) {
  for (const std::string& line : log) {
    if (line.rfind("RUN SUMMARY : ", 0) != 0) continue;
    return std::atoi(line.c_str() + 14);
  }
  return -1;
}

// The lines of one model in the table.
std::vector<std::string> ModelResults(const std::string& relative) {
  std::vector<std::string> lines = {"== " + relative};
  KdrJob job;
  const std::string model =
      job.ModelFromFile(std::string(KADON_SOURCE_DIR) + "/" + relative, fs::path(relative).filename().string());
  job.Config("1", model);
  const int status = job.Run(120);
  if (status != 0) {
    lines.push_back("refused (status " + std::to_string(status) + ")");
    return lines;
  }
  std::string unitSystem;
  std::vector<StepMaxima> steps;
  std::string failure;
  if (!ReadUnitSystem(model, unitSystem) || !ReadStepMaxima(model, steps, failure)) {
    lines.push_back("no results: " + failure);
    return lines;
  }
  const std::vector<std::string> log = job.MessageLog();
  const std::vector<int> failed = NotConverged(log);
  const auto has = [&failed](int step) { return std::find(failed.begin(), failed.end(), step) != failed.end(); };
  const std::vector<std::string> table = StepMaximaTable(steps, unitSystem);
  lines.push_back("converged      " + table[0]);
  for (size_t k = 0; k < steps.size(); ++k) {
    const int step = steps[k].Step;
    std::string converged = has(-step) ? (has(step) ? "pass NO, NO" : "pass NO") : (has(step) ? "NO" : "yes");
    converged.resize(15, ' ');
    lines.push_back(converged + table[k + 1]);
  }
  // The run's warnings: a check that flags mistakes gives none more on a
  // valid model.
  lines.push_back("warnings       " + std::to_string(WarningCount(log)));
  return lines;
}

std::vector<std::string> ReadTable(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(KdrResults, EveryModelGivesTheResultsOfTheTable) {
  const std::string tablePath = std::string(KADON_SOURCE_DIR) + "/tests/data/kdr/results.txt";
  const std::vector<std::string> kept = ReadTable(tablePath);
  ASSERT_FALSE(kept.empty()) << tablePath;
  // The table's own heading, then one block per model.
  std::vector<std::string> got(kept.begin(), std::find_if(kept.begin(), kept.end(), [](const std::string& l) {
                                 return l.rfind("== ", 0) == 0;
                               }));
  for (const std::string& relative : ModelFiles()) {
    const std::vector<std::string> lines = ModelResults(relative);
    got.insert(got.end(), lines.begin(), lines.end());
  }
  if (const char* out = std::getenv("KADON_RESULTS_TABLE")) {
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    for (const std::string& l : got) o << l << "\n";
  }
  // Each model's block that differs, as kept and as got.
  const auto blocks = [](const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> b;
    for (const std::string& l : lines) {
      if (l.rfind("== ", 0) == 0 || b.empty()) b.emplace_back();
      b.back().push_back(l);
    }
    return b;
  };
  const auto keptBlocks = blocks(kept), gotBlocks = blocks(got);
  for (const auto& g : gotBlocks) {
    const auto k = std::find_if(keptBlocks.begin(), keptBlocks.end(),
                                [&g](const std::vector<std::string>& b) { return b.front() == g.front(); });
    if (k == keptBlocks.end()) {
      ADD_FAILURE() << "not in the table:\n" << testing::PrintToString(g);
    } else if (*k != g) {
      ADD_FAILURE() << "results changed:\nkept " << testing::PrintToString(*k) << "\ngot  " << testing::PrintToString(g);
    }
  }
  for (const auto& k : keptBlocks) {
    if (std::none_of(gotBlocks.begin(), gotBlocks.end(), [&k](const std::vector<std::string>& b) { return b.front() == k.front(); }))
      ADD_FAILURE() << "no longer a model: " << k.front();
  }
}

}  // namespace
}  // namespace kadon

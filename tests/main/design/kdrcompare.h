// What the tests of the model file's readers share: kdr's analysis run in
// this process on a model's bytes, with what a user sees of it, and the
// main program's plain saves (the model page's and the design window's
// exit) through the pages' own steps.
#ifndef KADON_TESTS_MAIN_DESIGN_KDRCOMPARE_H
#define KADON_TESTS_MAIN_DESIGN_KDRCOMPARE_H

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/textutil.h"
#include "main/design/designderive.h"
#include "main/design/frmdesign.h"
#include "main/model/datfile.h"
#include "main/model/designdata.h"
#include "main/model/memberident.h"
#include "main/model/modeldata.h"
#include "platform/core/clock.h"
#include "platform/core/textfile.h"
#include "runner/run/runanalysis.h"
#include "runner/state/listing.h"
#include "platform/core/ui.h"
#include "tests/main/model/modeltest.h"
#include "tests/support/testutil.h"

namespace kadon::test {

namespace fs = std::filesystem;

// The model files of the source tree, in name order, as full paths.
inline std::vector<std::string> ModelFiles() {
  std::vector<std::string> models = ModelFilesOfTheSource(KADON_SOURCE_DIR);
  for (std::string& m : models) m = std::string(KADON_SOURCE_DIR) + "/" + m;
  return models;
}

// What a kdr run gives that a user sees.
struct EndedAtOnce {
  int status;
};

struct KdrOutcome {
  bool refused = false;
  int endedWith = -1;  // the status of a run that ended the program at once
  std::string messages;  // warnings and errors, line numbers left out
  std::string kd1, kd2, kd3;
  // Equal runs; two refused runs are alike whatever their reason (kd may
  // read a refused model's faulty line its own way).
  bool Same(const KdrOutcome& o) const {
    if (refused || o.refused) return refused == o.refused;
    return endedWith == o.endedWith && messages == o.messages && kd1 == o.kd1 && kd2 == o.kd2 && kd3 == o.kd3;
  }
};

// A folder whose files need no flush to a disk (the saves and the runs
// write thousands of files), or `fallback`.
inline std::string QuickFolder(const std::string& fallback) {
  std::string tmpl = "/dev/shm/kadon-plainsave.XXXXXX";
  if (!fs::is_directory("/dev/shm") || mkdtemp(tmpl.data()) == nullptr) return fallback;
  return tmpl;
}

inline std::string WithoutLineNumbers(const std::string& text) {
  static const std::regex lineNumber("LINE [0-9]+");
  std::string out;
  // The end line the save always writes: a file without one is told about
  // (it may be cut), the saved file is not.
  for (const std::string& line : CrlfLines(text + "\r\n")) {
    if (line.find("HAS NO END LINE") != std::string::npos) continue;
    out += std::regex_replace(line, lineNumber, "LINE #") + "\n";
  }
  return out;
}

// Runs kdr's analysis on `bytes` as the model file `path` (always the same
// path, so that nothing that names the file differs).
class KdrRunner {
public:
  explicit KdrRunner(std::string folder) : folder_(std::move(folder)) { fs::create_directories(folder_); }

  const KdrOutcome& Run(const std::string& bytes) {
    auto found = cache_.find(bytes);
    if (found != cache_.end()) return found->second;
    const std::string input = folder_ + "/wall.dat";
    WriteBytes(input, bytes);
    const std::string base = folder_ + "/wall";
    for (const char* ext : {".kd1", ".kd2", ".kd3"}) fs::remove(base + ext);
    const char* log = getenv("KADON_MSGLOG");
    const std::string keptLog = log != nullptr ? log : "";
    setenv("KADON_MSGLOG", (folder_ + "/kdr-messages.log").c_str(), 1);
    ResetUiServiceForTesting();
    SetFixedClock(2024, 3, 5, 14, 7, 9);
    RunContext ctx;
    RunOptions options;
    options.Clock = [] { return 50000.0; };
    KdrOutcome o;
    // A run that ends the program at once (a singular stiffness) ends here
    // with its status, as the program would.
    SetEndProgramHookForTesting([](int status) { throw EndedAtOnce{status}; });
    try {
      o.refused = RunAnalysisOn(ctx, nullptr, input, options).Refused;
    } catch (const EndedAtOnce& e) {
      o.endedWith = e.status;
    }
    SetEndProgramHookForTesting({});
    CloseRunFiles(ctx);
    ClearFixedClock();
    setenv("KADON_MSGLOG", keptLog.c_str(), 1);
    ResetUiServiceForTesting();
    o.messages = WithoutLineNumbers(ctx.MessageText);
    // The result files repeat the warnings, with their line numbers.
    static const std::regex lineNumber("LINE [0-9]+");
    o.kd1 = std::regex_replace(ReadBytes(base + ".kd1"), lineNumber, "LINE #");
    o.kd2 = std::regex_replace(ReadBytes(base + ".kd2"), lineNumber, "LINE #");
    o.kd3 = std::regex_replace(ReadBytes(base + ".kd3"), lineNumber, "LINE #");
    ++runs;
    return cache_.emplace(bytes, std::move(o)).first->second;
  }
  int runs = 0;

private:
  std::string folder_;
  std::map<std::string, KdrOutcome> cache_;
};

// The model page's save with no edit: its opening, then the writer.
inline std::string ModelPageSave(const std::string& path, const std::string& bytes) {
  WriteBytes(path, bytes);
  DeleteModelData();
  DeleteStepData();
  ReadFromDat(path);
  IdentifyWallMembers();
  ApplyWallEfficiency();
  DSaveToDat(path);
  return ReadBytes(path);
}

// The design window's exit with no edit: its opening, then the writer.
inline std::string DesignExitSave(const std::string& path, const std::string& bytes) {
  WriteBytes(path, bytes);
  DeleteDesignData();
  DeleteModelData();
  DeleteStepData();
  ReadFromDat(path);
  IdentifyWallMembers();
  if (DesignSectionFlags.designBlock != 0) SearchDesignMembers();
  DeriveDesignFromModel();
  DefaultData();
  PrepareStrutsForSave();
  DSaveToDat(path);
  return ReadBytes(path);
}


// The first line in which two result texts differ, both ways.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
  const std::vector<std::string> x = CrlfLines(a);
  const std::vector<std::string> y = CrlfLines(b);
  for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
    const std::string l = i < x.size() ? x[i] : "(none)";
    const std::string r = i < y.size() ? y[i] : "(none)";
    if (l != r) return "result line " + std::to_string(i + 1) + ":\n" + l + "\n" + r + "\n";
  }
  return "";
}

inline std::string Bytes(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += Utf8ToCp949(l) + "\r\n";
  return out;
}


}  // namespace kadon::test

#endif  // KADON_TESTS_MAIN_DESIGN_KDRCOMPARE_H

// A run context for the engine's tests: the listing and trace files in a
// fresh folder, message boxes logged to a file there, and the program's end
// turned into an exception the test can catch.
#ifndef KADON_TESTS_RUNNER_ENGINE_ENGINERUN_H
#define KADON_TESTS_RUNNER_ENGINE_ENGINERUN_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/state/runcontext.h"

namespace kadon::testing {

// Thrown by the end-program hook instead of exiting.
struct ProgramEnded {
  int status;
};

class EngineRun {
public:
  EngineRun() : ctx_(std::make_unique<RunContext>()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kdeng.XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = buf.data();
    ::setenv("KADON_MSGLOG", (folder_ + "/msg.log").c_str(), 1);
    ::unsetenv("KADON_ANSWERS");
    ResetUiServiceForTesting();
    SetEndProgramHookForTesting([](int status) { throw ProgramEnded{status}; });
    ctx_->Listing.Open(folder_ + "/model.out");
    ctx_->Trace.Open(folder_ + "/model.dbg");
  }
  ~EngineRun() {
    SetEndProgramHookForTesting({});
    if (ctx_->Listing.IsOpen()) ctx_->Listing.Close();
    if (ctx_->Trace.IsOpen()) ctx_->Trace.Close();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  EngineRun(const EngineRun&) = delete;
  EngineRun& operator=(const EngineRun&) = delete;

  RunContext& Ctx() { return *ctx_; }

  // The lines of the listing, the trace and the message log as they are on
  // disk now (the writers are flushed first).
  std::vector<std::string> Listing() { return Lines(ctx_->Listing, "model.out"); }
  std::vector<std::string> Trace() { return Lines(ctx_->Trace, "model.dbg"); }
  std::vector<std::string> MessageLog() const {
    std::vector<std::string> lines;
    ReadAllLines(folder_ + "/msg.log", lines);
    return lines;
  }

private:
  std::vector<std::string> Lines(TextWriter& w, const std::string& name) {
    if (w.IsOpen()) w.Flush();
    std::vector<std::string> lines;
    ReadAllLines(folder_ + "/" + name, lines);
    return lines;
  }

  std::string folder_;
  std::unique_ptr<RunContext> ctx_;
};

}  // namespace kadon::testing

#endif  // KADON_TESTS_RUNNER_ENGINE_ENGINERUN_H

// Helpers of the run tests: a run context whose listing goes to a fresh
// folder, a window stand-in that records what the run shows, and the
// folder's files read back.
#ifndef KADON_TESTS_RUNNER_RUN_RUNTEST_H
#define KADON_TESTS_RUNNER_RUN_RUNTEST_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/recordingtarget.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "runner/state/runcontext.h"
#include "screen/runwindow.h"
#include "tests/support/testutil.h"

namespace kadon::kdrtest {

inline std::string MakeTempFolder(const char* prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / prefix).string() + ".XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("no temporary folder");
  return buf.data();
}

// Reads a whole file as bytes ("" when missing).
using test::ReadBytes;

// The lines of a UTF-8 file as they are (the message log).
inline std::vector<std::string> ReadUtf8Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The lines of a text file of the suite (CP949), in UTF-8.
inline std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  ReadAllLines(path, lines);
  return lines;
}

// Writes UTF-8 lines as CP949 with CR LF.
inline void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& l : lines) out << Utf8ToCp949(l) << "\r\n";
}

// A folder that goes away with the test; message boxes are logged there.
class Folder {
public:
  Folder() : path_(MakeTempFolder("kdrtest")) {
    setenv("KADON_MSGLOG", (path_ + "/messages.log").c_str(), 1);
    unsetenv("KADON_ANSWERS");
    ResetUiServiceForTesting();
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  std::vector<std::string> MessageLog() const { return ReadUtf8Lines(path_ + "/messages.log"); }

private:
  std::string path_;
};

// A run context with its listing open in a folder.
class ListingRun {
public:
  ListingRun() : ctx(std::make_unique<RunContext>()) {
    ctx->InputFilePath = folder / "model.dat";
    ctx->Listing.Open(folder / "model.out");
  }
  ~ListingRun() {
    if (ctx->Listing.IsOpen()) ctx->Listing.Close();
  }
  std::vector<std::string> Listing() {
    if (ctx->Listing.IsOpen()) ctx->Listing.Flush();
    return ReadLines(folder / "model.out");
  }
  Folder folder;
  std::unique_ptr<RunContext> ctx;
};

// The window as the run sees it, with a recording picture.
class WindowStandIn : public RunWindow {
public:
  WindowStandIn() {
    plot.pinitialize(0, 0, 1, 1, 2, &picture);
    plot.GetPrinterMode(true);
  }
  void SetCaption(const std::string& c) override { texts["caption"] = c; }
  void DisableNavigation() override { ++navigationDisabled; }
  void ShowRun() override { ++shown; }
  void SetFileText(const std::string& t) override { texts["file"] = t; }
  void SetProjectText(const std::string& t) override { texts["project"] = t; }
  void SetStepNoText(const std::string& t) override {
    texts["step"] = t;
    steps.push_back(t);
  }
  void SetStepNameText(const std::string& t) override { texts["name"] = t; }
  void SetIterationTexts(const std::string& i, const std::string& e) override {
    texts["iteration"] = i;
    texts["error"] = e;
    iterations.push_back(i + " " + e);
  }
  void SetMessageText(const std::string& t) override {
    texts["messages"] = t;
    messageBytes += t.size();
  }
  void AppendMessageText(const std::string& t) override {
    texts["messages"] += t;
    messageBytes += t.size();
  }
  clsplot1& Plot() override { return plot; }
  void DrawingFinished() override { ++drawings; }

  RecordingTarget picture;
  clsplot1 plot;
  std::map<std::string, std::string> texts;
  std::vector<std::string> steps;
  std::vector<std::string> iterations;  // "count error" of every iteration shown
  int shown = 0;
  int navigationDisabled = 0;
  int drawings = 0;
  size_t messageBytes = 0;  // bytes of message text handed to the window
};

}  // namespace kadon::kdrtest

#endif  // KADON_TESTS_RUNNER_RUN_RUNTEST_H

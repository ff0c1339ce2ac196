// A run of the kdr program as the main program starts it: a test program
// folder (KADON_HOME) with kadon.cfg and a stub viewer, the model in its
// own folder as the current folder, headless on a pinned 1280 x 1024
// screen, unattended, message boxes logged.
//
// The stub viewer records that it started, its working folder and the last
// bytes of each listing it sees, into kdv.record beside itself.
#ifndef KADON_TESTS_RUNNER_KDR_KDRJOB_H
#define KADON_TESTS_RUNNER_KDR_KDRJOB_H

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/runner/run/runtest.h"

extern char** environ;

namespace kadon::kdrtest {

#ifndef KADON_BIN_DIR
#define KADON_BIN_DIR "."
#endif
#ifndef KADON_TEST_DATA
#define KADON_TEST_DATA "tests/data"
#endif

inline const char* kStubViewer = R"SH(#!/bin/sh
here=$(cd "$(dirname "$0")" && pwd)
echo started >> "$here/kdv.starts"
{
  echo "cwd=$(pwd)"
  for f in *.out; do
    [ -f "$f" ] && echo "tail $f=$(tail -c 3 "$f" | od -An -tx1 | tr -d ' \n')"
  done
} > "$here/kdv.part"
mv "$here/kdv.part" "$here/kdv.record"
)SH";

class KdrJob {
public:
  explicit KdrJob(const std::string& modelFolderName = "model") {
    home_ = root_.Path() + "/home";
    model_ = root_.Path() + "/" + modelFolderName;
    std::filesystem::create_directories(home_);
    std::filesystem::create_directories(model_);
    WithViewer(true);
  }

  // The build's optimizer library in the program folder, which a back
  // analysis loads.
  void WithOptimizer() {
    if (!std::filesystem::exists(InHome("libminlo.so"))) {
      std::filesystem::create_symlink(std::string(KADON_BIN_DIR) + "/libminlo.so",
                                      InHome("libminlo.so"));
    }
  }

  const std::string& Home() const { return home_; }
  const std::string& ModelFolder() const { return model_; }
  std::string InModel(const std::string& name) const { return model_ + "/" + name; }
  std::string InHome(const std::string& name) const { return home_ + "/" + name; }

  void WithViewer(bool on) {
    const std::string path = InHome("kdv");
    if (!on) {
      std::filesystem::remove(path);
      return;
    }
    std::ofstream(path) << kStubViewer;
    chmod(path.c_str(), 0755);
  }

  // The model from a fixture of tests/data/kdr or from lines.
  std::string ModelFromFixture(const std::string& fixture, const std::string& name = "") {
    const std::string target = InModel(name.empty() ? fixture : name);
    std::filesystem::copy_file(std::string(KADON_TEST_DATA) + "/kdr/" + fixture, target,
                               std::filesystem::copy_options::overwrite_existing);
    return target;
  }
  std::string ModelFromFile(const std::string& source, const std::string& name) {
    const std::string target = InModel(name);
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    return target;
  }
  std::string ModelFromLines(const std::vector<std::string>& lines, const std::string& name) {
    const std::string target = InModel(name);
    WriteLines(target, lines);
    return target;
  }

  // kadon.cfg with the run mode on line 6 and the model on line 9.
  void Config(const std::string& line6, const std::string& line9, int lines = 9) {
    std::vector<std::string> cfg = {"Notepad.exe", "M.exe", "", "", "", line6,
                                    "인쇄   0      0", "확대   1      1", line9,
                                    "/other/recent.dat"};
    cfg.resize(static_cast<size_t>(lines));
    WriteLines(InHome("kadon.cfg"), cfg);
  }

  void SnapshotsTo(const std::string& folder) { snapshots_ = folder; }

  // Runs kdr to its end; its exit status (-1 when it did not exit).
  int Run(int timeoutSeconds = 60) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string v = *e;
      if (v.rfind("KADON_", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0) continue;
      env.push_back(v);
    }
    env.push_back("KADON_HOME=" + home_);
    env.push_back("KADON_UNATTENDED=1");
    env.push_back("KADON_MSGLOG=" + InHome("messages.log"));
    env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + std::string(KADON_TEST_DATA) +
                  "/kdr/screen-1280x1024.json");
    if (!snapshots_.empty()) env.push_back("KADON_SNAPSHOT_DIR=" + snapshots_);
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = std::string(KADON_BIN_DIR) + "/kdr";
    char* argv[] = {program.data(), nullptr};

    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(model_);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data());
    std::filesystem::current_path(cwd);
    if (rc != 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
      const pid_t r = waitpid(pid, &status, WNOHANG);
      if (r == pid) break;
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The stub viewer's record, once it has written it (polled), or "".
  std::string ViewerRecord(double seconds = 10) const {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (std::chrono::steady_clock::now() < deadline) {
      if (std::filesystem::exists(InHome("kdv.record"))) return ReadBytes(InHome("kdv.record"));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
  }
  int ViewerStarts() const {
    const std::string s = ReadBytes(InHome("kdv.starts"));
    int n = 0;
    for (size_t p = s.find("started"); p != std::string::npos; p = s.find("started", p + 1)) ++n;
    return n;
  }
  std::vector<std::string> MessageLog() const { return ReadUtf8Lines(InHome("messages.log")); }
  // The names in the model folder.
  std::vector<std::string> ModelFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(model_)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

private:
  Folder root_;
  std::string home_;
  std::string model_;
  std::string snapshots_;
};

}  // namespace kadon::kdrtest

#endif  // KADON_TESTS_RUNNER_KDR_KDRJOB_H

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
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/runner/run/runtest.h"
#include "tests/support/asuser.h"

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

  // Runs kdr as an unprivileged user from now on (see asuser.h): the
  // superuser writes into read-only files and folders. The job's folders
  // become that user's; the program, the optimizer library and the screen
  // description are copied into the program folder, for the build tree may
  // be out of the user's reach. False when there is no such user (the
  // case cannot run).
  bool AsUnprivilegedUser() {
    if (!test::UnprivilegedUser(user_)) return false;
    unprivileged_ = true;
    return true;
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

  // An environment variable for the runs from now on ("" removes it from
  // the test's own environment too).
  void SetEnv(const std::string& name, const std::string& value) { extraEnv_.emplace_back(name, value); }
  // Writes of the runs from now on pass a file-size limit of `bytes`
  // (SIGXFSZ, which the runner ignores, and EFBIG), as a full disk fails
  // them; 0: no limit.
  void LimitFileSize(long bytes) { fileSizeLimit_ = bytes; }

  // Runs kdr to its end; its exit status (-1 when it did not exit).
  int Run(int timeoutSeconds = 60) { return Wait(Start(), timeoutSeconds); }

  // Starts kdr and returns at once: its process id (-1 when it did not
  // start).
  pid_t Start() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string v = *e;
      if (v.rfind("KADON_", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0) continue;
      env.push_back(v);
    }
    env.push_back("KADON_HOME=" + home_);
    env.push_back("KADON_UNATTENDED=1");
    env.push_back("KADON_MSGLOG=" + InHome("messages.log"));
    std::string screen = std::string(KADON_TEST_DATA) + "/kdr/screen-1280x1024.json";
    std::string program = std::string(KADON_BIN_DIR) + "/kdr";
    if (unprivileged_) {
      PrepareForUser(screen, program);
      std::erase_if(env, [](const std::string& v) { return v.rfind("XDG_RUNTIME_DIR=", 0) == 0; });
      env.push_back("XDG_RUNTIME_DIR=" + root_.Path() + "/runtime");
    }
    env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + screen);
    if (!snapshots_.empty()) env.push_back("KADON_SNAPSHOT_DIR=" + snapshots_);
    for (const auto& [name, value] : extraEnv_) {
      std::erase_if(env, [&name](const std::string& v) { return v.rfind(name + "=", 0) == 0; });
      if (!value.empty()) env.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    char* argv[] = {program.data(), nullptr};

    pid_t pid = 0;
    if (unprivileged_ || fileSizeLimit_ > 0) {
      pid = fork();
      if (pid < 0) return -1;
      if (pid == 0) {
        if (chdir(model_.c_str()) != 0 || (unprivileged_ && !test::BecomeUser(user_))) {
          _exit(test::kCannotBecomeUser);
        }
        if (fileSizeLimit_ > 0) {
          // The runner ignores the signal a write past the limit sends: the
          // write fails with EFBIG, as a write to a full disk fails.
          signal(SIGXFSZ, SIG_DFL);
          const rlim_t limit = static_cast<rlim_t>(fileSizeLimit_);
          const struct rlimit r = {limit, limit};
          setrlimit(RLIMIT_FSIZE, &r);
        }
        execve(program.c_str(), argv, envp.data());
        _exit(127);
      }
    } else {
      const std::string cwd = std::filesystem::current_path().string();
      std::filesystem::current_path(model_);
      const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data());
      std::filesystem::current_path(cwd);
      if (rc != 0) return -1;
    }
    return pid;
  }

  // Waits for a run Start began; its exit status (-1 when it did not exit
  // in time, or did not start).
  static int Wait(pid_t pid, int timeoutSeconds = 60) {
    if (pid <= 0) return -1;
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
  // Copies what kdr needs into the program folder and gives the job's
  // folders to the user; `screen` and `program` then name the copies.
  void PrepareForUser(std::string& screen, std::string& program) {
    namespace fs = std::filesystem;
    const auto copy = [](const std::string& from, const std::string& to) {
      if (fs::is_symlink(to)) fs::remove(to);
      if (!fs::exists(to)) fs::copy_file(from, to);
    };
    copy(screen, InHome("screen.json"));
    copy(program, InHome("kdr"));
    if (fs::is_symlink(InHome("libminlo.so"))) {
      copy(std::string(KADON_BIN_DIR) + "/libminlo.so", InHome("libminlo.so"));
    }
    screen = InHome("screen.json");
    program = InHome("kdr");
    fs::create_directories(root_.Path() + "/runtime");
    fs::permissions(root_.Path() + "/runtime", fs::perms::owner_all);
    // The temporary folder itself is private to its maker.
    fs::permissions(root_.Path(), fs::perms::owner_all);
    test::GiveTree(root_.Path(), user_);
  }

  Folder root_;
  std::string home_;
  std::string model_;
  std::string snapshots_;
  std::vector<std::pair<std::string, std::string>> extraEnv_;
  long fileSizeLimit_ = 0;
  bool unprivileged_ = false;
  test::UserIds user_;
};

}  // namespace kadon::kdrtest

#endif  // KADON_TESTS_RUNNER_KDR_KDRJOB_H

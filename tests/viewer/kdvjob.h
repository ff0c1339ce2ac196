// A run of the kdv program as the main program starts it: a test program
// folder (KADON_HOME) with kadon.cfg naming a copy of the t1 model in its
// own folder, started from the program folder, headless on the pinned
// 1280 x 1024 screen, unattended, message boxes logged, snapshots saved.
#ifndef KADON_TESTS_VIEWER_KDVJOB_H
#define KADON_TESTS_VIEWER_KDVJOB_H

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/viewer/viewertest.h"

extern char** environ;

namespace kadon::test {

class KdvJob {
 public:
  KdvJob() {
    std::filesystem::create_directories(Home());
    std::filesystem::create_directories(Model());
    std::filesystem::create_directories(Snapshots());
    for (const char* ext : {"dat", "kd2", "kd3"}) {
      WriteBytes(InModel(std::string("t1.") + ext), ViewerFixture(std::string("t1.") + ext));
    }
    Config();
  }

  std::string Home() const { return root_ / "home"; }
  std::string Model() const { return root_ / "model"; }
  std::string Snapshots() const { return root_ / "snapshots"; }
  std::string InModel(const std::string& name) const { return Model() + "/" + name; }
  std::string Base() const { return InModel("t1"); }

  // kadon.cfg with `lines` lines, line 9 naming the model (or `line9`),
  // line 1 `line1`.
  void Config(int lines = 9, const std::string& line9 = "", const std::string& line1 = "gedit") {
    const std::vector<std::string> all = {line1,
                                          "M.exe",
                                          "",
                                          "",
                                          "",
                                          "1",
                                          "x   0      0",
                                          "y   1      1",
                                          line9.empty() ? InModel("t1.dat") : line9,
                                          "/other/recent.dat"};
    std::string text;
    for (int k = 0; k < lines; ++k) text += all[static_cast<size_t>(k)] + "\r\n";
    WriteBytes(Home() + "/kadon.cfg", text);
  }

  // Runs kdv (or `program`, as kdp, which prints to PDF files in the job's
  // folder) to its end; its exit status (-1 when it did not exit in time).
  int Run(int timeoutSeconds = 60, const std::string& program = "kdv") {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string v = *e;
      if (v.rfind("KADON_", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0) continue;
      env.push_back(v);
    }
    env.push_back("KADON_HOME=" + Home());
    env.push_back("KADON_UNATTENDED=1");
    env.push_back("KADON_MSGLOG=" + root_ / "messages.log");
    env.push_back("KADON_SNAPSHOT_DIR=" + Snapshots());
    env.push_back("KADON_PRINT_TO_FILE=" + root_ / "print-%d.pdf");
    env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + std::string(KADON_TEST_DATA) +
                  "/kdr/screen-1280x1024.json");
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string path = std::string(KADON_BIN_DIR) + "/" + program;
    char* argv[] = {path.data(), nullptr};

    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(Home());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data());
    std::filesystem::current_path(cwd);
    if (rc != 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Forgets the boxes of the runs so far.
  void ClearMessages() { std::filesystem::remove(root_ / "messages.log"); }

  std::vector<std::string> SnapshotNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Snapshots())) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // The logged boxes' texts (CR and LF written as \r and \n).
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    std::istringstream log(ReadBytes(root_ / "messages.log"));
    for (std::string entry; std::getline(log, entry);) {
      // program, kind, style, text, answer
      size_t a = entry.find('\t');
      for (int k = 0; k < 2 && a != std::string::npos; ++k) a = entry.find('\t', a + 1);
      if (a == std::string::npos) continue;
      const size_t b = entry.find('\t', a + 1);
      texts.push_back(entry.substr(a + 1, b == std::string::npos ? b : b - a - 1));
    }
    return texts;
  }

 private:
  ScratchDir root_;
};

}  // namespace kadon::test

#endif  // KADON_TESTS_VIEWER_KDVJOB_H

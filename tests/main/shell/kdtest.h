// The set-up of every test of kd's windows: a scratch program folder given
// by KADON_HOME, headless on a pinned 1280 x 1024 screen at 96 dpi,
// unattended with a message log the test reads, and the process's current
// folder restored afterwards.
#ifndef KADON_TESTS_SHELL_KDTEST_H
#define KADON_TESTS_SHELL_KDTEST_H

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "main/shell/mdikadon.h"
#include "platform/core/files.h"
#include "platform/core/ui.h"
#include "platform/qt/qtplatform.h"
#include "tests/support/testutil.h"
#include "tests/support/pinnedapp.h"

namespace kadon::test {

inline QApplication& KdApp() {
  return PinnedScreenApp("kd");
}

// One entry of the unattended message log.
struct LoggedBox {
  std::string kind, style, text, answer;
};

class KdTest : public ::testing::Test {
protected:
  void SetUp() override {
    KdApp();
    oldFolder_ = CurrentFolder();
    home = dir.path();
    setenv("KADON_HOME", home.c_str(), 1);
    logPath_ = dir / "messages.log";
    setenv("KADON_MSGLOG", logPath_.c_str(), 1);
    Answers("");
  }
  void TearDown() override {
    window.reset();
    SetCurrentFolder(oldFolder_);
    unsetenv("KADON_ANSWERS");
    unsetenv("KADON_MSGLOG");
    unsetenv("KADON_HOME");
    ResetUiServiceForTesting();
  }

  // The answers of the boxes that come next (comma-separated).
  void Answers(const std::string& answers) {
    setenv("KADON_ANSWERS", answers.c_str(), 1);
    ResetUiServiceForTesting();
  }

  // Runs the start-up and waits until the window is active.
  mdiKadon& Start() {
    window.reset(StartKd());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return *window;
  }

  std::vector<LoggedBox> Log() const {
    std::vector<LoggedBox> boxes;
    std::istringstream in(ReadBytes(logPath_));
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> f;
      size_t start = 0;
      for (;;) {
        size_t tab = line.find('\t', start);
        f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
      }
      f.resize(5);
      boxes.push_back({f[1], f[2], f[3], f[4]});
    }
    return boxes;
  }
  void ClearLog() { WriteBytes(logPath_, ""); }

  ScratchDir dir;
  std::string home;
  std::unique_ptr<mdiKadon> window;

private:
  std::string oldFolder_;
  std::string logPath_;
};

// A CP949 text file with CR LF line ends, written byte for byte.
inline void WriteCrLf(const std::string& path, const std::vector<std::string>& cp949Lines) {
  std::string bytes;
  for (const auto& l : cp949Lines) bytes += l + "\r\n";
  WriteBytes(path, bytes);
}

}  // namespace kadon::test

#endif  // KADON_TESTS_SHELL_KDTEST_H

// Helpers of the output tests: a temporary model folder, file lines as the
// readers see them, and the message boxes of the unattended UI service.
#ifndef KADON_TESTS_RUNNER_OUTPUT_OUTPUTTEST_H
#define KADON_TESTS_RUNNER_OUTPUT_OUTPUTTEST_H

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "tests/support/testutil.h"

namespace kadon::testing {

// A fresh folder removed with the object; the clock is fixed at
// 03-05-2024 14:07:09 meanwhile.
class TempFolder {
public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kadon-output-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
    SetFixedClock(2024, 3, 5, 14, 7, 9);
  }
  ~TempFolder() {
    ClearFixedClock();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

// printf-style text (the tests' own formatting, apart from the code's).
template <typename... Args>
std::string Fmt(const char* format, Args... args) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, args...);
  return buf;
}

// Reads a whole file as bytes ("" when missing).
using test::ReadBytes;

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// UTF-8 lines without their line ends ({} when the file is missing).
inline std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  ReadAllLines(path, lines);
  return lines;
}

// Lines written as CP949 with CR LF.
inline void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  TextWriter w;
  w.Open(path);
  for (const auto& l : lines) w.WriteLine(l);
  w.Close();
}

// Sends the unattended boxes to a log file for the life of the object.
class MessageLog {
public:
  explicit MessageLog(const TempFolder& folder) : path_(folder.File("msg.log")) {
    setenv("KADON_MSGLOG", path_.c_str(), 1);
    ResetUiServiceForTesting();
  }
  ~MessageLog() {
    unsetenv("KADON_MSGLOG");
    ResetUiServiceForTesting();
  }
  // The whole log (one line per box).
  std::string Text() const { return ReadBytes(path_); }

private:
  std::string path_;
};

}  // namespace kadon::testing

#endif  // KADON_TESTS_RUNNER_OUTPUT_OUTPUTTEST_H

// Helpers of the model tests: CR LF lines and the unattended message log
// (the scratch folder and raw bytes are the shared ones).
#ifndef KADON_TESTS_MAIN_MODEL_MODELTEST_H
#define KADON_TESTS_MAIN_MODEL_MODELTEST_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/ui.h"
#include "tests/support/testutil.h"

namespace kadon::test {

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// The raw file split at CR LF; a final CR LF makes no extra line.
inline std::vector<std::string> CrlfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Sends the unattended boxes to a log file for the life of the object.
class MessageLog {
public:
  MessageLog() : path_(dir_ / "msg.log") {
    setenv("KADON_MSGLOG", path_.c_str(), 1);
    ResetUiServiceForTesting();
  }
  ~MessageLog() {
    unsetenv("KADON_MSGLOG");
    ResetUiServiceForTesting();
  }
  // One entry per box: its style word(s) and text (tabs of the log split
  // program, kind, style, text and answer).
  struct Box {
    std::string style;
    std::string text;
  };
  std::vector<Box> Boxes() const {
    std::vector<Box> boxes;
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> parts;
      size_t start = 0;
      for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        parts.push_back(line.substr(start, tab - start));
      }
      parts.push_back(line.substr(start));
      if (parts.size() >= 4 && parts[1] == "msgbox") boxes.push_back({parts[2], parts[3]});
    }
    return boxes;
  }

  // The folder of the log (given to another user when a case runs as one).
  const std::string& Folder() const { return dir_.path(); }

private:
  ScratchDir dir_;
  std::string path_;
};

}  // namespace kadon::test

#endif  // KADON_TESTS_MAIN_MODEL_MODELTEST_H

// Shared helpers of the plotting tests: a plotting instance bound to a
// recording target, and readers of its log and of the message log.
#ifndef KADON_TESTS_COMMON_PLOTTEST_H
#define KADON_TESTS_COMMON_PLOTTEST_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/clsplot1.h"
#include "common/recordingtarget.h"
#include "platform/core/ui.h"

namespace kadon {

// Test access to the instance's private state and members.
struct clsplot1TestAccess {
  static double meanScale(const clsplot1& p) { return p.meanScale; }
  static double lastThick(const clsplot1& p) { return p.lastThick; }
  static double lastHeight(const clsplot1& p) { return p.lastHeight; }
  static int clearFlag(const clsplot1& p) { return p.clearFlag; }
  static bool printerType(const clsplot1& p) { return p.printerType; }
  static bool colorFlag(const clsplot1& p) { return p.colorFlag; }
  static int lastOrient(const clsplot1& p) { return p.lastOrient; }
  static const std::string& fontName(const clsplot1& p) { return p.fontName; }
  static Colour foreColor(const clsplot1& p) { return p.foreColor; }
  static Colour backColor(const clsplot1& p) { return p.backColor; }
  static const LogFont& logFont(const clsplot1& p) { return p.logFont; }
  static double cxinv(const clsplot1& p, double t) { return p.cxinv(t); }
  static double cyinv(const clsplot1& p, double t) { return p.cyinv(t); }
  static void pFillTri(clsplot1& p, double x1, double y1, double x2, double y2, double x3,
                       double y3) {
    p.pFillTri(x1, y1, x2, y2, x3, y3);
  }
};
using Access = clsplot1TestAccess;

// The words of a log line.
inline std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

inline bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The log lines that begin with `prefix` followed by a blank (or end).
inline std::vector<std::string> Entries(const RecordingTarget& rec, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : rec.Log()) {
    if (StartsWith(l, prefix) && (l.size() == prefix.size() || l[prefix.size()] == ' '))
      out.push_back(l);
  }
  return out;
}

// The four coordinates of a Line/Box/FilledBox entry.
struct Seg {
  double x1, y1, x2, y2;
};
inline Seg SegOf(const std::string& line) {
  std::vector<std::string> w = Words(line);
  return Seg{std::stod(w.at(1)), std::stod(w.at(2)), std::stod(w.at(3)), std::stod(w.at(4))};
}
inline std::vector<Seg> Segs(const RecordingTarget& rec, const std::string& prefix = "Line") {
  std::vector<Seg> out;
  for (const std::string& l : Entries(rec, prefix)) out.push_back(SegOf(l));
  return out;
}

// The value after `key` in a log line ("width" in "... width 3 mode 13").
inline std::string ValueAfter(const std::string& line, const std::string& key) {
  std::vector<std::string> w = Words(line);
  for (size_t i = 0; i + 1 < w.size(); ++i)
    if (w[i] == key) return w[i + 1];
  return "";
}

// A fresh unattended message log in a temporary file, read back as lines
// of "text" (the fourth field, escapes kept).
class MessageLog {
public:
  MessageLog() {
    char name[] = "/tmp/plotmsgXXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path_ = name;
    setenv("KADON_MSGLOG", path_.c_str(), 1);
    setenv("KADON_UNATTENDED", "1", 1);
    ResetUiServiceForTesting();
  }
  ~MessageLog() {
    std::remove(path_.c_str());
    unsetenv("KADON_MSGLOG");
    ResetUiServiceForTesting();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> fields;
      std::stringstream ss(line);
      std::string f;
      while (std::getline(ss, f, '\t')) fields.push_back(f);
      if (fields.size() >= 4) texts.push_back(fields[3]);
    }
    return texts;
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
  }

private:
  std::string path_;
};

// A plotting instance on a recording target posing as `kind`.
struct PlotOn {
  explicit PlotOn(int kind = 2, double xorg = 0, double yorg = 0, double xnlg = 1,
                  double ynlg = 1)
      : rec(kind) {
    plot.pinitialize(xorg, yorg, xnlg, ynlg, kind, &rec);
    rec.ClearLog();
  }
  RecordingTarget rec;
  clsplot1 plot;
};

}  // namespace kadon

#endif  // KADON_TESTS_COMMON_PLOTTEST_H

// Fixtures of the print program's tests: graphic result files built line
// by line (the hand-made model of the viewer's tests and variants of it),
// a program folder with kadon.cfg, and the print program's state reset.
#ifndef KADON_TESTS_PRINTER_PRINTTEST_H
#define KADON_TESTS_PRINTER_PRINTTEST_H

#include <string>
#include <vector>

#include "platform/core/textfile.h"
#include "printer/printvalues.h"
#include "printer/resultset.h"
#include "tests/support/testutil.h"

namespace kadon::kdp::test {

// One step block of a fixture.
struct BlockSpec {
  std::string head;  // "STEP   1"
  std::string name;  // "CUT TO 3M"
  std::string values = " 3   8   9   0  -1 ";
  std::vector<std::string> nodes = {" 1   0   0 ", " 2   .002   1 ", " 3   .004   2 ", " 4   .001   4 ",
                                    " 5   0   0 "};
  std::vector<std::string> elements = {"   1   0  -1.2   0  -.5 ", "   2   .8  -2  -.5  -2.5 ",
                                       "   3  -2  -1  -2.5  -1 ", "   4  -1   0  -1   0 "};
  std::vector<std::string> supports = {"   1    25.500", "   1    12.500"};
  std::string iteration = "   3    .005";
  std::vector<std::string> message = {""};
};

// The hand-made model: title TEST WALL, wall bottom 10 m, 2 layers, 5 nodes
// (nodes 1, 2, 4 and 5 print-out nodes), one strut at 2.5 m, one anchor at
// 5 m at 30 degrees, then the blocks and the end line.
inline std::vector<std::string> Kd2Lines(const std::vector<BlockSpec>& blocks,
                                         const std::string& title = "TEST WALL", bool endLine = true) {
  std::vector<std::string> lines = {title, " 10 ", "   2   5   1   1   0   0", " 1   0 ", " 2   4 ",
                                    " 1   0   1 ", " 2   2.5   1 ", " 3   5   0 ", " 4   7.5   1 ",
                                    " 5   10   1 ", " 1   2.5 ", " 1   5   30 "};
  for (const BlockSpec& b : blocks) {
    lines.push_back(b.head);
    lines.push_back(b.name);
    lines.push_back(b.values);
    for (const auto& group : {b.nodes, b.elements, b.supports}) lines.insert(lines.end(), group.begin(), group.end());
    lines.push_back(b.iteration);
    lines.insert(lines.end(), b.message.begin(), b.message.end());
  }
  if (endLine) lines.push_back("STEP   -1000");
  return lines;
}

// The hand-made model's single step 1 "CUT TO 3M".
inline BlockSpec Step(int number, const std::string& name) {
  BlockSpec b;
  b.head = "STEP   " + std::to_string(number);
  b.name = name;
  return b;
}

// Steps 1..n named "EXC k", the excavation k m deep, the displacements and
// the strut force growing with k.
inline std::vector<BlockSpec> ExcSteps(int n) {
  std::vector<BlockSpec> blocks;
  for (int k = 1; k <= n; ++k) {
    BlockSpec b = Step(k, "EXC " + std::to_string(k));
    b.values = " " + std::to_string(k) + "   8   9   0  -1 ";
    b.nodes = {" 1   0   0 ", " 2   ." + std::string("00") + std::to_string(k) + "   1 ",
               " 3   .004   2 ", " 4   .001   4 ", " 5   0   0 "};
    b.supports = {"   1    " + std::to_string(10 * k) + ".500", "   1    12.500"};
    blocks.push_back(b);
  }
  return blocks;
}

inline void WriteCp949Lines(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += Utf8ToCp949(l) + "\r\n";
  kadon::test::WriteBytes(path, bytes);
}

inline std::vector<std::string> ReadUtf8Lines(const std::string& path) {
  std::vector<std::string> lines;
  ReadAllLines(path, lines);
  return lines;
}

// The lines of the unattended message log (UTF-8).
inline std::vector<std::string> LogLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string bytes = kadon::test::ReadBytes(path), line;
  for (char c : bytes) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A model folder with t1.dat and t1.kd2, and a program folder with
// kadon.cfg naming the model (lines 7 and 8: margins 10 and 10, scales 1).
struct PrintJob {
  kadon::test::ScratchDir dir;
  std::string home = dir / "home";
  std::string model = dir / "model";
  std::string dat;
  std::string kd2;

  explicit PrintJob(const std::vector<BlockSpec>& blocks = {Step(1, "CUT TO 3M")},
                    const std::string& unitLine = "UNIT SI") {
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(model);
    dat = model + "/t1.dat";
    kd2 = model + "/t1.kd2";
    WriteCp949Lines(dat, {"PROJECT TEST WALL", unitLine, "PROFILE 1 4 1 1", "        2 10 2 2",
                          "STEP 1 CUT TO 3M", "      EXCAVATION 3", "END"});
    WriteKd2(blocks);
    Config();
  }
  void WriteKd2(const std::vector<BlockSpec>& blocks, const std::string& title = "TEST WALL") {
    WriteCp949Lines(kd2, Kd2Lines(blocks, title));
  }
  std::string Cfg() const { return home + "/kadon.cfg"; }
  std::vector<std::string> CfgLines(const std::string& line7 = "인쇄   10      10",
                                    const std::string& line8 = "확대   1      1") const {
    return {"Notepad.exe", "M.exe", "", "", "", "1", line7, line8, dat, "/other/recent.dat"};
  }
  void Config() { WriteCp949Lines(Cfg(), CfgLines()); }
};

// The print program's values as at a program start.
inline void ResetProgram() {
  ResetPrintValues();
  ClearStepTable();
  ProjectTitle.clear();
  StepValue5 = 0;
}

}  // namespace kadon::kdp::test

#endif  // KADON_TESTS_PRINTER_PRINTTEST_H

// Helpers of the viewer's tests: the hand-made model t1 and its variants.
#ifndef KADON_TESTS_VIEWER_VIEWERTEST_H
#define KADON_TESTS_VIEWER_VIEWERTEST_H

#include <gtest/gtest.h>

#include <string>

#include "tests/main/model/modeltest.h"

namespace kadon::test {

inline std::string ViewerFixture(const std::string& name) {
  return ReadBytes(std::string(KADON_TEST_DATA) + "/viewer/" + name);
}

// Lines joined with CR LF, each ended by one.
inline std::string Crlf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// `text` with its one occurrence of `from` replaced by `to`.
inline std::string ReplaceOnce(const std::string& text, const std::string& from,
                               const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "fixture text not found: " << from;
  if (at == std::string::npos) return text;
  EXPECT_EQ(text.find(from, at + 1), std::string::npos) << "fixture text found twice: " << from;
  return text.substr(0, at) + to + text.substr(at + from.size());
}

// The block lines of t1's step 1 after its head line, up to its empty
// message line included.
inline std::string T1BlockBody() {
  const std::string kd2 = ViewerFixture("t1.kd2");
  const size_t begin = kd2.find("CUT TO 3M");
  const size_t end = kd2.find("STEP   -1000");
  return kd2.substr(begin, end - begin);
}

// t1.kd2 up to (not including) its first head line.
inline std::string T1ModelPart() {
  const std::string kd2 = ViewerFixture("t1.kd2");
  return kd2.substr(0, kd2.find("STEP   1 "));
}

// t1 as a run of the wall without its strut and anchor writes it: the
// counts without them, and neither their model-section lines nor their
// lines in the step block. The model section ends with the node lines.
inline std::string T1WithoutSupports() {
  std::string kd2 =
      ReplaceOnce(ViewerFixture("t1.kd2"), "   2   5   1   1   0   0\r\n", "   2   5   0   0   0   0\r\n");
  kd2 = ReplaceOnce(kd2, " 1   2.5 \r\n 1   5   30 \r\n", "");
  return ReplaceOnce(kd2, "   1    25.500\r\n   1    12.500\r\n", "");
}

// The run summary of that run: one step, five nodes, no support.
inline const std::string kT1WithoutSupportsKd3 = "TEST WALL\r\n 1   5   0   0   0 \r\n";

}  // namespace kadon::test

#endif  // KADON_TESTS_VIEWER_VIEWERTEST_H

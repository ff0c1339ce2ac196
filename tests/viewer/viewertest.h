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

}  // namespace kadon::test

#endif  // KADON_TESTS_VIEWER_VIEWERTEST_H

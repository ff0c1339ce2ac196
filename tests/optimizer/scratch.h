// Every optimizer test runs in a fresh folder of its own: the entry writes
// its trace file into the current folder, and the tests run in parallel.
#ifndef KADON_TESTS_OPTIMIZER_SCRATCH_H
#define KADON_TESTS_OPTIMIZER_SCRATCH_H

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace kadon::test {

// An integer right-aligned in a field, as the trace writes it.
inline std::string Width(long long value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class InScratchFolder : public ::testing::Test {
protected:
  void SetUp() override {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    home_ = here;
    char tmpl[] = "/tmp/kadon-minlo-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder_ = tmpl;
    ASSERT_EQ(chdir(folder_.c_str()), 0);
  }
  void TearDown() override {
    if (chdir(home_.c_str()) != 0) return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // The whole trace file, "" when there is none.
  std::string TraceText() const {
    std::ifstream in(folder_ + "/minlo.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool TraceExists() const { return access((folder_ + "/minlo.txt").c_str(), F_OK) == 0; }
  void ClearTrace() const { std::ofstream(folder_ + "/minlo.txt", std::ios::binary | std::ios::trunc); }
  const std::string& folder() const { return folder_; }

private:
  std::string home_, folder_;
};

}  // namespace kadon::test

#endif  // KADON_TESTS_OPTIMIZER_SCRATCH_H

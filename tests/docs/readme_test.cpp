// The README's list of benchmarks names every benchmark the build makes:
// each kadon_add_benchmark of the source tree's CMake files, by its name in
// backquotes or as the program to run.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/support/testutil.h"

namespace kadon {
namespace {

namespace fs = std::filesystem;

TEST(Readme, NamesEveryBenchmarkTheBuildMakes) {
  const fs::path root = KADON_SOURCE_DIR;
  const std::string readme = test::ReadBytes((root / "README.md").string());
  const size_t section = readme.find("## Benchmarks");
  ASSERT_NE(section, std::string::npos);
  const std::string benchmarks = readme.substr(section, readme.find("\n## ", section + 1) - section);
  static const std::regex added(R"(kadon_add_benchmark\(\s*([A-Za-z0-9_]+))");
  std::set<std::string> names;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& p = it->path();
    // Build folders and hidden ones hold no source.
    const std::string name = p.filename().string();
    if (it->is_directory() && (name.rfind("build", 0) == 0 || name.rfind(".", 0) == 0)) {
      it.disable_recursion_pending();
      continue;
    }
    if (name != "CMakeLists.txt") continue;
    const std::string text = test::ReadBytes(p.string());
    for (std::sregex_iterator m(text.begin(), text.end(), added), end; m != end; ++m) names.insert((*m)[1]);
  }
  EXPECT_GE(names.size(), 20u);
  // Named alone or as the program to run: `engine_bench`, `build/bench/kdv_bench`.
  for (const std::string& name : names) {
    const bool named = benchmarks.find("`" + name + "`") != std::string::npos ||
                       benchmarks.find("`build/bench/" + name + "`") != std::string::npos ||
                       benchmarks.find("`build/bench/" + name + " ") != std::string::npos;
    EXPECT_TRUE(named) << name;
  }
}

}  // namespace
}  // namespace kadon

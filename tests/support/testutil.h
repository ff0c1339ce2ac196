// Helpers shared by the tests of every folder: a scratch folder, raw file
// bytes and the model files of the source tree.
#ifndef KADON_TESTS_SUPPORT_TESTUTIL_H
#define KADON_TESTS_SUPPORT_TESTUTIL_H

#include <filesystem>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kadon::test {

// A fresh folder removed (with its files) at the end of the test.
class ScratchDir {
public:
  ScratchDir() {
    char tmpl[] = "/tmp/kadon-test-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    if (DIR* d = opendir(path_.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
      }
      closedir(d);
    }
    return names;
  }

private:
  std::string path_;
};

// Reads a whole file as bytes ("" when missing).
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Appends the step section to the lines of a model's records: step i + 1
// ("STEP  n  단계 n") with its command lines indented, an empty line after
// each, then END.
inline void AppendSteps(std::vector<std::string>& model, const std::vector<std::vector<std::string>>& steps) {
  for (size_t i = 0; i < steps.size(); ++i) {
    model.push_back("STEP  " + std::to_string(i + 1) + "  단계 " + std::to_string(i + 1));
    for (const std::string& line : steps[i]) model.push_back("      " + line);
    model.push_back("");
  }
  model.push_back("END");
}

// A parameterised test's name from free text: its words (runs of letters
// and digits) each with a capital, joined ("three-struts two" gives
// "ThreeStrutsTwo"), as GoogleTest wants names.
inline std::string TestNameOf(const std::string& text) {
  std::string out;
  bool upper = true;
  for (const char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      upper = true;
      continue;
    }
    out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return out;
}

// Every model file (ending .dat in any case) below examples/ and
// tests/data of the source folder `source`, as paths relative to it with
// '/' between names, in name order: the models the tests run over the
// whole corpus.
inline std::vector<std::string> ModelFilesOfTheSource(const std::string& source) {
  namespace fs = std::filesystem;
  std::vector<std::string> models;
  for (const char* folder : {"examples", "tests/data"}) {
    for (const auto& e : fs::recursive_directory_iterator(fs::path(source) / folder)) {
      if (!e.is_regular_file()) continue;
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
      if (ext == ".dat") models.push_back(fs::relative(e.path(), source).generic_string());
    }
  }
  std::sort(models.begin(), models.end());
  return models;
}

}  // namespace kadon::test

#endif  // KADON_TESTS_SUPPORT_TESTUTIL_H

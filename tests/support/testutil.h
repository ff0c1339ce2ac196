// Helpers shared by the tests of every folder: a scratch folder and raw
// file bytes.
#ifndef KADON_TESTS_SUPPORT_TESTUTIL_H
#define KADON_TESTS_SUPPORT_TESTUTIL_H

#include <filesystem>
#include <dirent.h>
#include <unistd.h>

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

}  // namespace kadon::test

#endif  // KADON_TESTS_SUPPORT_TESTUTIL_H

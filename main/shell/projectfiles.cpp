#include "main/shell/projectfiles.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/core/files.h"

namespace kadon {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The extension after the last "." (none: npos as the dot).
bool SplitName(const std::string& name, std::string& stem, std::string& extension) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  stem = name.substr(0, dot);
  extension = Lower(name.substr(dot + 1));
  return true;
}

}  // namespace

bool IsRunProduct(const std::string& fileName) {
  std::string stem, ext;
  if (!SplitName(fileName, stem, ext)) return false;
  if (ext.rfind("kd", 0) == 0) return true;
  static const char* const kinds[] = {"out",  "tot",  "plt",  "dbg", "fout",   "fdbg",
                                      "fkd1", "fkd2", "fkd3", "sav", "stepsav"};
  for (const char* k : kinds)
    if (ext == k) return true;
  return false;
}

bool IsKeptRunProduct(const std::string& fileName, const std::string& base) {
  std::string stem, ext;
  if (!SplitName(fileName, stem, ext) || stem != base) return false;
  if (ext.size() == 3 && ext.rfind("kd", 0) == 0) return true;
  return ext == "out" || ext == "tot" || ext == "plt";
}

int DeleteUnusedRunProducts(const std::string& folder, const std::string& base) {
  std::vector<std::string> doomed;
  if (DIR* d = opendir(folder.empty() ? "." : folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      if (IsRunProduct(name) && !IsKeptRunProduct(name, base)) doomed.push_back(name);
    }
    closedir(d);
  }
  int deleted = 0;
  for (const std::string& name : doomed) {
    std::string path = folder.empty() ? name : folder + "/" + name;
    if (IsFolder(path)) continue;
    if (DeleteFile(path)) ++deleted;
  }
  return deleted;
}

}  // namespace kadon

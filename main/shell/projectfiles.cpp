/*
 * Sorts the files of a model folder into run products, and the run products the current model
 * keeps, by their lower-cased extension. DeleteUnusedRunProducts first lists the folder through
 * both tests. It then goes through the doomed names in name order and skips folders and the files
 * of any model whose run lock RunIsGoingOn reports held. It deletes the rest one at a time and
 * hands back the stems of the skipped models for PassedOverRunsText.
 */
#include "main/shell/projectfiles.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "common/runlock.h"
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
  // The last dot splits: "beam.v2.OUT" gives stem "beam.v2" and extension "out", so a name without
  // a dot is never a run product.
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
  // This test must come before the "kd" prefix test, which "kdr-lock" would pass.
  if (!fileName.empty() && fileName[0] == '.' && ext == "kdr-lock") return false;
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
  // Exactly three characters: "kd1" is kept, while "kd" and "kd12" are not.
  if (ext.size() == 3 && ext.rfind("kd", 0) == 0) return true;
  return ext == "out" || ext == "tot" || ext == "plt";
}

int DeleteUnusedRunProducts(const std::string& folder, const std::string& base,
                            std::vector<std::string>* passedOver) {
  std::vector<std::string> doomed;
  if (DIR* d = opendir(folder.empty() ? "." : folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      // Names are gathered first and deleted only after closedir, so the listing never sees its
      // own deletions.
      if (IsRunProduct(name) && !IsKeptRunProduct(name, base)) doomed.push_back(name);
    }
    closedir(d);
  }
  std::sort(doomed.begin(), doomed.end());
  int deleted = 0;
  std::vector<std::string> going;
  for (const std::string& name : doomed) {
    std::string path = folder.empty() ? name : folder + "/" + name;
    if (IsFolder(path)) continue;
    // The model of a run product is its name before the extension; its run
    // lock is named from that (the model's own extension does not count).
    if (RunIsGoingOn(path)) {
      std::string stem, ext;
      SplitName(name, stem, ext);
      // Several files of one model, such as beam.out and beam.kd1, add "beam" once.
      if (std::find(going.begin(), going.end(), stem) == going.end()) going.push_back(stem);
      continue;
    }
    if (DeleteFile(path)) ++deleted;
  }
  std::sort(going.begin(), going.end());
  if (passedOver != nullptr) *passedOver = going;
  return deleted;
}

std::string PassedOverRunsText(const std::vector<std::string>& models) {
  std::string names;
  for (const std::string& m : models) names += "\r\n" + m;
  return "다음 모델은 해석이 진행 중이어서 그 결과 파일을 지우지 않았습니다." + names +
         "\r\n(A run of these models is going on: their files are left as they are.)";
}

}  // namespace kadon

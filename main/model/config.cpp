// The configuration file: the main program's record and its writers.
#include "main/model/config.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "common/genSub.h"
#include "platform/core/files.h"
#include "platform/core/fixednames.h"
#include "platform/core/ui.h"

namespace kadon {

ConfigRecordType ConfigRecord;
std::array<std::string, kMaxRecentFiles + 1> RecentFiles;

namespace {

void ReportConfigError() { ShowMessage("CFG파일 에러", MsgIcon::Critical); }

// Lines 1..8 and the recent files, as the main program writes them.
std::vector<std::string> ConfigLines() {
  std::vector<std::string> lines;
  lines.push_back(ConfigRecord.EditorProgram);
  lines.push_back(ConfigRecord.SecondProgram);
  for (const std::string& reserved : ConfigRecord.ReservedLines) lines.push_back(reserved);
  lines.push_back(ConfigRecord.RunMode);
  lines.push_back(
      PrintSettingsLine(kPrintOffsetLabel, ConfigRecord.PrintOffsetX, ConfigRecord.PrintOffsetY));
  lines.push_back(
      PrintSettingsLine(kPrintScaleLabel, ConfigRecord.PrintScaleX, ConfigRecord.PrintScaleY));
  for (int i = 1; i <= kMaxRecentFiles && !RecentFiles[i].empty(); ++i) {
    lines.push_back(RecentFiles[i]);
  }
  return lines;
}

}  // namespace

std::string DefaultModelPath(const std::string& programFolder) {
  return programFolder + "/" + names::kDefaultModel;
}

void SetConfigStartValues() { SetConfigStartValues(ProgramFolder()); }

void SetConfigStartValues(const std::string& programFolder) {
  ConfigRecord = ConfigRecordType{};
  RecentFiles = {};
  RecentFiles[1] = DefaultModelPath(programFolder);
}

bool SaveConfig() { return SaveConfig(ConfigFilePath()); }

namespace {
bool g_configWritesHeld = false;
}  // namespace

void HoldConfigWrites(bool held) { g_configWritesHeld = held; }
bool ConfigWritesHeld() { return g_configWritesHeld; }

bool SaveConfig(const std::string& path) {
  if (g_configWritesHeld) return false;
  // The print program rewrites lines 7 and 8 when it closes; take its
  // latest values before writing ours.
  std::vector<std::string> old;
  if (!ReadConfigLines(path, old)) {
    // A file that is there but cannot be read (a read error, a pipe or a
    // folder in its place) is not replaced, and the box says why.
    const int error = errno != 0 ? errno : EIO;
    if (error == ENOENT) {
      ReportConfigError();
    } else {
      ShowMessage("CFG파일 에러" + std::string(CRLF) + path + " (" + std::strerror(error) + ")",
                  MsgIcon::Critical);
    }
    return false;
  }
  if (old.size() < kConfigFixedLines) {
    ReportConfigError();
    return false;
  }
  ReadPrintSettingsLines(old, ConfigRecord.PrintOffsetX, ConfigRecord.PrintOffsetY,
                         ConfigRecord.PrintScaleX, ConfigRecord.PrintScaleY);

  if (!RewriteConfigLines(path, ConfigLines())) {
    // A read-only file is kept, and a full disk: the reason tells which.
    ShowMessage("CFG파일 에러" + std::string(CRLF) + path + " (" + std::strerror(errno) + ")",
                MsgIcon::Critical);
    return false;
  }
  return true;
}

std::vector<std::string> DefaultConfigLines(const std::string& programFolder) {
  ConfigRecordType start;
  std::vector<std::string> lines;
  lines.push_back(start.EditorProgram);
  lines.push_back(start.SecondProgram);
  for (const std::string& reserved : start.ReservedLines) lines.push_back(reserved);
  lines.push_back(start.RunMode);
  lines.push_back(PrintSettingsLine(kPrintOffsetLabel, start.PrintOffsetX, start.PrintOffsetY));
  lines.push_back(PrintSettingsLine(kPrintScaleLabel, start.PrintScaleX, start.PrintScaleY));
  lines.push_back(DefaultModelPath(programFolder));
  return lines;
}

bool WriteDefaultConfig(const std::string& programFolder) {
  if (!RewriteConfigLines(ConfigFilePath(programFolder), DefaultConfigLines(programFolder))) {
    return false;
  }
  // A missing data folder only matters when a model is saved there; the
  // configuration file is complete either way.
  std::string data = programFolder + "/" + names::kDataFolder;
  if (!IsFolder(data)) MakeFolder(data);
  return true;
}

}  // namespace kadon

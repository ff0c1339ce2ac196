#include "main/shell/kdstart.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/genSub.h"
#include "common/kadoncfg.h"
#include "common/numtext.h"
#include "main/model/config.h"
#include "platform/core/files.h"
#include "platform/core/fixednames.h"
#include "platform/core/gccwarnings.h"
#include "platform/core/ui.h"

namespace kadon {
namespace {

// One item of an Input # read: leading and trailing blanks dropped, ended
// by a comma.
std::string ConfigItem(const std::string& line) {
  std::string item = line.substr(0, line.find(','));
  size_t first = item.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  size_t last = item.find_last_not_of(' ');
  return item.substr(first, last - first + 1);
}

// The number and the system's text as ever, with the file or folder they
// concern: "No such file or directory" alone does not say which.
void ReportSystemError(const std::string& path, int error) {
  ShowMessage("Error " + Str(error) + "  " + path + ": " + std::strerror(error));
}

}  // namespace

bool RecentFileExists(const std::string& path) {
  if (path.empty()) return false;
  int status = FileStatus(path);
  return (status == 1 || status == 3) && !IsFolder(path);
}

int ReadConfigAtStart(const std::string& programFolder) {
  SetConfigStartValues(programFolder);
  HoldConfigWrites(false);
  const std::string path = ConfigFilePath(programFolder);
  const size_t kFixedLines = kConfigFixedLines;
  std::vector<std::string> lines;
  bool read = ReadConfigLines(path, lines);
  const int readError = read ? 0 : (errno != 0 ? errno : EIO);
  if (!read && readError == ENOENT) {
    // A first run: start from the default.
    if (WriteDefaultConfig(programFolder)) read = ReadConfigLines(path, lines);
  } else if (!read) {
    // The file is there but did not read (a read error of a network share,
    // a folder in its place): kd goes on with its start values, and never
    // writes them over the user's file while it runs.
    HoldConfigWrites();
    ShowMessage("CFG파일 에러" + std::string(CRLF) + path + " (" + std::strerror(readError) + ")",
                MsgIcon::Critical);
  } else if (read && lines.size() < kFixedLines) {
    // A short file still holds the user's editor, reserved lines and
    // offsets: the lines it has are kept, the missing ones take the
    // default, and the user is told.
    const size_t had = lines.size();
    const std::vector<std::string> defaults = DefaultConfigLines(programFolder);
    for (size_t i = had; i < kFixedLines; ++i) lines.push_back(defaults[i]);
    if (!RewriteConfigLines(path, lines)) ReportSystemError(path, errno);
    ShowMessage(path + CRLF + "설정 파일에 " + std::to_string(had) + "줄만 있어 " +
                    std::to_string(had + 1) + "-" + std::to_string(kFixedLines) +
                    "번째 줄을 기본값으로 채웠습니다.",
                MsgIcon::Exclamation);
  }
  int stored = 0;
  if (read && lines.size() >= kFixedLines) {
    ConfigRecord.EditorProgram = ConfigItem(lines[LineIndex(kEditorLine)]);
    ConfigRecord.SecondProgram = ConfigItem(lines[LineIndex(kSecondProgramLine)]);
    // The reserved lines are not ours to read, but they are kept as they
    // stand rather than blanked by the next rewrite.
    for (size_t i = 0; i < ConfigRecord.ReservedLines.size(); ++i) {
      ConfigRecord.ReservedLines[i] = lines[LineIndex(kFirstReservedLine) + i];
    }
    ReadPrintSettingsLines(lines, ConfigRecord.PrintOffsetX, ConfigRecord.PrintOffsetY,
                           ConfigRecord.PrintScaleX, ConfigRecord.PrintScaleY);
    for (size_t i = LineIndex(kDataFileLine); i < lines.size() && stored < kMaxRecentFiles; ++i) {
      if (RecentFileExists(lines[i])) RecentFiles[++stored] = lines[i];
    }
  }
  if (stored == 0) {
    // The default model is current: its folder must be there to create it.
    MakeFolder(programFolder + "/" + names::kDataFolder);
  }
  int k = stored;
  if (k > 2) std::swap(RecentFiles[1], RecentFiles[k - 1]);
  if (k < 2) k = 2;
  return k;
}

std::string FolderToMakeCurrent(const std::string& path) {
  size_t pos = path.find_last_of("/\\");
  if (pos == std::string::npos) return "";
  if (pos == 0) return path.substr(0, 1);     // "/x.dat": the root
  if (pos == 2 && path[1] == ':') return path.substr(0, 3);  // "C:\x.dat"
  return path.substr(0, pos);
}

bool PutOnTopOfRecentFiles(const std::string& pathIn) {
  if (pathIn.empty()) return false;
  const std::string path = pathIn;  // the argument may be a slot of the list

  if (FileStatus(path) == 2) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
      ReportSystemError(path, errno);
    } else {
      std::fclose(f);
    }
  }

  std::string folder = FolderToMakeCurrent(path);
  if (!folder.empty() && !SetCurrentFolder(folder)) ReportSystemError(folder, errno);

  std::vector<std::string> list{path};
  for (int i = 1; i <= kMaxRecentFiles && !RecentFiles[i].empty(); ++i) {
    bool seen = false;
    for (const std::string& entry : list) seen = seen || entry == RecentFiles[i];
    if (!seen) list.push_back(RecentFiles[i]);
  }
  if (list.size() > static_cast<size_t>(kMaxRecentFiles)) list.resize(kMaxRecentFiles);
  for (int i = 1; i <= kMaxRecentFiles; ++i) {
    RecentFiles[i] = static_cast<size_t>(i) <= list.size() ? list[i - 1] : std::string();
  }
  return true;
}

std::string RecentFileCaption(int k, const std::string& path) {
  std::string shown;
  for (char c : path) {
    shown.push_back(c);
    if (c == '&') shown.push_back('&');
  }
  KADON_GCC12_RESTRICT_OFF  // a false positive of GCC 12 (gccwarnings.h)
  return "&" + std::to_string(k) + " " + shown;
  KADON_GCC12_RESTRICT_ON
}

std::vector<std::string> FileMenuCaptions() {
  std::vector<std::string> captions{"새 파일", "-", "열기", "-"};
  int n = 0;
  for (int i = 1; i <= kMaxRecentFiles && !RecentFiles[i].empty(); ++i) {
    captions.push_back(RecentFileCaption(i, RecentFiles[i]));
    ++n;
  }
  captions.insert(captions.end(), {"-", "UnUsed File Delete", "-", "종료"});
  return captions;
}

}  // namespace kadon

#include "common/kadoncfg.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "common/genSub.h"
#include "platform/core/filecheck.h"
#include "platform/core/files.h"
#include "platform/core/fixednames.h"
#include "platform/core/textfile.h"

namespace kadon {

namespace {

constexpr const char* kCrLf = "\r\n";

// The raw bytes of line `number` (from 1) of `bytes`; false when there is
// no such line.
bool RawLine(const std::string& bytes, int number, std::string& line) {
  size_t start = 0;
  for (int k = 1; k < number; ++k) {
    const size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) return false;
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  // A line end at the very end of the bytes opens no further line, so asking for that line gives
  // false.
  if (start >= bytes.size()) return false;
  const size_t end = bytes.find_first_of("\r\n", start);
  line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return true;
}

}  // namespace

std::string ConfigFilePath() { return InProgramFolder(names::kConfigFile); }

std::string ConfigFilePath(const std::string& programFolder) {
  return programFolder + "/" + names::kConfigFile;
}

bool ReadConfigLines(const std::string& path, std::vector<std::string>& lines, std::size_t upTo) {
  // Reading every line goes through ReadAllLines; only a bounded read uses the line reader below.
  if (upTo == kAllConfigLines) return ReadAllLines(path, lines);
  lines.clear();
  TextReader in;
  if (!in.Open(path)) return false;
  std::string line;
  while (lines.size() < upTo && in.ReadLine(line)) lines.push_back(line);
  // A read error counts only when the lines asked for are still short; the reader's error code is
  // passed on in errno and no partial lines are kept.
  if (lines.size() < upTo && in.ErrorCode() != 0) {
    lines.clear();
    errno = in.ErrorCode();
    return false;
  }
  return true;
}

std::string PrintSettingsLine(const std::string& label, float first, float second) {
  return label + Str(first) + "     " + Str(second);
}

void ReadPrintSettingsLine(const std::string& line, float& first, float& second) {
  // Word 1 is the label and is not read; a missing or non-numeric word gives 0.
  const Fields words(line, 3);
  first = words.Single(2);
  second = words.Single(3);
}

void ReadPrintSettingsLines(const std::vector<std::string>& lines, float& offsetX, float& offsetY,
                            float& scaleX, float& scaleY) {
  // `lines` must hold at least 8 entries; the indexes are not checked.
  ReadPrintSettingsLine(lines[LineIndex(kPrintOffsetLine)], offsetX, offsetY);
  ReadPrintSettingsLine(lines[LineIndex(kPrintScaleLine)], scaleX, scaleY);
}

void SetPrintSettingsLines(std::vector<std::string>& lines, float offsetX, float offsetY,
                           float scaleX, float scaleY) {
  lines[LineIndex(kPrintOffsetLine)] = PrintSettingsLine(kPrintOffsetLabel, offsetX, offsetY);
  lines[LineIndex(kPrintScaleLine)] = PrintSettingsLine(kPrintScaleLabel, scaleX, scaleY);
}

bool RewriteConfigLines(const std::string& path, const std::vector<std::string>& lines) {
  return WriteAllLinesAtomic(path, lines);
}

std::string ConfigErrorText(const std::string& path, const std::string& fault) {
  return std::string(kConfigErrorText) + kCrLf + path + ": " + fault;
}

std::string ConfigFileFault(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A path with no folder part skips this check; an error while testing the folder counts as a
  // missing folder.
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
    return "the program folder " + folder.string() + " does not exist (KADON_HOME)";
  const std::string reason = OpenFailureReason(path);
  if (!reason.empty()) return reason;
  std::vector<std::string> lines;
  // The line count is checked only after the file is known to open and read.
  if (!ReadAllLines(path, lines)) return "cannot be read";
  if (lines.size() < kConfigStartLines) return ConfigShortFault(lines.size());
  return "";
}

std::string ConfigShortFault(std::size_t lineCount) {
  return "has " + std::to_string(lineCount) + " lines; 9 are needed (line 9 names the model)";
}

std::string Utf8Line9Hint(const std::string& configPath) {
  std::string bytes, raw;
  if (!ReadRawBytes(configPath, bytes) || !RawLine(bytes, kDataFileLine, raw) || !IsUtf8NotCp949(raw) ||
      !OpenFailureReason(raw).empty()) {
    return "";
  }
  return "line 9 was saved as UTF-8; as UTF-8 it names " + raw +
         ", which exists. The suite reads CP949: iconv -f UTF-8 -t CP949 " + configPath;
}

std::string DataFileFault(const std::string& configPath, const std::string& dataFile, int readError) {
  if (dataFile.empty()) return "line 9 (the model) is empty";
  std::string reason = OpenFailureReason(dataFile);
  // A file that opens but breaks off while it is read has the read's reason.
  if (reason.empty()) reason = std::string("the file cannot be read (") + std::strerror(readError != 0 ? readError : EIO) + ")";
  std::string fault = "line 9 names " + dataFile + ": " + reason;
  if (const std::string hint = Utf8Line9Hint(configPath); !hint.empty()) fault += std::string(kCrLf) + hint;
  return fault;
}

}  // namespace kadon

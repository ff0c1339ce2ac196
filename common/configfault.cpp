#include "common/configfault.h"

#include <filesystem>
#include <vector>

#include "platform/core/filecheck.h"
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
  // A break at the very end of the bytes does not make an empty last line. An empty line between
  // two breaks is still returned, as "".
  if (start >= bytes.size()) return false;
  const size_t end = bytes.find_first_of("\r\n", start);
  line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return true;
}

}  // namespace

std::string ConfigErrorText(const std::string& path, const std::string& fault) {
  return std::string(kConfigErrorText) + kCrLf + path + ": " + fault;
}

std::string ConfigFileFault(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare file name has no folder, so the folder check is skipped. Passing `ec` keeps a failing
  // check from throwing.
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
    return "the program folder " + folder.string() + " does not exist (KADON_HOME)";
  const std::string reason = OpenFailureReason(path);
  if (!reason.empty()) return reason;
  std::vector<std::string> lines;
  if (!ReadAllLines(path, lines)) return "cannot be read";
  if (lines.size() < 9)
    return "has " + std::to_string(lines.size()) + " lines; 9 are needed (line 9 names the model)";
  return "";
}

std::string Utf8Line9Hint(const std::string& configPath) {
  std::string bytes, raw;
  // The hint requires every condition: the raw line is UTF-8 that CP949 cannot read, and, read as
  // UTF-8, it opens with no failure reason.
  if (!ReadRawBytes(configPath, bytes) || !RawLine(bytes, 9, raw) || !IsUtf8NotCp949(raw) ||
      !OpenFailureReason(raw).empty()) {
    return "";
  }
  return "line 9 was saved as UTF-8; as UTF-8 it names " + raw +
         ", which exists. The suite reads CP949: iconv -f UTF-8 -t CP949 " + configPath;
}

std::string DataFileFault(const std::string& configPath, const std::string& dataFile) {
  if (dataFile.empty()) return "line 9 (the model) is empty";
  std::string fault = "line 9 names " + dataFile + ": " + OpenFailureReason(dataFile);
  if (const std::string hint = Utf8Line9Hint(configPath); !hint.empty()) fault += std::string(kCrLf) + hint;
  return fault;
}

std::string Utf8ModelWarning(const std::string& path, const std::string& bytes) {
  if (!IsUtf8NotCp949(bytes)) return "";
  return "INPUT FILE : " + path +
         " IS SAVED AS UTF-8. The suite reads and writes CP949: every Hangul text of the model is"
         " garbled in the listing, the result files and the printed pages. Convert the file with"
         " iconv -f UTF-8 -t CP949 " + path + " > CONVERTED.dat";
}

}  // namespace kadon

#include "printer/printconfig.h"

#include <vector>

#include <cerrno>
#include <cstring>

#include "common/configfault.h"
#include "common/genSub.h"
#include "common/textutil.h"
#include "main/model/config.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "printer/printvalues.h"

namespace kadon::kdp {

namespace {

}  // namespace

bool ReadPrintConfig(const std::string& path) {
  std::string fault;
  return ReadPrintConfig(path, fault);
}

bool ReadPrintConfig(const std::string& path, std::string& fault) {
  std::vector<std::string> lines;
  if (!ReadAllLines(path, lines) || lines.size() < 9) {
    fault = ConfigFileFault(path);
    if (fault.empty()) fault = "cannot be read";
    return false;
  }
  PrintSettingsType settings;
  for (int i = 0; i < 6; ++i) settings.ConfigLines[static_cast<size_t>(i)] = lines[static_cast<size_t>(i)];
  ReadPrintSettingsLine(lines[6], settings.LeftMargin, settings.TopMargin);
  ReadPrintSettingsLine(lines[7], settings.WidthScale, settings.HeightScale);
  settings.DataFilePath = lines[8];
  int count = 0;
  for (size_t i = 9; i < lines.size(); ++i) {
    if (lines[i].empty()) break;
    if (count == kMaxFurtherNames) {
      fault = "has more than " + std::to_string(kMaxFurtherNames) + " names after line 9";
      return false;
    }
    settings.FurtherNames[static_cast<size_t>(++count)] = lines[i];
  }
  PrintSettings = settings;
  return true;
}

std::string UnitSystemOfLine(const std::string& line) {
  InputLine = line;
  SplitFields(2);
  return Upper(FieldText[2]).rfind('S', 0) == 0 ? "S" : "M";
}

bool ReadUnitSystem(const std::string& dataFile) {
  TextReader in;
  if (!in.Open(dataFile)) return false;
  std::string line;
  std::string unit = "M";
  while (in.ReadLine(line)) {
    if (Upper(TrimBlanks(line)).rfind("UNI", 0) == 0) {
      unit = UnitSystemOfLine(line);
      break;
    }
  }
  if (in.ErrorCode() != 0) return false;
  UnitSystem = unit;
  return true;
}

bool SavePrintConfig(const std::string& path) {
  // The box names the file and the reason: the margins and scales the user
  // set are lost, and only the reason tells how to keep them next time.
  auto fail = [&path](const std::string& reason) {
    ShowMessage(std::string("CFG파일 에러") + CRLF + path + ": " + reason);
    return false;
  };
  std::vector<std::string> lines;
  if (!ReadAllLines(path, lines)) {
    const std::string reason = ConfigFileFault(path);
    return fail(reason.empty() ? "cannot be read" : reason);
  }
  if (lines.size() < 8) return fail("has " + std::to_string(lines.size()) + " lines; lines 7 and 8 are rewritten");
  lines[6] = PrintSettingsLine(kPrintOffsetLabel, PrintSettings.LeftMargin, PrintSettings.TopMargin);
  lines[7] = PrintSettingsLine(kPrintScaleLabel, PrintSettings.WidthScale, PrintSettings.HeightScale);
  errno = 0;
  if (!WriteAllLinesAtomic(path, lines)) {
    const int error = errno;
    return fail(error != 0 ? std::strerror(error) : "cannot be written");
  }
  return true;
}

}  // namespace kadon::kdp

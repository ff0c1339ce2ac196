#include "printer/printconfig.h"

#include <vector>

#include "common/genSub.h"
#include "main/model/config.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"
#include "printer/printvalues.h"

namespace kadon::kdp {

namespace {

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

bool ReadPrintConfig(const std::string& path) {
  std::vector<std::string> lines;
  if (!ReadAllLines(path, lines) || lines.size() < 9) return false;
  PrintSettingsType settings;
  for (int i = 0; i < 6; ++i) settings.ConfigLines[static_cast<size_t>(i)] = lines[static_cast<size_t>(i)];
  ReadPrintSettingsLine(lines[6], settings.LeftMargin, settings.TopMargin);
  ReadPrintSettingsLine(lines[7], settings.WidthScale, settings.HeightScale);
  settings.DataFilePath = lines[8];
  int count = 0;
  for (size_t i = 9; i < lines.size(); ++i) {
    if (lines[i].empty()) break;
    if (count == kMaxFurtherNames) return false;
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
    if (Upper(Trimmed(line)).rfind("UNI", 0) == 0) {
      unit = UnitSystemOfLine(line);
      break;
    }
  }
  if (in.ErrorCode() != 0) return false;
  UnitSystem = unit;
  return true;
}

bool SavePrintConfig(const std::string& path) {
  std::vector<std::string> lines;
  if (!ReadAllLines(path, lines) || lines.size() < 8) {
    ShowMessage("CFG파일 에러");
    return false;
  }
  lines[6] = PrintSettingsLine(kPrintOffsetLabel, PrintSettings.LeftMargin, PrintSettings.TopMargin);
  lines[7] = PrintSettingsLine(kPrintScaleLabel, PrintSettings.WidthScale, PrintSettings.HeightScale);
  if (!WriteAllLinesAtomic(path, lines)) {
    ShowMessage("CFG파일 에러");
    return false;
  }
  return true;
}

}  // namespace kadon::kdp

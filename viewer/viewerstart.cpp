#include "viewer/viewerstart.h"

#include "common/configfault.h"
#include "common/genSub.h"
#include "common/numtext.h"
#include "common/textutil.h"
#include "platform/core/textfile.h"

namespace kadon {

bool ReadViewerConfig(const std::string& cfgPath, ViewerStart& start) {
  std::string fault;
  return ReadViewerConfig(cfgPath, start, fault);
}

bool ReadViewerConfig(const std::string& cfgPath, ViewerStart& start, std::string& fault) {
  fault = ConfigFileFault(cfgPath);
  if (!fault.empty()) return false;
  TextReader cfg;
  if (!cfg.Open(cfgPath)) {
    fault = "cannot be read";
    return false;
  }
  // Every line is read whole: a comma in the editor line must not shift
  // the later lines.
  std::string line;
  for (int k = 1; k <= 9; ++k) {
    if (!cfg.ReadLine(line)) {
      fault = "has " + std::to_string(k - 1) + " lines; 9 are needed (line 9 names the model)";
      return false;
    }
    if (k >= 3 && k <= 5) start.ReservedLines[static_cast<size_t>(k - 3)] = line;
  }
  if (line.empty()) {
    fault = DataFileFault(cfgPath, line);
    return false;
  }
  start.DataFilePath = line;
  if (!ReadUnitSystem(start.DataFilePath, start.UnitSystem)) {
    fault = DataFileFault(cfgPath, line);
    return false;
  }
  return true;
}

bool ReadUnitSystem(const std::string& dataFilePath, std::string& unitSystem) {
  TextReader in;
  if (!in.Open(dataFilePath)) return false;
  unitSystem = "M";
  while (in.ReadLine(InputLine)) {
    if (Upper(TrimBlanks(InputLine).substr(0, 3)) != "UNI") continue;
    SplitFields(2);
    if (Upper(FieldText[2]).starts_with("S")) unitSystem = "S";
    break;
  }
  return in.ErrorCode() == 0;
}

bool ReadStepBound(const std::string& kd3Path, int& stepBound) {
  TextReader in;
  std::string title;
  if (!in.Open(kd3Path) || !in.ReadLine(title) || !in.ReadLine(InputLine)) return false;
  SplitFields(3);
  const double bound = CIntValue(static_cast<double>(FieldSingle[1] + FieldSingle[3]));
  if (!(bound >= 1 && bound <= 32767)) return false;
  stepBound = static_cast<int>(bound);
  return true;
}

}  // namespace kadon

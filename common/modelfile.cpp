#include "common/modelfile.h"

#include "common/genSub.h"
#include "common/textutil.h"
#include "platform/core/filecheck.h"
#include "platform/core/textfile.h"

namespace kadon {

std::string UnitSystemOfLine(const std::string& line) {
  return Upper(Fields(line, 2).Text(2)).starts_with("S") ? "S" : "M";
}

std::string ForceUnitLabel(std::string_view unitSystem) {
  return unitSystem == "M" ? " (t" : "(kN";
}

bool ReadModelUnitSystem(const std::string& path, std::string& unitSystem) {
  TextReader in;
  if (!in.Open(path)) return false;
  in.SkipByteOrderMark();
  std::string line;
  std::string unit = "M";
  while (in.ReadLine(line)) {
    if (Upper(TrimBlanks(line)).starts_with("UNI")) {
      unit = UnitSystemOfLine(line);
      break;
    }
  }
  if (in.ErrorCode() != 0) return false;
  unitSystem = unit;
  return true;
}

std::string Utf8ModelWarning(const std::string& path, const std::string& bytes) {
  if (!IsUtf8NotCp949(bytes)) return "";
  return "INPUT FILE : " + path +
         " IS SAVED AS UTF-8. The suite reads and writes CP949: every Hangul text of the model is"
         " garbled in the listing, the result files and the printed pages. Convert the file with"
         " iconv -f UTF-8 -t CP949 " + path + " > CONVERTED.dat";
}

}  // namespace kadon

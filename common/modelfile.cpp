#include "common/modelfile.h"

#include <cerrno>
#include <vector>

#include "common/genSub.h"
#include "common/modelparse.h"
#include "common/textutil.h"
#include "platform/core/filecheck.h"
#include "platform/core/textfile.h"

namespace kadon {

std::string ForceUnitLabel(std::string_view unitSystem) {
  return unitSystem == "M" ? " (t" : "(kN";
}

bool ReadModelUnitSystem(const std::string& path, std::string& unitSystem) {
  TextReader in;
  if (!in.Open(path)) return false;
  in.SkipByteOrderMark();
  std::string line;
  std::vector<std::string> lines;
  while (in.ReadLine(line)) lines.push_back(line);
  // The unit line holds for the whole model wherever it stands in the model
  // section, as every program reads it.
  const std::string unit(1, UnitSystemOfLines(lines));
  if (in.ErrorCode() != 0) {
    // The reason of a read that broke off (a model without a unit line is
    // read to its end), for the caller's message.
    errno = in.ErrorCode();
    return false;
  }
  unitSystem = unit;
  return true;
}

std::string Utf8ModelWarning(const std::string& path, const std::string& bytes, bool byteOrderMark) {
  if (!IsUtf8NotCp949(bytes)) return "";
  // CP949 has no byte-order mark: iconv stops at it, so the command passes
  // over its three bytes first.
  // The path quoted: a folder name may hold blanks.
  const std::string quoted = "'" + path + "'";
  const std::string command = byteOrderMark ? "tail -c +4 " + quoted + " | iconv -f UTF-8 -t CP949 > CONVERTED.dat"
                                            : "iconv -f UTF-8 -t CP949 " + quoted + " > CONVERTED.dat";
  return "INPUT FILE : " + path +
         " IS SAVED AS UTF-8. The suite reads and writes CP949: every Hangul text of the model is"
         " garbled in the listing, the result files and the printed pages. Convert the file with " +
         command;
}

}  // namespace kadon

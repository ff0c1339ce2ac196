/*
 * Reads what the viewer needs at its start. ReadViewerConfig checks the config file and reads its
 * first kConfigStartLines lines whole. It copies the reserved lines into the ViewerStart, takes
 * the data file path, then reads that file's unit system, putting the reason in fault on each
 * failure. ReadStepBound reads the second line of the run summary separately and derives the step
 * bound and step count from its fields.
 */
#include "viewer/viewerstart.h"

#include <cerrno>

#include "common/genSub.h"
#include "common/kadoncfg.h"
#include "common/modelfile.h"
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
  // Every line is read whole: a comma in the editor line must not shift
  // the later lines.
  std::vector<std::string> lines;
  if (!ReadConfigLines(cfgPath, lines, kConfigStartLines)) {
    fault = "cannot be read";
    return false;
  }
  if (lines.size() < static_cast<size_t>(kConfigStartLines)) {
    fault = ConfigShortFault(lines.size());
    return false;
  }
  for (int k = kFirstReservedLine; k <= kLastReservedLine; ++k) {
    // Reserved line k goes to slot k - kFirstReservedLine, so the first reserved line fills slot
    // 0.
    start.ReservedLines[static_cast<size_t>(k - kFirstReservedLine)] = lines[LineIndex(k)];
  }
  const std::string& line = lines[LineIndex(kDataFileLine)];
  if (line.empty()) {
    fault = DataFileFault(cfgPath, line);
    return false;
  }
  start.DataFilePath = line;
  if (!ReadUnitSystem(start.DataFilePath, start.UnitSystem)) {
    // errno is taken at once, before any further call can change it, and passed into the fault
    // text.
    const int error = errno;
    fault = DataFileFault(cfgPath, line, error);
    return false;
  }
  return true;
}

bool ReadUnitSystem(const std::string& dataFilePath, std::string& unitSystem) {
  return ReadModelUnitSystem(dataFilePath, unitSystem);
}

bool ReadStepBound(const std::string& kd3Path, int& stepBound) {
  int stepCount = 0;
  // stepCount only receives the count, which this overload drops.
  return ReadStepBound(kd3Path, stepBound, stepCount);
}

bool ReadStepBound(const std::string& kd3Path, int& stepBound, int& stepCount) {
  TextReader in;
  std::string title;
  std::string line;
  if (!in.Open(kd3Path) || !in.ReadLine(title) || !in.ReadLine(line)) return false;
  // A read that failed part way through the counts line gave a part of it,
  // which would count fewer steps.
  if (in.ErrorCode() != 0) return false;
  const Fields counts(line, 3);
  const double bound = CIntValue(static_cast<double>(counts.Single(1) + counts.Single(3)));
  // Example: fields 1 = 12 and 3 = 4 give a bound of 16. The negated form also rejects NaN, since
  // every comparison with NaN is false.
  if (!(bound >= 1 && bound <= 32767)) return false;
  stepBound = static_cast<int>(bound);
  stepCount = static_cast<int>(CIntValue(static_cast<double>(counts.Single(1))));
  return true;
}

}  // namespace kadon

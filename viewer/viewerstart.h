// What the viewer learns at its start: the current analysis input file from
// kadon.cfg in the program folder, the unit system from that file's unit
// line, and the bound of the step blocks from the run summary (<base>.kd3).
#ifndef KADON_VIEWER_VIEWERSTART_H
#define KADON_VIEWER_VIEWERSTART_H

#include <array>
#include <string>

namespace kadon {

struct ViewerStart {
  // Line 9 of kadon.cfg, whole: the current analysis input file, as written.
  std::string DataFilePath;
  // Lines 3 to 5, held as read.
  std::array<std::string, 3> ReservedLines;
  std::string UnitSystem = "M";  // "M" metric or "S" SI
};

// Reads kadon.cfg at `cfgPath` (lines 1 to 8 whole, lines 3 to 5 held,
// line 9 the data file) and the unit line of the data file. False when the
// file is missing or shorter than 9 lines, line 9 is empty, or the data
// file cannot be read: the viewer then shows "Error In Configuration File,
// Kadon.cfg" and ends.
bool ReadViewerConfig(const std::string& cfgPath, ViewerStart& start);
// The same, with what is wrong in `fault` when false (the second line of
// the box).
bool ReadViewerConfig(const std::string& cfgPath, ViewerStart& start, std::string& fault);

// "S" when the first unit line of the file (its first three characters,
// trimmed of blanks and upper-cased, are "UNI") has a second field that
// begins with S or s; "M" otherwise, also without a unit line. A line that
// begins with a TAB is no unit line. False, with `unitSystem` unchanged,
// when the file cannot be read. The rule is ReadModelUnitSystem's
// (common/modelfile.h), which every program uses.
bool ReadUnitSystem(const std::string& dataFilePath, std::string& unitSystem);

// The bound of the step blocks: construction steps (field 1 of line 2 of
// the run summary) plus struts (field 3), nearest integer, halves to even.
// False when the file cannot be read, has fewer than two lines, or the bound
// lies below 1 or above 32767.
bool ReadStepBound(const std::string& kd3Path, int& stepBound);
// The same, also giving the number of construction steps (field 1), which
// is the number of step blocks numbered above 0 in the graphic result file
// of a whole run.
bool ReadStepBound(const std::string& kd3Path, int& stepBound, int& stepCount);

}  // namespace kadon

#endif  // KADON_VIEWER_VIEWERSTART_H

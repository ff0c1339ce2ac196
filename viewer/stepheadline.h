// The head line of a step block of a graphic result file, the rule that the
// viewer's block cutting, its reader and the print program's readers share.
#ifndef KADON_VIEWER_STEPHEADLINE_H
#define KADON_VIEWER_STEPHEADLINE_H

#include <cstddef>
#include <string_view>

namespace kadon {

// True when `line` is a head line: trimmed of blanks, "STEP", one or more
// blanks and an integer (a minus sign allowed), nothing else. `number` then
// holds the integer, and `wordAt` the offset of the word STEP in the line.
bool IsStepHeadLine(std::string_view line, double& number, std::size_t& wordAt);
inline bool IsStepHeadLine(std::string_view line, double& number) {
  std::size_t at = 0;
  return IsStepHeadLine(line, number, at);
}

}  // namespace kadon

#endif  // KADON_VIEWER_STEPHEADLINE_H

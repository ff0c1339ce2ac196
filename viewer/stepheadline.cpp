/*
 * Decides whether a line is a step head line by scanning its blank-trimmed text by hand: STEP, at
 * least one space, an optional minus, digits, then the end.
 */
#include "viewer/stepheadline.h"

#include "common/numtext.h"

namespace kadon {

bool IsStepHeadLine(std::string_view line, double& number, std::size_t& wordAt) {
  const size_t first = line.find_first_not_of(' ');
  // Most lines of a file are its number lines: one look rules them out.
  if (first == std::string_view::npos || line[first] != 'S') return false;
  const size_t last = line.find_last_not_of(' ');
  const std::string_view text = line.substr(first, last - first + 1);
  if (!text.starts_with("STEP")) return false;
  size_t i = 4;
  const size_t blanks = i;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == blanks) return false;
  const size_t numberAt = i;
  if (i < text.size() && text[i] == '-') ++i;
  const size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  // "  STEP   -1000 " passes with wordAt 2; "STEP 5a" and "STEP5" fail.
  if (i == digits || i != text.size()) return false;
  number = LeadingNumber(text.substr(numberAt));
  wordAt = first;
  return true;
}

}  // namespace kadon

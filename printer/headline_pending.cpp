/*
 * Tells whether a line, blanks around it aside, is "STEP", one or more blanks, an optional minus
 * and only digits, and hands back that number.
 */
#include "printer/headline_pending.h"
#include "common/numtext.h"
namespace kadon {
// Stand-in until the viewer's readers are in the tree.
bool IsStepHeadLine(std::string_view line, double& number) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const size_t last = line.find_last_not_of(' ');
  const std::string_view text = line.substr(first, last - first + 1);
  if (!text.starts_with("STEP")) return false;
  size_t i = 4;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == 4) return false;
  const size_t at = i;
  if (i < text.size() && text[i] == '-') ++i;
  const size_t d = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  // One digit or more and nothing after them: "STEP 3A" and "STEP -" fail, "STEP -12" passes.
  if (i == d || i != text.size()) return false;
  number = LeadingNumber(text.substr(at));
  return true;
}
}

#include "main/model/stepreferences.h"

#include <algorithm>
#include <cctype>

#include "common/numtext.h"
#include "common/textutil.h"
#include "main/model/modeldata.h"

namespace kadon {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\0'; }

// Start and length of the first `n` fields of a line, split as the
// runner splits (a run of separators is one).
struct Span {
  size_t start = 0, length = 0;
};
std::vector<Span> FieldSpans(const std::string& line, size_t n) {
  std::vector<Span> spans;
  size_t i = 0;
  while (spans.size() < n) {
    while (i < line.size() && IsSeparator(line[i])) ++i;
    if (i >= line.size()) break;
    const size_t start = i;
    while (i < line.size() && !IsSeparator(line[i])) ++i;
    spans.push_back({start, i - start});
  }
  return spans;
}

std::string Upper3(const std::string& text) {
  return Upper(std::string_view(text).substr(0, 3));
}

const char* TableCode(SupportTable table) {
  switch (table) {
    case SupportTable::Strut: return "STR";
    case SupportTable::Anchor: return "ANC";
    case SupportTable::Slab: return "SLA";
    default: return "WAL";
  }
}

}  // namespace

int ReferencedNumber(const std::string& line, SupportTable table) {
  const std::vector<Span> f = FieldSpans(line, 3);
  if (f.size() < 3) return 0;
  const std::string command = Upper3(line.substr(f[0].start, f[0].length));
  if (command != "CON" && command != "REM") return 0;
  if (Upper3(line.substr(f[1].start, f[1].length)) != TableCode(table)) return 0;
  const int n = CInt(LeadingNumber(line.substr(f[2].start, f[2].length)));
  return n >= 1 ? n : 0;
}

std::string WithReferencedNumber(const std::string& line, int number) {
  const std::vector<Span> f = FieldSpans(line, 3);
  if (f.size() < 3) return line;
  std::string out = line;
  out.replace(f[2].start, f[2].length, std::to_string(number));
  return out;
}

std::vector<StepReference> ChangedStepReferences(SupportTable table,
                                                 const std::vector<int>& newNumberOf) {
  std::vector<StepReference> found;
  const int steps = std::min<int>(RecordCounts.steps, kStepCapacity);
  for (int s = 1; s <= steps; ++s) {
    const StepRecord& step = StepData[static_cast<size_t>(s)];
    for (int j = 1; j <= step.lineCount; ++j) {
      const std::string& text = step.CommandLine(j);
      const int old = ReferencedNumber(text, table);
      if (old < 1 || static_cast<size_t>(old) >= newNumberOf.size()) continue;
      const int now = newNumberOf[static_cast<size_t>(old)];
      if (now == old) continue;
      found.push_back({s, j, old, now, text});
    }
  }
  return found;
}

void RenumberStepReferences(const std::vector<StepReference>& references) {
  for (const StepReference& r : references) {
    if (r.newNumber < 1) continue;
    StepRecord& step = StepData[static_cast<size_t>(r.step)];
    step.SetCommandLine(r.line, WithReferencedNumber(step.CommandLine(r.line), r.newNumber));
  }
  // A line of a deleted record would name whichever record took its
  // number: it goes. From the last, so that earlier line numbers hold.
  for (auto it = references.rbegin(); it != references.rend(); ++it) {
    if (it->newNumber >= 1) continue;
    StepRecord& step = StepData[static_cast<size_t>(it->step)];
    if (it->line < 1 || it->line > step.lineCount ||
        static_cast<size_t>(it->line) >= step.commandLines.size()) {
      continue;
    }
    step.commandLines.erase(step.commandLines.begin() + it->line);
    --step.lineCount;
  }
}

}  // namespace kadon

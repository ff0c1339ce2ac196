/*
 * Writes the run summary's title line and count line, and reads them back into a RunSummary with
 * the counts in the order they were written.
 */
#include "runner/output/runsummary.h"

#include "common/delimited.h"
#include "common/numtext.h"

namespace kadon {

void WriteRunSummary(TextWriter& kd3, const RunModel& model) {
  const ModelCounts& c = model.Counts;
  kd3.WriteLine(model.ProjectTitle);
  PrintZone z;
  z.Num(c.StepCount).Comma().Num(c.NodeCount).Comma().Num(c.StrutCount).Comma();
  z.Num(c.AnchorCount).Comma().Num(c.SlabCount);
  kd3.WriteLine(z.str());
}

bool ReadRunSummary(const std::string& path, RunSummary& summary) {
  DelimitedReader in;
  if (!in.Open(path)) return false;
  std::string title;
  if (!in.NextLine(title)) return false;
  const auto comma = title.find(',');
  if (comma != std::string::npos) title.erase(comma);
  const auto first = title.find_first_not_of(" \t");
  // A title line of only blanks, or one starting with a comma, leaves the title empty.
  summary.ProjectTitle = first == std::string::npos ? std::string() : title.substr(first);

  // These pointers follow the written order of the counts, so each value read lands in its own
  // field.
  int* counts[] = {&summary.StepCount, &summary.NodeCount, &summary.StrutCount,
                   &summary.AnchorCount, &summary.SlabCount};
  for (int* count : counts) {
    double value = 0;
    if (!in.NextDouble(value)) return false;
    // Counts are written whole; anything else is not a run summary.
    const int16_t whole = CInt(value);
    // E.g. 12 passes. 12.5 differs from its int16 conversion however that rounds, and -1 fails the
    // sign test.
    if (whole < 0 || whole != value) return false;
    *count = whole;
  }
  return true;
}

}  // namespace kadon

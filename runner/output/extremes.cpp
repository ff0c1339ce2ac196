#include "runner/output/extremes.h"

#include "common/numtext.h"
#include "runner/output/delimited.h"

namespace kadon {

void WriteExtremesEnd(TextWriter& kd1) { kd1.WriteLine("  -1000   0.0"); }

namespace {

bool ReadSupports(DelimitedReader& in, int count, std::vector<ExtremesRecord::Support>& out) {
  out.resize(static_cast<std::size_t>(count));
  for (auto& s : out) {
    if (!in.NextSingle(s.Depth) || !in.NextSingle(s.Force)) return false;
  }
  return true;
}

}  // namespace

bool ReadExtremes(const std::string& path, int maxRecords, int strutCount, int anchorCount,
                  int slabCount, std::vector<ExtremesRecord>& records) {
  records.clear();
  DelimitedReader in;
  if (!in.Open(path)) return false;
  for (int r = 1; r <= maxRecords; ++r) {
    ExtremesRecord rec;
    double step = 0;
    if (!in.NextDouble(step)) return false;
    rec.Step = CInt(step);
    if (rec.Step == kExtremesEndStep) return true;
    if (!in.NextSingle(rec.ExcavationDepth)) return false;
    for (float& v : rec.Extremes) {
      if (!in.NextSingle(v)) return false;
    }
    if (!ReadSupports(in, strutCount, rec.Struts) || !ReadSupports(in, anchorCount, rec.Anchors) ||
        !ReadSupports(in, slabCount, rec.Slabs)) {
      return false;
    }
    records.push_back(std::move(rec));
  }
  return true;
}

}  // namespace kadon

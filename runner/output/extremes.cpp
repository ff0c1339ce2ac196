/*
 * Writes, for each step, a text record of the step number, the excavation depth, the largest and
 * smallest shear and moment along the wall with their depths, and then one depth-and-force line
 * for each strut, anchor and slab. A closing line ends the file. ReadExtremes reads the same
 * layout back into ExtremesRecord values. For that, it needs the strut, anchor and slab counts the
 * file was written with, because no record stores its own counts.
 */
#include "runner/output/extremes.h"

#include <cmath>

#include "common/delimited.h"
#include "common/numtext.h"

namespace kadon {

namespace {

// A largest or smallest value and the depth where it occurs; the depth
// stays empty while the value keeps its start.
struct Extreme {
  // The value has no default; each Extreme is started with a bound that any result passes, for
  // example {-1000000} for a maximum.
  float value;
  bool found = false;
  float depth = 0;
  void Largest(float v, float d) {
    // The comparison is strict, so on a tie the first depth found, the shallower one, is kept.
    if (v > value) *this = {v, true, d};
  }
  void Smallest(float v, float d) {
    if (v < value) *this = {v, true, d};
  }
  void Write(PrintZone& z) const {
    z.Num(value).Comma();
    // With fewer than two nodes no element is scanned, so the start bound is written with an empty
    // depth field.
    if (found) z.Num(depth);
  }
};

}  // namespace

void WriteStepExtremes(TextWriter& kd1, const RunModel& model, float excavationDepth,
                       float stepNumber) {
  const ModelCounts& c = model.Counts;
  Extreme shearMax{-1000000}, shearMin{1000000}, momentMax{-1000000}, momentMin{1000000};
  // Element i spans nodes i and i+1, so its top values are placed at node i's depth and its bottom
  // values at node i+1's depth.
  for (int i = 1; i <= c.NodeCount - 1; ++i) {
    const ElementResult& e = model.ElementResults[i];
    const float top = model.WallNodes[i].Depth;
    const float bottom = model.WallNodes[i + 1].Depth;
    shearMax.Largest(e.ShearTop, top);
    shearMin.Smallest(e.ShearTop, top);
    shearMax.Largest(e.ShearBottom, bottom);
    shearMin.Smallest(e.ShearBottom, bottom);
    momentMax.Largest(e.MomentTop, top);
    momentMin.Smallest(e.MomentTop, top);
    momentMax.Largest(e.MomentBottom, bottom);
    momentMin.Smallest(e.MomentBottom, bottom);
  }

  PrintZone z;
  z.Num(stepNumber).Comma().Num(excavationDepth);
  kd1.WriteLine(z.str());
  z.clear();
  // Each "   " follows its depth without a gap; the next pair starts in
  // the next zone.
  shearMax.Write(z);
  z.Text("   ").Comma();
  shearMin.Write(z);
  z.Text("   ").Comma();
  momentMax.Write(z);
  z.Text("   ").Comma();
  momentMin.Write(z);
  kd1.WriteLine(z.str());

  // Every support, built or not, with the force the engine left.
  for (int i = 1; i <= c.StrutCount; ++i) {
    const StrutSupport& s = model.StrutSupports[i];
    // The stored force is per unit width; multiplying it by the spacing gives the force of one
    // strut.
    kd1.WriteLine(FmtN(s.Depth, 6, 3) + FmtN(s.Space * s.Force, 9, 3));
  }
  for (int i = 1; i <= c.AnchorCount; ++i) {
    const AnchorSupport& a = model.AnchorSupports[i];
    const float perMetre = a.Space * a.Force;
    kd1.WriteLine(FmtN(a.Depth, 6, 3) + FmtN(AnchorAxialForce(perMetre, a.Angle), 9, 3));
  }
  for (int i = 1; i <= c.SlabCount; ++i) {
    const SlabSupport& s = model.SlabSupports[i];
    // Slabs have no spacing, so their force is written as stored.
    kd1.WriteLine(FmtN(s.Depth, 6, 3) + FmtN(s.Force, 9, 3));
  }
}

void WriteExtremesEnd(TextWriter& kd1) { kd1.WriteLine("  -1000   0.0"); }

namespace {

// Each support's depth and then its force are read; the first short read fails the whole record.
bool ReadSupports(DelimitedReader& in, int count, std::vector<ExtremesRecord::Support>& out) {
  out.resize(static_cast<std::size_t>(count));
  for (auto& s : out) {
    if (!in.NextSingle(s.Depth) || !in.NextSingle(s.Force)) return false;
  }
  return true;
}

}  // namespace

// The records are cleared first. The function returns true at the end step or after maxRecords
// records, and false on any short read, keeping the records complete so far.
bool ReadExtremes(const std::string& path, int maxRecords, int strutCount, int anchorCount,
                  int slabCount, std::vector<ExtremesRecord>& records) {
  records.clear();
  DelimitedReader in;
  if (!in.Open(path)) return false;
  for (int r = 1; r <= maxRecords; ++r) {
    ExtremesRecord rec;
    double step = 0;
    if (!in.NextDouble(step)) return false;
    // The step is read as a double and passed through CInt before it is compared with
    // kExtremesEndStep.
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

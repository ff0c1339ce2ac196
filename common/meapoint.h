// The measured wall displacements of a measurement file (.mea), which the
// back analysis of the runner and the viewer both read and the step screen
// draws: a point line, and the sets of points by step.
#ifndef KADON_COMMON_MEAPOINT_H
#define KADON_COMMON_MEAPOINT_H

#include <algorithm>
#include <vector>

#include "common/genSub.h"

namespace kadon {

// One measured wall displacement: depth (m) and displacement (m). `Read`
// marks a point a set of the file gave; the entries past a step's readings
// hold none, so that a reading at depth 0 after the first (a probe read
// down and back up) is told from the end of the set.
struct MeasuredPoint {
  float Depth = 0;
  float Value = 0;
  bool Read = false;
  // How many sets of the step read this depth: the point's value is their
  // mean.
  int Sets = 0;
};
// Measured sets by step number: entry s holds the points of step s from
// index 1. A step without an entry counts as a set of points at depth 0.
using MeasuredSets = std::vector<std::vector<MeasuredPoint>>;

struct MeaPointLine {
  float Depth = 0;    // m
  float Reading = 0;  // mm
};

// A point line's fields: "depth reading", or the reading alone, half a
// metre below the set's reading before it, whose depth `before` points to
// (none for the set's first, at the top).
inline MeaPointLine ReadMeaPointLine(const Fields& line, const float* before) {
  MeaPointLine p;
  if (!line.Text(2).empty()) {
    p.Depth = line.Single(1);
    p.Reading = line.Single(2);
  } else {
    p.Reading = line.Single(1);
    p.Depth = before == nullptr ? 0.0f : *before + 0.5f;
  }
  return p;
}

// A point's displacement, m with the sign of the wall's, after the reading
// of set `sets` joins the mean of the sets before (a set without the point
// counts as 0).
inline float MeanWithSet(float mean, float readingMm, int sets) {
  const float c = static_cast<float>(sets);
  return ((c - 1) * mean - readingMm / 1000.0f) / c;
}

// The readings of a set, in the file's order, into its step's points from
// index 1, top down whatever order the file gives them in (a probe pulled
// up from the bottom of its casing writes the deepest first): the
// comparison walks the wall from its top. The sets of a step are matched
// by depth: a reading joins the mean of the earlier sets' readings at its
// depth (the k-th reading at a depth in a set with the k-th of the others,
// so a probe read down and back up gives each depth twice), and a depth
// that only some sets read is the mean of those sets, as read. Sets that
// read the same depths give each point the mean of all of them. A set
// written top-down keeps its order; points beyond the row are dropped
// (the deepest); `dropped` counts them.
inline void FoldMeasuredSet(std::vector<MeaPointLine>& readings, std::vector<MeasuredPoint>& row,
                            int* dropped = nullptr) {
  std::stable_sort(readings.begin(), readings.end(),
                   [](const MeaPointLine& a, const MeaPointLine& b) { return a.Depth < b.Depth; });
  if (row.empty()) return;
  const size_t capacity = row.size() - 1;
  size_t before = 0;
  while (before < capacity && row[before + 1].Read) ++before;
  std::vector<MeasuredPoint> merged;
  merged.reserve(before + readings.size());
  size_t i = 0, j = 0;
  auto joined = [](MeasuredPoint p, float readingMm) {
    p.Sets += 1;
    p.Value = MeanWithSet(p.Value, readingMm, p.Sets);
    p.Read = true;
    return p;
  };
  while (i < before || j < readings.size()) {
    const MeasuredPoint* old = i < before ? &row[i + 1] : nullptr;
    const MeaPointLine* now = j < readings.size() ? &readings[j] : nullptr;
    if (old != nullptr && now != nullptr && old->Depth == now->Depth) {
      merged.push_back(joined(*old, now->Reading));
      ++i, ++j;
    } else if (old != nullptr && (now == nullptr || old->Depth < now->Depth)) {
      merged.push_back(*old);
      ++i;
    } else {
      MeasuredPoint p;
      p.Depth = now->Depth;
      merged.push_back(joined(p, now->Reading));
      ++j;
    }
  }
  if (dropped != nullptr) {
    *dropped += merged.size() > capacity ? static_cast<int>(merged.size() - capacity) : 0;
  }
  for (size_t k = 0; k < merged.size() && k < capacity; ++k) row[k + 1] = merged[k];
}

}  // namespace kadon

#endif  // KADON_COMMON_MEAPOINT_H

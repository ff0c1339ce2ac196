// Which readings of the measurement file a back analysis compares with the
// wall, and so which measured steps take part in a fit. The objective, the
// warnings of the inputs and the back-analysis report all ask here, so that
// what is scored, what is told and what is listed are the same readings.
//
// A step's displacement readings are the points of its set(s) as the file
// gave them, every one of them, repeated depths included (a probe read down
// and back up gives each depth twice, the top among them). A reading is
// compared when it lies on the wall: between the top node and the wall
// bottom, the bottom itself included; one below the bottom is left out and
// counted, one above the top node is passed over. A support load is
// compared when its support is a strut or an anchor whose creep the group
// fits (Live 1 in the current column) and a load was measured for it.
//
// A step is compared when it compares at least one reading: a single
// survey of the wall head is data like any other. A step whose date window
// found no set has no readings at all and is not compared.
#ifndef KADON_RUNNER_BACK_COMPAREDREADINGS_H
#define KADON_RUNNER_BACK_COMPAREDREADINGS_H

#include <algorithm>
#include <cstddef>

#include "runner/back/backtables.h"
#include "runner/back/paramtables.h"
#include "runner/state/runcontext.h"

namespace kadon {

// Whether point j of a step's row is one of its readings. The points of a
// set run from 1 without a gap; a point the file gave is marked read. A
// table filled without marks (a table built in place) ends at the first
// point after point 1 whose depth is 0, and its point 1 is a reading when
// it is not all zero.
inline bool IsReading(const std::vector<MeasuredPoint>& row, int j) {
  if (j < 1 || static_cast<size_t>(j) >= row.size()) return false;
  const MeasuredPoint& p = row[static_cast<size_t>(j)];
  if (p.Read || p.Depth != 0) return true;
  return j == 1 && p.Value != 0;
}

// The number of readings of a step: its points from 1 up to the first that
// is none.
int ReadingCount(const MeasuredDisplacementTable& displacements, int step);

// One displacement reading on the wall: the point's number, depth (m) and
// stored value (m, the measured sign inverted), and the node below it
// (`Node`, the wall between nodes Node - 1 and Node holds it).
struct WallReading {
  int Point = 0;
  float Depth = 0;
  float Value = 0;
  int Node = 0;
};

// The wall's displacement at a reading, mm: linear between its two nodes.
double ComputedAtReading(const RunModel& model, const WallReading& r);

// What a step's displacement readings come to on the wall as it stands.
struct ReadingTally {
  int Readings = 0;     // every reading of the step
  int OnWall = 0;       // compared: between the top node and the wall bottom
  int BelowBottom = 0;  // left out: deeper than the wall bottom
  int AboveTop = 0;     // passed over: above the top node
  int AtTop = 0;        // readings at depth 0
  float Bottom = 0;     // depth of the wall bottom, m
};

// Walks the readings of `step` down the wall, calling `onWall(WallReading)`
// for each one compared, in the table's order; the node search goes on from
// the previous reading (the sets are sorted by depth as they are read).
template <typename OnWall>
ReadingTally WalkReadings(const RunModel& model, const MeasuredDisplacementTable& displacements,
                          int step, OnWall&& onWall) {
  ReadingTally t;
  const int nodes = std::min<int>(model.Counts.NodeCount, static_cast<int>(model.WallNodes.size()) - 1);
  if (step < 1 || step > kBackMaxSteps || step >= static_cast<int>(displacements.size()) || nodes < 1) {
    return t;
  }
  t.Bottom = model.WallNodes[static_cast<size_t>(nodes)].Depth;
  const std::vector<MeasuredPoint>& row = displacements[static_cast<size_t>(step)];
  int from = 1;
  for (int j = 1; j <= kBackMaxPoints && IsReading(row, j); ++j) {
    ++t.Readings;
    const MeasuredPoint& p = row[static_cast<size_t>(j)];
    if (p.Depth == 0) ++t.AtTop;
    if (p.Depth > t.Bottom) {
      ++t.BelowBottom;
      continue;
    }
    int i = from;
    while (i <= nodes && !(model.WallNodes[static_cast<size_t>(i)].Depth > p.Depth)) ++i;
    // A reading at the bottom lies on the last element, at its lower end.
    if (i > nodes) i = nodes;
    if (i < 2 || p.Depth < model.WallNodes[1].Depth) {
      ++t.AboveTop;
      continue;
    }
    ++t.OnWall;
    from = i;
    onWall(WallReading{j, p.Depth, p.Value, i});
  }
  return t;
}

// The tally alone.
inline ReadingTally TallyReadings(const RunModel& model, const MeasuredDisplacementTable& displacements,
                                  int step) {
  return WalkReadings(model, displacements, step, [](const WallReading&) {});
}

// Whether the depths of a step's readings tell of a unit other than the
// metre (centimetres, say): some lie below the wall bottom, and either
// most of them do, or every reading that is not at the top does. A few
// readings below the toe are the bottom of a casing fixed in the ground
// under the wall and are not told.
bool DepthsBeyondTheWall(const ReadingTally& t);

// Whether the measured load of support i at `step` is compared: a strut
// or an anchor (slabs are never measured) with a load measured, whose creep
// the group fits, Live 1 in the current column of `supports`. Without
// tables (nullptr) every measured strut and anchor counts.
bool LoadIsCompared(const RunModel& model, const MeasuredLoadTable& loads,
                    const SupportParamTable* supports, int step, int support);
// The loads of `step` that are compared.
int ComparedLoads(const RunModel& model, const MeasuredLoadTable& loads,
                  const SupportParamTable* supports, int step);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_COMPAREDREADINGS_H

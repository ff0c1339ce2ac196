/*
 * Counts and locates a step's readings for the objective, the warnings and the report, and decides
 * which support loads are compared.
 */
#include "runner/back/comparedreadings.h"

namespace kadon {

int ReadingCount(const MeasuredDisplacementTable& displacements, int step) {
  if (step < 1 || step >= static_cast<int>(displacements.size())) return 0;
  const std::vector<MeasuredPoint>& row = displacements[static_cast<size_t>(step)];
  int count = 0;
  while (count < kBackMaxPoints && IsReading(row, count + 1)) ++count;
  return count;
}

double ComputedAtReading(const RunModel& model, const WallReading& r) {
  const WallNode& upper = model.WallNodes[static_cast<size_t>(r.Node - 1)];
  const WallNode& lower = model.WallNodes[static_cast<size_t>(r.Node)];
  // Linear between the two nodes, scaled by 1000: nodes at depths 2 and 4 holding 0.010 and 0.020
  // give 15 at depth 3.
  return 1000.0 * (upper.Disp + (static_cast<double>(lower.Disp) - upper.Disp) *
                                    (static_cast<double>(r.Depth) - upper.Depth) /
                                    (static_cast<double>(lower.Depth) - upper.Depth));
}

bool DepthsBeyondTheWall(const ReadingTally& t) {
  if (t.BelowBottom == 0) return false;
  // With 10 readings, 2 of them at the top: 8 below the bottom gives true, since 8 equals 10 - 2;
  // 3 below gives false.
  return 2 * t.BelowBottom > t.Readings || t.BelowBottom == t.Readings - t.AtTop;
}

bool LoadIsCompared(const RunModel& model, const MeasuredLoadTable& loads,
                    const SupportParamTable* supports, int step, int support) {
  const int struts = model.Counts.StrutCount;
  const int anchors = model.Counts.AnchorCount;
  if (step < 1 || step > kBackMaxSteps || support < 1 || support > struts + anchors ||
      support > kBackMaxSupports) {
    return false;
  }
  if (!(loads[static_cast<size_t>(step)][static_cast<size_t>(support)].load > 0)) return false;
  if (supports == nullptr) return true;
  // Live is read in the current column, the one after the last step.
  return supports->At(model.Counts.StepCount + 1, support).Live == 1;
}

int ComparedLoads(const RunModel& model, const MeasuredLoadTable& loads,
                  const SupportParamTable* supports, int step) {
  int count = 0;
  // Capped at the table's support count, so supports beyond it never count.
  const int last = std::min(model.Counts.StrutCount + model.Counts.AnchorCount, kBackMaxSupports);
  for (int i = 1; i <= last; ++i) count += LoadIsCompared(model, loads, supports, step, i) ? 1 : 0;
  return count;
}

}  // namespace kadon

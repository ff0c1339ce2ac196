/*
 * Holds the step table shared by the print program and sizes a result set's tables. Every table
 * gets one slot more than its count, so it can be indexed 1..count.
 */
#include "printer/resultset.h"

#include <algorithm>

namespace kadon::kdp {

std::array<StepEntry, kMaxStepEntries + 1> StepTable;
std::int16_t StepTableCount = 0;
std::string ProjectTitle;
double StepValue5 = 0;

namespace {
// A negative count is clamped to zero, so it still gets slot 0: count -3 gives 1 slot and count 5
// gives 6.
size_t Size(std::int16_t count) { return static_cast<size_t>(std::max<int>(count, 0)) + 1; }
}  // namespace

void ResultSet::SizeTables() {
  ProfileTable.assign(Size(ProfileCount), 0.0f);
  NodeTable.assign(Size(NodeCount), NodeRecord{});
  NodePressureTable.assign(Size(NodeCount), 0.0f);
  ElementTable.assign(Size(NodeCount), ElementRecord{});
  StrutTable.assign(Size(StrutCount), SupportRecord{});
  AnchorTable.assign(Size(AnchorCount), AnchorRecord{});
  SlabTable.assign(Size(SlabCount), SupportRecord{});
  WallTable.assign(Size(WallCount), InnerWallRecord{});
}

double ResultSet::WallDepth() const {
  // Returns 0 before SizeTables has sized NodeTable for the current NodeCount, as well as without
  // nodes.
  if (NodeCount < 1 || static_cast<size_t>(NodeCount) >= NodeTable.size()) return 0;
  return NodeTable[static_cast<size_t>(NodeCount)].Depth;
}

void ClearStepTable() {
  StepTable = {};
  StepTableCount = 0;
}

}  // namespace kadon::kdp

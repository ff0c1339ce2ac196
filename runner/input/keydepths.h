// The wall's nodes: a first pass over the whole input file collects the
// depths that must get a node (layer boundaries, sections, supports, the
// excavation and fill levels of every step and the points around them,
// earth-table points, user points) and the output points, and counts the
// records of every table; the node list then fills the gaps between the key
// depths at the division interval.
#ifndef KADON_RUNNER_INPUT_KEYDEPTHS_H
#define KADON_RUNNER_INPUT_KEYDEPTHS_H

#include <vector>

#include "runner/state/runcontext.h"

namespace kadon {

// At most this many nodes: the node counts of the result files have three
// digits.
constexpr int kMaxNodes = 999;

// The fields of a POINT line that hold its depths, after POINT and PLUS or
// MINUS: 18 depths a line (ALL, when it stands first, takes one of them).
constexpr int kPointFirstField = 3;
constexpr int kPointLastField = 20;

// The first pass, with the input stream at the first line: fills
// ctx.Depths, sets the record counts, the division interval and UnitSystem
// "M", sorts the lists, adds the midpoints between supports, filters the key
// depths into SupportDepths and cancels removed output points. Reopens the
// input stream at its first line. False when the run is refused (a list
// would exceed 1000 entries, or the division interval is below 0.05 m).
bool CollectKeyDepths(RunContext& ctx);

// Sorts entries 1..count ascending by insertion; equal values keep their
// order.
void SortDepths(std::vector<double>& list, int count);

// Places the nodes: the filtered key depths down to the wall bottom, with
// nodes at the division interval between them. Writes the node depths into
// KeyDepths 1..NodeCount. False when the run is refused (more than
// kMaxNodes nodes, or fewer than 2).
bool BuildNodeList(RunContext& ctx);

// Gives WallNode(i).Depth the node depths (single precision).
void SetNodeDepths(RunContext& ctx);

}  // namespace kadon

#endif  // KADON_RUNNER_INPUT_KEYDEPTHS_H

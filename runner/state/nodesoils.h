// Which soil stands at a node on either side, for the step's set-up and
// pressures. A soil number outside the soil table counts as no soil (the
// soil assignment refuses such numbers before a step is analysed), so a
// lookup never reads outside a table.
#ifndef KADON_RUNNER_STATE_NODESOILS_H
#define KADON_RUNNER_STATE_NODESOILS_H

#include <cstddef>

#include "runner/state/runcontext.h"

namespace kadon {

inline const SoilProp& SoilNumbered(const RunModel& m, int soil) {
  static const SoilProp kNoSoil{};
  if (soil < 1 || static_cast<std::size_t>(soil) >= m.SoilProps.size()) return kNoSoil;
  return m.SoilProps[static_cast<std::size_t>(soil)];
}

inline const ProfileLayer& LayerOfNode(const RunModel& m, int node) {
  static const ProfileLayer kNoLayer{};
  const int k = m.WallNodes[static_cast<std::size_t>(node)].Profile;
  if (k < 1 || static_cast<std::size_t>(k) >= m.ProfileLayers.size()) return kNoLayer;
  return m.ProfileLayers[static_cast<std::size_t>(k)];
}

// The soil of the profile layer, unless a fill put another at the node.
inline int ActiveSoilOfNode(const RunModel& m, int node) {
  const int fill = m.WallNodes[static_cast<std::size_t>(node)].ActiveSoil;
  return fill != 0 ? fill : LayerOfNode(m, node).ActiveSoil;
}
inline int PassiveSoilOfNode(const RunModel& m, int node) {
  const int fill = m.WallNodes[static_cast<std::size_t>(node)].PassiveSoil;
  return fill != 0 ? fill : LayerOfNode(m, node).PassiveSoil;
}

// The unit weight above a water level (total) or below it (submerged).
inline float UnitWeight(const SoilProp& soil, float depth, float waterLevel) {
  return depth <= waterLevel ? soil.rt : soil.rsub;
}

// Depth of the last node: the wall bottom (0 for a wall without nodes).
inline float LastNodeDepth(const RunModel& m) {
  const int n = m.Counts.NodeCount;
  if (n < 1 || static_cast<std::size_t>(n) >= m.WallNodes.size()) return 0;
  return m.WallNodes[static_cast<std::size_t>(n)].Depth;
}

// The node count, never past the node tables.
inline int NodesInTables(const RunModel& m) {
  std::size_t n = static_cast<std::size_t>(m.Counts.NodeCount < 0 ? 0 : m.Counts.NodeCount);
  for (std::size_t size : {m.WallNodes.size(), m.ActiveSideNodes.size(), m.PassiveSideNodes.size()}) {
    if (size == 0) return 0;
    if (n > size - 1) n = size - 1;
  }
  return static_cast<int>(n);
}

}  // namespace kadon

#endif  // KADON_RUNNER_STATE_NODESOILS_H

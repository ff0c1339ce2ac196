/*
 * Gathers per-node inputs of the wall's solution from the model tables: a node's net load
 * intensity and, for every node, which acting strut or anchor stands there and the sum of their
 * springs. Both per-node vectors have NodeCount + 1 entries indexed by node number, with entry 0
 * unused. A support counts only when its State is 1 and it sits on a node from 1 to NodeCount.
 */
#include "runner/engine/wallnodes.h"

#include <cstddef>

namespace kadon {

float LoadIntensity(const RunModel& model, int i) {
  const WallNode& node = model.WallNodes[static_cast<std::size_t>(i)];
  const ActiveSideNode& a = model.ActiveSideNodes[static_cast<std::size_t>(i)];
  const PassiveSideNode& p = model.PassiveSideNodes[static_cast<std::size_t>(i)];
  const float net = a.Pacted + a.Water + a.Other - p.Pacted - p.Water - p.Other;
  // Two nodes never share a depth, so every node has a tributary length;
  // should one not, its load is left out rather than made infinite.
  if (node.TribLength == 0) return 0;
  // Example: a net pressure of 10 with SpringArea 0.5 and TribLength 1 gives 5.
  return net * node.SpringArea / node.TribLength;
}

std::vector<int> ActingSupportAtNode(const RunModel& model) {
  std::vector<int> acting(static_cast<std::size_t>(model.Counts.NodeCount) + 1, 0);
  auto mark = [&](int node, int who) {
    if (node >= 1 && node <= model.Counts.NodeCount) acting[static_cast<std::size_t>(node)] = who;
  };
  for (int s = 1; s <= model.Counts.StrutCount; ++s) {
    const StrutSupport& st = model.StrutSupports[static_cast<std::size_t>(s)];
    if (st.State == 1) mark(st.Node, s);
  }
  for (int s = 1; s <= model.Counts.AnchorCount; ++s) {
    const AnchorSupport& an = model.AnchorSupports[static_cast<std::size_t>(s)];
    // Anchors are marked after struts, so an anchor overrides a strut at the same node, as does a
    // later support of the same kind.
    if (an.State == 1) mark(an.Node, -s);
  }
  return acting;
}

std::vector<float> SupportSpringAtNode(const RunModel& model) {
  std::vector<float> spring(static_cast<std::size_t>(model.Counts.NodeCount) + 1, 0.0f);
  auto add = [&](int node, float k) {
    if (node >= 1 && node <= model.Counts.NodeCount) spring[static_cast<std::size_t>(node)] += k;
  };
  for (int s = 1; s <= model.Counts.StrutCount; ++s) {
    const StrutSupport& st = model.StrutSupports[static_cast<std::size_t>(s)];
    if (st.State == 1) add(st.Node, st.Spring);
  }
  for (int s = 1; s <= model.Counts.AnchorCount; ++s) {
    const AnchorSupport& an = model.AnchorSupports[static_cast<std::size_t>(s)];
    if (an.State == 1) add(an.Node, an.Spring);
  }
  return spring;
}

}  // namespace kadon

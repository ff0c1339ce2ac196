// Small walls built directly in the run's tables, for the engine's tests:
// nodes at given depths, one section, soil springs and pressures set per
// node, supports added one by one. No input file is read.
#ifndef KADON_TESTS_RUNNER_ENGINE_WALLMODEL_H
#define KADON_TESTS_RUNNER_ENGINE_WALLMODEL_H

#include <cstddef>
#include <string>
#include <vector>

#include "runner/state/runcontext.h"

namespace kadon::testing {

inline std::size_t At(int i) { return static_cast<std::size_t>(i); }

// Sizes the node, element and support tables for nodes at `depths` (top
// down), with tributary lengths and spring areas of an active width 1, and
// gives every element the section (E, I, area, yield moment).
inline void MakeWall(RunModel& m, const std::vector<float>& depths, float modulus, float inertia,
                     float area = 0.01f, float yieldMoment = 0) {
  const int n = static_cast<int>(depths.size());
  m.Counts.NodeCount = n;
  m.WallNodes.assign(At(n) + 1, {});
  m.ActiveSideNodes.assign(At(n) + 1, {});
  m.PassiveSideNodes.assign(At(n) + 1, {});
  m.ElementResults.assign(At(n) + 1, {});
  for (int i = 1; i <= n; ++i) {
    WallNode& w = m.WallNodes[At(i)];
    w.Depth = depths[At(i - 1)];
    const float above = i > 1 ? depths[At(i - 1)] - depths[At(i - 2)] : 0;
    const float below = i < n ? depths[At(i)] - depths[At(i - 1)] : 0;
    w.TribLength = (above + below) / 2;
    w.ActiveWidth = 1;
    w.WidthRatio = 1;
    w.SpringArea = w.TribLength;
  }
  for (int k = 1; k < n; ++k) {
    ElementResult& e = m.ElementResults[At(k)];
    e.Modulus = modulus;
    e.Inertia = inertia;
    e.Inertia0 = inertia;
    e.Area = area;
    e.YieldMoment = yieldMoment;
  }
  m.RebuildStiffness = 1;
  m.MinSoilSpring = 10;
  m.RefillModulus = 1000;
  m.RefillGap = 0.05f;
  m.Counts.StrutCount = m.Counts.AnchorCount = m.Counts.SlabCount = m.Counts.InnerWallCount = 0;
  m.StrutSupports.assign(1, {});
  m.AnchorSupports.assign(1, {});
  m.SlabSupports.assign(1, {});
  m.InnerWalls.assign(1, {});
}

// Equally spaced nodes from 0 to `height`.
inline std::vector<float> EvenDepths(int elements, float height) {
  std::vector<float> d;
  for (int i = 0; i <= elements; ++i) d.push_back(height * static_cast<float>(i) / static_cast<float>(elements));
  return d;
}

// The same elastic soil on one side of every node: spring modulus k, at-rest
// pressure po, limits far away unless given.
inline void SetRetainedSoil(RunModel& m, float k, float po, float paLimit = -1e6f, float pp = 1e6f) {
  for (int i = 1; i <= m.Counts.NodeCount; ++i) {
    ActiveSideNode& a = m.ActiveSideNodes[At(i)];
    a.SpringInit = a.Spring = k;
    a.Po = a.Pacted = po;
    a.Pa = a.PaLimit = paLimit;
    a.Pp = pp;
  }
}
inline void SetExcavationSoil(RunModel& m, float k, float po, float pa = -1e6f, float pp = 1e6f) {
  for (int i = 1; i <= m.Counts.NodeCount; ++i) {
    PassiveSideNode& p = m.PassiveSideNodes[At(i)];
    p.SpringInit = p.Spring = k;
    p.Po = p.Pacted = po;
    p.Pa = pa;
    p.Pp = pp;
  }
}

inline int AddStrut(RunModel& m, int node, int state, float spring, float ptotal, float pini = 0) {
  StrutSupport s{};
  s.Node = static_cast<int16_t>(node);
  s.Depth = m.WallNodes[At(node)].Depth;
  s.State = static_cast<int16_t>(state);
  s.Spring = spring;
  s.Ptotal = ptotal;
  s.Pini = pini;
  m.StrutSupports.push_back(s);
  return ++m.Counts.StrutCount;
}
inline int AddAnchor(RunModel& m, int node, int state, float spring, float ptotal) {
  AnchorSupport a{};
  a.Node = static_cast<int16_t>(node);
  a.Depth = m.WallNodes[At(node)].Depth;
  a.State = static_cast<int16_t>(state);
  a.Spring = spring;
  a.Ptotal = ptotal;
  m.AnchorSupports.push_back(a);
  return ++m.Counts.AnchorCount;
}
inline int AddSlab(RunModel& m, int node, int installed, float thickness, float length) {
  SlabSupport s{};
  s.Node = static_cast<int16_t>(node);
  s.Depth = m.WallNodes[At(node)].Depth;
  s.Installed = static_cast<int16_t>(installed);
  s.Thickness = thickness;
  s.Length = length;
  m.SlabSupports.push_back(s);
  return ++m.Counts.SlabCount;
}

}  // namespace kadon::testing

#endif  // KADON_TESTS_RUNNER_ENGINE_WALLMODEL_H

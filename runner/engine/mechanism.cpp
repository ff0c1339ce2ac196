#include "runner/engine/mechanism.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "runner/engine/wallnodes.h"

namespace kadon {

namespace {

// A section's shear (the resultant of the forces above it, towards the
// excavation) and moment about it.
struct Section {
  double V = 0, M = 0;
};

using Polygon = std::vector<Section>;

double Cross(const Section& o, const Section& a, const Section& b) {
  return (a.V - o.V) * (b.M - o.M) - (a.M - o.M) * (b.V - o.V);
}

// The convex hull of the points, counter-clockwise, without collinear
// points (Andrew's monotone chain); one or two points for a point or a
// segment, none for none.
Polygon Hull(Polygon points) {
  std::sort(points.begin(), points.end(),
            [](const Section& a, const Section& b) { return a.V < b.V || (a.V == b.V && a.M < b.M); });
  points.erase(std::unique(points.begin(), points.end(),
                           [](const Section& a, const Section& b) { return a.V == b.V && a.M == b.M; }),
               points.end());
  if (points.size() < 3) return points;
  Polygon hull(2 * points.size());
  size_t k = 0;
  for (const Section& p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

// Every point of `p` moved by every one of `offsets`: the sum of the
// polygon and the polygon the offsets span.
Polygon Add(const Polygon& p, const Polygon& offsets) {
  Polygon points;
  points.reserve(p.size() * offsets.size());
  for (const Section& a : p) {
    for (const Section& o : offsets) points.push_back({a.V + o.V, a.M + o.M});
  }
  return Hull(std::move(points));
}

// The part of `p` whose moment (or shear) lies within [lo, hi].
Polygon Cut(const Polygon& p, bool moment, double lo, double hi) {
  const auto at = [moment](const Section& s) { return moment ? s.M : s.V; };
  Polygon kept = p;
  for (const bool upper : {true, false}) {
    const double bound = upper ? hi : lo;
    const auto inside = [&](const Section& s) { return upper ? at(s) <= bound : at(s) >= bound; };
    Polygon out;
    const size_t n = kept.size();
    for (size_t i = 0; i < n; ++i) {
      const Section& a = kept[(i + n - 1) % n];
      const Section& b = kept[i];
      if (inside(a) != inside(b)) {
        const double t = (bound - at(a)) / (at(b) - at(a));
        out.push_back({a.V + t * (b.V - a.V), a.M + t * (b.M - a.M)});
        if (moment) out.back().M = bound;
        else out.back().V = bound;
      }
      if (inside(b)) out.push_back(b);
    }
    kept = Hull(std::move(out));
    if (kept.empty()) break;
  }
  return kept;
}

// The soil's load on the wall at a node, per m of depth: its least and
// largest, each side's pressure anywhere between its limits (its acting
// pressure alone without subgrade reaction), with the water and the
// pressures given directly.
struct LoadRange {
  double Least = 0, Largest = 0;
};

LoadRange SoilLoad(const RunModel& model, int i) {
  const WallNode& node = model.WallNodes[static_cast<size_t>(i)];
  const ActiveSideNode& a = model.ActiveSideNodes[static_cast<size_t>(i)];
  const PassiveSideNode& p = model.PassiveSideNodes[static_cast<size_t>(i)];
  if (node.TribLength == 0) return {};
  const auto limits = [](float initial, float lower, float upper, float acted) {
    if (!(initial > 0)) return LoadRange{acted, acted};
    return LoadRange{std::min(lower, upper), std::max(lower, upper)};
  };
  const LoadRange retained = limits(a.SpringInit, a.PaLimit, a.Pp, a.Pacted);
  const LoadRange excavation = limits(p.SpringInit, p.Pa, p.Pp, p.Pacted);
  const double fixed = static_cast<double>(a.Water) + a.Other - p.Water - p.Other;
  const double width = static_cast<double>(node.SpringArea) / node.TribLength;
  return {(retained.Least - excavation.Largest + fixed) * width, (retained.Largest - excavation.Least + fixed) * width};
}

// The force the supports of a node can put on the wall, towards the
// excavation: any (up to `any`) where a support with a spring or a held
// toe acts, else the pre-load of a strut being installed.
LoadRange SupportForce(const RunModel& model, int i, const std::vector<int>& acting, const std::vector<float>& spring,
                       double any) {
  const WallNode& node = model.WallNodes[static_cast<size_t>(i)];
  const bool toe = i == model.Counts.NodeCount && (model.BottomCondition == 1 || model.BottomCondition == 2);
  if (toe || (acting[static_cast<size_t>(i)] != 0 && spring[static_cast<size_t>(i)] > 0) ||
      (node.SlabFlag == 1 && node.SlabSpring > 0)) {
    return {-any, any};
  }
  double force = 0;
  for (int s = 1; s <= model.Counts.StrutCount; ++s) {
    const StrutSupport& st = model.StrutSupports[static_cast<size_t>(s)];
    if (st.Node != i) continue;
    if (st.State == 1) force -= st.Ptotal;
    if (st.State == 2) force -= st.Pini;
  }
  for (int s = 1; s <= model.Counts.AnchorCount; ++s) {
    const AnchorSupport& an = model.AnchorSupports[static_cast<size_t>(s)];
    if (an.Node == i && an.State == 1) force -= an.Ptotal;
  }
  if (node.SlabFlag == 1) force -= node.SlabPreload;
  return {force, force};
}

// The least yield moment of the elements that meet at a node; 0 where
// none has one.
double YieldAtNode(const RunModel& model, int i) {
  double least = 0;
  for (int k = i - 1; k <= i; ++k) {
    if (k < 1 || k > model.Counts.NodeCount - 1) continue;
    const double y = model.ElementResults[static_cast<size_t>(k)].YieldMoment;
    if (y > 0 && (least == 0 || y < least)) least = y;
  }
  return least;
}

}  // namespace

bool CanCarryItsLoad(const RunModel& model, float tolerance) {
  const int nodes = model.Counts.NodeCount;
  if (nodes < 2) return true;
  std::vector<LoadRange> soil(static_cast<size_t>(nodes) + 1);
  double total = 0;
  for (int i = 1; i <= nodes; ++i) {
    soil[static_cast<size_t>(i)] = SoilLoad(model, i);
    const LoadRange& s = soil[static_cast<size_t>(i)];
    total += std::max(std::fabs(s.Least), std::fabs(s.Largest)) * model.WallNodes[static_cast<size_t>(i)].TribLength;
  }
  // A support's force past this one helps no moment: it would bend a span
  // more than the whole load could.
  const std::vector<int> acting = ActingSupportAtNode(model);
  const std::vector<float> spring = SupportSpringAtNode(model);
  double fixedForces = 0;
  for (int i = 1; i <= nodes; ++i) fixedForces += std::fabs(SupportForce(model, i, acting, spring, 0).Least);
  const double any = 1e3 * (total + fixedForces + 1);
  const double slack = tolerance;

  Polygon p = {{0, 0}};  // the top carries nothing
  for (int i = 1; i <= nodes; ++i) {
    const LoadRange f = SupportForce(model, i, acting, spring, any);
    p = Add(p, {{f.Least, 0}, {f.Largest, 0}});
    const double yield = YieldAtNode(model, i);
    if (yield > 0) p = Cut(p, true, -yield - slack, yield + slack);
    if (p.empty()) return false;
    if (i == nodes) break;
    // The element below: the section's shear carried down its length,
    // then its load, linear between its nodes' pressures.
    const double length = static_cast<double>(model.WallNodes[static_cast<size_t>(i + 1)].Depth) -
                          model.WallNodes[static_cast<size_t>(i)].Depth;
    for (Section& s : p) s.M += s.V * length;
    const LoadRange &top = soil[static_cast<size_t>(i)], &bottom = soil[static_cast<size_t>(i + 1)];
    Polygon loads;
    for (const double a : {top.Least, top.Largest}) {
      for (const double b : {bottom.Least, bottom.Largest}) {
        loads.push_back({length * (a + b) / 2, length * length * (a / 3 + b / 6)});
      }
    }
    p = Add(p, Hull(std::move(loads)));
  }
  // The toe: a free one carries nothing, a hinged one no moment.
  if (model.BottomCondition != 2) p = Cut(p, true, -slack, slack);
  if (model.BottomCondition == 0 && !p.empty()) p = Cut(p, false, -slack, slack);
  return !p.empty();
}

}  // namespace kadon

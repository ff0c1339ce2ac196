#include "runner/engine/solutioncheck.h"

#include <algorithm>
#include <cmath>

#include "common/numtext.h"
#include "common/textutil.h"
#include "runner/engine/hinges.h"
#include "runner/engine/wallnodes.h"

namespace kadon {

namespace {

// The relative size of the rounding of the check's sums: the solution is
// kept in double, but a relaxed one blends in the previous displacements
// as the nodes keep them, in single precision.
constexpr double kRounding = 1e-6;

// (K u - f) of the system of the final solution, as pressures: the
// stiffness band is the one that solution used, the springs and loads are
// rebuilt from the same state.
void RaiseEquilibrium(const RunModel& model, const SolverArrays& arrays, float& error) {
  const int nodes = model.Counts.NodeCount;
  const int n = 2 * nodes;
  if (n < 2 || arrays.Stiffness.Equations() != n || arrays.Loads.Elements() != nodes - 1 ||
      arrays.Load.size() < At(n) + 1) {
    return;
  }
  BandMatrix band(n);
  BuildBandMatrix(model, band, arrays.Stiffness);
  AddSlabSprings(model, band);
  LoadVector load(At(n) + 1, 0.0);
  BuildLoadVector(model, arrays.Loads, load);
  const LoadVector& u = arrays.Load;
  for (int r = 1; r <= n; ++r) {
    double ku = 0, size = std::fabs(load[At(r)]);
    auto add = [&](double term) {
      ku += term;
      size += std::fabs(term);
    };
    for (int c = 1; c <= kBandWidth && r + c - 1 <= n; ++c) add(band(r, c) * u[At(r + c - 1)]);
    for (int c = 2; c <= kBandWidth && r - c + 1 >= 1; ++c) add(band(r - c + 1, c) * u[At(r - c + 1)]);
    // What is left of the terms' rounding is no residual (a tolerance of 0
    // asks for exact springs, not for exact arithmetic).
    if (!(std::fabs(ku - load[At(r)]) > kRounding * size)) continue;
    const double residual = (ku - load[At(r)]) / ResidualArea(model.WallNodes[At((r + 1) / 2)], r);
    if (std::isfinite(residual)) RaiseMaxChange(error, static_cast<float>(residual));
  }
}

// How far a spring's pressure at the net displacement d lies from its law.
//
// A yielded spring's law is the elastic pressure from P_0 clamped to the
// limits, to which the yielded spring adds its residual MinSoilSpring x d
// (the engine's yielded spring acts from zero displacement, so at the edge
// of the elastic range the law steps by that much, and either side of the
// step holds). An elastic spring is judged as the update judges it: within
// its elastic range it holds, whatever pressure it started from (the
// excavation side of a Peck or table model starts unloaded); past a limit
// its pressure must be that limit's.
double LawDistance(SoilSide side, const SpringLimits& limits, SpringState state, float d,
                   float minSoilSpring) {
  const double sign = side == SoilSide::Retained ? 1.0 : -1.0;
  const double acting = state.Pacted + sign * state.Spring * d;
  const double residual = sign * minSoilSpring * d;
  auto distanceTo = [&](double law) {
    const double lo = std::min(law, law + residual), hi = std::max(law, law + residual);
    return acting - std::clamp(acting, lo, hi);
  };
  if (state.Spring == minSoilSpring && minSoilSpring != limits.SpringInit) {
    double law = limits.AtRest + sign * limits.SpringInit * d;
    law = std::min<double>(std::max<double>(law, limits.Lower), limits.Upper);
    return distanceTo(law);
  }
  const SpringTrial t = UpdateSoilSpring(side, limits, state, d, minSoilSpring);
  if (t.State.Spring == state.Spring && t.State.Pacted == state.Pacted) return 0;
  if (state.Spring == limits.SpringInit && t.State.Spring == minSoilSpring) {
    return distanceTo(t.State.Pacted);
  }
  return t.Change;
}

// A spring on the vertical segment of the law at a support's node
// (springs.h) lies off its law by the elastic modulus times its distance
// from the edge's displacement.
float JumpGap(SoilSide side, const SpringLimits& limits, int segment, float d) {
  const double gap = static_cast<double>(limits.SpringInit) * (d - SpringEdgeDisp(side, limits, segment > 0));
  // The edge itself is single precision.
  const double rounding = 1e-6 * (std::fabs(limits.Upper) + std::fabs(limits.Lower) + std::fabs(limits.AtRest));
  return std::fabs(gap) <= rounding ? 0.0f : static_cast<float>(gap);
}

template <typename Side>
void CheckSide(SoilSide side, const Side& s, float lower, int node, bool atSupport, float minSoilSpring,
               float tolerance, StepSolutionCheck& check) {
  // The updates leave the excavation side at d = 0 as it is.
  if (side == SoilSide::Excavation && s.NetDisp == 0) return;
  const SpringLimits limits{lower, s.Po, s.Pp, s.SpringInit};
  const int segment = atSupport ? JumpSegment(side, limits, {s.Spring, s.Pacted}, s.NetDisp, minSoilSpring) : 0;
  const bool blend = !atSupport && IsBlend(limits, {s.Spring, s.Pacted}, minSoilSpring);
  const float distance = segment != 0 ? JumpGap(side, limits, segment, s.NetDisp)
                         : blend      ? BlendGap(side, limits, {s.Spring, s.Pacted}, s.NetDisp, minSoilSpring)
                                      : SpringLawGap(side, limits, {s.Spring, s.Pacted}, s.NetDisp, minSoilSpring);
  const double sign = side == SoilSide::Retained ? 1.0 : -1.0;
  const double acting = s.Pacted + sign * s.Spring * s.NetDisp;
  const double gap = distance;
  RaiseMaxChange(check.Error, distance);
  if (std::fabs(distance) > tolerance) {
    check.Springs.push_back({side, node, static_cast<float>(acting),
                             static_cast<float>(acting - gap), distance});
  }
}

}  // namespace

float SpringLawGap(SoilSide side, const SpringLimits& limits, SpringState state, float netDisp,
                   float minSoilSpring) {
  const double sign = side == SoilSide::Retained ? 1.0 : -1.0;
  const double acting = state.Pacted + sign * state.Spring * netDisp;
  const double gap = LawDistance(side, limits, state, netDisp, minSoilSpring);
  // The law in double against the update's single-precision edges.
  if (std::fabs(gap) <= 1e-6 * (std::fabs(acting) + std::fabs(acting - gap))) return 0;
  return static_cast<float>(gap);
}

double ResidualArea(const WallNode& node, int equation) {
  double area = node.SpringArea > 0 ? node.SpringArea : (node.TribLength > 0 ? node.TribLength : 1.0);
  if (equation % 2 == 0) area *= node.TribLength > 0 ? node.TribLength : 1.0;
  return area;
}

bool StepSolutionCheck::Holds(float tolerance) const { return std::fabs(Error) <= tolerance; }

StepSolutionCheck CheckStepSolution(const RunModel& model, const SolverArrays& arrays,
                                    float tolerance, TextWriter* trace, float step) {
  StepSolutionCheck check;
  const int nodes = model.Counts.NodeCount;
  const std::vector<int> acting = ActingSupportAtNode(model);
  // The springs the updates visit, judged by their law at the final net
  // displacements.
  for (int i = 1; i <= nodes; ++i) {
    const ActiveSideNode& a = model.ActiveSideNodes[At(i)];
    if (a.Spring == 0 || a.SpringInit == 0) continue;
    CheckSide(SoilSide::Retained, a, a.PaLimit, i, acting[At(i)] != 0, model.MinSoilSpring, tolerance, check);
  }
  const float excavation = model.Excavation.ExcavationDepth;
  for (int i = 1; i <= nodes; ++i) {
    const PassiveSideNode& p = model.PassiveSideNodes[At(i)];
    if (model.WallNodes[At(i)].Depth < excavation) continue;
    if (p.Spring == 0 || p.SpringInit == 0) continue;
    CheckSide(SoilSide::Excavation, p, p.Pa, i, acting[At(i)] != 0, model.MinSoilSpring, tolerance, check);
  }
  // The hinges, by the final moments: any overstress counts; an element
  // the solution was made softer than its section while its moment lies
  // below the yield moment breaks the rule by that shortfall.
  for (int k = 1; k <= nodes - 1; ++k) {
    const ElementResult& e = model.ElementResults[At(k)];
    if (!(e.YieldMoment > 0)) continue;
    const float top = std::fabs(e.MomentTop), bottom = std::fabs(e.MomentBottom);
    const float moment = top > bottom ? top : bottom;
    if (moment > e.YieldMoment) {
      RaiseMaxChange(check.Error, moment - e.YieldMoment);
      continue;
    }
    const float used = static_cast<size_t>(k) < arrays.StiffnessInertia.size()
                           ? arrays.StiffnessInertia[static_cast<size_t>(k)]
                           : e.Inertia;
    // The inertia written must be as soft as the one that solved it, no
    // softer: either below the section breaks the rule below the yield
    // moment.
    const float softer = e.Inertia < used ? e.Inertia : used;
    const float gap = HingeRuleGap(e.MomentTop, e.MomentBottom, e.YieldMoment, softer, e.Inertia0, tolerance);
    if (gap < 0) RaiseMaxChange(check.Error, gap);
  }
  // No concentrated moment acts on the wall: the end moments of neighbouring
  // elements meet at every node. Moments that do not are not those of one
  // solution.
  for (int k = 1; k + 1 <= nodes - 1; ++k) {
    const float gap = model.ElementResults[At(k)].MomentBottom - model.ElementResults[At(k + 1)].MomentTop;
    if (std::fabs(gap) > tolerance) RaiseMaxChange(check.Error, gap);
  }
  RaiseEquilibrium(model, arrays, check.Error);

  if (trace && !check.Holds(tolerance)) {
    trace->WriteLine("");
    trace->WriteLine(" Step = " + FmtN(step, 3, 0) + ", Check Of The Final Solution");
    trace->WriteLine(" Side  Node  Net Disp.(mm)  Pressure  Law  Error");
    for (const StepSolutionCheck::SpringFault& f : check.Springs) {
      const bool retained = f.Side == SoilSide::Retained;
      const float d = retained ? model.ActiveSideNodes[At(f.Node)].NetDisp
                               : model.PassiveSideNodes[At(f.Node)].NetDisp;
      trace->WriteLine(std::string(retained ? " Act." : " Pas.") + FmtN(f.Node, 5, 0) +
                       FmtN(1000 * d, 9, 2) + FmtN(f.Pressure, 7, 2) + FmtN(f.Law, 7, 2) +
                       FmtN(f.Distance, 7, 2));
    }
    trace->WriteLine(" Final Solution Error = " + FmtN(check.Error, 5, 3));
  }
  return check;
}

}  // namespace kadon

// Physical checks of a converged step, read from the run's tables: force
// and moment equilibrium of the lumped net pressures with the supports, and
// the limit state of every soil spring.
#ifndef KADON_TESTS_RUNNER_ENGINE_STEPCHECKS_H
#define KADON_TESTS_RUNNER_ENGINE_STEPCHECKS_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runner/engine/frame.h"
#include "tests/runner/engine/wallmodel.h"

namespace kadon::testing {

// Net pressure before the display clamp, the water and other pressure of
// both sides added: FP of the node (a push towards the excavation).
inline double UnclampedNetPressure(const RunModel& m, int i, bool supportReplacesSoil) {
  const ActiveSideNode& a = m.ActiveSideNodes[At(i)];
  const PassiveSideNode& p = m.PassiveSideNodes[At(i)];
  const double area = m.WallNodes[At(i)].SpringArea;
  double net = static_cast<double>(a.Pacted) - p.Pacted;
  if (!supportReplacesSoil) net -= (a.SpringReaction + p.SpringReaction) / area;
  return net + a.Water + a.Other - p.Water - p.Other;
}

// r^T K x over the symmetric band K held as its upper band.
inline double BandModeProduct(const StiffnessBand& k, const LoadVector& x, const std::vector<double>& r) {
  const int n = k.Equations();
  double s = 0;
  for (int row = 1; row <= n; ++row) {
    for (int col = 1; col <= kBandWidth; ++col) {
      const int j = row + col - 1;
      if (j > n) break;
      const double kij = k(row, col);
      s += r[At(row)] * kij * x[At(j)];
      if (col > 1) s += r[At(j)] * kij * x[At(row)];
    }
  }
  return s;
}

// How far a yielded spring's pressure lies from its law at the net
// displacement d: the elastic pressure from Po clamped to the limits, plus
// the residual spring's MinSoilSpring x d that the yielded spring adds
// (sign +1 for the retained side, -1 for the excavation side, whose
// pressure falls as the wall moves away from it).
inline double YieldedSpringGap(double sign, double lower, double po, double upper, double k0,
                               double kMin, double pacted, double d) {
  const double acting = pacted + sign * kMin * d;
  const double law = std::min(std::max(po + sign * k0 * d, lower), upper);
  const double lo = std::min(law, law + sign * kMin * d), hi = std::max(law, law + sign * kMin * d);
  return acting < lo ? lo - acting : acting > hi ? acting - hi : 0.0;
}

// Force and moment equilibrium of the converged step with the lumped net
// pressures, and the limit state of every spring: an elastic spring within
// its limits, a yielded one at the limit that its displacement has reached
// (not the one it reached first when the wall has since moved past the
// other).
//
// The element stiffness values are single precision, so a rigid rotation
// of the wall does not leave the kept stiffness exactly free of force: the
// external forces balance to r^T K x, K the kept element stiffness, x the
// solution and r the rigid translation or rotation, to rounding.
//
// A relaxed solution is in equilibrium only to the iteration's tolerance:
// with `toTolerance` the forces may miss by the tolerance over the wall's
// face (and the moments by its moment).
inline void CheckConvergedStep(const RunModel& m, const SolverArrays& arrays,
                               bool toTolerance = false) {
  const int n = m.Counts.NodeCount;
  const double zn = m.WallNodes[At(n)].Depth;
  const std::vector<int> acting = ActingSupportAtNode(m);
  double soil = 0, soilMoment = 0, supports = 0, supportMoment = 0;
  double forceScale = 0, scale = 0;  // the size of the forces and moments that cancel
  double face = 0, faceMoment = 0;   // the wall's face and its moment about the toe
  for (int i = 1; i <= n; ++i) {
    const double z = m.WallNodes[At(i)].Depth;
    face += m.WallNodes[At(i)].SpringArea;
    faceMoment += m.WallNodes[At(i)].SpringArea * (zn - z);
    const double f = UnclampedNetPressure(m, i, acting[At(i)] != 0) * m.WallNodes[At(i)].SpringArea;
    soil += f;
    soilMoment += f * (zn - z);
    forceScale += std::fabs(f);
    scale += std::fabs(f * (zn - z));
  }
  auto support = [&](double f, int node) {
    supports += f;
    supportMoment += f * (zn - m.WallNodes[At(node)].Depth);
  };
  for (const StrutSupport& s : m.StrutSupports) {
    if (s.State == 1) support(s.Force, s.Node);
    if (s.State == 2) support(s.Pini, s.Node);  // pushes with its pre-load
  }
  for (const AnchorSupport& a : m.AnchorSupports) {
    if (a.State == 1) support(a.Force, a.Node);
  }
  for (int i = 1; i <= n; ++i) {
    const WallNode& w = m.WallNodes[At(i)];
    if (w.SlabFlag != 1) continue;
    // The slab is stiff: its force from the solution in double, as the
    // load vector holds it (the node keeps its displacement in single).
    support(w.SlabPreload + static_cast<double>(w.SlabSpring) * (w.RefDispExtra - arrays.Load[At(2 * i - 1)]), i);
  }
  const double penalty = kBottomPenalty * UnitFactor(m);
  if (m.BottomCondition != 0) supports -= penalty * arrays.Load[At(2 * n - 1)];
  double lumping = 0;  // exact moment of the linear element loads less their lumping
  for (int k = 1; k < n; ++k) {
    const double l = m.WallNodes[At(k + 1)].Depth - m.WallNodes[At(k)].Depth;
    lumping += l * l * (LoadIntensity(m, k) - LoadIntensity(m, k + 1)) / 6;
  }
  if (m.BottomCondition == 2) supportMoment += penalty * arrays.Load[At(2 * n)];

  std::vector<double> translation(At(2 * n) + 1, 0.0), rotation(At(2 * n) + 1, 0.0);
  for (int i = 1; i <= n; ++i) {
    translation[At(2 * i - 1)] = 1;
    rotation[At(2 * i - 1)] = m.WallNodes[At(i)].Depth - zn;
    rotation[At(2 * i)] = 1;
  }
  const double forceResidual = BandModeProduct(arrays.Stiffness, arrays.Load, translation);
  const double momentResidual = BandModeProduct(arrays.Stiffness, arrays.Load, rotation);
  // The reported reactions and forces are single precision.
  const float tol = m.Iteration.Tolerance;
  const double slack = toTolerance ? tol * face : 0, momentSlack = toTolerance ? tol * faceMoment : 0;
  EXPECT_NEAR(supports - soil, forceResidual, 1e-5 * (1 + forceScale) + slack);
  EXPECT_NEAR(soilMoment - supportMoment - lumping, momentResidual, 1e-5 * (1 + scale) + momentSlack);

  // At a support's node the wall meets the soil's acting pressure alone,
  // and the law jumps from the elastic pressure to the limit at the edge of
  // the elastic range: a spring held at the edge's displacement (within
  // the tolerance over its modulus) with a pressure between the two sides
  // of the jump is in its law. Away from supports the jump is the yielded
  // spring's residual MinSoilSpring x d: a yielded spring held at an edge
  // may act from a pressure between its limit and that less the residual
  // (its law is then checked as any yielded spring's).
  // The edge of the elastic range nearer the net displacement (upper:
  // towards the passive limit), the spring held there within the tolerance
  // over its modulus.
  struct Edge {
    double Disp;
    bool Upper;
  };
  const auto heldAtEdge = [&](double netDisp, double lower, double po, double upper, double k0, double sign) {
    const double upperEdge = sign * (upper - po) / k0, lowerEdge = -sign * (po - lower) / k0;
    const bool atUpper = std::fabs(netDisp - upperEdge) < std::fabs(netDisp - lowerEdge);
    const Edge edge{atUpper ? upperEdge : lowerEdge, atUpper};
    EXPECT_LE(std::fabs(netDisp - edge.Disp) * k0, tol * 1.001 + 1e-5);
    return edge;
  };
  const auto onJump = [&](double netDisp, double pacted, double spring, double lower, double po, double upper,
                          double k0, double sign) {
    if (spring != m.MinSoilSpring || !(pacted > lower && pacted < upper)) return false;
    heldAtEdge(netDisp, lower, po, upper, k0, sign);
    return true;
  };
  // Away from supports the two sides of a jump also spread the pressure
  // differently; a spring may be held at an edge in a blend of the two
  // states (a modulus between its own and the residual one): it must lie
  // within the tolerance over its modulus of an edge, with a pressure
  // within the tolerance of the jump's range there.
  const auto onBlend = [&](double netDisp, double pacted, double spring, double lower, double po, double upper,
                           double k0, double sign) {
    if (!(spring > std::min<double>(k0, m.MinSoilSpring) && spring < std::max<double>(k0, m.MinSoilSpring))) {
      return false;
    }
    const Edge edge = heldAtEdge(netDisp, lower, po, upper, k0, sign);
    const double limit = edge.Upper ? upper : lower;
    const double pressure = pacted + sign * spring * netDisp;
    const double yielded = limit + sign * m.MinSoilSpring * edge.Disp;
    EXPECT_GE(pressure, std::min(limit, yielded) - tol * 1.001);
    EXPECT_LE(pressure, std::max(limit, yielded) + tol * 1.001);
    return true;
  };
  for (int i = 1; i <= n; ++i) {
    const ActiveSideNode& a = m.ActiveSideNodes[At(i)];
    EXPECT_GE(a.Po, a.PaLimit) << i;
    EXPECT_GE(a.Pp, a.Po) << i;
    if (acting[At(i)] != 0 && onJump(a.NetDisp, a.Pacted, a.Spring, a.PaLimit, a.Po, a.Pp, a.SpringInit, 1)) {
      // on the segment of the jump
    } else if (acting[At(i)] == 0 && onBlend(a.NetDisp, a.Pacted, a.Spring, a.PaLimit, a.Po, a.Pp, a.SpringInit, 1)) {
      // on the blend of the jump
    } else if (a.Spring == a.SpringInit) {
      EXPECT_EQ(a.Pacted, a.Po) << i;
      // Past an edge the law jumps by the residual spring's MinSoilSpring x d:
      // a pressure within that jump is in the law.
      const double jump = static_cast<double>(m.MinSoilSpring) * a.NetDisp;
      const double soilPressure = a.Po + static_cast<double>(a.SpringInit) * a.NetDisp;
      EXPECT_GE(soilPressure, a.PaLimit + std::min(0.0, jump) - tol * 1.001) << i;
      EXPECT_LE(soilPressure, a.Pp + std::max(0.0, jump) + tol * 1.001) << i;
    } else {
      EXPECT_EQ(a.Spring, m.MinSoilSpring) << i;
      EXPECT_TRUE(a.Pacted == a.PaLimit || a.Pacted == a.Pp ||
                  onJump(a.NetDisp, a.Pacted, a.Spring, a.PaLimit, a.Po, a.Pp, a.SpringInit, 1))
          << i;
      EXPECT_LE(YieldedSpringGap(1, a.PaLimit, a.Po, a.Pp, a.SpringInit, m.MinSoilSpring,
                                 a.Pacted, a.NetDisp),
                tol * 1.001 + 1e-5)
          << i;
    }
    const PassiveSideNode& p = m.PassiveSideNodes[At(i)];
    if (m.WallNodes[At(i)].Depth < m.Excavation.ExcavationDepth) continue;
    // The excavation side starts the iteration at Po under the Rankine and
    // Coulomb model; under the Peck and earth-table models it may also start
    // unloaded (walls built directly in the tables keep Po).
    if (acting[At(i)] != 0 && onJump(p.NetDisp, p.Pacted, p.Spring, p.Pa, p.Po, p.Pp, p.SpringInit, -1)) {
      continue;
    }
    if (acting[At(i)] == 0 && onBlend(p.NetDisp, p.Pacted, p.Spring, p.Pa, p.Po, p.Pp, p.SpringInit, -1)) {
      continue;
    }
    if (p.Spring == p.SpringInit) {
      EXPECT_TRUE(p.Pacted == p.Po || (m.Pressure.InForce != 1 && p.Pacted == 0)) << i;
      const double jump = -static_cast<double>(m.MinSoilSpring) * p.NetDisp;
      const double soilPressure = p.Pacted - static_cast<double>(p.SpringInit) * p.NetDisp;
      EXPECT_GE(soilPressure, p.Pa + std::min(0.0, jump) - tol * 1.001) << i;
      EXPECT_LE(soilPressure, p.Pp + std::max(0.0, jump) + tol * 1.001) << i;
    } else {
      EXPECT_EQ(p.Spring, m.MinSoilSpring) << i;
      EXPECT_TRUE(p.Pacted == p.Pa || p.Pacted == p.Pp ||
                  onJump(p.NetDisp, p.Pacted, p.Spring, p.Pa, p.Po, p.Pp, p.SpringInit, -1))
          << i;
      EXPECT_LE(YieldedSpringGap(-1, p.Pa, p.Po, p.Pp, p.SpringInit, m.MinSoilSpring, p.Pacted,
                                 p.NetDisp),
                tol * 1.001 + 1e-5)
          << i;
    }
  }
}

}  // namespace kadon::testing

#endif  // KADON_TESTS_RUNNER_ENGINE_STEPCHECKS_H

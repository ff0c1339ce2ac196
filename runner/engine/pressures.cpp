#include "runner/engine/pressures.h"

#include <cstddef>

#include "common/genSub.h"
#include "common/numtext.h"
#include "common/textutil.h"
#include "runner/state/listing.h"
#include "runner/state/nodesoils.h"

namespace kadon {

namespace {

// Rankine/Coulomb active and passive pressures with cohesion.
float ActivePressure(double sigma, double ka, double c) {
  return static_cast<float>(sigma * ka - 2 * c * SafeSqrt(ka));
}
float PassivePressure(double sigma, double kp, double c) {
  return static_cast<float>(sigma * kp + 2 * c * SafeSqrt(kp));
}

// The limit rules of the retained side, the same for every model.
void ApplyLimitRules(ActiveSideNode& a, float depth, const RunModel& m) {
  if (a.PaLimit < m.MinActiveFactor) a.PaLimit = m.MinActiveFactor;
  const ExcavationState& ex = m.Excavation;
  if (depth >= ex.PreviousExcavationDepth && depth < ex.ExcavationDepth) {
    a.PaLimit = (1 - m.ArchingActiveRatio) * a.PaLimit;  // arching in the excavated slice
  }
  if (a.Po < a.PaLimit) a.Po = a.PaLimit + kPressureMargin;
  if (a.Pp < a.Po) a.Pp = a.Po + kPressureMargin;
  a.Pacted = a.Po;  // every step's iteration starts at rest
}

void RankinePressures(RunModel& m, int n) {
  const PressureModel& pm = m.Pressure;
  for (int i = 1; i <= n; ++i) {
    ActiveSideNode& a = m.ActiveSideNodes[At(i)];
    const double sigma = static_cast<double>(a.Overburden) + a.Surcharge;
    a.Pa = ActivePressure(sigma, a.Ka, a.Cohesion);
    a.Po = static_cast<float>(sigma * a.K0);
    a.Pp = PassivePressure(sigma, a.Kp, a.Cohesion);
    a.PaLimit = pm.PaFactor * a.Pa + pm.PoFactor * a.Po;
    ApplyLimitRules(a, m.WallNodes[At(i)].Depth, m);
  }
}

// The apparent-pressure diagram at depth z: rises to full height at u,
// stays full to l, falls to 0 at h.
double DiagramShare(double z, double u, double l, double h) {
  if (z < u && u > 0) return z / u;
  if (z <= l) return 1;
  if (z <= h) return (h - z) / (h - l);
  return 0;
}

bool PeckPressures(RunContext& ctx, int n, float wallSideLevel) {
  const PeckSettings& pk = ctx.Peck;
  const float excavation = ctx.Excavation.ExcavationDepth;
  const double h = static_cast<double>(excavation) + pk.DepthBelow;
  const double u = pk.UpperFraction * h;
  const double l = (1 - static_cast<double>(pk.LowerFraction)) * h;

  // PECK and PECK1 without rth take the vertical stress at the excavation
  // level, on the first node at or below it.
  double rth = pk.Rth;
  if (pk.PeckType != 3 && rth == 0) {
    int k = 1;
    while (k <= n && ctx.WallNodes[At(k)].Depth < excavation) ++k;
    if (k > n) {
      return RefuseRun(ctx, "PECK DATA : NO NODE AT OR BELOW THE EXCAVATION LEVEL " + FmtN(excavation, 3, 2) +
                                " m TO TAKE rth FROM; GIVE rth");
    }
    rth = ctx.ActiveSideNodes[At(k)].Overburden;
  }

  for (int i = 1; i <= n; ++i) {
    ActiveSideNode& a = ctx.ActiveSideNodes[At(i)];
    const double z = ctx.WallNodes[At(i)].Depth;
    double nodeRth = rth;
    if (pk.PeckType == 3 && pk.Rth == 0) {
      // PECK2 without rth: the weight of the excavated height of the
      // profile's own soil (fills are not consulted).
      const SoilProp& soil = SoilNumbered(ctx, LayerOfNode(ctx, i).ActiveSoil);
      nodeRth = static_cast<double>(excavation) * UnitWeight(soil, static_cast<float>(z), wallSideLevel);
    }
    double peak = 0;
    double surcharge = 0;
    if (pk.PeckType == 2) {
      peak = static_cast<double>(pk.Peck1Coefficient) * nodeRth;
      surcharge = static_cast<double>(pk.Peck1Coefficient) * a.Surcharge;
    } else {
      peak = static_cast<double>(pk.PeckCoefficient) * a.Ka * nodeRth;
      surcharge = static_cast<double>(pk.PeckCoefficient) * a.Surcharge * a.Ka;
    }
    a.Pa = static_cast<float>(surcharge + peak * DiagramShare(z, u, l, h));
    a.Po = a.Pa + kPressureMargin;
    a.PaLimit = a.Pa;
    const double sigma = static_cast<double>(a.Overburden) + a.Surcharge;
    a.Pp = PassivePressure(sigma, a.Kp, a.Cohesion);
    ApplyLimitRules(a, static_cast<float>(z), ctx);
  }
  return true;
}

void EarthTablePressures(RunModel& m, int n) {
  const EarthTable& t = m.Earth;
  const int count =
      t.Count < static_cast<int>(t.Points.size()) ? t.Count : static_cast<int>(t.Points.size()) - 1;
  for (int i = 1; i <= n; ++i) m.ActiveSideNodes[At(i)].Pa = 0;

  for (int i = 1; i <= n; ++i) {
    ActiveSideNode& a = m.ActiveSideNodes[At(i)];
    const float z = m.WallNodes[At(i)].Depth;
    int k = 1;
    while (k <= count && t.Points[At(k)].Depth <= z) ++k;
    if (k > count) break;  // at or below the last point: no pressure here or deeper
    if (k == 1) continue;  // above the first point
    const EarthPoint& p0 = t.Points[At(k - 1)];
    const EarthPoint& p1 = t.Points[At(k)];
    // p0.Depth <= z < p1.Depth, so the span is never zero.
    const double share = (static_cast<double>(z) - p0.Depth) / (static_cast<double>(p1.Depth) - p0.Depth);
    a.Pa = static_cast<float>(p0.Pressure + (static_cast<double>(p1.Pressure) - p0.Pressure) * share +
                              static_cast<double>(a.Surcharge) * a.Ka);
  }

  for (int i = 1; i <= n; ++i) {
    ActiveSideNode& a = m.ActiveSideNodes[At(i)];
    a.Po = a.Pa + kPressureMargin;
    const double sigma = static_cast<double>(a.Overburden) + a.Surcharge;
    a.Pp = PassivePressure(sigma, a.Kp, a.Cohesion);
    a.PaLimit = a.Pa;
    ApplyLimitRules(a, m.WallNodes[At(i)].Depth, m);
  }
}

}  // namespace

bool ComputeEarthPressures(RunContext& ctx, float wallSideLevel) {
  const int n = NodesInTables(ctx);
  if (ctx.Pressure.InForce == 1) {
    RankinePressures(ctx, n);
  } else if (ctx.Peck.PeckType >= 1 && ctx.Peck.PeckType <= 3) {
    return PeckPressures(ctx, n, wallSideLevel);
  } else {
    EarthTablePressures(ctx, n);
  }
  return true;
}

void ComputePassivePressures(RunModel& m) {
  const int n = NodesInTables(m);
  const float excavation = m.Excavation.ExcavationDepth;
  const bool loaded = m.Pressure.InForce == 1;
  for (int i = 1; i <= n; ++i) {
    PassiveSideNode& p = m.PassiveSideNodes[At(i)];
    const WallNode& w = m.WallNodes[At(i)];
    if (w.Depth < excavation) {
      p.Pa = p.Po = p.Pp = p.Pacted = 0;
      continue;
    }
    const double sigma = static_cast<double>(p.Overburden) + p.Surcharge;
    p.Pa = ActivePressure(sigma, p.Ka, p.Cohesion);
    p.Pp = w.WidthRatio * PassivePressure(sigma, p.Kp, p.Cohesion);
    p.Po = static_cast<float>(sigma * p.K0);
    if (p.Pa < m.MinActiveFactor) p.Pa = m.MinActiveFactor;
    if (p.Po < p.Pa) p.Po = p.Pa + kPressureMargin;
    if (p.Pp < p.Po) p.Pp = p.Po + kPressureMargin;
    p.Pacted = loaded ? p.Po : 0;
  }
}

void SetWaterPressures(RunModel& m) {
  const int n = NodesInTables(m);
  const WaterTable& wt = m.WaterDiagram;
  const GroundWater& gw = m.Gwl;
  float y1 = 0, w1 = 0, y2 = 0, w2 = 0, y3 = 0, w3 = 0;
  bool excavationSide = false;
  if (wt.Given == 1) {
    y1 = wt.Y1, w1 = wt.W1, y2 = wt.Y2, w2 = wt.W2, y3 = wt.Y3, w3 = wt.W3;
    if (w1 < 0 || w2 < 0) {
      w1 = -w1, w2 = -w2, w3 = -w3;
      excavationSide = true;
    }
  } else {
    // The net hydrostatic pressure between the two levels.
    y1 = gw.WallSideLevel;
    y2 = gw.ExcavationSideLevel;
    y3 = LastNodeDepth(m);
    w1 = 0;
    w2 = w3 = gw.WaterUnitWeight * (y2 - y1);
  }

  for (int i = 1; i <= n; ++i) {
    m.ActiveSideNodes[At(i)].Water = 0;
    m.PassiveSideNodes[At(i)].Water = 0;
  }
  auto put = [&](int i, double value) {
    if (excavationSide) {
      m.PassiveSideNodes[At(i)].Water = static_cast<float>(value);
    } else {
      m.ActiveSideNodes[At(i)].Water = static_cast<float>(value);
    }
  };
  // Linear between (ya, wa) and (yb, wb) for the nodes strictly below ya
  // down to yb. A node takes a value only when d > 0 and d <= yb - ya, so
  // the division is never by zero.
  auto segment = [&](float ya, float wa, float yb, float wb) {
    const double span = static_cast<double>(yb) - ya;
    for (int i = 1; i <= n; ++i) {
      const double d = static_cast<double>(m.WallNodes[At(i)].Depth) - ya;
      if (d > span) break;
      if (d > 0) put(i, wa + (static_cast<double>(wb) - wa) * d / span);
    }
  };
  segment(y1, w1, y2, w2);
  segment(y2, w2, y3, w3);
}

}  // namespace kadon

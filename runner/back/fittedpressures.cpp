/*
 * Computes the earth pressures with each node's coefficients scaled by how far the fit moved its
 * layer, then gives the nodes back their own coefficients.
 */
#include "runner/back/fittedpressures.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "common/textutil.h"
#include "runner/engine/pressures.h"
#include "runner/state/nodesoils.h"

namespace kadon {

namespace {

double Ratio(float fitted, float recorded) {
  const double f = static_cast<double>(fitted) / recorded;
  // Falls back to 1, leaving the coefficient as it is, when the recorded value is not positive or
  // the ratio is not finite and positive; 0.30 fitted over 0.25 recorded gives 1.2.
  return std::isfinite(f) && f > 0 && recorded > 0 ? f : 1.0;
}

// A node's own coefficients of both sides.
struct OwnCoefficients {
  float ActiveKa, ActiveKp, PassiveKa, PassiveKp;
};

}  // namespace

LayerFactors FittedFactors(const LayerParamTable& layers, int column, int row) {
  const LayerParam& r = layers.At(column, row);
  return LayerFactors{Ratio(r.Ka, r.KaOrg), Ratio(r.Kp, r.KpOrg)};
}

bool ComputeFittedPressures(RunContext& ctx, const LayerParamTable& layers) {
  const int n = NodesInTables(ctx);
  const int kStar = ctx.Counts.StepCount + 1;
  const int fillRow = ctx.Counts.ProfileCount + 1;
  // Reused from pass to pass: a back analysis runs thousands of steps.
  thread_local std::vector<OwnCoefficients> own;
  own.resize(At(n) + 1);
  for (int i = 1; i <= n; ++i) {
    const WallNode& w = ctx.WallNodes[At(i)];
    ActiveSideNode& a = ctx.ActiveSideNodes[At(i)];
    PassiveSideNode& p = ctx.PassiveSideNodes[At(i)];
    own[At(i)] = {a.Ka, a.Kp, p.Ka, p.Kp};
    // A side with its own soil set reads the row after the last profile; otherwise the node's
    // profile row is read.
    const LayerFactors fa = FittedFactors(layers, kStar, w.ActiveSoil != 0 ? fillRow : w.Profile);
    const LayerFactors fp = FittedFactors(layers, kStar, w.PassiveSoil != 0 ? fillRow : w.Profile);
    a.Ka = static_cast<float>(a.Ka * fa.Ka);
    a.Kp = static_cast<float>(a.Kp * fa.Kp);
    p.Ka = static_cast<float>(p.Ka * fp.Ka);
    p.Kp = static_cast<float>(p.Kp * fp.Kp);
  }
  const bool ok = ComputeEarthPressures(ctx, ctx.Gwl.WallSideLevel);
  // Passive pressures are computed only after the earth pressures succeed.
  if (ok) ComputePassivePressures(ctx);
  // Restored whether or not the computation succeeded, so the next pass scales the nodes' own
  // values and not values already scaled.
  for (int i = 1; i <= n; ++i) {
    const OwnCoefficients& o = own[At(i)];
    ctx.ActiveSideNodes[At(i)].Ka = o.ActiveKa;
    ctx.ActiveSideNodes[At(i)].Kp = o.ActiveKp;
    ctx.PassiveSideNodes[At(i)].Ka = o.PassiveKa;
    ctx.PassiveSideNodes[At(i)].Kp = o.PassiveKp;
  }
  return ok;
}

}  // namespace kadon

/*
 * Turns one re-run step into the objective value that MINLO reads from args.OBJ. BoundMovePenalty
 * looks at each design variable in VariableCode and measures how far its value moved towards a
 * bound, using the current column for the weights. EvalObjective then either scores an unconverged
 * step from the group's worst mean, or adds the step's squared misfits to the running mean kept in
 * GroupScore. MoveRatio is the only shared arithmetic.
 */
#include "runner/back/objective.h"

#include "runner/back/comparedreadings.h"

#include <algorithm>
#include <cmath>

namespace kadon {

namespace {

// The share of the way from A towards the limit in the direction of B that
// B moved: 0 when B = A, 1 at the limit, above 1 beyond it; 1 when there is
// no room towards the limit.
double MoveRatio(double a, double b, double up, double lo) {
  // Example: a 0.3, b 0.4, up 0.5 gives num 0.2, den 0.1 and a ratio of 0.5. When b equals a, the
  // else branch gives den 0 and a ratio of 0, unless a already sits on lo.
  double num = 0, den = 0;
  if (b > a) {
    num = up - a;
    den = b - a;
  } else {
    num = a - lo;
    den = a - b;
  }
  return num <= 0 ? 1.0 : den / num;
}

}  // namespace

double BoundMovePenalty(const RunModel& model, const MinloArgs& args,
                        const LayerParamTable& layers, const SupportParamTable& supports) {
  const int n = model.Counts.StepCount;
  const int s = static_cast<int>(model.Counts.CurrentStep);
  double sum = 0;
  int terms = 0;
  // Capping NDV at 50 keeps k inside the 51-entry X, XU, XL and VariableCode arrays.
  const int ndv = std::min<int>(args.NDV, kMaxDesignVariables);
  for (int k = 1; k <= ndv; ++k) {
    const int32_t code = args.VariableCode[k];
    if (IsLayerCode(code)) {
      const int L = LayerOfCode(code);
      const double weight = layers.At(n + 1, L).Penalty;
      const LayerParam& at = layers.At(s, L);
      const LayerParam& next = layers.At(s + 1, L);
      // The passive term compares Kp at this step with Kp at the next step, between the same
      // bounds 5 KpOrg and 1 that VariablesToTables uses to clamp Kp.
      const double passive = MoveRatio(at.Kp, next.Kp, 5.0 * next.KpOrg, 1.0);
      const double active = MoveRatio(at.Ka, args.X[k], args.XU[k], args.XL[k]);
      sum += weight * std::pow(passive, 1.5) + weight * std::pow(active, 1.5);
      terms += 2;
    } else {
      const int j = SupportOfCode(code);
      // A creep variable is measured from 0, so R is X over XU or X over XL by its sign. Squaring
      // it makes the term grow faster near the bound than the layer terms with power 1.5.
      const double r = MoveRatio(0, args.X[k], args.XU[k], args.XL[k]);
      sum += supports.At(n + 1, j).Penalty * r * r;
      terms += 1;
    }
  }
  // With no design variables (NDV 0, a refused group) the penalty is 0.
  return terms > 0 ? sum / terms : 0.0;
}

void EvalObjective(const RunModel& model, const MeasuredDisplacementTable& displacements,
                   const MeasuredLoadTable& loads, const LayerParamTable& layers,
                   const SupportParamTable& supports, float lfa, MinloArgs& args,
                   GroupScore& score, bool converged) {
  const double pen = BoundMovePenalty(model, args, layers, supports);
  if (!converged) {
    score.Unconverged = true;
    // Example: worst mean 4 and pen 0.2 give 4 × 2 + 1 = 9. This is larger than the converged form
    // 4 × 1.4 + 0.4 = 6, so a failed step always scores worse.
    args.OBJ = score.Compared
                   ? static_cast<float>(score.WorstObjective * (1 + 5 * pen) + 5 * pen)
                   : kObjectiveCap;
    return;
  }
  const int s = static_cast<int>(model.Counts.CurrentStep);
  double q = 0;
  int k = 0;

  // Displacements, in mm, linear between the nodes around each reading.
  WalkReadings(model, displacements, s, [&](const WallReading& r) {
    const double c = ComputedAtReading(model, r);
    const double m = 1000.0 * r.Value;
    q += (c - m) * (c - m);
    ++k;
  });

  // Support loads of the struts and anchors whose creep is fitted.
  double g = 0;
  const int struts = model.Counts.StrutCount;
  const int anchors = model.Counts.AnchorCount;
  // Slabs are never compared, and the loop also stops at kBackMaxSupports whatever the counts say.
  for (int i = 1; i <= struts + anchors && i <= kBackMaxSupports; ++i) {
    if (!LoadIsCompared(model, loads, &supports, s, i)) continue;
    const float measured = loads[static_cast<size_t>(s)][static_cast<size_t>(i)].load;
    double computed = 0;
    if (i <= struts) {
      // The support vectors are read from index 1, so an index at or past their size is skipped
      // rather than read.
      if (i >= static_cast<int>(model.StrutSupports.size())) continue;
      const StrutSupport& st = model.StrutSupports[static_cast<size_t>(i)];
      computed = static_cast<double>(st.Space) * st.Force;
    } else {
      const int a = i - struts;
      if (a >= static_cast<int>(model.AnchorSupports.size())) continue;
      const AnchorSupport& an = model.AnchorSupports[static_cast<size_t>(a)];
      computed = AnchorAxialForce(static_cast<double>(an.Space) * an.Force, an.Angle);
    }
    g += (measured - computed) * (measured - computed);
    ++k;
  }
  // LFA sets how much one unit of squared load misfit counts against one squared mm of
  // displacement.
  q += static_cast<double>(lfa) * g;

  // A step that compared nothing leaves the score as it was.
  if (k == 0) return;
  // Example: a mean of 2 over 4 terms plus q 12 over k 2 gives (8 + 12) / 6 ≈ 3.33.
  score.GroupObjective =
      (score.GroupObjective * score.GroupTermCount + q) / (score.GroupTermCount + k);
  if (score.GroupObjective > kObjectiveCap) score.GroupObjective = kObjectiveCap;
  score.GroupTermCount += k;
  if (score.GroupObjective > score.WorstObjective) score.WorstObjective = score.GroupObjective;
  score.Compared = true;
  args.OBJ = static_cast<float>(score.GroupObjective * (1 + 2 * pen) + 2 * pen);
}

}  // namespace kadon

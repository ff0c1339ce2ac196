/*
 * Shared helpers of the optimization methods: measuring constraint values, keeping trial points
 * inside the box at the caller's float precision, building finite-difference probes, and keeping
 * the scale factors and stopping counters. The line-search helpers write into ctx.trial, the point
 * that a kEvaluate request hands to the caller. TrialIsStale calls PathPoint twice and restores
 * ctx.trial in between. UpdateScale returns the previous factors, which RescaleConstrained needs
 * to carry stored matrices and move limits over to the new ones.
 */
#include "optimizer/method.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kadon::minlo {

double MaxConstraint(const std::vector<double>& g) {
  // An empty g gives minus infinity, and a +inf entry (how a non-finite G is stored) gives +inf.
  double m = -std::numeric_limits<double>::infinity();
  for (double v : g) m = std::max(m, v);
  return m;
}

double Violation(const std::vector<double>& g) {
  double sum = 0;
  // Only positive entries count: {-1, 0.2, 0.5} gives 0.7.
  for (double v : g) sum += std::max(0.0, v);
  return sum;
}

// Example: lamMax 1.5 gives a price of 4.
double ViolationPrice(const RunState& s) { return 2 * s.lamMax + 1; }

double ToBox(const Context& ctx, int i, double v) {
  v = std::max(v, static_cast<double>(ctx.xl[i]));
  v = std::min(v, static_cast<double>(ctx.xu[i]));
  // Rounding through float makes the stored point equal to what the caller receives in X, so
  // SamePoint compares like with like.
  return static_cast<double>(static_cast<float>(v));
}

void PathPoint(Context& ctx, const std::vector<double>& x, const std::vector<double>& p, double a) {
  ctx.trial.resize(ctx.n);
  for (int i = 0; i < ctx.n; ++i) {
    // A component with no direction keeps x[i] exactly, with no clamp and no float rounding.
    ctx.trial[i] = p[i] == 0 ? x[i] : ToBox(ctx, i, x[i] + a * p[i]);
  }
}

bool SamePoint(const std::vector<double>& a, const std::vector<double>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    // Two doubles that round to the same float count as one design, because the caller only ever
    // sees float X.
    if (static_cast<float>(a[i]) != static_cast<float>(b[i])) return false;
  }
  return true;
}

bool TrialIsStale(RunState& s, Context& ctx, const std::vector<double>& p) {
  return TrialIsStale(s, ctx, p, s.x);
}

bool TrialIsStale(RunState& s, Context& ctx, const std::vector<double>& p,
                  const std::vector<double>& base) {
  PathPoint(ctx, base, p, s.ls.atrial);
  if (SamePoint(ctx.trial, s.x)) return true;
  if (!s.ls.hasBest) return false;
  // Keep the atrial point, build the abest point for the comparison, then restore it, so ctx.trial
  // leaves holding the atrial point.
  const std::vector<double> trial = ctx.trial;
  PathPoint(ctx, base, p, s.ls.abest);
  const bool stale = SamePoint(trial, ctx.trial);
  ctx.trial = trial;
  return stale;
}

double PathEnd(const Context& ctx, const std::vector<double>& x, const std::vector<double>& p) {
  double end = 0;
  for (int i = 0; i < ctx.n; ++i) {
    if (p[i] == 0) continue;
    double bound = p[i] > 0 ? ctx.xu[i] : ctx.xl[i];
    // The step at which variable i reaches the bound it moves toward: x 1, xu 3, p 0.5 gives 4.
    // The largest such step is kept.
    double a = (bound - x[i]) / p[i];
    if (a > end) end = a;
  }
  // A tiny p can overflow the division to infinity; the largest double is returned instead, so the
  // result stays finite.
  return std::isfinite(end) ? end : std::numeric_limits<double>::max();
}

Probe ProbeFor(float xi, float xl, float xu, double fdch, double fdchm) {
  // Example: fdch 0.01 and xi 50 give 0.5; xi 0.001 gives 1e-5, which is raised to fdchm when that
  // is larger.
  double step = fdch * std::fabs(xi);
  if (step < fdchm) step = fdchm;
  if (static_cast<double>(xi) + step > xu) step = -step;
  // A box narrower than the step: probe the side with room, by that room, so
  // that no probe leaves the bounds; a variable with no room at all (equal
  // bounds) is fixed and takes no probe.
  if (step < 0 && static_cast<double>(xi) + step < xl) {
    const double up = static_cast<double>(xu) - xi, down = static_cast<double>(xi) - xl;
    if (!(up > 0) && !(down > 0)) return {xi, 0.0};
    // Example: xl 0, xu 1, xi 0.4, step 2: the step is flipped to -2, which passes xl; up is 0.6
    // and down is 0.4, so the step becomes +0.6.
    step = up >= down ? up : -down;
  }
  float probe = static_cast<float>(xi + step);
  if (probe > xu) probe = xu;
  if (probe < xl) probe = xl;
  // A step below the float spacing near xi rounds back to xi, so the next float in the step's
  // direction is used, unless it leaves the box.
  if (probe == xi) {
    probe = std::nextafter(xi, step > 0 ? INFINITY : -INFINITY);
    if (probe > xu || probe < xl) return {xi, 0.0};
  }
  return {probe, static_cast<double>(probe) - static_cast<double>(xi)};
}

double Difference(double f, double fBase, double step) {
  double gi = std::isfinite(f) ? (f - fBase) / step : 0;
  return std::fabs(gi) >= 1e-10 && std::isfinite(gi) ? gi : 0;
}

bool UpdateScale(RunState& s, const Context& ctx, std::vector<double>& old) {
  old = s.scale;
  const int period = ctx.prm.iscal;
  // With period 3, scaleCount runs 0, 1, 2, 0 and so on: the update is due on the first call and
  // on every third call after it.
  bool due = s.scaleCount == 0 || period <= 0;
  s.scaleCount = period > 0 ? (s.scaleCount + 1) % period : 0;
  if (!due) return false;
  bool changed = false;
  for (int i = 0; i < ctx.n; ++i) {
    double f = 1;
    if (period > 0) {
      double range = static_cast<double>(ctx.xu[i]) - static_cast<double>(ctx.xl[i]);
      // Example: x 0.02 with bounds 0 to 5 gives max(0.02, min(0.5, 1)) = 0.5.
      f = std::max(std::fabs(s.x[i]), std::min(0.1 * range, 1.0));
      if (!(f >= 1e-10) || !std::isfinite(f)) f = 1;
    }
    if (f != s.scale[i]) changed = true;
    s.scale[i] = f;
  }
  return changed;
}

EndReason CountChange(RunState& s, double fPrev, double fNew, double dab, double del, int limit) {
  // The denominator is floored at 1e-10 so that fPrev 0 divides safely. fPrev 10 and fNew 9.99
  // give rel 0.001.
  double rel = 1 - std::fabs(fNew) / std::max(std::fabs(fPrev), 1e-10);
  double abs = std::fabs(fPrev) - std::fabs(fNew);
  s.relCount = std::fabs(rel) <= del ? s.relCount + 1 : 0;
  s.absCount = std::fabs(abs) <= dab ? s.absCount + 1 : 0;
  // The relative count is checked first, so when both counts reach the limit together the relative
  // reason is returned.
  if (s.relCount >= limit) return EndReason::kRelativeChange;
  if (s.absCount >= limit) return EndReason::kAbsoluteChange;
  return EndReason::kNone;
}

void TraceIteration(const RunState& s, const Context& ctx) {
  if (ctx.iprint < 2) return;
  double obj = s.maximise ? -s.f : s.f;
  ctx.trace->Line("  ITERATION" + TraceInt(s.iter, 5) + "   OBJ =" + TraceExp(obj) + "   FUNCTION CALLS =" +
                  TraceInt(s.nFunc, 8));
  if (ctx.iprint < 3) return;
  std::string row = "  X =";
  for (int i = 0; i < ctx.n; ++i) {
    row += TraceExp(s.x[i]);
    if (i % 5 == 4 || i == ctx.n - 1) {
      ctx.trace->Line(row);
      row = "     ";
    }
  }
}

size_t Packed(size_t i, size_t j) {
  // (i, j) and (j, i) map to the same slot. Column j starts at j(j+1)/2, so (1, 2) gives 3 + 1 =
  // 4.
  if (i > j) std::swap(i, j);
  return j * (j + 1) / 2 + i;
}

void RescaleConstrained(RunState& s, int n, const std::vector<double>& old) {
  if (s.kind == static_cast<int32_t>(Kind::kSlp)) {
    // Move limits are in scaled units. A limit of 0.5 with old scale 2 and new scale 4 becomes
    // 0.25, the same change in x.
    for (int i = 0; i < n; ++i) s.moves[i] *= old[i] / s.scale[i];
  }
  if (s.kind == static_cast<int32_t>(Kind::kMmfd) || !s.hReady) return;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i <= j; ++i) {
      // Each element is multiplied by the ratio of new to old factors for its row and its column.
      s.h[Packed(i, j)] *= (s.scale[i] / old[i]) * (s.scale[j] / old[j]);
    }
  }
}

}  // namespace kadon::minlo

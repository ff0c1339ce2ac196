#include "optimizer/unconstrained.h"

#include <algorithm>
#include <cmath>
#include <limits>


namespace kadon::minlo {

namespace {

constexpr double kActiveDistance = 1e-3;
constexpr double kFutileGain = 0.1;
constexpr double kCurvatureFloor = 1e-6;

// s.restart beyond the mirror probes (1 + i while that of variable i is out).
constexpr int32_t kRestartNone = 0;
constexpr int32_t kRestartSearched = -1;  // the restart direction is searched
constexpr int32_t kRestartDue = -2;       // restart once the gradient is in

// What s.blocked holds for a variable in this iteration.
constexpr int32_t kFree = 0;
constexpr int32_t kHeld = 1;      // on its bound, the gradient pointing out
constexpr int32_t kSnapLow = 2;   // near its lower bound, moved onto it by the search
constexpr int32_t kSnapHigh = 3;  // near its upper bound, likewise

bool IsBfgs(const RunState& s) { return s.kind == static_cast<int32_t>(Kind::kBfgs); }

void SetIdentity(RunState& s, int n) {
  std::fill(s.h.begin(), s.h.end(), 0.0);
  for (int i = 0; i < n; ++i) s.h[Packed(i, i)] = 1;
  s.hReady = 0;
}

// The search direction in the caller's variables.
std::vector<double> PathDirection(const RunState& s, int n) {
  std::vector<double> p(n);
  for (int i = 0; i < n; ++i) p[i] = s.d[i] * s.scale[i];
  return p;
}

double ScaledGradient(const RunState& s, int i) { return s.g[i] * s.scale[i]; }

// BFGS update of the inverse-Hessian estimate from the last accepted step.
void UpdateMetric(RunState& s, int n) {
  std::vector<double> sv(n), yv(n), hy(n, 0.0);
  double sy = 0, yy = 0, ss = 0;
  for (int i = 0; i < n; ++i) {
    sv[i] = (s.x[i] - s.xPrev[i]) / s.scale[i];
    yv[i] = (s.g[i] - s.gPrev[i]) * s.scale[i];
    sy += sv[i] * yv[i];
    yy += yv[i] * yv[i];
    ss += sv[i] * sv[i];
  }
  // Only a step with positive curvature keeps the estimate positive definite.
  if (!(sy > 1e-12 * std::sqrt(ss * yy)) || !std::isfinite(sy)) return;
  if (!s.hReady) {
    std::fill(s.h.begin(), s.h.end(), 0.0);
    for (int i = 0; i < n; ++i) s.h[Packed(i, i)] = sy / yy;
    s.hReady = 1;
  }
  double yhy = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) hy[i] += s.h[Packed(i, j)] * yv[j];
    yhy += yv[i] * hy[i];
  }
  const double a = (sy + yhy) / (sy * sy);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i <= j; ++i) {
      s.h[Packed(i, j)] += a * sv[i] * sv[j] - (hy[i] * sv[j] + sv[i] * hy[j]) / sy;
    }
  }
}

// How close (in scaled units) a variable must be to a bound to count as on
// it while its gradient points out of the box: the smaller of a fixed 1e-3
// and the length of the projected steepest-descent step. A variable a hair
// above its bound would otherwise count as free, and a quasi-Newton direction
// would push it into the bound, where the projection clips it and turns the
// step of the others the wrong way. Near a solution the projected step, and
// with it the distance, shrinks to 0, so no variable is held that should move.
double ActiveDistance(const RunState& s, const Context& ctx) {
  double w2 = 0;
  for (int i = 0; i < ctx.n; ++i) {
    const double moved = std::clamp(s.x[i] - s.scale[i] * ScaledGradient(s, i),
                                    static_cast<double>(ctx.xl[i]), static_cast<double>(ctx.xu[i]));
    const double wi = (s.x[i] - moved) / s.scale[i];
    w2 += wi * wi;
  }
  const double w = std::sqrt(w2);
  return std::isfinite(w) ? std::min(kActiveDistance, w) : 0.0;
}

// The start of the search path: the current design, with each variable held
// near a bound (not on it) moved onto that bound, so that the search's trials
// put it there instead of leaving it a hair inside for ever.
std::vector<double> PathBase(const RunState& s, const Context& ctx) {
  std::vector<double> base = s.x;
  for (int i = 0; i < ctx.n; ++i) {
    if (s.blocked[i] == kSnapLow) base[i] = ctx.xl[i];
    if (s.blocked[i] == kSnapHigh) base[i] = ctx.xu[i];
  }
  return base;
}

void SteepestDirection(RunState& s, int n) {
  for (int i = 0; i < n; ++i) s.d[i] = s.blocked[i] ? 0 : -ScaledGradient(s, i);
  s.steepest = 1;
}

Action Finish(RunState& s, EndReason why) {
  s.endReason = static_cast<int32_t>(why);
  return Action::kFinish;
}

// A search that has found no decrease and keeps cutting its step ends as
// failed once the gain its next trial could bring (step times slope) is too
// small to matter to the stopping rule on the absolute change of OBJ: the
// evaluations it would still spend cannot change how the run ends.
bool SearchIsFutile(const RunState& s, const Context& ctx) {
  if (s.ls.hasBest || s.ls.evals == 0) return false;
  return s.ls.atrial * std::fabs(s.ls.s0) < kFutileGain * ctx.prm.dabobj;
}

// Proposes ls.atrial; trials that would not change the design end the search.
Action ProposeOrConclude(RunState& s, Context& ctx, SearchStep step);

// A search along the steepest direction found nothing: restart, or end.
Action RestartOrEnd(RunState& s, Context& ctx, EndReason why);

Action StartSearchAlongDirection(RunState& s, Context& ctx) {
  const int n = ctx.n;
  std::vector<double> p = PathDirection(s, n);
  double s0 = 0;
  for (int i = 0; i < n; ++i) s0 += s.g[i] * p[i];
  double amax = PathEnd(ctx, s.x, p);
  if (!(s0 < 0) || !(amax > 0)) {
    if (s.steepest) return RestartOrEnd(s, ctx, EndReason::kNoDescent);
    if (IsBfgs(s)) SetIdentity(s, n);
    SteepestDirection(s, n);
    s.sinceRestart = 1;
    s.firstStep = 1;
    return StartSearchAlongDirection(s, ctx);
  }
  double a1;
  SearchMode mode = SearchMode::kAccurate;
  if (s.firstStep) {
    a1 = FirstStep(s, ctx, p, s0);
  } else if (IsBfgs(s) && s.hReady) {
    a1 = 1;
    mode = SearchMode::kQuick;
  } else {
    a1 = s.alphaPrev * s.slopePrev / s0;
  }
  if (!(a1 > 0) || !std::isfinite(a1)) a1 = FirstStep(s, ctx, p, s0);
  StartSearch(s.ls, s.f, s0, a1, amax, mode);
  return ProposeOrConclude(s, ctx, SearchStep::kTrial);
}

Action AcceptStep(RunState& s, Context& ctx) {
  const int n = ctx.n;
  std::vector<double> p = PathDirection(s, n);
  PathPoint(ctx, PathBase(s, ctx), p, s.ls.abest);
  s.xPrev = s.x;
  s.gPrev = s.g;
  s.haveStep = 1;
  s.x = ctx.trial;
  s.f = s.ls.fbest;
  s.alphaPrev = s.ls.abest;
  s.slopePrev = s.ls.s0;
  s.firstStep = 0;
  TraceIteration(s, ctx);
  EndReason why =
      CountChange(s, s.fIterStart, s.f, ctx.prm.dabobj, ctx.prm.delobj, ctx.prm.itrmop);
  if (why != EndReason::kNone) return Finish(s, why);
  if (s.iter >= ctx.prm.itmax) return Finish(s, EndReason::kIterationLimit);
  return BeginIteration(s, ctx);
}

Action SearchFailed(RunState& s, Context& ctx) {
  if (s.steepest) return RestartOrEnd(s, ctx, EndReason::kNoDescent);
  const int n = ctx.n;
  if (IsBfgs(s)) SetIdentity(s, n);
  SteepestDirection(s, n);
  s.sinceRestart = 1;
  s.firstStep = 1;
  return StartSearchAlongDirection(s, ctx);
}

Action ProposeOrConclude(RunState& s, Context& ctx, SearchStep step) {
  const int n = ctx.n;
  std::vector<double> p = PathDirection(s, n);
  const std::vector<double> base = PathBase(s, ctx);
  for (int guard = 0; guard <= kMaxEvaluations; ++guard) {
    if (step == SearchStep::kDone) return AcceptStep(s, ctx);
    if (step == SearchStep::kFailed) return SearchFailed(s, ctx);
    if (SearchIsFutile(s, ctx)) {
      // Along the steepest direction nothing left to gain can reach DABOBJ:
      // the run has converged by the absolute rule.
      if (s.steepest) return RestartOrEnd(s, ctx, EndReason::kAbsoluteChange);
      return SearchFailed(s, ctx);
    }
    const bool stale = TrialIsStale(s, ctx, p, base);
    if (!stale) return Action::kEvaluate;
    step = StopAtResolution(s.ls);
  }
  return AcceptStep(s, ctx);
}

// A new iteration from the best design seen, where a probe or a trial
// landed below the current one: the gradient there is formed afresh, and
// the restart follows at once.
Action RestartFromBest(RunState& s, Context& ctx, EndReason why) {
  s.x = s.xBest;
  s.f = s.fBest;
  if (IsBfgs(s)) SetIdentity(s, ctx.n);
  s.haveStep = 0;
  s.sinceRestart = 0;
  s.firstStep = 1;
  const Action next = BeginIteration(s, ctx);
  s.restart = kRestartDue;
  s.endReason = static_cast<int32_t>(why);
  return next;
}

bool BetterPointSeen(const RunState& s) { return s.fBest < s.f && !SamePoint(s.xBest, s.x); }

// The search along the restart direction: steepest descent in the variables
// scaled by their own curvature, d_i = -g_i / c_i (scaled units). A variable
// whose curvature is not known, or is below a millionth of the largest,
// takes that millionth instead, so the direction among the flat variables
// stays the steepest one. For BFGS the same diagonal is the new metric.
Action SearchRestartDirection(RunState& s, Context& ctx) {
  const int n = ctx.n;
  s.restart = kRestartSearched;
  double cmax = 0;
  for (int i = 0; i < n; ++i) {
    if (!s.blocked[i]) cmax = std::max(cmax, s.curv[i] * s.scale[i] * s.scale[i]);
  }
  const double floor = cmax > 0 && std::isfinite(cmax) ? kCurvatureFloor * cmax : 1.0;
  for (int i = 0; i < n; ++i) {
    const double c = std::max(s.curv[i] * s.scale[i] * s.scale[i], floor);
    s.d[i] = s.blocked[i] ? 0 : -ScaledGradient(s, i) / c;
  }
  if (IsBfgs(s)) {
    SetIdentity(s, n);
    for (int i = 0; i < n; ++i) {
      s.h[Packed(i, i)] = 1 / std::max(s.curv[i] * s.scale[i] * s.scale[i], floor);
    }
    s.hReady = 1;
  }
  s.steepest = 1;
  s.sinceRestart = 0;
  s.firstStep = 1;
  return StartSearchAlongDirection(s, ctx);
}

// Sends out the mirror probe x - h_i of the first free variable from i on
// whose forward probe moved it and whose mirror lies within the bounds;
// once none is left, the restart direction is searched.
Action NextMirror(RunState& s, Context& ctx, int from) {
  for (int i = from; i < ctx.n; ++i) {
    s.curv[i] = 0;
    if (s.blocked[i] || !(s.hPlus[i] != 0) || !std::isfinite(s.fPlus[i])) continue;
    const float xm = static_cast<float>(s.x[i] - s.hPlus[i]);
    if (xm < ctx.xl[i] || xm > ctx.xu[i] || xm == static_cast<float>(s.x[i])) continue;
    ctx.trial = s.x;
    ctx.trial[i] = xm;
    s.restart = i + 1;
    return Action::kEvaluate;
  }
  return SearchRestartDirection(s, ctx);
}

// The value at the mirror probe of variable i: with the forward probe it
// gives the slope at x free of the curvature term that a forward difference
// carries (h c / 2), and the curvature c itself.
Action OnMirrorValue(RunState& s, Context& ctx, double f) {
  const int i = s.restart - 1;
  const double hp = s.hPlus[i];
  const double hm = static_cast<double>(static_cast<float>(s.x[i] - hp)) - s.x[i];
  if (std::isfinite(f) && hm != 0 && hp != hm) {
    const double dp = (s.fPlus[i] - s.f) / hp, dm = (f - s.f) / hm;
    const double c = 2 * (dp - dm) / (hp - hm);
    const double slope = dp - 0.5 * c * hp;
    if (std::isfinite(c) && std::isfinite(slope)) {
      s.curv[i] = c;
      s.g[i] = std::fabs(slope) >= 1e-10 ? slope : 0;
    }
  }
  return NextMirror(s, ctx, i + 1);
}

Action RestartOrEnd(RunState& s, Context& ctx, EndReason why) {
  // A failed restart ends the run for the reason the first search gave.
  if (s.restart != kRestartNone) {
    const EndReason first = static_cast<EndReason>(s.endReason);
    return Finish(s, first != EndReason::kNone ? first : why);
  }
  if (s.igrad) return Finish(s, why);
  if (BetterPointSeen(s)) return RestartFromBest(s, ctx, why);
  s.endReason = static_cast<int32_t>(why);
  return NextMirror(s, ctx, 0);
}

}  // namespace

double FirstStep(const RunState& s, const Context& ctx, const std::vector<double>& p, double s0) {
  double ax = std::numeric_limits<double>::infinity();
  for (int i = 0; i < ctx.n; ++i) {
    if (p[i] == 0) continue;
    double allowed = std::max(ctx.prm.dx1 * std::fabs(s.x[i]), ctx.prm.dx2);
    if (allowed > 0) ax = std::min(ax, allowed / std::fabs(p[i]));
  }
  double df = ctx.prm.dobj1 * std::fabs(s.f);
  df = df >= 1e-20 ? std::min(df, ctx.prm.dobj2) : ctx.prm.dobj2;
  double af = df / std::fabs(s0);
  double a = std::min(ax, af);
  return a > 0 && std::isfinite(a) ? a : 1;
}

Action BeginIteration(RunState& s, Context& ctx) {
  ++s.iter;
  s.restart = kRestartNone;
  s.endReason = static_cast<int32_t>(EndReason::kNone);
  s.fIterStart = s.f;
  std::vector<double> old;
  if (UpdateScale(s, ctx, old)) {
    if (IsBfgs(s)) {
      if (!s.hReady) {
        SetIdentity(s, ctx.n);
      } else {
        for (int j = 0; j < ctx.n; ++j) {
          for (int i = 0; i <= j; ++i) {
            s.h[Packed(i, j)] *= (old[i] / s.scale[i]) * (old[j] / s.scale[j]);
          }
        }
      }
    } else {
      if (s.kind >= static_cast<int32_t>(Kind::kSlp)) RescaleConstrained(s, ctx.n, old);
      s.sinceRestart = 0;  // directions of different scalings are not conjugate
    }
  }
  return Action::kGradient;
}

Action UnconstrainedBegin(RunState& s, Context& ctx) {
  if (IsBfgs(s)) SetIdentity(s, ctx.n);
  s.sinceRestart = 0;
  s.firstStep = 1;
  return BeginIteration(s, ctx);
}

Action UnconstrainedOnGradient(RunState& s, Context& ctx) {
  const int n = ctx.n;
  if (IsBfgs(s) && s.haveStep) UpdateMetric(s, n);
  bool changed = false;
  int nFree = 0;
  double gg = 0;
  const double eps = ActiveDistance(s, ctx);
  for (int i = 0; i < n; ++i) {
    double gy = ScaledGradient(s, i);
    bool atLo = (s.x[i] - ctx.xl[i]) / s.scale[i] <= eps;
    bool atHi = (ctx.xu[i] - s.x[i]) / s.scale[i] <= eps;
    int32_t held = (atLo && atHi) || (atLo && gy > 0) || (atHi && gy < 0) ? kHeld : kFree;
    if (held && s.x[i] > ctx.xl[i] && s.x[i] < ctx.xu[i]) held = gy > 0 ? kSnapLow : kSnapHigh;
    if (held != s.blocked[i]) changed = true;
    s.blocked[i] = held;
    if (!held) {
      ++nFree;
      gg += gy * gy;
    }
  }
  if (!(gg > 0)) return Finish(s, EndReason::kNoDescent);
  if (s.restart == kRestartDue) return NextMirror(s, ctx, 0);

  if (IsBfgs(s)) {
    for (int i = 0; i < n; ++i) {
      double di = 0;
      if (!s.blocked[i]) {
        for (int j = 0; j < n; ++j) {
          if (!s.blocked[j]) di -= s.h[Packed(i, j)] * ScaledGradient(s, j);
        }
      }
      s.d[i] = di;
    }
    s.steepest = s.hReady ? 0 : 1;
  } else {
    bool restart = s.sinceRestart == 0 || changed || s.sinceRestart >= nFree;
    double ggPrev = 0, gPrevG = 0;
    if (!restart) {
      for (int i = 0; i < n; ++i) {
        if (s.blocked[i]) continue;
        double gp = s.gPrev[i] * s.scale[i];
        ggPrev += gp * gp;
        gPrevG += gp * ScaledGradient(s, i);
      }
      restart = !(ggPrev > 0) || std::fabs(gPrevG) >= 0.2 * gg;
    }
    if (restart) {
      SteepestDirection(s, n);
      s.sinceRestart = 1;
    } else {
      double beta = gg / ggPrev;
      double slope = 0;
      for (int i = 0; i < n; ++i) {
        s.d[i] = s.blocked[i] ? 0 : -ScaledGradient(s, i) + beta * s.d[i];
        slope += ScaledGradient(s, i) * s.d[i];
      }
      s.steepest = 0;
      ++s.sinceRestart;
      if (!(slope < 0)) {
        SteepestDirection(s, n);
        s.sinceRestart = 1;
      }
    }
  }
  return StartSearchAlongDirection(s, ctx);
}

Action UnconstrainedOnValue(RunState& s, Context& ctx, double f) {
  if (s.restart > 0) return OnMirrorValue(s, ctx, f);
  return ProposeOrConclude(s, ctx, TakeValue(s.ls, f));
}

}  // namespace kadon::minlo

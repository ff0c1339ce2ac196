#include "optimizer/linesearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kadon::minlo {

namespace {

constexpr double kArmijo = 1e-4;
constexpr double kExpandFraction = 0.9;
constexpr int kMaxRefinesAccurate = 6;
constexpr int kMaxRefinesQuick = 2;

// How close the predicted minimum must come to the best step to end the
// search: tight for conjugate directions, which lose their conjugacy on an
// inexact search, loose for the variable-metric method.
double Tolerance(const LineSearch& ls) {
  return ls.mode == static_cast<int32_t>(SearchMode::kQuick) ? 0.2 : 0.05;
}

double Inf() { return std::numeric_limits<double>::infinity(); }

// The next trial once some step has lowered phi.
SearchStep ProposeFromBest(LineSearch& ls) {
  const int maxRefines = ls.mode == static_cast<int32_t>(SearchMode::kQuick) ? kMaxRefinesQuick
                                                                             : kMaxRefinesAccurate;
  if (ls.evals >= kMaxEvaluations || ls.refines >= maxRefines) return SearchStep::kDone;
  const double kTolerance = Tolerance(ls);
  double next;
  if (!ls.hasHi) {
    double v = ls.loIsOrigin ? ParabolaMin2(ls.f0, ls.s0, ls.abest, ls.fbest)
                             : ParabolaMin3(0, ls.f0, ls.alo, ls.flo, ls.abest, ls.fbest);
    bool atEnd = ls.abest >= ls.amax;
    if (v > 0 && std::fabs(v - ls.abest) <= kTolerance * ls.abest) return SearchStep::kDone;
    if (v > 0 && v < ls.abest) {
      // The minimum lies below the best step: look there, away from the ends.
      double w = ls.abest - ls.alo;
      next = std::clamp(v, ls.alo + 0.05 * w, ls.abest - 0.05 * w);
    } else {
      if (atEnd) return SearchStep::kDone;  // the path does not go on
      next = v > 0 ? std::min(v, 10 * ls.abest) : 4 * ls.abest;
      next = std::min(next, ls.amax);
    }
  } else {
    double w = ls.ahi - ls.alo;
    double v;
    if (std::isfinite(ls.fhi)) {
      v = ls.loIsOrigin ? ParabolaMin3(0, ls.f0, ls.abest, ls.fbest, ls.ahi, ls.fhi)
                        : ParabolaMin3(ls.alo, ls.flo, ls.abest, ls.fbest, ls.ahi, ls.fhi);
    } else if (ls.loIsOrigin) {
      v = ParabolaMin2(ls.f0, ls.s0, ls.abest, ls.fbest);
    } else if (std::isfinite(ls.flo)) {
      v = ParabolaMin3(0, ls.f0, ls.alo, ls.flo, ls.abest, ls.fbest);
    } else {
      v = -1;
    }
    if (!(v > 0)) {
      // No usable parabola: look into the larger side of the bracket.
      v = (ls.ahi - ls.abest > ls.abest - ls.alo) ? ls.abest + 0.38 * (ls.ahi - ls.abest)
                                                  : ls.abest - 0.38 * (ls.abest - ls.alo);
    }
    v = std::clamp(v, ls.alo + 0.05 * w, ls.ahi - 0.05 * w);
    if (std::fabs(v - ls.abest) <= kTolerance * std::min(w, ls.abest)) return SearchStep::kDone;
    next = v;
  }
  if (!(next > 0) || !std::isfinite(next)) return SearchStep::kDone;
  ls.atrial = next;
  return SearchStep::kTrial;
}

}  // namespace

double ParabolaMin2(double f0, double s0, double a, double fa) {
  if (!(a > 0)) return -1;
  double c = (fa - f0 - s0 * a) / (a * a);
  if (!(c > 0) || !std::isfinite(c)) return -1;
  double v = -s0 / (2 * c);
  return std::isfinite(v) ? v : -1;
}

double ParabolaMin3(double a, double fa, double b, double fb, double c, double fc) {
  if (a == b || b == c || a == c) return -1;
  double ab = (fb - fa) / (b - a);
  double bc = (fc - fb) / (c - b);
  double abc = (bc - ab) / (c - a);
  if (!(abc > 0) || !std::isfinite(abc)) return -1;
  double v = 0.5 * (a + b) - ab / (2 * abc);
  return std::isfinite(v) ? v : -1;
}

void StartSearch(LineSearch& ls, double f0, double s0, double a1, double amax, SearchMode mode) {
  ls = LineSearch();
  ls.mode = static_cast<int32_t>(mode);
  ls.f0 = f0;
  ls.s0 = s0;
  ls.amax = amax;
  ls.flo = f0;
  ls.fbest = f0;
  ls.atrial = std::min(a1, amax);
}

SearchStep TakeValue(LineSearch& ls, double f) {
  ++ls.evals;
  const double a = ls.atrial;
  const bool finite = std::isfinite(f);
  const double value = finite ? f : Inf();
  if (!ls.hasBest) {
    if (finite && f < ls.f0) {
      ls.hasBest = 1;
      ls.abest = a;
      ls.fbest = f;
      if (ls.mode == static_cast<int32_t>(SearchMode::kQuick) && f <= ls.f0 + kArmijo * a * ls.s0) {
        // A first trial that gains nearly all the decrease its slope
        // predicts says the step is far too short (the metric was learnt
        // where the function curved more): let the search expand it.
        const bool nearlyLinear = f - ls.f0 <= kExpandFraction * a * ls.s0;
        if (!nearlyLinear || a >= ls.amax) return SearchStep::kDone;
      }
      if (ls.hasHi) ls.refines = 1;  // found by cutting back: the bracket is known
      return ProposeFromBest(ls);
    }
    ls.hasHi = 1;
    ls.ahi = a;
    ls.fhi = value;
    if (ls.evals >= kMaxEvaluations) return SearchStep::kFailed;
    double next = finite ? ParabolaMin2(ls.f0, ls.s0, a, f) : -1;
    next = finite ? std::clamp(next, 0.1 * a, 0.5 * a) : 0.2 * a;
    ls.atrial = next;
    return SearchStep::kTrial;
  }
  ++ls.refines;
  if (finite && f < ls.fbest) {
    if (a > ls.abest) {
      ls.alo = ls.abest;
      ls.flo = ls.fbest;
      ls.loIsOrigin = 0;
    } else {
      ls.ahi = ls.abest;
      ls.fhi = ls.fbest;
      ls.hasHi = 1;
    }
    ls.abest = a;
    ls.fbest = f;
  } else if (a > ls.abest) {
    ls.ahi = a;
    ls.fhi = value;
    ls.hasHi = 1;
  } else {
    ls.alo = a;
    ls.flo = value;
    ls.loIsOrigin = 0;
  }
  return ProposeFromBest(ls);
}

SearchStep StopAtResolution(const LineSearch& ls) {
  return ls.hasBest ? SearchStep::kDone : SearchStep::kFailed;
}

}  // namespace kadon::minlo

// The bounded one-dimensional search shared by the methods.
//
// The search looks for a step a > 0 that lowers a function phi(a) along a
// path that starts at the current design (phi(0) = f0, slope s0 < 0 at 0)
// and stops changing at a = amax (the path is the projection of a straight
// line onto the box of bounds, so beyond amax every moving variable sits on
// a bound). It only ever sees function values, one per call, because each
// value costs the caller an analysis:
//
//  1. Find a decrease. The first trial is a1 (capped at amax). A trial whose
//     value is not below f0, or is not finite, is rejected and the step is
//     cut to the minimum of the parabola through f0, s0 and that value, kept
//     within [0.1, 0.5] of the rejected step (0.2 of it after a non-finite
//     value).
//  2. Expand. While no larger step has been seen to be worse, the next trial
//     is the minimum of the parabola through the origin and the last two
//     points (or f0, s0 and the best point), at most ten times the best step,
//     four times when the parabola opens downward, and never past amax.
//  3. Refine. Once the best point lies between a lower and an upper step with
//     higher values, the next trial is the vertex of the parabola through the
//     three, kept 5 % of the bracket away from its ends.
// The search stops when the predicted minimum lies within 5 % of the best
// step (of the bracket once there is one), after six refinements, or after
// kMaxEvaluations values. The quick mode (the variable-metric method with its
// unit step) accepts a first trial that lowers phi by at least 1e-4 a |s0| at
// once, unless it gained 90 % or more of the decrease a |s0| that the slope
// predicts (the step is then far too short, and the search expands it); it
// otherwise stops within 20 % or after two refinements. The result is the best
// point seen: a rejected trial is never the outcome.
#ifndef KADON_OPTIMIZER_LINESEARCH_H
#define KADON_OPTIMIZER_LINESEARCH_H

#include <cstdint>

namespace kadon::minlo {

enum class SearchMode : int32_t { kAccurate = 0, kQuick = 1 };
enum class SearchStep { kTrial, kDone, kFailed };

inline constexpr int kMaxEvaluations = 20;

struct LineSearch {
  int32_t mode = 0;
  int32_t evals = 0;
  int32_t hasBest = 0;     // some trial lowered phi below f0
  int32_t hasHi = 0;       // a larger step than the best was worse
  int32_t loIsOrigin = 1;  // the lower neighbour of the best is a = 0
  int32_t refines = 0;     // trials after the first decrease
  double f0 = 0, s0 = 0, amax = 0;
  double alo = 0, flo = 0, abest = 0, fbest = 0, ahi = 0, fhi = 0;
  double atrial = 0;  // the step whose value the next call brings

  template <class V>
  void Describe(V& v) {
    v.Int(mode), v.Int(evals), v.Int(hasBest), v.Int(hasHi), v.Int(loIsOrigin), v.Int(refines);
    v.Real(f0), v.Real(s0), v.Real(amax), v.Real(alo), v.Real(flo), v.Real(abest);
    v.Real(fbest), v.Real(ahi), v.Real(fhi), v.Real(atrial);
  }
};

// Begins a search; the first trial step is then in ls.atrial.
void StartSearch(LineSearch& ls, double f0, double s0, double a1, double amax, SearchMode mode);

// Takes the value at ls.atrial. kTrial: evaluate at the new ls.atrial.
// kDone: the best step is ls.abest with value ls.fbest. kFailed: no step
// lowered phi.
SearchStep TakeValue(LineSearch& ls, double f);

// The caller found that the proposed trial would not change the design (the
// step is below the resolution of the variables): ends the search with the
// best point so far, or as failed when there is none.
SearchStep StopAtResolution(const LineSearch& ls);

// Minimum of the parabola through (0, f0) with slope s0 and (a, fa); a
// negative value when the parabola has no minimum.
double ParabolaMin2(double f0, double s0, double a, double fa);

// Vertex of the parabola through three points with distinct abscissae; a
// negative value when the parabola has no minimum.
double ParabolaMin3(double a, double fa, double b, double fb, double c, double fc);

}  // namespace kadon::minlo

#endif  // KADON_OPTIMIZER_LINESEARCH_H

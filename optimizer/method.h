// What the methods share: the context of one call, the requests a method
// makes of the protocol, and the pieces every method uses (the box of
// bounds, the scale factors, the stopping counters).
//
// A method is a set of functions that take the state and the value the
// caller has just returned, advance the method as far as it can go without a
// new value, and say what it needs next:
//   kEvaluate: a value at ctx.trial (which lies within the bounds);
//   kGradient: the gradient at the current design s.x (value s.f), formed by
//              the protocol from finite differences or asked of the caller;
//   kFinish:   the run is over; s.x and s.f hold the best design.
#ifndef KADON_OPTIMIZER_METHOD_H
#define KADON_OPTIMIZER_METHOD_H

#include <cstddef>
#include <vector>

#include "optimizer/params.h"
#include "optimizer/state.h"
#include "optimizer/trace.h"

namespace kadon::minlo {

enum class Action { kEvaluate, kGradient, kFinish };

struct Context {
  int n = 0;
  int m = 0;  // constraints (0 without)
  const float* xl = nullptr;
  const float* xu = nullptr;
  Params prm{};
  Trace* trace = nullptr;
  int iprint = 0;
  std::vector<double> trial;  // the point of a kEvaluate request
  std::vector<double> gNow;   // G at the point just evaluated (+inf where not finite)
};

// The largest G(j) and the sum of the positive ones.
double MaxConstraint(const std::vector<double>& g);
double Violation(const std::vector<double>& g);

// The price of a violation when designs that violate nothing beyond CTMIN
// are compared: twice the largest multiplier seen, plus 1. Above the
// multipliers, a violation inside the tolerance cannot buy a better rank than
// the solution itself has; unlike the penalty of the sub-problems it is not
// inflated by the search for feasibility.
double ViolationPrice(const RunState& s);

// Clamps v into [xl, xu] of variable i and rounds it to the float the caller
// will see. The lower bound is applied first, then the upper one, as the
// start call moves X, so a pair of bounds that overlaps by less than the
// tolerance of the bound check still gives one definite value.
double ToBox(const Context& ctx, int i, double v);

// The point x + a p, projected onto the box, into ctx.trial.
void PathPoint(Context& ctx, const std::vector<double>& x, const std::vector<double>& p, double a);

// Whether two designs are the same point at the caller's precision.
bool SamePoint(const std::vector<double>& a, const std::vector<double>& b);

// Puts the line search's trial point of path p into ctx.trial and tells
// whether it would repeat a design already evaluated (the current one, or
// the best of the search so far) at the caller's precision, which would
// spend an evaluation on nothing.
bool TrialIsStale(RunState& s, Context& ctx, const std::vector<double>& p);
// The same for the path P(base + a p), whose base may differ from s.x in
// variables moved onto a bound they are held at.
bool TrialIsStale(RunState& s, Context& ctx, const std::vector<double>& p,
                  const std::vector<double>& base);

// The step at which the projected path x + a p stops changing: every moving
// variable has reached a bound. 0 when nothing moves.
double PathEnd(const Context& ctx, const std::vector<double>& x, const std::vector<double>& p);

// A forward-difference probe of variable i from the float xi the caller was
// handed: step = fdch |xi|, raised to fdchm when smaller, taken downward when
// xi + step would pass xu. The probe is rounded to float, and the step is the
// one actually applied, probe - xi (a step below the resolution of xi becomes
// the next float). A probe never leaves [xl, xu]: where the box is narrower
// than the step it goes to the side with more room, by that room; step 0
// means the variable has no room (equal bounds), takes no probe, and its
// gradient component is 0.
struct Probe {
  float x;
  double step;
};
Probe ProbeFor(float xi, float xl, float xu, double fdch, double fdchm);

// The gradient component from a probe: (f - fBase) / step, 0 when the probe
// value is not finite or the component is below 1e-10 in magnitude.
double Difference(double f, double fBase, double step);

// Scale factors. Every ISCAL iterations (at the first of them and each
// ISCAL-th after) variable i is scaled by s_i = max(|x_i|, min(0.1 (XU_i -
// XL_i), 1)), and by 1 when that comes out below 1e-10: the methods then work
// on x_i / s_i, so that a variable moves in proportion to its own size, and a
// variable near 0 keeps a scale set by its range. With ISCAL <= 0 every
// factor is 1. Returns true when the factors changed; old receives the
// previous factors.
bool UpdateScale(RunState& s, const Context& ctx, std::vector<double>& old);

// Carries B (SQP) and the move limits (SLP) of the constrained methods over
// to new scale factors; the start of every iteration calls it, whatever the
// method, when UpdateScale changed them.
void RescaleConstrained(RunState& s, int n, const std::vector<double>& old);

// The place of element (i, j) of the symmetric matrix s.h, kept as its upper
// triangle column by column.
size_t Packed(size_t i, size_t j);

// The stopping counters after an iteration that went from fPrev to fNew:
// each change no larger than its limit adds 1 to its count, a larger one
// resets the count. Returns the reason to end, or kNone.
EndReason CountChange(RunState& s, double fPrev, double fNew, double dab, double del, int limit);

// Adds one line to the trace at IPRINT >= 2: the iteration and its objective.
void TraceIteration(const RunState& s, const Context& ctx);

}  // namespace kadon::minlo

#endif  // KADON_OPTIMIZER_METHOD_H

// The methods for runs without constraints: BFGS variable-metric and
// Fletcher-Reeves conjugate-gradient minimisation within the bounds.
//
// Both work on scaled variables (see UpdateScale) and share one iteration:
//  1. Begin: count the iteration, refresh the scale factors when due, ask
//     for the gradient at the current design.
//  2. Active set: a variable on its lower bound whose scaled gradient is
//     positive, or on its upper bound with a negative one, is held there for
//     this iteration (its direction component is 0). "On" means within a
//     small distance (the smaller of 1e-3 scaled units and the length of the
//     projected steepest-descent step); a variable held that way from just
//     inside the box is put onto its bound by the search's trials. When the
//     gradient of the free variables is zero the run has converged.
//  3. Direction.
//     BFGS: d = -H g over the free variables, H the inverse-Hessian estimate.
//       H starts as the identity; after the first accepted step it becomes
//       (s.y / y.y) I and then takes the BFGS update from each step s and
//       gradient change y whose curvature s.y is positive. When the scale
//       factors change, H is carried over to the new variables (H' = R H R
//       with R_i = old s_i / new s_i).
//     Fletcher-Reeves: d = -g + beta d_prev, beta = |g|^2 / |g_prev|^2. It
//       restarts with d = -g at the first iteration, after as many directions
//       as there are free variables, when the active set or the scale factors
//       change, and when the new gradient is far from orthogonal to the last
//       one (|g.g_prev| >= 0.2 |g|^2).
//     A direction that does not descend falls back to d = -g.
//  4. Search along the projected path x(a) = P(x + a p), p the direction in
//     the caller's variables (see linesearch.h). First trial step:
//     - at the first iteration, and after a fallback to d = -g that followed
//       a failed search: the largest step with which no variable changes by
//       more than max(DX1 |x_i|, DX2) (a variable whose allowance is 0, as
//       all are when the start design is 0, sets no limit) and the objective
//       is predicted to drop by no more than DOBJ1 |OBJ|, at most DOBJ2
//       (DOBJ2 alone when OBJ is 0);
//     - BFGS: the unit step once H has taken an update, with the quick search;
//     - Fletcher-Reeves: the last accepted step times the ratio of the last
//       slope to the new one (the same predicted first-order change).
//  5. A failed search with a direction other than -g is repeated along -g
//     (BFGS forgets H). A search that keeps cutting its step without a
//     decrease ends as failed once its next trial could gain no more than
//     0.1 DABOBJ (step times slope). A failed search along -g does not end
//     the run yet: where it fails on the floor of a narrow valley, the
//     forward differences have read the curvature across the valley as a
//     slope (h c / 2) and point across it, while the objective can still
//     fall along the floor. So the run restarts once from the best design
//     seen (a new iteration with its own gradient when a probe or trial
//     lies below the current design):
//     - a mirror probe x - h_i e_i of every free variable, against its
//       forward probe x + h_i e_i, gives the slope at x without that term,
//       and the curvature c_i (these evaluations are the restart's own; the
//       gradient stays the forward difference of the protocol);
//     - the direction is the steepest descent in variables scaled by their
//       curvature, d_i = -g_i / c_i (scaled units), where a curvature that is
//       unknown, not positive or below 1e-6 of the largest takes that
//       fraction of the largest; BFGS takes the same diagonal as its fresh
//       metric; Fletcher-Reeves starts its conjugate directions afresh at the
//       next iteration;
//     - the search along it starts with the DX1/DX2/DOBJ1/DOBJ2 step.
//     When that search fails too, the run ends (for the reason the first
//     failure gave: no descent, or no gain worth DABOBJ, the absolute rule).
//     With gradients supplied by the caller there are no probes to mirror,
//     and a failed search along -g ends the run.
//  6. Accept the best point of the search, count the changes of OBJ for the
//     stopping rule, end at ITMAX, otherwise begin the next iteration.
#ifndef KADON_OPTIMIZER_UNCONSTRAINED_H
#define KADON_OPTIMIZER_UNCONSTRAINED_H

#include "optimizer/method.h"

namespace kadon::minlo {

// The first request of a run, once the value at the start point is known.
Action UnconstrainedBegin(RunState& s, Context& ctx);
// The gradient at s.x has arrived in s.g.
Action UnconstrainedOnGradient(RunState& s, Context& ctx);
// The value at the last ctx.trial has arrived (+infinity when not finite).
Action UnconstrainedOnValue(RunState& s, Context& ctx, double f);

// Begins an iteration: counts it, refreshes the scale factors when due and
// asks for the gradient. Shared with the constrained methods.
Action BeginIteration(RunState& s, Context& ctx);

// The first trial step of a search along p with slope s0, from DX1, DX2,
// DOBJ1 and DOBJ2 (rule in the comment above).
double FirstStep(const RunState& s, const Context& ctx, const std::vector<double>& p, double s0);

}  // namespace kadon::minlo

#endif  // KADON_OPTIMIZER_UNCONSTRAINED_H

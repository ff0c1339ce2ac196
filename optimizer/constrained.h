// The methods for runs with constraints G(j) <= 0: sequential linear
// programming (SLP), sequential quadratic programming (SQP) and the modified
// method of feasible directions (MMFD).
//
// All three share the iteration of the methods without constraints (begin,
// scale, gradients of OBJ and of every G(j) from one sweep, search, stopping)
// and work in scaled variables. At the start of each iteration:
//  - the constraints with G(j) >= CT are active (violated ones included);
//    more of them than NCOLA end the run with error code 3;
//  - a violated constraint (G(j) > CTMIN) whose gradient is zero ends the run
//    with error code 5: nothing can reduce it.
// Each method then solves its sub-problem completely inside the call
// (qp.h), with no evaluation, and searches along the result:
//
//  SLP: the linear programme
//         min  grad f . d + mu sum t_j
//         s.t. G_j + grad G_j . d <= t_j, t_j >= 0   (every constraint)
//              |d_i| <= m_i (scaled units), x + d within the bounds,
//       whose elastic variables t_j keep it solvable when the linearised
//       constraints cannot all be met within the move limits. The step is a
//       trust-region step on the merit phi = OBJ + mu sum max(0, G(j)): it is
//       taken when phi falls by at least 0.1 of the decrease the programme
//       predicted; otherwise every move limit shrinks to half the longest
//       move of the failed step (or less) and the programme is solved again
//       from the same gradients. A step that the curvature of the
//       constraints spoiled (the trial violates them more than x) is first
//       tried once more with a second-order correction that takes the trial
//       back onto the constraints the step met.
//       The move limits start at RMVLMZ, double (up to RMVLMZ) after a good
//       step that used them and halve after a poor one (ratio below 0.25).
//       A linear programme ends on a vertex, so near a solution that is not
//       one its steps would only creep (the move limits must shrink to the
//       distance that is left). The method therefore takes the published
//       SLP-EQP refinement: the constraints that the programme's step meets
//       with equality (and the bounds it reaches) form a working set, and
//       once a BFGS estimate B of the Hessian of the Lagrangian (Powell's
//       damping; multipliers by least squares on the working set) has
//       curvature, the step that minimises grad f . d + 1/2 d'Bd on that set
//       replaces the vertex step when it lies within RMVLMZ and the bounds
//       and its model predicts a decrease of phi. If that step fails (after
//       its correction), the vertex steps take over until the next
//       iteration.
//  SQP: the same with the quadratic term 1/2 d'Bd and without move limits
//       (a box of 10 scaled units guards the first steps), B a BFGS estimate
//       of the Hessian of the Lagrangian with Powell's damping (it starts as
//       the identity). The step is searched on phi by backtracking from the
//       full step until phi falls by 0.1 of its predicted first-order
//       decrease. A full step that leaves the constraints violated more than
//       x and fails that test is first tried once more with the second-order
//       correction onto the constraints it met (as in SLP): near a solution
//       the curvature of the constraints makes the merit reject the very
//       steps that converge (the Maratos effect).
//  MMFD: at a design that violates no constraint, the direction-finding
//       problem  min grad f . d + 1/2 |d|^2  s.t. grad G_j . d <= 0 for the
//       active constraints (and d_i held at a bound that it would cross)
//       gives the projection of the steepest descent onto the active
//       constraints' tangent; the multipliers of the problem drop the
//       constraints that should leave the active set. While the active set
//       stays the same, the direction is made conjugate (Fletcher-Reeves on
//       the projected gradients) to the last one carried onto the current
//       tangent; with no active constraint it is the Fletcher-Reeves one. The
//       search along it (linesearch.h) weighs each trial by the merit phi and
//       brings every trial back onto the surface of the constraints that bind
//       the direction, and of any it violates, by up to four Newton
//       corrections along the constraints' gradients at x (each one
//       evaluation); a trial that stays violated counts as worse than any
//       feasible one, and the violations a feasible trial keeps inside CTMIN
//       are priced (ViolationPrice in method.h). At a design that violates constraints, a restoration
//       step (the SQP step with B = I over the active constraints) searched on
//       phi leads back.
//
// Penalty: mu starts at 10 max(1, |grad f|), is kept above twice the largest
// multiplier of the sub-problems, and grows tenfold (at most three times per
// iteration) while a sub-problem keeps a violation it could remove. In SQP it
// also follows the multipliers down (Powell's rule: the mean of itself and
// twice the largest multiplier) after a sub-problem that kept no violation.
// Multipliers count net of those of opposite rows (an equality given as two
// inequalities), whose split between the two rows is arbitrary.
//
// Stopping: SLP and SQP count their changes of OBJ against DABSTR and DELSTR
// with ITRMST, MMFD against DABOBJ and DELOBJ with ITRMOP; an iteration that
// ends at a design violating a constraint by more than CTMIN (SQP: by more
// than 0.01 CTMIN, since its full steps remove such violations quickly and a
// small change of OBJ there is a step cut short) counts nothing and resets
// both counts. A sub-problem whose step vanishes at a feasible
// design, or a search that finds no better design from one, ends the run.
// At an infeasible design neither ends it: the method starts afresh (move
// limit RMVLMZ, B = I, tenfold penalty) in the next iteration, so that such a
// run ends by ITMAX unless it regains feasibility.
#ifndef KADON_OPTIMIZER_CONSTRAINED_H
#define KADON_OPTIMIZER_CONSTRAINED_H

#include "optimizer/method.h"

namespace kadon::minlo {

enum class ConstrainedPhase : int32_t {
  kNone = 0,
  kTrust = 1,     // SLP: the trial of a step
  kMerit = 2,     // SQP, MMFD restoration: backtracking on the merit
  kFeasible = 3,  // MMFD: search with corrections
};

Action ConstrainedBegin(RunState& s, Context& ctx);
Action ConstrainedOnGradient(RunState& s, Context& ctx);
// The value and ctx.gNow at the last ctx.trial have arrived.
Action ConstrainedOnValue(RunState& s, Context& ctx, double f);

}  // namespace kadon::minlo

#endif  // KADON_OPTIMIZER_CONSTRAINED_H

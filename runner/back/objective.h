// The objective of a back analysis: how far a trial design lets the
// computed wall displacements and support loads miss the measured ones.
//
// After each re-run step that has a measurement window the squared
// differences of that step (displacements in mm, support loads weighted by
// LFA) are folded into a running mean over the group's measured steps,
// capped at 10,000,000, and raised by the penalty of design values that
// move towards or beyond their bounds:
//
//   OBJ = mean (1 + 2 pen) + 2 pen
//
// pen is the mean of the move terms: per Ka variable R^1.5 of its passive
// and of its active coefficient, per creep variable R^2, each weighted by
// the layer's or support's Penalty, where R is the share of the way to the
// bound a value moved (0 unchanged, 1 at the bound). A step that did not
// converge scores the group's worst mean raised by 5 pen; before the group
// compared anything it scores the cap, so that a search is never drawn to
// designs that fail to converge.
#ifndef KADON_RUNNER_BACK_OBJECTIVE_H
#define KADON_RUNNER_BACK_OBJECTIVE_H

#include "runner/back/backtables.h"
#include "runner/back/minlobridge.h"
#include "runner/back/paramtables.h"
#include "runner/state/runcontext.h"

namespace kadon {

// The running values of the objective, kept by the driver.
struct GroupScore {
  double GroupObjective = 0;  // running mean; 0 at the start of each evaluation
  double GroupTermCount = 0;  // differences in the mean; 0 at each evaluation
  double WorstObjective = 0;  // largest mean of the group; 0 at each group
  bool Compared = false;      // a converged step compared something; cleared with WorstObjective
  bool Unconverged = false;   // a measured step did not converge; cleared with WorstObjective
  void StartEvaluation() { GroupObjective = 0, GroupTermCount = 0; }
  void StartGroup() { StartEvaluation(), WorstObjective = 0, Compared = false, Unconverged = false; }
  // No evaluation of the group converged: every one scored the cap, and a
  // search would end on an arbitrary design.
  bool NoConvergedEvaluation() const { return Unconverged && !Compared; }
};

// The bound-move penalty of the design variables at the current step.
double BoundMovePenalty(const RunModel& model, const MinloArgs& args,
                        const LayerParamTable& layers, const SupportParamTable& supports);

// Scores the step just re-run (the current step of the model) and leaves the
// result in args.OBJ: the readings and loads that comparedreadings.h names.
// A step that compares nothing leaves OBJ and the score unchanged.
void EvalObjective(const RunModel& model, const MeasuredDisplacementTable& displacements,
                   const MeasuredLoadTable& loads, const LayerParamTable& layers,
                   const SupportParamTable& supports, float lfa, MinloArgs& args,
                   GroupScore& score, bool converged);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_OBJECTIVE_H

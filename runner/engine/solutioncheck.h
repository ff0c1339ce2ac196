// The check of a step's final solution.
//
// The iteration ends when one round of spring updates and hinge checks
// changes nothing by more than the tolerance. That test judges the states
// against the displacements of the solution before the updates, and the
// update itself leaves a yielded spring alone even when the wall has moved
// past its other limit. So a step could end with a state that its own final
// displacements do not support: a toe pushed far into the excavation-side
// soil that still resists only with its active limit. The check takes the
// final solution as it stands and asks three things of it:
//  - every soil spring acts with the pressure its law gives at its final
//    net displacement: a yielded spring the elastic pressure clamped to the
//    active and passive limits, plus its residual MinSoilSpring x d; an
//    elastic one its own pressure within its elastic range and the limit's
//    beyond it (as the update judges it); a spring whose pressure lies
//    further from that than the tolerance breaks it;
//  - no element's moment exceeds its yield moment by more than the
//    tolerance, and no element that the solution was made with softer than
//    its section carries less than its yield moment by more than the
//    tolerance (the hinge rule would stiffen it again: a wall softened by
//    an earlier iterate is not the step's solution);
//  - the beam is in equilibrium: the residual of the system at the final
//    displacements, as a pressure over each node's spring area (moments
//    over that area times the node's length), is within the tolerance.
// Its error is the signed value of largest magnitude among these, in the
// units of the iteration's error.
#ifndef KADON_RUNNER_ENGINE_SOLUTIONCHECK_H
#define KADON_RUNNER_ENGINE_SOLUTIONCHECK_H

#include <vector>

#include "platform/core/textfile.h"
#include "runner/engine/frame.h"
#include "runner/engine/springs.h"
#include "runner/state/runcontext.h"

namespace kadon {

struct StepSolutionCheck {
  // A spring whose pressure its final displacement does not support.
  struct SpringFault {
    SoilSide Side = SoilSide::Retained;
    int Node = 0;
    float Pressure = 0;  // what its state gives: Pacted + or - Spring x d
    float Law = 0;       // the nearest pressure its law allows
    float Distance = 0;  // Pressure - Law
  };
  float Error = 0;  // the signed violation of largest magnitude
  std::vector<SpringFault> Springs;  // those beyond the tolerance
  bool Holds(float tolerance) const;
};

// How far the pressure of a spring in `state` at the net displacement
// `netDisp` lies from its law, as the check judges it (0 within the
// rounding of the single-precision edges). The caller skips springs
// without soil and the excavation side at a net displacement of 0.
float SpringLawGap(SoilSide side, const SpringLimits& limits, SpringState state, float netDisp,
                   float minSoilSpring);

// The face over which the residual of an equation of the system is taken
// as a pressure: the node's spring area (its length where it has none),
// times its length for the rotation's equation.
double ResidualArea(const WallNode& node, int equation);

// Checks the final solution that `arrays` holds (see the file comment).
// With a trace writer and a failed check, the springs beyond the tolerance
// and the check's error go to the trace.
StepSolutionCheck CheckStepSolution(const RunModel& model, const SolverArrays& arrays,
                                    float tolerance, TextWriter* trace, float step);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_SOLUTIONCHECK_H

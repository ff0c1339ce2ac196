// The limit pressures of a step from the fitted coefficients alone, in
// place of the model's own pressure procedures (pressures.h) in every pass
// of a back analysis that does not record.
//
// Per node, with sigma = Overburden + Surcharge of the side, and no cohesion
// term (the fitted coefficients stand for the whole soil):
//   retained side     Pa = sigma Ka   Po = sigma K0   Pp = sigma Kp
//                     PaLimit = a Pa + b Po, reduced by the arching ratio
//                     inside the slice excavated by the step, THEN raised
//                     to MinActiveFactor (the reverse of the model's order);
//                     Po at least PaLimit (else PaLimit + 0.1), Pp at least
//                     Po (else Po + 0.1); Pacted = Po; FinalPressure =
//                     Water + Pacted + Other. The model switch is not read.
//   excavation side   0 above the excavation level; below it Pa = sigma Ka
//                     raised to MinActiveFactor, Pp = sigma Kp x width
//                     ratio, Po = sigma K0 with the same margins; Pacted =
//                     Po under Rankine/Coulomb, else 0.
#ifndef KADON_RUNNER_BACK_FITTEDPRESSURES_H
#define KADON_RUNNER_BACK_FITTEDPRESSURES_H

#include "runner/state/runcontext.h"

namespace kadon {

void FittedActivePressures(RunModel& model);
void FittedPassivePressures(RunModel& model);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_FITTEDPRESSURES_H

// The limit pressures of a step in every pass of a back analysis that does
// not record: the model's own pressure procedures (pressures.h) with the
// fitted coefficients as factors on each node's own coefficients.
//
// A layer row's factors are fa = Ka / KaOrg and fp = Kp / KpOrg of the
// current-values column; a node's row is on each side the fill row when it
// carries a fill soil of its own there, otherwise its profile layer. While
// the pressures are computed every node's Ka is multiplied by fa and its
// Kp by fp, on both sides; K0, the cohesion and everything else of the
// model stay as they are, and the order of the arching and the minimum
// active pressure is the model's. Afterwards the nodes hold their own
// coefficients again, so that a later step, a snapshot or a soil command
// always starts from them. With the recorded values in place (Ka = KaOrg,
// Kp = KpOrg) every factor is 1 and a pass is the analysis run itself.
#ifndef KADON_RUNNER_BACK_FITTEDPRESSURES_H
#define KADON_RUNNER_BACK_FITTEDPRESSURES_H

#include "runner/back/paramtables.h"
#include "runner/state/runcontext.h"

namespace kadon {

// The factors of one layer row of the current column. A factor whose
// fitted or recorded value is not a positive finite number is 1.
struct LayerFactors {
  double Ka = 1;
  double Kp = 1;
};
LayerFactors FittedFactors(const LayerParamTable& layers, int column, int row);

// ComputeEarthPressures and ComputePassivePressures with the factors of
// the current column; false when the run is refused.
bool ComputeFittedPressures(RunContext& ctx, const LayerParamTable& layers);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_FITTEDPRESSURES_H

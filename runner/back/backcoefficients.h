// Where the parameter tables of a back analysis meet the model, one
// construction step at a time.
//
// The recording (initial) run derives each layer's unfitted equivalent
// coefficients from the node coefficients and stresses of the step and
// records every support's state; every other run writes the current-values
// column's support creep into the model before the step, and computes the
// step's limit pressures with the fitted coefficients as factors on each
// node's own ones (fittedpressures.h).
//
// The layer of a node: on each side the fill row P + 1 when the node
// carries a fill soil of its own on that side, otherwise its profile layer.
#ifndef KADON_RUNNER_BACK_BACKCOEFFICIENTS_H
#define KADON_RUNNER_BACK_BACKCOEFFICIENTS_H

#include "runner/back/paramtables.h"
#include "runner/state/runcontext.h"

namespace kadon {

// Each support's creep and force difference of the current column into the
// strut, anchor and slab records (a slab's creep also into the wall node it
// holds). The node coefficients are not touched: the fitted coefficients
// act as factors while the pressures are computed.
void ApplyFittedSupports(RunModel& model, const SupportParamTable& supports);

// The step's equivalent coefficients per run of nodes with one soil in one
// layer row, weighted by the vertical stress: KaOrg = sum sigma Ka / sum
// sigma and KaMax = sum sigma K0 / sum sigma on the retained side, KpOrg =
// sum sigma Kp / sum sigma on the excavation side at and below the
// excavation level, written to the run's row in the columns of the current
// step to the current-values column. No cohesion term: the cohesion stays
// with the nodes, and a fitted value scales only the coefficients. A run
// closes where the soil or the row changes, so that layers sharing a soil
// each get their own row. Leading layers without a retained-side soil get
// the defaults 0.3 / 0.5 / 3.0 and the empty depth range; the fill row's
// depth range at the step spans the fill nodes counted.
void RecordLayerCoefficients(const RunModel& model, LayerParamTable& layers);

// The state of every strut and anchor and the built flag of every slab at
// the current step.
void RecordSupportStates(const RunModel& model, SupportParamTable& supports);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_BACKCOEFFICIENTS_H

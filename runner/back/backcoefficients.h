// Where the parameter tables of a back analysis meet the model, one
// construction step at a time.
//
// The recording (initial) run derives each layer's unfitted equivalent
// coefficients from the node coefficients and stresses of the step and
// records every support's state; every other run writes the current-values
// column's fitted Ka, Kp and support creep into the model before the step.
//
// The layer of a node: on each side the fill row P + 1 when the node
// carries a fill soil of its own on that side, otherwise its profile layer.
#ifndef KADON_RUNNER_BACK_BACKCOEFFICIENTS_H
#define KADON_RUNNER_BACK_BACKCOEFFICIENTS_H

#include "runner/back/paramtables.h"
#include "runner/state/runcontext.h"

namespace kadon {

// The current column's Ka into the retained side of every node (Kp = 1 /
// Ka there), its Kp into the excavation side (Ka = 1 / Kp), and each
// support's creep and force difference into the strut, anchor and slab
// records (a slab's creep also into the wall node it holds). K0 stays. A
// coefficient that is not a positive finite number leaves the node's side
// as it was.
void ApplyFittedParameters(RunModel& model, const LayerParamTable& layers,
                           const SupportParamTable& supports);

// The step's equivalent coefficients per run of nodes with one soil,
// weighted by the vertical stress: KaOrg = sum Pa / sum sigma and KaMax =
// sum Po / sum sigma on the retained side, KpOrg = sum Pp / sum sigma on
// the excavation side at and below the excavation level, written to the
// row of the run's last node in the columns of the current step to the
// current-values column. Leading layers without a retained-side soil get
// the defaults 0.3 / 0.5 / 3.0 and the empty depth range; the fill row's
// depth range at the step spans the fill nodes counted.
void RecordLayerCoefficients(RunModel& model, LayerParamTable& layers);

// The state of every strut and anchor and the built flag of every slab at
// the current step.
void RecordSupportStates(const RunModel& model, SupportParamTable& supports);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_BACKCOEFFICIENTS_H

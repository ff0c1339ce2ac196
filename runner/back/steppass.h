// The analysis of one construction step as every run of a back analysis
// does it: the analysis run's own step (AnalyseStep) with the back
// analysis's hooks, so that the order of the engine calls exists once.
//
//   recording (the initial run)   the model's own pressures, after the
//                                 step's unfitted layer coefficients and
//                                 support states are recorded
//   any other run                 the current-values column's creep
//                                 written into the model first; the
//                                 model's own pressures with the fitted
//                                 coefficients as factors on the nodes'
//                                 own (fittedpressures.h)
//
// Once a group's search has finished, every step with a positive number
// writes the back-analysis report and the resultants table, whatever the
// output level. The pass never draws the step screen; the drivers draw it,
// or the progress window, after the pass.
#ifndef KADON_RUNNER_BACK_STEPPASS_H
#define KADON_RUNNER_BACK_STEPPASS_H

#include <functional>

#include "runner/back/paramtables.h"
#include "runner/run/runanalysis.h"

namespace kadon {

class BackPass {
public:
  // The calls of `run` with the hooks; `layers` and `supports` are the
  // driver's tables and must outlive the pass.
  BackPass(AnalysisRun& run, LayerParamTable& layers, SupportParamTable& supports);
  BackPass(const BackPass&) = delete;
  BackPass& operator=(const BackPass&) = delete;

  // True while the driver runs the initial run.
  bool Record = false;
  // True once the search of the current group has finished.
  bool GroupFinished = false;
  // The back-analysis report of the current step; the driver sets it.
  std::function<void(AnalysisRun&)> PrintReport;

  LayerParamTable& Layers;
  SupportParamTable& Supports;
  // The run's calls with the back analysis's preparation, report and no
  // drawing.
  StepCalls Calls;
};

// One step; false when the run was refused.
bool BackStepPass(AnalysisRun& run, BackPass& pass);
// The pass of the initial strut loads at the previous step's excavation and
// water: the plain AnalyseStep (which draws) when recording, BackStepPass
// otherwise; it never records and never writes the report (its step number
// is negative).
bool BackInitialStrutPass(AnalysisRun& run, BackPass& pass);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_STEPPASS_H

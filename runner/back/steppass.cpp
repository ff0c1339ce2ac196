/*
 * Runs one construction step of a back analysis through the engine's step, using a copy of the
 * run's step calls with the back analysis's hooks added. While recording, the step's layer
 * coefficients and support states are stored, then the model's own earth and passive pressures are
 * used. Otherwise fitted supports are applied before the changes and fitted pressures replace the
 * model's.
 */
#include "runner/back/steppass.h"

#include "runner/back/backcoefficients.h"
#include "runner/back/fittedpressures.h"
#include "runner/engine/pressures.h"
#include "runner/engine/stepsetup.h"

namespace kadon {

BackPass::BackPass(AnalysisRun& run, LayerParamTable& layers, SupportParamTable& supports)
    : Layers(layers), Supports(supports), Calls(run.Calls) {
  PrepareHooks hooks;
  hooks.BeforeChanges = [this](RunContext& c) {
    if (!Record) ApplyFittedSupports(c, Supports);
  };
  hooks.BeforePressures = [this](RunContext& c) {
    if (!Record) return;
    RecordLayerCoefficients(c, Layers);
    RecordSupportStates(c, Supports);
  };
  hooks.Pressures = [this](RunContext& c) {
    if (!Record) return ComputeFittedPressures(c, Layers);
    if (!ComputeEarthPressures(c, c.Gwl.WallSideLevel)) return false;
    ComputePassivePressures(c);
    return true;
  };
  // The hooks are captured by value because the local ends with the constructor while its lambdas
  // still point at this pass.
  Calls.PrepareStep = [hooks](AnalysisRun& r) { return PrepareStep(r.Ctx, hooks); };
  // PrintResultants is read once here, so a later change to run.Calls does not reach this pass.
  Calls.StepSolved = [this, resultants = run.Calls.PrintResultants](AnalysisRun& r) {
    if (!GroupFinished || r.Ctx.Counts.CurrentStep <= 0) return;
    if (PrintReport) PrintReport(r);
    if (resultants) resultants(r);
  };
  Calls.DrawStepScreen = {};
  Calls.ProcessEvents = {};
}

bool BackStepPass(AnalysisRun& run, BackPass& pass) { return AnalyseStep(run, pass.Calls); }

bool BackInitialStrutPass(AnalysisRun& run, BackPass& pass) {
  // While recording, the run's own calls are used, so the screen is drawn and none of the back
  // hooks run.
  return InitialStrutPass(run, pass.Record ? run.Calls : pass.Calls);
}

}  // namespace kadon

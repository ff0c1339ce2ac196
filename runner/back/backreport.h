// The back-analysis report of one step, written into the listing by the
// last run of a group once its search has finished: the group and the
// effort of its search, the objective, the fitted layer coefficients and
// support creep beside their initial values and, for a measured step, the
// measured and calculated displacements and support loads. For every
// measured strut and anchor in place the difference of the two loads
// becomes the support's additional force of the step (in the support table
// and in the support record, which the resultants table that follows adds
// to the force). The report does not page.
#ifndef KADON_RUNNER_BACK_BACKREPORT_H
#define KADON_RUNNER_BACK_BACKREPORT_H

#include "runner/back/backtables.h"
#include "runner/back/minlobridge.h"
#include <array>

#include "runner/back/paramtables.h"
#include "runner/state/runcontext.h"

namespace kadon {

// What the report shows besides the run's own state.
struct BackReportData {
  const MinloArgs* Design = nullptr;  // NDV, X, VariableCode and OBJ
  const LayerParamTable* Layers = nullptr;
  SupportParamTable* Supports = nullptr;
  const MeasuredDisplacementTable* Displacements = nullptr;
  const MeasuredLoadTable* Loads = nullptr;
  const BackStepTable* Steps = nullptr;
  int Group = 0;
  int SearchCount = 0;      // the group's optimizer iterations or generations
  int EvaluationCount = 0;  // the group's displacement calculations
  // No evaluation of the group converged: the start design was kept.
  bool StartDesignKept = false;
  // No step of the group compared a reading: nothing was fitted.
  bool NothingCompared = false;
  // The measured steps whose date window found no set (may be null): they
  // compare nothing, so the report lists no measurement for them.
  const std::array<bool, kBackMaxSteps + 1>* WithoutASet = nullptr;
};

// The line under the objective of a group whose evaluations all failed to
// converge.
inline constexpr const char* kStartDesignKeptText =
    "No evaluation of this group converged: nothing is fitted, the start values are kept";

// The line under the objective of a group none of whose steps compares a
// reading (every reading off the wall, only loads of supports whose creep
// the group does not fit).
inline constexpr const char* kNothingComparedText =
    "No reading of this group is compared with the wall: nothing is fitted, the start values are kept";

// The line that ends the report of a measured step whose window found no set.
inline constexpr const char* kNoSetText =
    "No measurement set is dated in the window of this step: nothing is compared at this step";

void PrintBackReport(RunContext& ctx, const BackReportData& data);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_BACKREPORT_H

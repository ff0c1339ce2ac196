// The three texts the back-analysis progress window shows beside its
// drawings: which project, file and step is being analysed (project text),
// how far the search of the group has got and its objective (progress
// text), and the current design variables with their bounds followed by
// the measured and computed support loads (design text). They are built
// afresh at every call, with CR LF line breaks and fixed-width numbers.
#ifndef KADON_RUNNER_BACK_BACKSTATUS_H
#define KADON_RUNNER_BACK_BACKSTATUS_H

#include <string>
#include <vector>

#include "runner/back/backtables.h"
#include "runner/back/minlobridge.h"
#include "runner/back/paramtables.h"
#include "runner/state/runcontext.h"

namespace kadon {

struct BackStatus {
  std::string Project;   // txtProj
  std::string Progress;  // txtBack
  std::string Design;    // txtDesign
};

// What both forms read: the run (title, input path, current step and its
// name, the supports), the design variables and their bounds, the current
// column of the tables, the measured loads, and the driver's counters.
struct BackStatusInputs {
  const RunContext& Run;
  const MinloArgs& Args;
  const LayerParamTable& Layers;
  const SupportParamTable& Supports;
  const MeasuredLoadTable& Loads;
  int Group = 0;
  int SearchCount = 0;  // optimizer iterations, or generations
  int EvalCount = 0;    // calls of the optimizer, or evaluated designs
};

// The optimizer form: the progress text shows OBJ.
void BackStatusTexts(const BackStatusInputs& in, BackStatus& out);
// The genetic-algorithm form: the progress text shows the least, average
// and greatest of fit(1..npop).
void BackStatusTextsGa(const BackStatusInputs& in, const std::vector<double>& fit, int npop,
                       BackStatus& out);

// The least, average and greatest of values(1..count). Least starts at
// 1e10 and greatest at -1e10; the first of equal least values sets
// leastIndex, which stays as passed when no value is below 1e10; the sum is
// added onto the average passed in (callers pass 0) and divided by count,
// unless count is 0. Indices beyond the array are not read.
void FitnessStats(const std::vector<double>& values, double& least, double& average,
                  double& greatest, int& leastIndex, int count);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_BACKSTATUS_H

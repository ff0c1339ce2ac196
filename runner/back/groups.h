// Back-analysis groups: runs of consecutive construction steps that are
// fitted together, each ending at a step the command file marks for
// calculation. The drivers fit one group after the other, re-running only
// the group's steps from the model snapshot, and carry the fitted values to
// the later steps before the next group.
#ifndef KADON_RUNNER_BACK_GROUPS_H
#define KADON_RUNNER_BACK_GROUPS_H

#include <array>

#include "common/numtext.h"
#include "platform/core/textfile.h"
#include "runner/back/paramtables.h"
#include "runner/back/seekstep.h"
#include "runner/state/runcontext.h"

namespace kadon {

inline constexpr int kBackGroupCapacity = 60;

struct BackGroup {
  float Start = 0;  // first step
  float End = 0;    // last step, the one marked for calculation
  float ExTop = 0;  // least excavation depth of the group's steps, m
  float ExBot = 0;  // greatest excavation depth of the group's steps, m
};
using BackGroupTable = std::array<BackGroup, kBackGroupCapacity + 1>;  // 1..60

// One step of the command file as the groups see it: its mark (at least 1
// closes a group) and its excavation depth.
struct GroupStep {
  float Flag = 0;
  float ExDepth = 0;
};

// The groups of steps 1..stepCount; steps after the last marked one belong
// to no group. With `level` 1 or more the group table goes to `trace`.
// `steps` is indexed by step number from 1.
void BuildBackGroupsFrom(const GroupStep* steps, int stepCount, BackGroupTable& groups,
                         int& groupCount, TextWriter* trace, int level);

// The same over any step table whose records (indexed by step from 1) have
// the fields Flag and ExDepth.
template <typename StepTable>
void BuildBackGroups(const StepTable& stepTable, int stepCount, BackGroupTable& groups,
                     int& groupCount, TextWriter* trace, int level) {
  std::array<GroupStep, kBackGroupCapacity + 1> steps{};
  if (stepCount > kBackGroupCapacity) stepCount = kBackGroupCapacity;
  for (int i = 1; i <= stepCount; ++i) {
    steps[i].Flag = static_cast<float>(stepTable[i].Flag);
    steps[i].ExDepth = static_cast<float>(stepTable[i].ExDepth);
  }
  BuildBackGroupsFrom(steps.data(), stepCount, groups, groupCount, trace, level);
}

// Copies the records of `step` over the current-values column, for every
// layer row 1..P + 1 and every support.
void CopyStepToCurrent(const BackCounts& counts, LayerParamTable& layers,
                       SupportParamTable& supports, int step);

// Carries a group's fitted values to the later steps, with the current
// step c = end: the live layers' Ka and Kp and the live supports' creep to
// steps start..n, the support force differences within and after the
// group, and the layers below the live zone scaled by the live zone's mean
// ratios at the steps after c: a layer L below the deepest live layer D
// gets (base + r base R) / (1 + r) with r = 1 / (L - D), so that R = 1
// (nothing changed) leaves it at its base. The current column is not
// changed.
void PropagateFitted(const BackCounts& counts, LayerParamTable& layers,
                     SupportParamTable& supports, int start, int end);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_GROUPS_H

#include "runner/back/groups.h"

#include <string>

#include "common/genSub.h"
#include "runner/input/prepare.h"
#include "runner/state/listing.h"
#include "runner/state/runutil.h"

namespace kadon {

void BuildBackGroupsFrom(const GroupStep* steps, int stepCount, BackGroupTable& groups,
                         int& groupCount, TextWriter* trace, int level) {
  groupCount = 0;
  int nextStart = 1;
  for (int i = 1; i <= stepCount && i <= kBackGroupCapacity; ++i) {
    if (steps[i].Flag >= 1) {
      ++groupCount;
      groups[groupCount].Start = static_cast<float>(nextStart);
      groups[groupCount].End = static_cast<float>(i);
      nextStart = i + 1;
    }
  }
  for (int g = 1; g <= groupCount; ++g) {
    BackGroup& group = groups[g];
    group.ExTop = 100;
    group.ExBot = -100;
    for (int s = static_cast<int>(group.Start); s <= static_cast<int>(group.End); ++s) {
      if (steps[s].ExDepth < group.ExTop) group.ExTop = steps[s].ExDepth;
      if (steps[s].ExDepth > group.ExBot) group.ExBot = steps[s].ExDepth;
    }
  }
  if (trace == nullptr || level < 1) return;
  trace->WriteLine("");
  trace->WriteLine("Back Ananlysis Group");
  trace->WriteLine("Group     ExTop    ExBot    Start     End");
  trace->WriteLine("  No                         Step    Step");
  for (int g = 1; g <= groupCount; ++g) {
    const BackGroup& group = groups[g];
    trace->WriteLine(FmtN(g, 4, 0) + FmtN(group.ExTop, 8, 1) + FmtN(group.ExBot, 8, 1) +
                     FmtN(group.Start, 8, 0) + FmtN(group.End, 8, 0));
  }
  trace->WriteLine("");
}

void CopyStepToCurrent(const BackCounts& counts, LayerParamTable& layers,
                       SupportParamTable& supports, int step) {
  const int current = counts.Current();
  for (int L = 1; L <= counts.Profiles + 1; ++L) layers.At(current, L) = layers.At(step, L);
  for (int i = 1; i <= counts.Supports(); ++i) supports.At(current, i) = supports.At(step, i);
}

void PropagateFitted(const BackCounts& counts, LayerParamTable& layers,
                     SupportParamTable& supports, int start, int end) {
  const int n = counts.Steps;
  const int current = counts.Current();
  const int P = counts.Profiles;
  const int c = end;

  // 1. The live layers' fitted coefficients; D is the deepest live profile layer.
  int deepest = 0;
  for (int L = 1; L <= P + 1; ++L) {
    const LayerParam& cur = layers.At(current, L);
    if (cur.Live != 1) continue;
    for (int s = start; s <= n; ++s) {
      layers.At(s, L).Ka = cur.Ka;
      layers.At(s, L).Kp = cur.Kp;
    }
    if (L <= P) deepest = L;
  }

  // 2. The live supports' fitted creep.
  for (int i = 1; i <= counts.Supports(); ++i) {
    const SupportParam& cur = supports.At(current, i);
    if (cur.Live != 1) continue;
    for (int s = start; s <= n; ++s) supports.At(s, i).Creep = cur.Creep;
  }

  // 3. Force differences: a step of the group without one takes the one
  // before it, and the steps after the group take the group's last.
  for (int i = 1; i <= counts.Supports(); ++i) {
    int first = 0;
    for (int s = start; s <= end; ++s) {
      if (supports.At(s, i).dP != 0) {
        first = s;
        break;
      }
    }
    if (first == 0) continue;
    float v = supports.At(first, i).dP;
    for (int s = first + 1; s <= end; ++s) {
      float& dP = supports.At(s, i).dP;
      if (dP == 0) {
        dP = v;
      } else {
        v = dP;
      }
    }
    for (int s = end + 1; s <= n; ++s) supports.At(s, i).dP = v;
  }

  // 4. and 5. Without a live profile layer no ratio can be formed.
  if (deepest == 0) return;
  double weights = 0, sumA = 0, sumP = 0;
  for (int L = 1; L <= deepest; ++L) {
    const LayerParam& at = layers.At(c, L);
    weights += L;
    sumA += L * (at.KaOrg != 0 ? static_cast<double>(at.Ka) / at.KaOrg : 1.0);
    sumP += L * (at.KpOrg != 0 ? static_cast<double>(at.Kp) / at.KpOrg : 1.0);
  }
  const float Ra = static_cast<float>(sumA / weights);
  const float Rp = static_cast<float>(sumP / weights);
  for (int L = deepest + 1; L <= P; ++L) {
    const float r = 1.0f / static_cast<float>(L - deepest);
    for (int s = c + 1; s <= n; ++s) {
      LayerParam& at = layers.At(s, L);
      // The scaled value weighs r: the layer just below the zone gets the
      // mean of its base and the scaled base, deeper ones tend to the base.
      at.Ka = (at.KaOrg + r * at.KaOrg * Ra) / (1 + r);
      at.Kp = (at.KpOrg + r * at.KpOrg * Rp) / (1 + r);
    }
  }
}

}  // namespace kadon

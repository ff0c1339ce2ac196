#include "runner/engine/hinges.h"

#include <cmath>

namespace kadon {

HingeTrial CheckHinge(float momentTop, float momentBottom, float yieldMoment, float inertia,
                      float inertia0, float exponent) {
  HingeTrial t;
  const float top = std::fabs(momentTop);
  const float bottom = std::fabs(momentBottom);
  t.Moment = top > bottom ? top : bottom;
  t.Inertia = inertia;
  if (t.Moment > yieldMoment) {
    t.Inertia = inertia * std::pow(yieldMoment / t.Moment, exponent);
    t.Softened = true;
    t.Overstress = t.Moment - yieldMoment;
  } else if (t.Moment < yieldMoment && inertia < inertia0) {
    if (t.Moment == 0) {
      t.RecoveryUndefined = true;
    } else {
      const float raised = inertia * std::pow(yieldMoment / t.Moment, exponent);
      t.Inertia = raised < inertia0 ? raised : inertia0;
    }
  }
  return t;
}

float HingeRuleGap(float momentTop, float momentBottom, float yieldMoment, float inertia,
                   float inertia0, float tolerance) {
  if (!(yieldMoment > 0)) return 0;
  const float top = std::fabs(momentTop);
  const float bottom = std::fabs(momentBottom);
  const float moment = top > bottom ? top : bottom;
  const float excess = moment - yieldMoment;
  if (excess > tolerance) return excess;
  if (inertia < inertia0 && moment > 0 && -excess > tolerance) return excess;
  return 0;
}

}  // namespace kadon

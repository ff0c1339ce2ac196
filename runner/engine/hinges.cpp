/*
 * Measures how far one wall element breaks the hinge rule, from its larger end moment, yield
 * moment and softened against section inertia.
 */
#include "runner/engine/hinges.h"

#include <cmath>

namespace kadon {

float HingeRuleGap(float momentTop, float momentBottom, float yieldMoment, float inertia,
                   float inertia0, float tolerance) {
  if (!(yieldMoment > 0)) return 0;
  const float top = std::fabs(momentTop);
  const float bottom = std::fabs(momentBottom);
  const float moment = top > bottom ? top : bottom;
  const float excess = moment - yieldMoment;
  if (excess > tolerance) return excess;
  // A softened element well below its yield moment returns the negative gap: My 10, moment 7,
  // tolerance 0.5 gives -3.
  if (inertia < inertia0 && moment > 0 && -excess > tolerance) return excess;
  return 0;
}

}  // namespace kadon

// The plastic hinge of a wall element.
//
// An element whose larger end moment M exceeds the yield moment My of its
// section is softened: its second moment of area drops in proportion to the
// overstress, I = I_old * (My / M)^n, and the overstress M - My counts in
// the iteration's change (the stiffness must be rebuilt). An element whose
// moment falls back below My recovers: I = I * (My / M)^n, at most the
// section's own I0; recovery changes neither the error nor the stiffness
// until the next rebuild. An element exactly at My is left as it is.
#ifndef KADON_RUNNER_ENGINE_HINGES_H
#define KADON_RUNNER_ENGINE_HINGES_H

namespace kadon {

struct HingeTrial {
  float Moment = 0;     // the larger end moment magnitude M
  float Inertia = 0;    // the new second moment of area
  bool Softened = false;
  float Overstress = 0;  // M - My when softened, else 0
  // A softened element whose end moments are both 0 has no defined
  // recovery ratio: its inertia is kept and the caller warns.
  bool RecoveryUndefined = false;
};

// The hinge check of one element with yieldMoment > 0 (the caller skips
// elements without a yield moment).
HingeTrial CheckHinge(float momentTop, float momentBottom, float yieldMoment, float inertia,
                      float inertia0, float exponent);

// How far an element stands from the state the hinge rule leaves alone,
// with `inertia` the second moment of area its solution was made with: an
// element may carry at most its yield moment (within the tolerance), and an
// element softer than its own section must carry its yield moment (within
// the tolerance), since below it the rule would stiffen it again. Returns
// the signed excess M - My that breaks the rule, 0 when it holds. An
// element without end moments has no recovery ratio and is left as it is.
float HingeRuleGap(float momentTop, float momentBottom, float yieldMoment, float inertia,
                   float inertia0, float tolerance);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_HINGES_H

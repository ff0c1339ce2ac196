// The hinge rule of a wall element, as the check of a step's final
// solution holds it.
//
// An element carries at most its yield moment My (its larger end moment,
// in magnitude); an element made softer than its section carries exactly
// My, since a softened element below it would be stiffened again. How the
// hinged inertias are found is the business of hingebranch.h.
#ifndef KADON_RUNNER_ENGINE_HINGES_H
#define KADON_RUNNER_ENGINE_HINGES_H

namespace kadon {

// How far an element stands from the state the hinge rule leaves alone,
// with `inertia` the second moment of area its solution was made with: an
// element may carry at most its yield moment (within the tolerance), and an
// element softer than its own section must carry its yield moment (within
// the tolerance). Returns the signed excess M - My that breaks the rule, 0
// when it holds or the element has no yield moment. An element without end
// moments carries no load to hinge under and is left as it is.
float HingeRuleGap(float momentTop, float momentBottom, float yieldMoment, float inertia,
                   float inertia0, float tolerance);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_HINGES_H

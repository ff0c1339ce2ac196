// The continuation of a step's iteration that stopped short of the
// solution.
//
// The iteration's own update takes the full new solution every time and
// switches every spring at once; near the limits of several springs it can
// cycle (a toe node swinging between its active limit and its elastic
// branch, one state after the other), and a relaxed update can settle on
// springs that its last, partial, solution does not yet support. Where the
// iteration reaches its limit without a solved step, the step goes on from
// where it stands with a method that cannot cycle on piecewise-linear
// springs: Newton's method on the springs' current branches with a
// backtracking line search on the residual.
//
//  - At a displacement u every soil spring takes the branch of its law that
//    the check of the final solution accepts there (elastic where its own
//    pressure lies within its limits, or within the step between the limit
//    and the yielded spring's line; else yielded at the limit the wall has
//    moved towards). With those branches the system is linear: its
//    solution is the Newton point.
//  - When the branches at the Newton point are those it was solved with,
//    it is the solution of the step. Otherwise the step towards it is
//    halved until the residual (each equation's out-of-balance force over
//    the node's spring area, as the check weighs it) falls; a step that
//    lowers it by no halving ends the continuation unsolved.
//  - The wall's sections start again from the inertias they had when the
//    step began (an excursion of the cycle may have softened them); an
//    element whose moment then exceeds its yield moment by more than the
//    tolerance is softened by the hinge rule and the soil solved again.
//
// Every linear solution counts against one bound, kContinuationSolutions.
// The continuation changes the springs, the inertias and the stiffness
// band; the caller's final solution and check judge the result.
#ifndef KADON_RUNNER_ENGINE_CONTINUATION_H
#define KADON_RUNNER_ENGINE_CONTINUATION_H

#include <functional>
#include <vector>

#include "platform/core/textfile.h"
#include "runner/engine/frame.h"
#include "runner/engine/soilupdate.h"
#include "runner/state/runcontext.h"

namespace kadon {

// The linear solutions a continuation may make.
inline constexpr int kContinuationSolutions = 100;

struct ContinuationResult {
  bool Solved = false;  // the springs and hinges of the last solution hold
  int Solutions = 0;    // the linear solutions made
};

// Continues the step from the displacements in arrays.Load (see the file
// comment). `entryInertia` holds each element's inertia as the step began
// (index 0 unused). `beginSolution` is called before each linear solution
// with its number (the run window's display and pause point). With a trace
// writer, one line per solution.
ContinuationResult ContinueStep(RunContext& ctx, SolverArrays& arrays,
                                const std::vector<float>& entryInertia, float hingeExponent,
                                EngineNotices& notices, TextWriter* trace, float step,
                                const std::function<void(int)>& beginSolution);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_CONTINUATION_H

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
//  - The wall starts from the inertias the caller gives.
//
//  - A spring's law jumps at the edges of its elastic range. At a node
//    where a support acts the wall meets the soil's acting pressure alone,
//    which jumps from the elastic pressure to the limit; elsewhere the
//    elastic state and the yielded one also spread the pressure
//    differently (the acting pressure as a load along the wall, the spring
//    at the node), and the residual jumps where a spring crosses an edge.
//    Each jump is a segment of the law (springs.h): at a support's node
//    the spring is held at the edge by its acting pressure; elsewhere by a
//    blend t of its elastic (t = 0) and yielded (t = 1) states, modulus and
//    acting pressure alike, so that entering and leaving the segment
//    changes nothing of the system. A spring leaves its segment where its
//    pressure or t passes an end (past the end it came from, the other end
//    is taken). The springs step over the jumps until the line search is
//    blocked at one, or creeps (kCreepSteps line searches in a row that
//    take under 1/64 of the Newton step and lower the residual by under a
//    hundredth: the Newton direction runs into a jump it does not see);
//    from then on every jump is a segment, and each Newton
//    point fixes the branches of the next, one spring at a time in a fixed
//    order (kActiveSetSteps, no line search).
//  - Where no halving lowers the residual even so, the continuation takes
//    the Newton point itself, with the branches it gives, a bounded number
//    of times (kBlockedNewtonSteps); a state blocked with nothing out of
//    balance but rounding is taken as the state.
//  - The hinges are a branch of the elements' law (hingebranch.h): once
//    the springs are solved, the hinged elements' inertias take a Newton
//    step towards carrying their yield moments, or, when they carry them,
//    the element whose moment is largest over its length becomes hinged;
//    the springs are then solved again, until every element stands on its
//    branch.
//  - A hinged section that would have to go below kMechanism
//    (hingebranch.h) of its own inertia still above its yield moment is a
//    mechanism: the wall cannot carry its load, and the step has no
//    solution. So is a wall whose hinges leave its system without
//    stiffness (a zero pivot), however many elements the mechanism takes.
//
// A continuation can come round: its springs and hinges back in a discrete
// state they had left (every spring's branch and segment, the set of
// hinged elements), with the residual they had there. A state met again
// after the residual rose in between (a line search that only creeps
// along one set of branches does not count) is a cycle that further steps
// would follow round again: the first time, the springs take every jump
// as a segment from there on; then, where the wall hinges, each time the
// hinges take half their Newton steps from there on (the hinges' steps and
// the springs' branches leading each other round), twice, unless their
// steps backtrack on their own (HingeSteps::Followed); the time after,
// the continuation ends at once (Repeated) and the caller tries another
// way. Between two visits the displacements and inertias may drift in
// their last digits, so the residuals are compared to a millionth of their
// size, not for an exact repeat.
//
// Every linear solution counts against one bound, kContinuationSolutions,
// large enough for a wall yielding over many elements to reach its state;
// a step that spends it is reported with that reason. A continuation that
// spends the budget its caller gives it while still moving leaves the
// displacements it reached in the arrays, for another to go on from. The
// continuation changes the springs, the inertias and the stiffness band;
// the caller's final solution and check judge the result.
#ifndef KADON_RUNNER_ENGINE_CONTINUATION_H
#define KADON_RUNNER_ENGINE_CONTINUATION_H

#include <functional>
#include <vector>

#include "platform/core/textfile.h"
#include "runner/engine/frame.h"
#include "runner/engine/hingebranch.h"
#include "runner/engine/soilupdate.h"
#include "runner/state/runcontext.h"

namespace kadon {

// The linear solutions a continuation may make.
inline constexpr int kContinuationSolutions = 2000;
// The linear solutions of each further attempt of the branches at a wall
// that hinges.
inline constexpr int kHingedFurtherAttempt = 500;
// The Newton points taken where the line search is blocked.
inline constexpr int kBlockedNewtonSteps = 20;
// The Newton points taken without a line search once the jumps are
// segments.
inline constexpr int kActiveSetSteps = 1000;

// Why a continuation ended.
enum class ContinuationEnd {
  Solved,     // the springs and hinges of the last solution hold
  Budget,     // kContinuationSolutions spent
  Blocked,    // no step lowers the residual, the Newton points taken spent
  Mechanism,  // an element yields whatever its stiffness
  Singular,   // a linear solution met a zero pivot
  Repeated,   // the continuation came back to a state it had left
};

struct ContinuationResult {
  bool Solved = false;  // the springs and hinges of the last solution hold
  int Solutions = 0;    // the linear solutions made
  ContinuationEnd End = ContinuationEnd::Budget;
  int Element = 0;      // the element of a mechanism
  double Residual = 0;  // the root of the last weighed sum of squares
};

// Continues the step from the displacements in arrays.Load (see the file
// comment). `entryInertia` holds each element's inertia to start from, its
// section's (index 0 unused). `beginSolution` is called before each linear
// solution with its number (the run window's display and pause point).
// With a trace writer, one line per solution. With `segmentsFromStart` the
// jump of a law at a support's node is a segment from the first solution
// on. The elements that start softer than their sections are hinged from
// the start. `budget` bounds the linear solutions of this continuation.
// `hingeSteps` says how the hinges' Newton steps are taken (HingeSteps).
// With `startImbalance`, only `loadPart` (0 to 1) of the step's change of
// load is applied: the out-of-balance force of the starting state
// (measured into an empty `startImbalance` by the first part and kept for
// the parts after it) is left unapplied by (1 - loadPart).
ContinuationResult ContinueStep(RunContext& ctx, SolverArrays& arrays,
                                const std::vector<float>& entryInertia, TextWriter* trace, float step,
                                const std::function<void(int)>& beginSolution, bool segmentsFromStart = false,
                                int budget = kContinuationSolutions, HingeSteps hingeSteps = HingeSteps::Newton,
                                LoadVector* startImbalance = nullptr, double loadPart = 1);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_CONTINUATION_H

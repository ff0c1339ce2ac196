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
// At a displacement u every soil spring takes the branch of its law that
// the check of the final solution accepts there (elastic where its own
// pressure lies within its limits, or within the step between the limit
// and the yielded spring's line; else yielded at the limit the wall has
// moved towards). With those branches the system is linear: its solution
// is the Newton point. The residual is each equation's out-of-balance
// force over the node's spring area, as the check weighs it.
//
// A spring's law jumps at the edges of its elastic range. At a node where
// a support acts the wall meets the soil's acting pressure alone, which
// jumps from the elastic pressure to the limit; elsewhere the elastic
// state and the yielded one also spread the pressure differently (the
// acting pressure as a load along the wall, the spring at the node), and
// the residual jumps where a spring crosses an edge. Each jump is a
// segment of the law (springs.h): at a support's node the spring is held
// at the edge by its acting pressure; elsewhere by a blend t of its
// elastic (t = 0) and yielded (t = 1) states, modulus and acting pressure
// alike, so that entering and leaving the segment changes nothing of the
// system. A spring leaves its segment where its pressure or t passes an
// end (past the end it came from, the other end is taken). The springs
// step over the jumps (those at supports' nodes too, unless the caller
// makes them segments from the start) until the switch to segments below;
// from then on every jump is a segment.
//
// The wall starts from the inertias the caller gives, the springs from
// the branches they take at the starting displacements. The continuation
// then takes these steps, in this order, each step of Newton's method on
// the springs for the wall's current inertias:
//  - The come-round test (below).
//  - The Newton point. When its branches are those it was solved with, the
//    springs are solved (with every jump a segment, only the first spring
//    whose branch changes, in a fixed order, is taken to change).
//  - With every jump a segment, the Newton point is the next state: each
//    Newton point fixes the branches of the next (an active-set step, no
//    line search), kActiveSetSteps times at most, line searches after.
//  - Where the Newton point does not lower the residual, the Newton point
//    of the branches it takes: a solution lying just past a spring's edge
//    is found so, where the residual jumps at the edge.
//  - The line search: the step towards the Newton point halved (kHalvings
//    times at most) until the residual falls.
//  - Where no halving lowers it: with nothing out of balance but rounding
//    at the branches of u, those are the state (the springs solved).
//  - The switch to segments: where the line search is blocked, or creeps
//    (kCreepSteps line searches in a row that take under 1/64 of the
//    Newton step and lower the residual by under a hundredth: the Newton
//    direction runs into a jump it does not see), while the jumps are
//    stepped over.
//  - Else, blocked with every jump a segment: the Newton point itself,
//    with the branches it gives, is the next state, kBlockedNewtonSteps
//    times at most; after that, the continuation ends (Blocked).
//  - The hinges' step, once the springs are solved. The hinges are a
//    branch of the elements' law (hingebranch.h): the hinged elements'
//    inertias take a Newton step towards carrying their yield moments, or,
//    when they carry them, the element whose moment is largest over its
//    length becomes hinged; the springs are then solved again, until
//    every element stands on its branch (the step solved). A hinged
//    section that would have to go below kMechanism (hingebranch.h) of
//    its own inertia still above its yield moment ends the continuation
//    (Mechanism), as a wall whose hinges leave its system without
//    stiffness (a zero pivot) does, however many elements that takes:
//    this way can go no further; whether the wall is a mechanism, the
//    attempts decide (attempts.h).
//
// A continuation can come round: its springs and hinges back in a discrete
// state they had left (every spring's branch and segment, the set of
// hinged elements, whether every jump is a segment), with the residual
// they had there. A state met again after the residual rose in between (a
// line search that only creeps along one set of branches does not count)
// is a cycle that further steps would follow round again. Each time it
// comes round: while the jumps are stepped over, every jump becomes a
// segment from there on; else, where the wall hinges and its hinges' steps
// do not backtrack on their own (HingeSteps::Followed), the hinges take
// half their Newton steps from there on (the hinges' steps and the
// springs' branches leading each other round), down to a quarter of
// them, the states met so far forgotten; else the continuation ends at
// once (Repeated) and the caller tries another way. Between two visits
// the displacements and inertias may drift in their last digits, so the
// residuals are compared to a millionth of their size, not for an exact
// repeat.
//
// Every linear solution counts against one bound, kContinuationSolutions,
// large enough for a wall yielding over many elements to reach its state;
// a step that spends it is reported with that reason. A continuation that
// spends the budget its caller gives it while still moving (Budget) leaves
// the springs, inertias and displacements it reached in the model and the
// arrays, which its caller may keep for another to go on from. The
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
  Budget,     // its budget of linear solutions spent, still moving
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

// How a continuation runs.
struct ContinuationOptions {
  // With a writer, a line for each of its steps, naming the step `Step`.
  TextWriter* Trace = nullptr;
  float Step = 0;
  // Called before each linear solution with its number (the run window's
  // display and pause point).
  std::function<void(int)> BeginSolution;
  // The jump of a law at a support's node a segment from the first
  // solution on.
  bool SegmentsFromStart = false;
  // The linear solutions this continuation may make.
  int Budget = kContinuationSolutions;
  // How the hinges' Newton steps are taken.
  HingeSteps Hinges = HingeSteps::Newton;
  // The step's change of load applied in part: only `LoadPart` (0 to 1) of
  // it, the out-of-balance force of the starting state (measured into an
  // empty `StartImbalance` by the first part and kept for the parts after
  // it) left unapplied by (1 - LoadPart). Null: the whole load.
  LoadVector* StartImbalance = nullptr;
  double LoadPart = 1;
};

// Continues the step from the springs in the model and the displacements
// in arrays.Load, the wall with the inertias `entryInertia` (each element's
// inertia to start from, its section's or softer; index 0 unused): see the
// file comment. The elements that start softer than their sections are
// hinged from the start.
ContinuationResult ContinueStep(RunContext& ctx, SolverArrays& arrays, const std::vector<float>& entryInertia,
                                const ContinuationOptions& options);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_CONTINUATION_H

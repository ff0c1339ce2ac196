// The plastic hinges of a step as a branch of the wall elements' law.
//
// An element is elastic, with its section's inertia, while its larger end
// moment stays below its yield moment; past it the element carries its
// yield moment, with the inertia that makes it carry exactly that (the
// hinge rule's softened inertia, which the listing and the result files
// show). The continuation (continuation.h) solves the springs for the
// current inertias; between two such solutions this set of hinges takes
// one step:
//  - a hinged element back at its section's inertia that carries no more
//    than its yield moment is elastic again;
//  - while a hinged element's moment is off its yield moment, Newton's
//    method on the logarithms of the hinged elements' inertias moves them
//    together (the derivatives from the factorised system of the last
//    solution, the springs on their branches): a few solutions, where
//    softening by the overstress alone creeps towards the inertia. A step
//    that would take an inertia past its section's, below kMechanism of it
//    or change it more than tenfold is shortened as a whole, not element
//    by element: hinges that share one peak of the moment move by the
//    differences of their steps, and cutting one of them alone turns a
//    step that trades the peak between them into one that drops every
//    moment of the peak far below its yield moment. With plain Newton
//    steps (HingeSteps::Newton), a hinge just formed (its inertia within a
//    tenth of its section's, in the logarithm) still above its yield moment
//    that the joint Newton step would stiffen past its section, and whose
//    own derivative softens it, takes its own Newton step alone instead,
//    the others standing: cut at its section, the joint step would soften
//    the hinges beside it far past their yield moments;
//  - once every hinged element carries its yield moment, of the elements
//    still above their own the one whose moment is largest over its length
//    (the mean of its end moments; the upper one of equals) becomes hinged,
//    and the others only if they still exceed after it has taken its share.
//    A new hinge within two elements of a hinge takes it over: the peak of
//    the moment has moved on, so the new one starts as soft as the old one
//    and the old element starts whole again (it hinges anew if it must,
//    then beside the new one: a hinge moves away from an element once).
// Where a step's hinges are found anew, they are so found from the wall
// with its sections whole, one at a time in that order: among the states
// the hinge rule accepts for the same springs (a peak moment at a node
// could be carried by softening the element above it, the one below it or
// both) the step takes this one, whatever the path of its iteration or its
// relaxation.
//
// A hinged element that must go below kMechanism of its section's inertia
// and still exceeds its yield moment ends this way at a mechanism; whether
// the wall is one, the attempts decide (attempts.h).
#ifndef KADON_RUNNER_ENGINE_HINGEBRANCH_H
#define KADON_RUNNER_ENGINE_HINGEBRANCH_H

#include <utility>
#include <vector>

#include "runner/engine/frame.h"
#include "runner/state/runcontext.h"

namespace kadon {

// The fraction of its own inertia below which a softened section is taken
// as a hinge that turns freely.
inline constexpr float kMechanism = 1e-4f;

// How the hinges' Newton steps are taken.
enum class HingeSteps {
  // Each hinge's inertia changes at most tenfold in one step (the step
  // shortened as a whole).
  Newton,
  // Where the springs change branch between two hinge steps, the hinges'
  // Newton steps can turn back and forth between two states of the
  // springs: each time an element's step turns back on its last one while
  // its moment's excess has not fallen to half, the share of the Newton
  // step it takes is halved, so its inertia settles between the two states
  // (at the edge of the spring that changes).
  Damped,
  // A step of several hinges that would change an inertia more than
  // tenfold is shortened as a whole, by the Levenberg-Marquardt method,
  // rather than cut element by element: hinges side by side that share one
  // peak of the moment otherwise trade it between them round and round.
  Bounded,
  // Bounded as a whole, and a step after which the hinges' excess (the sum
  // of the squares of their moments' gaps to their yield moments, the set
  // of hinges unchanged) has not fallen is halved from where it was taken,
  // down to kShortestHingeStep: the step's load followed in parts meets
  // the jumps of the springs' laws between the hinges' steps, where a full
  // step overshoots the solution on one side and then the other.
  Followed,
};

class HingeBranches {
public:
  // Takes the elements softer than their sections in `model` as hinged
  // (in the order of the wall), so that a stage of the moment limit goes
  // on from the hinges of the stage before it.
  void Adopt(const RunModel& model);

  enum class Verdict {
    Holds,      // every element stands on its branch
    Changed,    // inertias changed: the springs must be solved again
    Mechanism,  // Element() cannot carry its load
  };

  // One step at the solution `u` whose member forces the records hold,
  // with `arrays.Band` the factorisation of its system (see the file
  // comment). `tolerance` is the iteration's tolerance.
  Verdict Next(RunModel& model, const SolverArrays& arrays, const LoadVector& u, float tolerance);

  // The element of a mechanism, else the softest hinged element (0 when
  // none is hinged).
  int Element(const RunModel& model) const;
  bool Any() const { return !hinged_.empty(); }

  // How the hinges' Newton steps are taken (HingeSteps).
  void Steps(HingeSteps steps) { steps_ = steps; }
  // The share of each Newton step the hinges take (1: the whole step).
  void Share(double share) { share_ = share; }
  double Share() const { return share_; }

private:
  // One Newton step of the hinged elements' inertias towards carrying
  // their yield moments (see the file comment); false at a mechanism.
  bool NewtonStep(RunModel& model, const SolverArrays& arrays, const LoadVector& u, float tolerance);
  // The hinges' excesses over their yield moments at `u` and their
  // derivatives by the logarithms of the hinged inertias.
  void Excesses(const RunModel& model, const SolverArrays& arrays, const LoadVector& u, std::vector<double>& g,
                std::vector<std::vector<double>>& jacobian) const;
  // The joint Newton step -J^-1 g of the logarithms of the hinged
  // inertias, bounded as a whole where the steps are (Bounded, Followed);
  // the elimination overwrites `jacobian`. False where J is singular, the
  // step then the hinge rule's own softening.
  bool JointStep(const RunModel& model, const std::vector<double>& g, std::vector<std::vector<double>>& jacobian,
                 std::vector<double>& step) const;
  // Newton steps: a hinge just formed that the joint step would take past
  // its section softens alone by its own Newton step, the others standing.
  // `own` holds each hinge's own derivative.
  void NewHingesAlone(const RunModel& model, const std::vector<double>& g, const std::vector<double>& own,
                      float tolerance, std::vector<double>& step) const;
  // Takes the step (damped where the steps are), each inertia kept between
  // kMechanism of its section's and its section's; false where a hinge
  // already that soft must soften further.
  bool TakeStep(RunModel& model, const std::vector<double>& g, const std::vector<double>& step, float tolerance);

  // What the last Newton step did to a hinged element (Damped): the
  // step of the logarithm of its inertia, the moment's excess it was taken
  // at, and the share of the Newton step it takes.
  struct Last {
    double Step = 0, Excess = 0, Share = 1;
  };
  Last& LastOf(int element);

  std::vector<int> hinged_;  // in the order they formed
  std::vector<int> left_;    // the elements a new hinge took over from
  std::vector<std::pair<int, Last>> last_;
  int mechanism_ = 0;
  // Backtracking of the last Newton step (Followed).
  std::vector<int> trialSet_;
  std::vector<double> base_, dir_;
  double baseMerit_ = 0, alpha_ = 1;
  bool pending_ = false;
  HingeSteps steps_ = HingeSteps::Newton;
  double share_ = 1;
};

// The larger end moment of an element, in magnitude.
float LargerEndMoment(const ElementResult& e);

// Whether an element exceeds its yield moment by more than the tolerance.
bool ExceedsYieldMoment(const RunModel& model, float tolerance);

// Whether an element with a yield moment is softer than its section.
bool AnyHinged(const RunModel& model);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_HINGEBRANCH_H

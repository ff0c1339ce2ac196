// The convergence test of the elasto-plastic iteration of a step.
//
// The error of an iteration is the signed change of largest magnitude that
// the spring updates and the hinge check made. The iteration stops when its
// magnitude is at most the tolerance, or at the iteration whose count
// reaches the limit (the limit may be fractional: 5.5 stops after the
// sixth), whatever its error; a step whose last error is still above the
// tolerance there has not converged by this iteration (the step's
// continuation may still solve it: continuation.h).
//
// A step that converged is then judged by the check of its final solution
// (solutioncheck.h): within the tolerance it stays converged, with the
// error of its last iteration; otherwise the iteration goes on with the
// check's error, and at the limit the step has not converged by it.
#ifndef KADON_RUNNER_ENGINE_CONVERGENCE_H
#define KADON_RUNNER_ENGINE_CONVERGENCE_H

#include <vector>

namespace kadon {

class IterationConvergence {
public:
  // The error shown before the first iteration.
  static constexpr float kInitialError = 1000.0f;

  enum class Verdict {
    Continue,      // error above the tolerance, limit not reached
    Converged,     // error within the tolerance
    NotConverged,  // limit reached with the error above the tolerance
  };

  IterationConvergence(double maxIterations, float tolerance)
      : maxIterations_(maxIterations), tolerance_(tolerance) {}

  // A new step: count 0, error kInitialError, no history.
  void Start() {
    count_ = 0;
    error_ = kInitialError;
    history_.clear();
  }
  // Counts the next iteration and returns its number (1 for the first).
  int BeginIteration() { return ++count_; }
  // Judges the error of the current iteration and keeps it.
  Verdict Judge(float error);
  // Judges the error of the check of the final solution of a converged
  // step. The error is kept only when it fails the tolerance (it is not an
  // iteration's and stays out of the history); then the verdict is
  // Continue, or NotConverged at the limit.
  Verdict JudgeSolution(float checkError);

  int Count() const { return count_; }
  float Error() const { return error_; }
  // The error of each judged iteration, first to last.
  const std::vector<float>& History() const { return history_; }
  double MaxIterations() const { return maxIterations_; }
  float Tolerance() const { return tolerance_; }

private:
  double maxIterations_;
  float tolerance_;
  int count_ = 0;
  float error_ = kInitialError;
  std::vector<float> history_;
};

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_CONVERGENCE_H

/*
 * Turns each iteration's error, and the final check's error, into a verdict against the tolerance
 * and the iteration limit.
 */
#include "runner/engine/convergence.h"

#include <cmath>

namespace kadon {

IterationConvergence::Verdict IterationConvergence::Judge(float error) {
  error_ = error;
  history_.push_back(error);
  const bool within = std::fabs(error) <= tolerance_;
  // The int count meets a fractional limit at the next whole number: with 5.5 the count of 6 is
  // the first to reach it.
  if (count_ >= maxIterations_) return within ? Verdict::Converged : Verdict::NotConverged;
  return within ? Verdict::Converged : Verdict::Continue;
}

IterationConvergence::Verdict IterationConvergence::JudgeSolution(float checkError) {
  if (std::fabs(checkError) <= tolerance_) return Verdict::Converged;
  error_ = checkError;
  return count_ >= maxIterations_ ? Verdict::NotConverged : Verdict::Continue;
}

}  // namespace kadon

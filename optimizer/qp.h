// The dense solver of the constrained methods' sub-problems.
//
//   minimise    1/2 z'Hz + c'z
//   subject to  A z <= b          (general rows)
//               lo <= z <= hi     (bounds; infinite ends allowed)
//
// H must be symmetric positive definite. The solver is the primal
// active-set method: from a feasible start it keeps a working set of
// constraints held as equalities, solves the equality-constrained problem on
// it (the KKT system, by Gaussian elimination with partial pivoting), moves
// as far towards that solution as the other constraints allow (adding the
// one that blocks), and when it reaches the solution of the working set it
// drops the constraint with the most negative multiplier, or stops when none
// is negative. It is meant for the small problems of the optimizer: each
// step costs O((n + w)^3) for n variables and w working constraints.
//
// A linear programme is solved as such a problem with H = eps I, eps small
// beside the costs: the proximal term only picks, among equally good
// vertices, the one nearest to the origin.
//
// Every run is capped (5 (n + rows + 2n) + 50 steps), so no input makes it
// loop forever; a capped run returns the feasible point it reached, which is
// never worse than the start.
#ifndef KADON_OPTIMIZER_QP_H
#define KADON_OPTIMIZER_QP_H

#include <vector>

namespace kadon::minlo {

struct QpProblem {
  int n = 0;                   // variables
  std::vector<double> h;       // n x n, row-major
  std::vector<double> c;       // n
  std::vector<double> a;       // rows x n, row-major
  std::vector<double> b;       // rows
  std::vector<double> lo, hi;  // n each
  int Rows() const { return n > 0 ? static_cast<int>(b.size()) : 0; }
};

enum class QpStatus { kOptimal, kCapped, kSingular };

struct QpResult {
  QpStatus status = QpStatus::kCapped;
  std::vector<double> z;       // the solution (or the point reached)
  std::vector<double> lambda;  // multipliers of the general rows (>= 0)
  int steps = 0;
};

// z0 must satisfy every constraint (to rounding).
QpResult SolveQp(const QpProblem& p, const std::vector<double>& z0);

// Solves the square system m x = r in place (m row-major, size k x k) by
// Gaussian elimination with partial pivoting. False when a pivot is below
// 1e-13 of the largest entry of its column.
bool SolveLinear(std::vector<double>& m, std::vector<double>& r, int k);

}  // namespace kadon::minlo

#endif  // KADON_OPTIMIZER_QP_H

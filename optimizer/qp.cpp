/*
 * Solves the small dense quadratic sub-problems by the primal active-set method. Constraints gives
 * general rows and finite bounds one numbering and one form, a'z <= rhs, so the step loop treats
 * them alike. Each step of SolveQp builds the KKT system of the working set and solves it with
 * SolveLinear. It then either drops a constraint with a negative multiplier, stops, or moves until
 * a new constraint blocks and joins the set.
 */
#include "optimizer/qp.h"

#include <algorithm>
#include <cmath>

namespace kadon::minlo {

namespace {

// The constraints in one numbering: general rows first, then for every
// variable its lower and its upper bound.
class Constraints {
public:
  // An index below Rows() is a general row; past the rows, bounds come in pairs per variable. With
  // 3 rows, k 6 is the lower bound of variable 1 and k 7 its upper bound.
  explicit Constraints(const QpProblem& p) : p_(p), rows_(p.Rows()) {}

  int Count() const { return rows_ + 2 * p_.n; }
  bool IsBound(int k) const { return k >= rows_; }
  int Var(int k) const { return (k - rows_) / 2; }
  bool IsLower(int k) const { return ((k - rows_) & 1) == 0; }

  // Whether the constraint exists (an infinite bound does not).
  bool Exists(int k) const {
    if (!IsBound(k)) return true;
    return IsLower(k) ? std::isfinite(p_.lo[Var(k)]) : std::isfinite(p_.hi[Var(k)]);
  }

  double Dot(int k, const std::vector<double>& v) const {
    // A lower bound lo <= z is held as -z <= -lo, so its coefficient is -1 and its right side is
    // -lo.
    if (IsBound(k)) return IsLower(k) ? -v[Var(k)] : v[Var(k)];
    const double* row = &p_.a[static_cast<size_t>(k) * p_.n];
    double s = 0;
    for (int j = 0; j < p_.n; ++j) s += row[j] * v[j];
    return s;
  }

  double Rhs(int k) const {
    if (IsBound(k)) return IsLower(k) ? -p_.lo[Var(k)] : p_.hi[Var(k)];
    return p_.b[k];
  }

  double Coef(int k, int j) const {
    if (IsBound(k)) return j == Var(k) ? (IsLower(k) ? -1.0 : 1.0) : 0.0;
    return p_.a[static_cast<size_t>(k) * p_.n + j];
  }

  // The largest coefficient scales the test of whether a step moves towards the constraint.
  double Norm(int k) const {
    if (IsBound(k)) return 1;
    double m = 0;
    for (int j = 0; j < p_.n; ++j) m = std::max(m, std::fabs(p_.a[static_cast<size_t>(k) * p_.n + j]));
    return m;
  }

private:
  const QpProblem& p_;
  int rows_;
};

double MaxAbs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

}  // namespace

bool SolveLinear(std::vector<double>& m, std::vector<double>& r, int k) {
  for (int col = 0; col < k; ++col) {
    int piv = col;
    double big = 0, colMax = 0;
    for (int i = col; i < k; ++i) {
      double v = std::fabs(m[static_cast<size_t>(i) * k + col]);
      if (v > big) big = v, piv = i;
    }
    // The column maximum spans every row, including those above the pivot. A zero or NaN column
    // fails the test below.
    for (int i = 0; i < k; ++i) colMax = std::max(colMax, std::fabs(m[static_cast<size_t>(i) * k + col]));
    if (!(big > 1e-13 * colMax) || !std::isfinite(big)) return false;
    if (piv != col) {
      for (int j = 0; j < k; ++j) std::swap(m[static_cast<size_t>(piv) * k + j], m[static_cast<size_t>(col) * k + j]);
      std::swap(r[piv], r[col]);
    }
    const double d = m[static_cast<size_t>(col) * k + col];
    for (int i = col + 1; i < k; ++i) {
      double f = m[static_cast<size_t>(i) * k + col] / d;
      if (f == 0) continue;
      for (int j = col; j < k; ++j) m[static_cast<size_t>(i) * k + j] -= f * m[static_cast<size_t>(col) * k + j];
      r[i] -= f * r[col];
    }
  }
  for (int i = k - 1; i >= 0; --i) {
    double s = r[i];
    for (int j = i + 1; j < k; ++j) s -= m[static_cast<size_t>(i) * k + j] * r[j];
    r[i] = s / m[static_cast<size_t>(i) * k + i];
  }
  return true;
}

QpResult SolveQp(const QpProblem& p, const std::vector<double>& z0) {
  const int n = p.n;
  const Constraints cons(p);
  QpResult res;
  res.z = z0;
  res.lambda.assign(p.Rows(), 0.0);
  std::vector<int> work;  // the working set
  std::vector<char> inWork(cons.Count(), 0);
  std::vector<double> grad(n), step(n);
  // Example: 2 variables and 1 general row give 5 constraints and a cap of 5 (2 + 5) + 50 = 85
  // steps.
  const int cap = 5 * (n + cons.Count()) + 50;
  for (res.steps = 0; res.steps < cap; ++res.steps) {
    // Gradient of the objective at z.
    for (int i = 0; i < n; ++i) {
      double s = p.c[i];
      for (int j = 0; j < n; ++j) s += p.h[static_cast<size_t>(i) * n + j] * res.z[j];
      grad[i] = s;
    }
    // The equality-constrained problem on the working set.
    const int w = static_cast<int>(work.size());
    const int k = n + w;
    std::vector<double> m(static_cast<size_t>(k) * k, 0.0), r(k, 0.0);
    // The system is [H A'; A 0] [step; multipliers] = [-grad; 0]. The zero right side of the
    // working rows keeps the step along those constraints.
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) m[static_cast<size_t>(i) * k + j] = p.h[static_cast<size_t>(i) * n + j];
      r[i] = -grad[i];
    }
    for (int q = 0; q < w; ++q) {
      for (int j = 0; j < n; ++j) {
        double a = cons.Coef(work[q], j);
        m[static_cast<size_t>(j) * k + n + q] = a;
        m[static_cast<size_t>(n + q) * k + j] = a;
      }
    }
    // A singular system, for instance one with dependent working constraints, ends the run at the
    // point reached.
    if (!SolveLinear(m, r, k)) {
      res.status = QpStatus::kSingular;
      return res;
    }
    for (int i = 0; i < n; ++i) step[i] = r[i];
    const double scale = 1 + MaxAbs(res.z);
    // The step is negligible beside 1 + max |z|, so z solves the working-set problem.
    if (MaxAbs(step) <= 1e-11 * scale) {
      // At the solution of the working set: check the multipliers.
      int drop = -1;
      // A multiplier counts as negative only below this small tolerance, and the most negative one
      // is dropped. If none lies below it, z is optimal.
      double most = -1e-10 * (1 + MaxAbs(grad));
      for (int q = 0; q < w; ++q) {
        if (r[n + q] < most) most = r[n + q], drop = q;
      }
      if (drop < 0) {
        // Only general rows get multipliers in the result, clamped at 0; the multipliers of bounds
        // are not reported.
        std::fill(res.lambda.begin(), res.lambda.end(), 0.0);
        for (int q = 0; q < w; ++q) {
          if (!cons.IsBound(work[q])) res.lambda[work[q]] = std::max(0.0, r[n + q]);
        }
        res.status = QpStatus::kOptimal;
        return res;
      }
      // Dropping a constraint takes no step; the next pass solves the problem without it.
      inWork[work[drop]] = 0;
      work.erase(work.begin() + drop);
      continue;
    }
    // Move as far as the constraints outside the working set allow.
    double alpha = 1;
    int block = -1;
    const double stepMax = MaxAbs(step);
    for (int c = 0; c < cons.Count(); ++c) {
      if (inWork[c] || !cons.Exists(c)) continue;
      double ap = cons.Dot(c, step);
      // Only a constraint the step moves towards can block. The threshold, relative to the step
      // and the row, skips near-parallel rows and a NaN product.
      if (!(ap > 1e-13 * stepMax * cons.Norm(c))) continue;
      // Room is clamped at 0, so a constraint violated by rounding gives alpha 0 and not a
      // backward step. Example: room 0.5 and a'step 2 give 0.25, which is below 1 and so blocks.
      double room = std::max(0.0, cons.Rhs(c) - cons.Dot(c, res.z));
      double a = room / ap;
      if (a < alpha) alpha = a, block = c;
    }
    for (int i = 0; i < n; ++i) res.z[i] += alpha * step[i];
    if (block >= 0 && cons.IsBound(block)) {
      // Land exactly on the bound, not a rounding error away from it.
      res.z[cons.Var(block)] = cons.IsLower(block) ? p.lo[cons.Var(block)] : p.hi[cons.Var(block)];
    }
    // With no blocker alpha is 1 and z reaches the working-set solution; the next pass then checks
    // the multipliers.
    if (block >= 0) {
      work.push_back(block);
      inWork[block] = 1;
    }
  }
  res.status = QpStatus::kCapped;
  return res;
}

}  // namespace kadon::minlo

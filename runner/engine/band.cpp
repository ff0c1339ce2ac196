/*
 * Factors the banded symmetric matrix in place by Gauss elimination without pivoting, then solves
 * with those factors. BandSolve leaves each row's pivot in column 1 and its multipliers in columns
 * 2 to 4; BandSubstitute reads exactly that form.
 */
#include "runner/engine/band.h"

namespace kadon {

bool BandSolve(BandMatrix& a, std::vector<BadPivot>& badPivots) {
  const int n = a.Equations();
  bool sound = true;
  for (int row = 1; row <= n; ++row) {
    const double pivot = a(row, 1);
    // Written as a negation so that a NaN pivot is reported too.
    if (!(pivot > 0)) {
      badPivots.push_back({row, pivot});
      sound = false;
      continue;
    }
    for (int l = 2; l <= kBandWidth; ++l) {
      const int target = row + l - 1;  // the row that band column l reaches
      if (target > n) break;
      const double c = a(row, l) / pivot;
      // Row `target`, column j holds K(target, target + j - 1), the entry
      // that column k = l + j - 1 of this row faces.
      for (int k = l, j = 1; k <= kBandWidth; ++k, ++j) {
        a(target, j) -= c * a(row, k);
      }
      // Stored only after the inner loop, which still needs the original entry a(row, l) when k
      // equals l.
      a(row, l) = c;
    }
  }
  return sound;
}

void BandSubstitute(const BandMatrix& a, LoadVector& b) {
  const int n = a.Equations();
  for (int row = 1; row <= n; ++row) {
    const double pivot = a(row, 1);
    if (pivot == 0) continue;
    const double value = b[static_cast<std::size_t>(row)];
    b[static_cast<std::size_t>(row)] = value / pivot;
    for (int l = 2; l <= kBandWidth; ++l) {
      const int target = row + l - 1;
      if (target > n) break;
      const double m = a(row, l);
      if (m != 0) b[static_cast<std::size_t>(target)] -= m * value;
    }
  }
  // Back substitution on the unit upper factor: the forward pass already divided by the pivots, so
  // no division here.
  for (int row = n; row >= 1; --row) {
    double value = b[static_cast<std::size_t>(row)];
    for (int k = 2; k <= kBandWidth; ++k) {
      const int col = row + k - 1;
      if (col > n) break;
      value -= a(row, k) * b[static_cast<std::size_t>(col)];
    }
    b[static_cast<std::size_t>(row)] = value;
  }
}

}  // namespace kadon

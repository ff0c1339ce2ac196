// The banded reduction and substitution against an independent dense
// solver, and the report of bad pivots.
#include "runner/engine/band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace kadon {
namespace {

using Dense = std::vector<std::vector<double>>;

// Gauss elimination with partial pivoting on a full copy: the reference.
std::vector<double> DenseSolve(Dense a, std::vector<double> b) {
  const size_t n = b.size();
  for (size_t c = 0; c < n; ++c) {
    size_t p = c;
    for (size_t r = c + 1; r < n; ++r) {
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    }
    std::swap(a[c], a[p]);
    std::swap(b[c], b[p]);
    for (size_t r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  for (size_t i = n; i-- > 0;) {
    double s = b[i];
    for (size_t k = i + 1; k < n; ++k) s -= a[i][k] * x[k];
    x[i] = s / a[i][i];
  }
  return x;
}

// A random symmetric positive-definite matrix whose entries lie within
// three places of the diagonal, and the same matrix in band storage.
void RandomBandSystem(int n, std::mt19937& gen, Dense& dense, BandMatrix& band) {
  std::uniform_real_distribution<double> off(-1.0, 1.0);
  dense.assign(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n), 0.0));
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n && j < i + kBandWidth; ++j) {
      dense[static_cast<size_t>(i)][static_cast<size_t>(j)] = off(gen);
      dense[static_cast<size_t>(j)][static_cast<size_t>(i)] = dense[static_cast<size_t>(i)][static_cast<size_t>(j)];
    }
  }
  for (int i = 0; i < n; ++i) {
    double s = 0;
    for (int j = 0; j < n; ++j) {
      if (j != i) s += std::fabs(dense[static_cast<size_t>(i)][static_cast<size_t>(j)]);
    }
    dense[static_cast<size_t>(i)][static_cast<size_t>(i)] = s + 0.5 + std::fabs(off(gen));
  }
  band.Resize(n);
  for (int row = 1; row <= n; ++row) {
    for (int col = 1; col <= kBandWidth; ++col) {
      const int j = row + col - 1;
      band(row, col) = j <= n ? dense[static_cast<size_t>(row - 1)][static_cast<size_t>(j - 1)]
                              : std::numeric_limits<double>::quiet_NaN();
    }
  }
}

TEST(BandSolver, MatchesDenseSolverForSeveralSizes) {
  std::mt19937 gen(20240503);
  for (int n : {1, 2, 3, 4, 5, 7, 8, 20, 101}) {
    SCOPED_TRACE(n);
    Dense dense;
    BandMatrix band;
    RandomBandSystem(n, gen, dense, band);
    std::uniform_real_distribution<double> rhs(-10.0, 10.0);
    std::vector<double> b(static_cast<size_t>(n));
    for (double& v : b) v = rhs(gen);
    const std::vector<double> expected = DenseSolve(dense, b);

    std::vector<BadPivot> bad;
    ASSERT_TRUE(BandSolve(band, bad));
    EXPECT_TRUE(bad.empty());
    LoadVector load(static_cast<size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) load[static_cast<size_t>(i)] = b[static_cast<size_t>(i - 1)];
    BandSubstitute(band, load);
    for (int i = 1; i <= n; ++i) {
      EXPECT_NEAR(load[static_cast<size_t>(i)], expected[static_cast<size_t>(i - 1)], 1e-10) << i;
    }
    // The band places beyond the last equation held NaN: never touched, so
    // still NaN and never mixed into the solution (checked finite above).
    for (int row = 1; row <= n; ++row) {
      for (int col = 1; col <= kBandWidth; ++col) {
        if (row + col - 1 > n) {
          EXPECT_TRUE(std::isnan(band(row, col))) << row << "," << col;
        }
      }
    }
  }
}

TEST(BandSolver, BandIndexIsRowMajorOverFourColumns) {
  EXPECT_EQ(BandMatrix::Index(1, 1), 0u);
  EXPECT_EQ(BandMatrix::Index(1, 4), 3u);
  EXPECT_EQ(BandMatrix::Index(2, 1), 4u);
  EXPECT_EQ(BandMatrix::Index(10, 3), 38u);
}

// Rows 1-2 form [[1, 1], [1, 1]] (pivot of row 2 becomes exactly 0 after
// row 1); rows 3-4 form [[1, 2], [2, 1]] (pivot of row 4 becomes -3); row 2
// also couples to row 3 by 0.5, and row 5 is an independent 4.
BandMatrix BadPivotMatrix() {
  BandMatrix a(5);
  a(1, 1) = 1;
  a(1, 2) = 1;
  a(2, 1) = 1;
  a(2, 2) = 0.5;
  a(3, 1) = 1;
  a(3, 2) = 2;
  a(4, 1) = 1;
  a(5, 1) = 4;
  return a;
}

TEST(BandSolver, ReportsZeroAndNegativePivotsByEquationAndLeavesTheRowUnreduced) {
  BandMatrix a = BadPivotMatrix();
  std::vector<BadPivot> bad;
  EXPECT_FALSE(BandSolve(a, bad));
  ASSERT_EQ(bad.size(), 2u);
  EXPECT_EQ(bad[0].Equation, 2);
  EXPECT_EQ(bad[0].Value, 0.0);
  EXPECT_EQ(bad[1].Equation, 4);
  EXPECT_DOUBLE_EQ(bad[1].Value, -3.0);
  // Row 2 was not reduced: its coupling stays 0.5 (not a multiplier) and
  // row 3 keeps its own pivot 1 (row 2 took nothing from it).
  EXPECT_EQ(a(2, 2), 0.5);
  EXPECT_EQ(a(3, 1), 1.0);
  EXPECT_EQ(a(3, 2), 2.0);  // multiplier 2 / 1
  EXPECT_EQ(a(4, 2), 0.0);
  // The rows after the bad ones are reduced as usual.
  EXPECT_EQ(a(5, 1), 4.0);
}

TEST(BandSolver, SubstitutionPassesOverAZeroPivotRow) {
  BandMatrix a(2);
  a(1, 1) = 2;
  std::vector<BadPivot> bad;
  EXPECT_FALSE(BandSolve(a, bad));  // row 2 has pivot 0
  LoadVector b = {0, 4, 3};
  BandSubstitute(a, b);
  EXPECT_EQ(b[1], 2.0);
  EXPECT_EQ(b[2], 3.0);  // left as it was
}

}  // namespace
}  // namespace kadon

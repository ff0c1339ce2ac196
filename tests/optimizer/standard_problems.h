// Standard test problems with known minima (Hock and Schittkowski's
// collection, Rosenbrock) as a caller of the optimizer states them, shared by
// the tests and the benchmark.
#ifndef KADON_TESTS_OPTIMIZER_STANDARD_PROBLEMS_H
#define KADON_TESTS_OPTIMIZER_STANDARD_PROBLEMS_H

#include <cmath>

#include "tests/optimizer/minlo_harness.h"

namespace kadon::test {

// HS6: minimise (1 - x1)^2 subject to 10 (x2 - x1^2) = 0, given as the pair
// h <= 0 and -h <= 0. Minimum 0 at (1, 1).
inline Problem Hs6Pair() {
  return Problem{[](const float* x, float* g) {
                   const double x1 = x[0], x2 = x[1];
                   const double h = 10 * (x2 - x1 * x1);
                   if (g) g[0] = static_cast<float>(h), g[1] = static_cast<float>(-h);
                   return (1 - x1) * (1 - x1);
                 },
                 {}};
}

// HS71: minimise x1 x4 (x1 + x2 + x3) + x3 subject to x1 x2 x3 x4 >= 25 and
// x1^2 + x2^2 + x3^2 + x4^2 = 40 (as a pair), 1 <= x <= 5. Minimum
// 17.0140173 at (1, 4.7430, 3.8211, 1.3794). Constraints normalised to the
// order of one.
inline Problem Hs71Pair() {
  return Problem{[](const float* x, float* g) {
                   const double x1 = x[0], x2 = x[1], x3 = x[2], x4 = x[3];
                   const double sq = x1 * x1 + x2 * x2 + x3 * x3 + x4 * x4;
                   if (g) {
                     g[0] = static_cast<float>((25 - x1 * x2 * x3 * x4) / 25);
                     g[1] = static_cast<float>((sq - 40) / 40);
                     g[2] = static_cast<float>((40 - sq) / 40);
                   }
                   return x1 * x4 * (x1 + x2 + x3) + x3;
                 },
                 {}};
}

// HS100: seven variables, four nonlinear inequalities g_j >= 0, given as
// G(j) = -g_j / w_j (w_j = 1: as published). Minimum 680.6300573.
inline Problem Hs100(const double (&w)[4]) {
  return Problem{[w](const float* xf, float* g) {
                   double x[7];
                   for (int i = 0; i < 7; ++i) x[i] = xf[i];
                   if (g) {
                     const double g1 = 127 - 2 * x[0] * x[0] - 3 * std::pow(x[1], 4) - x[2] -
                                       4 * x[3] * x[3] - 5 * x[4];
                     const double g2 = 282 - 7 * x[0] - 3 * x[1] - 10 * x[2] * x[2] - x[3] + x[4];
                     const double g3 = 196 - 23 * x[0] - x[1] * x[1] - 6 * x[5] * x[5] + 8 * x[6];
                     const double g4 = -4 * x[0] * x[0] - x[1] * x[1] + 3 * x[0] * x[1] -
                                       2 * x[2] * x[2] - 5 * x[5] + 11 * x[6];
                     g[0] = static_cast<float>(-g1 / w[0]);
                     g[1] = static_cast<float>(-g2 / w[1]);
                     g[2] = static_cast<float>(-g3 / w[2]);
                     g[3] = static_cast<float>(-g4 / w[3]);
                   }
                   return std::pow(x[0] - 10, 2) + 5 * std::pow(x[1] - 12, 2) + std::pow(x[2], 4) +
                          3 * std::pow(x[3] - 11, 2) + 10 * std::pow(x[4], 6) + 7 * x[5] * x[5] +
                          std::pow(x[6], 4) - 4 * x[5] * x[6] - 10 * x[5] - 8 * x[6];
                 },
                 {}};
}

// HS2: Rosenbrock's function with the bound x2 >= 1.5. Minimum 0.0504261879
// at (1.2243707, 1.5).
inline double Rosenbrock(const float* x) {
  return 100 * std::pow(double(x[1]) - double(x[0]) * x[0], 2) + std::pow(1 - double(x[0]), 2);
}

// HS3: minimise x2 + 1e-5 (x2 - x1)^2 with x2 >= 0. Minimum 0 at (0, 0).
inline double Hs3(const float* x) { return x[1] + 1e-5 * std::pow(double(x[1]) - x[0], 2); }

// Sum of (i + 1)(x_i - 1)^2, i = 1..3.
inline double Weighted(const float* x) {
  double f = 0;
  for (int i = 0; i < 3; ++i) f += (i + 2) * std::pow(x[i] - 1.0, 2);
  return f;
}

// A valley so narrow across x1 that a forward difference of the default
// step (0.001 |x1|) reads a slope of 1e6 x 0.0003 = 300 on its floor, where
// the true slope is 0; the floor climbs slowly with x2 towards the minimum 0
// at (0.302, 3).
inline double NarrowValley(const float* x) {
  const double across = double(x[0]) - 0.3 - 0.001 * (double(x[1]) - 1);
  return 1e6 * across * across + std::pow(double(x[1]) - 3, 2);
}

inline Problem Plain(double (*f)(const float*)) {
  return Problem{[f](const float* x, float*) { return f(x); }, {}};
}

}  // namespace kadon::test

#endif  // KADON_TESTS_OPTIMIZER_STANDARD_PROBLEMS_H

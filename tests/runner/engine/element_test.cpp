// The beam element, its assembly into the band, the fixed-end forces and a
// cantilever solved through the band, against hand-worked values and
// elementary beam theory.
#include "runner/engine/element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runner/engine/band.h"

namespace kadon {
namespace {

// EI = 12000, L = 2: 12EI/L^3 = 18000, 6EI/L^2 = 18000, 4EI/L = 24000,
// 2EI/L = 12000.
TEST(ElementStiffness, StiffnessFormFillsTheUpperTriangle) {
  ElementMatrix em;
  ElementStiffness(em, 2.0f, 2.0e6f, 6.0e-3f, ElementForm::Stiffness);
  struct Entry { int r, c; float v; };
  const Entry expected[] = {
      {1, 1, 18000}, {4, 4, 18000}, {1, 3, 18000},  {1, 6, 18000},  {1, 4, -18000},
      {3, 3, 24000}, {6, 6, 24000}, {3, 4, -18000}, {4, 6, -18000}, {3, 6, 12000},
  };
  float seen[7][7] = {};
  for (const Entry& e : expected) {
    EXPECT_FLOAT_EQ(em(e.r, e.c), e.v) << e.r << "," << e.c;
    seen[e.r][e.c] = 1;
  }
  for (int r = 0; r <= 6; ++r) {
    for (int c = 0; c <= 6; ++c) {
      if (!seen[r][c]) {
        EXPECT_EQ(em(r, c), 0.0f) << r << "," << c;
      }
    }
  }
}

TEST(ElementStiffness, EndForceFormFillsFourRowsOverTheBeamColumns) {
  ElementMatrix em;
  ElementStiffness(em, 2.0f, 2.0e6f, 6.0e-3f, ElementForm::EndForces);
  const int cols[4] = {1, 3, 4, 6};
  struct Row { int place; float v[4]; };
  const Row rows[] = {
      {2, {18000, 18000, -18000, 18000}},
      {3, {18000, 24000, -18000, 12000}},
      {5, {-18000, -18000, 18000, -18000}},
      {6, {18000, 12000, -18000, 24000}},
  };
  for (const Row& row : rows) {
    for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(em(row.place, cols[j]), row.v[j]) << row.place;
  }
  for (int c = 0; c <= 6; ++c) {
    EXPECT_EQ(em(1, c), 0.0f);
    EXPECT_EQ(em(4, c), 0.0f);
  }
}

// The textbook 4 x 4 stiffness of a beam element (v1, t1, v2, t2).
void AddDenseElement(std::vector<std::vector<double>>& k, int first, double ei, double l) {
  const double m[4][4] = {
      {12 * ei / (l * l * l), 6 * ei / (l * l), -12 * ei / (l * l * l), 6 * ei / (l * l)},
      {6 * ei / (l * l), 4 * ei / l, -6 * ei / (l * l), 2 * ei / l},
      {-12 * ei / (l * l * l), -6 * ei / (l * l), 12 * ei / (l * l * l), -6 * ei / (l * l)},
      {6 * ei / (l * l), 2 * ei / l, -6 * ei / (l * l), 4 * ei / l},
  };
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) k[static_cast<size_t>(first + i)][static_cast<size_t>(first + j)] += m[i][j];
  }
}

TEST(AssembleElement, TwoElementsShareTheRowsOfTheirCommonNode) {
  // Element 1: L 2, EI 12000; element 2: L 0.5, EI 3000.
  StiffnessBand band(6);
  ElementMatrix em;
  ElementStiffness(em, 2.0f, 2.0e6f, 6.0e-3f, ElementForm::Stiffness);
  AssembleElement(1, em, band);
  ElementStiffness(em, 0.5f, 1.0e6f, 3.0e-3f, ElementForm::Stiffness);
  AssembleElement(2, em, band);

  std::vector<std::vector<double>> dense(7, std::vector<double>(7, 0.0));
  AddDenseElement(dense, 1, 12000, 2.0);
  AddDenseElement(dense, 3, 3000, 0.5);
  for (int row = 1; row <= 6; ++row) {
    for (int col = 1; col <= kBandWidth; ++col) {
      const int j = row + col - 1;
      const double want = j <= 6 ? dense[static_cast<size_t>(row)][static_cast<size_t>(j)] : 0.0;
      EXPECT_NEAR(band(row, col), want, std::fabs(want) * 1e-6) << row << "," << col;
    }
  }
  // The common node's displacement row holds both elements' shares:
  // 18000 (element 1) + 12 * 3000 / 0.125 = 288000.
  EXPECT_FLOAT_EQ(band(3, 1), 306000.0f);
}

TEST(FixedEndForces, UniformAndTriangularLoads) {
  struct Case { float w1, w2, l; float f[4]; };
  const Case cases[] = {
      // Uniform w: wL/2, wL^2/12, wL/2, -wL^2/12.
      {3.0f, 3.0f, 2.0f, {3.0f, 1.0f, 3.0f, -1.0f}},
      {-6.0f, -6.0f, 0.5f, {-1.5f, -0.125f, -1.5f, 0.125f}},
      // w1 = 1, w2 = 0: 0.35L, L^2/20, 0.15L, -L^2/30.
      {1.0f, 0.0f, 2.0f, {0.7f, 0.2f, 0.3f, -4.0f / 30.0f}},
      // w1 = 0, w2 = 1 mirrors it.
      {0.0f, 1.0f, 2.0f, {0.3f, 4.0f / 30.0f, 0.7f, -0.2f}},
  };
  for (const Case& c : cases) {
    ElementLoads loads;
    loads.Resize(3);
    FixedEndForces(loads, 2, c.w1, c.w2, c.l);
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(loads(2, j + 1), c.f[j], 1e-6) << c.w1 << " " << c.w2 << " " << j;
    EXPECT_EQ(loads(1, 1), 0.0f);
  }
}

// A wall of `elements` equal elements over height h, bottom node held by a
// large spring on displacement and rotation, uniform net load w: the
// numerical core's assembly, reduction, substitution and end forces.
struct Cantilever {
  std::vector<double> disp;    // per node, 1-based
  std::vector<double> rot;
  std::vector<EndForces> forces;  // per element, 1-based
};

Cantilever SolveCantilever(int elements, float h, float e, float inertia, float w) {
  const int nodes = elements + 1;
  const float l = h / static_cast<float>(elements);
  StiffnessBand stiffness(2 * nodes);
  ElementMatrix em;
  for (int k = 1; k <= elements; ++k) {
    ElementStiffness(em, l, e, inertia, ElementForm::Stiffness);
    AssembleElement(k, em, stiffness);
  }
  BandMatrix band(2 * nodes);
  for (int r = 1; r <= 2 * nodes; ++r) {
    for (int c = 1; c <= kBandWidth; ++c) band(r, c) = stiffness(r, c);
  }
  band(2 * nodes - 1, 1) += 1e8;
  band(2 * nodes, 1) += 1e8;
  std::vector<BadPivot> bad;
  EXPECT_TRUE(BandSolve(band, bad));

  ElementLoads loads;
  loads.Resize(elements);
  LoadVector b(static_cast<size_t>(2 * nodes) + 1, 0.0);
  for (int k = 1; k <= elements; ++k) {
    FixedEndForces(loads, k, w, w, l);
    for (int j = 1; j <= 4; ++j) b[static_cast<size_t>(2 * k - 2 + j)] -= loads(k, j);
  }
  BandSubstitute(band, b);

  Cantilever out;
  out.disp.assign(static_cast<size_t>(nodes) + 1, 0.0);
  out.rot.assign(static_cast<size_t>(nodes) + 1, 0.0);
  for (int i = 1; i <= nodes; ++i) {
    out.disp[static_cast<size_t>(i)] = b[static_cast<size_t>(2 * i - 1)];
    out.rot[static_cast<size_t>(i)] = b[static_cast<size_t>(2 * i)];
  }
  out.forces.assign(static_cast<size_t>(elements) + 1, {});
  for (int k = 1; k <= elements; ++k) {
    ElementStiffness(em, l, e, inertia, ElementForm::EndForces);
    const double d[4] = {b[static_cast<size_t>(2 * k - 1)], b[static_cast<size_t>(2 * k)],
                         b[static_cast<size_t>(2 * k + 1)], b[static_cast<size_t>(2 * k + 2)]};
    const float fe[4] = {loads(k, 1), loads(k, 2), loads(k, 3), loads(k, 4)};
    out.forces[static_cast<size_t>(k)] = ElementEndForces(em, d, fe);
  }
  return out;
}

TEST(SolvedBeam, OneElementCantileverUnderUniformLoad) {
  const float q = 2.0f, l = 3.0f;
  const Cantilever c = SolveCantilever(1, l, 2.0e7f, 1.0e-3f, q);
  const EndForces& f = c.forces[1];
  EXPECT_NEAR(f.ShearTop, 0.0, 1e-6);
  EXPECT_NEAR(f.MomentTop, 0.0, 1e-6);
  EXPECT_NEAR(std::fabs(f.ShearBottom), q * l, 1e-4);
  EXPECT_NEAR(std::fabs(f.MomentBottom), q * l * l / 2, 1e-4);
}

// Elementary beam theory for a cantilever of height H fixed at the bottom
// under a net load w pushing towards the excavation (negative
// displacements), at depth x from the free top: deflection
// -w (x^4 - 4 H^3 x + 3 H^4) / (24 EI), slope dv/dx = -w (x^3 - H^3) / (6 EI),
// |shear| = w x, |moment| = w x^2 / 2.
TEST(SolvedBeam, CantileverOfManyElementsAgreesWithBeamTheoryAtEveryNode) {
  const int elements = 12;
  const float h = 6.0f, e = 2.1e7f, inertia = 2.0e-4f, w = 5.0f;
  const double ei = static_cast<double>(e) * inertia;
  const Cantilever c = SolveCantilever(elements, h, e, inertia, w);
  const double hh = h;
  const double tipDisp = -w * hh * hh * hh * hh / (8 * ei);
  for (int i = 1; i <= elements + 1; ++i) {
    const double x = hh * (i - 1) / elements;
    const double v = -w * (x * x * x * x - 4 * hh * hh * hh * x + 3 * hh * hh * hh * hh) / (24 * ei);
    const double slope = -w * (x * x * x - hh * hh * hh) / (6 * ei);
    EXPECT_NEAR(c.disp[static_cast<size_t>(i)], v, std::fabs(tipDisp) * 1e-4) << i;
    EXPECT_NEAR(c.rot[static_cast<size_t>(i)], slope, std::fabs(tipDisp) * 1e-4) << i;
  }
  EXPECT_LT(c.disp[1], 0.0);  // pushed towards the excavation
  for (int k = 1; k <= elements; ++k) {
    const double xTop = hh * (k - 1) / elements, xBottom = hh * k / elements;
    const EndForces& f = c.forces[static_cast<size_t>(k)];
    EXPECT_NEAR(std::fabs(f.ShearTop), w * xTop, 1e-3) << k;
    EXPECT_NEAR(std::fabs(f.ShearBottom), w * xBottom, 1e-3) << k;
    EXPECT_NEAR(std::fabs(f.MomentTop), w * xTop * xTop / 2, 1e-3) << k;
    EXPECT_NEAR(std::fabs(f.MomentBottom), w * xBottom * xBottom / 2, 1e-3) << k;
    // Internal forces are continuous from one element to the next.
    if (k > 1) {
      const EndForces& above = c.forces[static_cast<size_t>(k - 1)];
      EXPECT_NEAR(f.ShearTop, above.ShearBottom, 1e-3) << k;
      EXPECT_NEAR(f.MomentTop, above.MomentBottom, 1e-3) << k;
    }
  }
}

}  // namespace
}  // namespace kadon

/*
 * Builds the 6 x 6 work matrix of a wall beam element in one of two forms, adds its stiffness into
 * the banded system, and computes fixed-end forces and end forces. Assembly runs ElementStiffness
 * in Stiffness form and then AssembleElement. Force recovery fills the EndForces form, whose rows
 * 2, 3, 5 and 6 ElementEndForces reads.
 */
#include "runner/engine/element.h"

namespace kadon {

BeamCoefficients BeamCoefficients::Of(float length, float modulus, float inertia) {
  const float ei = modulus * inertia;
  const float l = length;
  BeamCoefficients c;
  // For EI = 1000 and L = 2: Shear 1500, Coupling 1500, NearMoment 2000, FarMoment 1000.
  c.Shear = 12.0f * ei / (l * l * l);
  c.Coupling = 6.0f * ei / (l * l);
  c.NearMoment = 4.0f * ei / l;
  c.FarMoment = 2.0f * ei / l;
  return c;
}

void ElementStiffness(ElementMatrix& em, float length, float modulus, float inertia,
                      ElementForm form) {
  em = ElementMatrix{};
  const BeamCoefficients c = BeamCoefficients::Of(length, modulus, inertia);
  // Only entries with row <= col are written, and AssembleElement reads no others.
  if (form == ElementForm::Stiffness) {
    em(1, 1) = c.Shear;
    em(4, 4) = c.Shear;
    em(1, 3) = c.Coupling;
    em(1, 6) = c.Coupling;
    em(1, 4) = -c.Shear;
    em(3, 3) = c.NearMoment;
    em(6, 6) = c.NearMoment;
    em(3, 4) = -c.Coupling;
    em(4, 6) = -c.Coupling;
    em(3, 6) = c.FarMoment;
    return;
  }
  // End-force rows over the columns 1, 3, 4, 6.
  const float rows[4][4] = {
      {c.Shear, c.Coupling, -c.Shear, c.Coupling},           // 2: shear, upper
      {c.Coupling, c.NearMoment, -c.Coupling, c.FarMoment},  // 3: moment, upper
      {-c.Shear, -c.Coupling, c.Shear, -c.Coupling},         // 5: shear, lower
      {c.Coupling, c.FarMoment, -c.Coupling, c.NearMoment},  // 6: moment, lower
  };
  const int rowPlace[4] = {2, 3, 5, 6};
  const int colPlace[4] = {1, 3, 4, 6};
  for (int r = 0; r < 4; ++r) {
    for (int j = 0; j < 4; ++j) em(rowPlace[r], colPlace[j]) = rows[r][j];
  }
}

void AssembleElement(int k, const ElementMatrix& em, StiffnessBand& band) {
  // Band column c holds the entry c - 1 equations right of the diagonal: em(1, 6) couples
  // equations a and a + 3, so it goes to column 4.
  const int a = 2 * k - 1;
  band(a, 1) += em(1, 1);
  band(a, 2) += em(1, 3);
  band(a, 3) += em(1, 4);
  band(a, 4) += em(1, 6);
  band(a + 1, 1) += em(3, 3);
  band(a + 1, 2) += em(3, 4);
  band(a + 1, 3) += em(3, 6);
  band(a + 2, 1) += em(4, 4);
  band(a + 2, 2) += em(4, 6);
  band(a + 3, 1) += em(6, 6);
}

void FixedEndForces(ElementLoads& loads, int k, float w1, float w2, float length) {
  const float l = length;
  const float l2 = l * l;
  // For w1 = 10, w2 = 0 and L = 2: shears 7 and 3, which sum to the load of 10, and moments 2 and
  // -1.33.
  loads(k, 1) = ((w1 - w2) * 0.35f + w2 / 2) * l;
  loads(k, 2) = l2 * w1 / 20 + l2 * w2 / 30;
  loads(k, 3) = ((w1 - w2) * 0.15f + w2 / 2) * l;
  loads(k, 4) = -l2 * w1 / 30 - l2 * w2 / 20;
}

EndForces ElementEndForces(const ElementMatrix& em, const double d[4], const float fixedEnd[4]) {
  auto row = [&](int place) {
    return em(place, 1) * d[0] + em(place, 3) * d[1] + em(place, 4) * d[2] + em(place, 6) * d[3];
  };
  EndForces f;
  f.ShearTop = row(2) + fixedEnd[0];
  f.ShearBottom = -(row(5) + fixedEnd[2]);
  f.MomentTop = -(row(3) + fixedEnd[1]);
  f.MomentBottom = row(6) + fixedEnd[3];
  return f;
}

}  // namespace kadon

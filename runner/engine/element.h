// The beam element of the wall and the element loads.
//
// Element k joins node k (its upper end) and node k + 1 (its lower end).
// Its four degrees of freedom, in the order of the element matrix, are the
// displacement and rotation of the upper node and the displacement and
// rotation of the lower node; the wall has no axial degree of freedom, so
// the section area takes no part. The element matrix keeps the places of
// a plane-frame element (1 upper displacement, 2 axial, 3 upper rotation,
// 4 lower displacement, 5 axial, 6 lower rotation); 2 and 5 stay empty.
//
// Element values are single precision, as the element records are.
#ifndef KADON_RUNNER_ENGINE_ELEMENT_H
#define KADON_RUNNER_ENGINE_ELEMENT_H

#include <array>
#include <cstddef>
#include <vector>

#include "runner/engine/band.h"

namespace kadon {

// The four stiffness coefficients of an element of rigidity EI and length L.
struct BeamCoefficients {
  float Shear = 0;       // 12 EI / L^3
  float Coupling = 0;    // 6 EI / L^2
  float NearMoment = 0;  // 4 EI / L
  float FarMoment = 0;   // 2 EI / L

  static BeamCoefficients Of(float length, float modulus, float inertia);
};

// The 6 x 6 work matrix of one element, places 1 to 6 (row 0 and column 0
// unused). Every entry is 0 except those the chosen form fills.
struct ElementMatrix {
  std::array<std::array<float, 7>, 7> m{};
  float& operator()(int row, int col) { return m[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]; }
  float operator()(int row, int col) const {
    return m[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  }
};

// Which entries ElementStiffness fills.
enum class ElementForm {
  Stiffness = 1,  // the upper triangle of the element stiffness, for assembly
  EndForces = 2,  // the rows 2, 3, 5, 6 of the end forces over columns 1, 3, 4, 6
};

// Fills `em` (cleared first) for an element of the given length, modulus
// and second moment of area.
void ElementStiffness(ElementMatrix& em, float length, float modulus, float inertia,
                      ElementForm form);

// Adds the stiffness-form entries of element k to the band: its first
// equation is 2k - 1, and neighbouring elements add into the two rows of
// their common node.
void AssembleElement(int k, const ElementMatrix& em, StiffnessBand& band);

// The four fixed-end forces per element: 1 shear and 2 moment at the upper
// node, 3 shear and 4 moment at the lower node. Elements 1 to
// NodeCount - 1 (entry 0 unused).
class ElementLoads {
public:
  void Resize(int elements) {
    rows_.assign(static_cast<std::size_t>(elements < 0 ? 0 : elements) + 1, {});
  }
  int Elements() const { return rows_.empty() ? 0 : static_cast<int>(rows_.size()) - 1; }
  float& operator()(int k, int j) { return rows_[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)]; }
  float operator()(int k, int j) const {
    return rows_[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
  }

private:
  std::vector<std::array<float, 5>> rows_;  // columns 1 to 4
};

// The fixed-end forces of element k of length L under a load varying
// linearly from w1 at its upper node to w2 at its lower node (a beam fixed
// at both ends). For a uniform w: wL/2, wL^2/12, wL/2, -wL^2/12.
void FixedEndForces(ElementLoads& loads, int k, float w1, float w2, float length);

// The end forces of an element in the wall's internal-force signs, from the
// displacements d1..d4 of its degrees of freedom and its fixed-end forces:
// the stiffness method's end forces, the shear keeping its sign at the
// upper end and changing it at the lower end, the moment changing it at the
// upper end and keeping it at the lower end.
struct EndForces {
  double ShearTop = 0;
  double ShearBottom = 0;
  double MomentTop = 0;
  double MomentBottom = 0;
};
EndForces ElementEndForces(const ElementMatrix& endForceRows, const double d[4],
                           const float fixedEnd[4]);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_ELEMENT_H

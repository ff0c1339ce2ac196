// The full record of one solution in the trace file: the fixed-end forces,
// the solution's model as a plane-frame input deck, the band matrix, the
// right-hand side and the solution tables.
//
// The deck describes the wall as n joints on the wall line (joint i at
// minus its depth) and n held ground joints one unit beside them; members
// 1..n-1 are the wall elements, member n + i - 1 the soil spring of node i
// (a strut or anchor at node c takes the number of the soil spring of its
// node, as it takes its place in the band matrix, and several acting there
// make one member of their springs added up); the member loads are the
// negated load intensities of the nodes. Nothing of the system reads the
// deck back.
#ifndef KADON_RUNNER_ENGINE_DECK_H
#define KADON_RUNNER_ENGINE_DECK_H

#include "platform/core/textfile.h"
#include "runner/engine/band.h"
#include "runner/engine/element.h"
#include "runner/state/runcontext.h"

namespace kadon {

// " Elem " k " FEM  " and the four fixed-end forces of element k.
void WriteFixedEndForceLine(TextWriter& out, const ElementLoads& loads, int k);
void WriteStiffnessDeck(TextWriter& out, const RunModel& model);
void WriteStiffnessMatrix(TextWriter& out, const BandMatrix& band);
// One line per equation with its right-hand side.
void WriteLoadVectorTrace(TextWriter& out, const LoadVector& load);
// Displacements and rotations (from the relaxed solution in `load`), end
// forces, soil reactions and the forces of the acting struts and anchors.
void WriteSolutionTrace(TextWriter& out, const RunModel& model, const LoadVector& load);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_DECK_H

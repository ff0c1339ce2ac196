// One linear solution of the wall as a beam on springs.
//
// The kept element stiffness, the springs of both soil sides, the bottom
// condition and the supports make the banded system; the net pressures of
// the nodes make the element loads and the right-hand side. The solution
// gives every node its displacement and rotation (relaxed against the
// previous solution), every element its end shears and moments, every soil
// spring its reaction and every support its force.
//
// Where a strut or an anchor acts, its spring takes the place of the soil
// springs of its node (and of the bottom penalty at the last node). Several
// acting supports at one node (a waler carried by a strut and an anchor)
// hold the wall together: their springs add, and each reports its own
// spring times the node's displacement. The soil's plastic-displacement
// load goes with the soil springs, so it is left out there too.
#ifndef KADON_RUNNER_ENGINE_FRAME_H
#define KADON_RUNNER_ENGINE_FRAME_H

#include <vector>

#include "runner/engine/band.h"
#include "runner/engine/element.h"
#include "runner/engine/wallnodes.h"
#include "runner/state/runcontext.h"

namespace kadon {

// The arrays of the banded system, owned by the run for the whole run. The
// stiffness band depends only on the element lengths, moduli and current
// inertias: it is reassembled when RebuildStiffness is set (or when it does
// not fit the wall, as after the run sizes the arrays).
struct SolverArrays {
  BandMatrix Band;          // the system of one solution, then its reduction
  StiffnessBand Stiffness;  // the beam elements alone
  LoadVector Load;          // right-hand side, then the solution
  ElementLoads Loads;       // fixed-end forces per element
  std::vector<BadPivot> BadPivots;  // of the latest reduction
  // Each element's inertia as the stiffness band holds it (index 0 unused;
  // empty before the first assembly). The hinge recovery raises the
  // records' inertias without a rebuild, so the records alone do not tell
  // which wall a solution was made with.
  std::vector<float> StiffnessInertia;

  // Sizes every array for a wall of `nodeCount` nodes, all zero.
  void Size(int nodeCount);
};

// The bottom penalty spring of a hinged or fixed toe, per UnitFactor.
inline constexpr double kBottomPenalty = 1.0e8;

// The fixed-end forces of every element under its linearly varying load;
// with a trace writer, one line per element.
void ElementLoadVector(const RunModel& model, ElementLoads& loads, TextWriter* trace);

// Reassembles the stiffness band from the element records.
void AssembleStiffness(const RunModel& model, StiffnessBand& stiffness);
// The same for the solver's band, keeping the inertias it was built with.
void AssembleStiffness(const RunModel& model, SolverArrays& arrays);

void BuildBandMatrix(const RunModel& model, BandMatrix& band, const StiffnessBand& stiffness);
void AddSlabSprings(const RunModel& model, BandMatrix& band);
void BuildLoadVector(const RunModel& model, const ElementLoads& loads, LoadVector& load);

// Blends the solution with the previous displacements and rotations when
// `relaxation` is below 1, stores it in the nodes and sets the net
// displacements of both sides. The relaxed values stay in `load`.
void RelaxDisplacements(LoadVector& load, RunModel& model, float relaxation);
// The end forces of every element at the displacements `load`. They are
// those of the stiffness that solved the system: with `inertia` (index 0
// unused, one per element, as SolverArrays::StiffnessInertia) each
// element's inertia as the band holds it, which the hinge recovery may
// have left behind the record's; else the records'.
void ComputeMemberForces(const ElementLoads& loads, const LoadVector& load, RunModel& model,
                         const std::vector<float>* inertia = nullptr);
void ComputeSpringReactions(RunModel& model);
void ComputeSupportForces(const LoadVector& load, RunModel& model);

// One solution (see the file comment). `deckTrace` writes the full record of
// the solution to the trace file. A bad pivot is written to the listing and
// shown once per row, and sets solverError; the next call then writes the
// deck and the matrix as the failed reduction left them to the trace file
// and ends the program at once.
void SolveFrame(RunContext& ctx, SolverArrays& arrays, int& solverError, bool deckTrace);
// The same with the given relaxation in place of the model's (1: the
// solution itself).
void SolveFrame(RunContext& ctx, SolverArrays& arrays, int& solverError, bool deckTrace,
                float relaxation);

}  // namespace kadon

#endif  // KADON_RUNNER_ENGINE_FRAME_H

// The load commands of the steps: loads on the ground beside the wall,
// turned into vertical stress at the nodes (Surcharge of either side), and a
// lateral pressure given directly (Other of either side).
//
//   SURCHARGE ws es        uniform surcharge on the wall side and the
//                          excavation side
//   LOAD d x1 p1 x2 p2     strip load on the plane at depth d from x1 to x2
//                          (distances from the wall, negative on the
//                          excavation side), intensity p1 to p2; LOAD2
//                          doubles its stress
//   SLOPE a [l]            new slope angle of the ground behind the wall
//                          over the length l (100 m when not given)
//   PRESSURE y1 p1 y2 p2   lateral pressure from y1 to y2; negative on the
//                          excavation side
//
// Strip loads and slopes are summed over narrow strips of the line-load
// solution sigma = 2 Q z^3 / (pi R^4). The additions stay from step to step.
#ifndef KADON_RUNNER_INPUT_LOADCOMMANDS_H
#define KADON_RUNNER_INPUT_LOADCOMMANDS_H

#include "runner/state/runcontext.h"

namespace kadon {

// Adds the two surcharges to every node of their side, with a note each.
void AddSurcharge(RunContext& ctx, float wallSide, float excavationSide);

// LOAD (kind 1) and LOAD2 (kind 2) into LoadList(1), with the range warning
// and the notes. wallBottom is the depth of the last node.
void ReadLoad(RunContext& ctx, float wallBottom);
void ReadLoad2(RunContext& ctx, float wallBottom);
// Adds LoadKind x the stress of the strip load of LoadList(1), summed over
// 0.1 m strips, to Surcharge of its side below the loading plane.
void ConvertLoadToSurcharge(RunContext& ctx);

// SLOPE into SlopeList(1): the load of the wedge between the old and the new
// ground surface.
void ReadSlope(RunContext& ctx);
// Adds the stress of the slope load (0.5 m strips; its triangular part and
// 100 m of uniform load beyond) to Surcharge of the retained side.
void ConvertSlopeToSurcharge(RunContext& ctx);

// PRESSURE into PressureList(1).
void ReadPressure(RunContext& ctx, float wallBottom);
// Adds the pressure, interpolated, to Other of its side for the nodes below
// Y1 down to Y2.
void AddOtherPressure(RunContext& ctx);

// The vertical stress at depth z below a strip load from x1 to x2 of
// intensity p1 to p2, as the sum over n strips of width delta of the line
// load at each strip's far edge.
double StripLoadStress(double z, double x1, double x2, double p1, double p2, double delta, int n);

}  // namespace kadon

#endif  // KADON_RUNNER_INPUT_LOADCOMMANDS_H

// The step commands that choose the earth-pressure model of the retained
// side and set the water:
//
//   RANKINE a b f, COULOMB a b f   minimum active pressure a Pa + b Po, wall
//                                  friction f (a fraction of phi, above 1 a
//                                  percentage)
//   PECK c u l r d (PECK1, PECK2)  apparent-pressure diagram: coefficient,
//                                  upper and lower triangle fractions, rth,
//                                  depth below the excavation
//   EARTH PRESSURE d1 p1 d2 p2 ..  user table of pressure against depth,
//                                  continued on lines that begin with a digit
//   WATER PRESSURE y1 w1 y2 w2 y3 w3  water-pressure diagram of three points
//   GWL hw he [g]                  water levels of both sides, unit weight
//
// Each reader takes its line from InputLine (as the step reader normalised
// it), warns once when a value is out of range (the value is still used) and
// writes its notes to the listing at output level 1 or more. Only one model
// acts on the retained side: RANKINE/COULOMB switches Peck off, PECK switches
// Rankine/Coulomb off, EARTH both. Switching to Rankine/Coulomb or to Peck
// also restarts the elasto-plastic history of the supports and the soil.
#ifndef KADON_RUNNER_INPUT_PRESSURECOMMANDS_H
#define KADON_RUNNER_INPUT_PRESSURECOMMANDS_H

#include "runner/state/runcontext.h"

namespace kadon {

// Restarts the elasto-plastic history: every built (or removed) strut and
// anchor acts again with its reduced pre-load and no installation
// displacement, every node's plastic displacement and the slab and refill
// reference displacement are 0, and the user's earth table is dropped.
void RestartPlasticHistory(RunModel& model);

// RANKINE or COULOMB. The step reader assigns the soils to the nodes again
// afterwards, which takes the wall friction into Ka and Kp.
void ReadRankine(RunContext& ctx);

// PECK, PECK1 or PECK2. A line that is none of the three (PECK alone) keeps
// the diagram type and its coefficient and takes the other values.
void ReadPeck(RunContext& ctx);

// EARTH PRESSURE with its continuation lines, read from the step lines. Sets
// the earth table as the model of the retained side. Returns with the first
// line after the table in InputLine, which the step reader takes next
// without reading a new one. False when the table holds more points than the
// first pass made room for: the run is refused.
bool ReadEarthTable(RunContext& ctx);

// WATER PRESSURE (or WATER) y1 w1 y2 w2 y3 w3. Negative pressures put the
// water on the excavation side.
void ReadWaterPressure(RunContext& ctx);

// GWL hw he [g]. A wall-side level of 0 is the surface (0.01); an
// excavation-side level of 0 keeps the current one; a level given here is
// marked (see GroundWater) so that the step's set-up keeps it for the step.
void ReadGwl(RunContext& ctx);

}  // namespace kadon

#endif  // KADON_RUNNER_INPUT_PRESSURECOMMANDS_H

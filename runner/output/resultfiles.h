// The graphic result file (<base>.kd2), which the viewer and the print
// program draw from, and the end lines of the result files.
//
// Model header, written once after the model is read:
//   the project title; in print zones the depth of the wall bottom; the
//   counts of profile layers, nodes, struts, anchors, slabs and inner walls
//   (4 wide each, no gaps); then in print zones one line per profile layer
//   (number, top), node (number, depth, output flag), strut (number,
//   depth), anchor (number, depth, angle), slab (number, depth) and inner
//   wall (number, top, bottom).
// Step block, after every analysed step (an initial-strut-load pass under
//   its negative number):
//   "STEP", two blanks and the step number in print-zone form; the step
//   name; in print zones the excavation depth, the two ground-water levels,
//   the start of the water pressure diagram and the fill level; per node
//   its number, displacement and final pressure; per element its number (4
//   wide), two blanks and in print zones its end shears and moments; per
//   support its number, two blanks and " 0" or its force (6, 3 fixed); the
//   iteration count and largest change; the run's messages so far.
// The file ends with the line "STEP   -1000".
#ifndef KADON_RUNNER_OUTPUT_RESULTFILES_H
#define KADON_RUNNER_OUTPUT_RESULTFILES_H

#include <string>

#include "platform/core/textfile.h"
#include "runner/state/runcontext.h"

namespace kadon {

// Writes the model header.
void WriteGraphicHeader(TextWriter& kd2, const RunModel& model);

// What a step block shows besides the model's tables.
struct GraphicStepHead {
  float StepNumber = 0;  // negative in an initial-strut-load pass
  std::string StepName;
  float ExcavationDepth = 0;
  float WallSideWaterLevel = 0;        // ground-water level, retained side
  float ExcavationSideWaterLevel = 0;  // and excavation side
  float WaterPressureStart = 0;        // first depth of the water pressure diagram
  float FillLevel = -1;                // top of the retained-side fill; -1: none
};

// Writes one step block. A built strut's or anchor's force per metre, and
// the force of a slab that was ever built, of 0.1 or less becomes 0.1 in
// the record itself before it is written: the viewer and the later steps
// see the floored value.
void WriteGraphicStep(TextWriter& kd2, RunModel& model, const GraphicStepHead& head,
                      int iterationCount, float largestChange, const std::string& messageText);

// The end line of the graphic result file.
void WriteGraphicEnd(TextWriter& kd2);

}  // namespace kadon

#endif  // KADON_RUNNER_OUTPUT_RESULTFILES_H

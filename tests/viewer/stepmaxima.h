// The largest results of each construction step of a finished run, read
// back from its result files, for a summary a person reads after the run:
// the largest wall displacement (graphic result file, <base>.kd2), the
// largest bending moment and the largest force of each kind of support
// (extremes file, <base>.kd1), sized by the run summary (<base>.kd3). The
// files are read as the viewer and the total summary read them; nothing
// about their layout is assumed here.
//
// The initial-strut-load pass of a step (its records under the negative
// step number) is an intermediate state of that step and is left out.
#ifndef KADON_TESTS_VIEWER_STEPMAXIMA_H
#define KADON_TESTS_VIEWER_STEPMAXIMA_H

#include <string>
#include <vector>

namespace kadon {

// The support of one kind that carries the largest force (by magnitude) in
// a step. Struts and anchors per member (an anchor along its axis), slabs
// per metre of wall, as the extremes file holds them.
struct LargestSupportForce {
  std::string Kind;  // "strut", "anchor" or "slab"
  int Number = 0;    // record number, from 1
  float Depth = 0;   // m
  float Force = 0;
};

struct StepMaxima {
  int Step = 0;
  float ExcavationDepth = 0;     // m
  float Displacement = 0;        // m, the largest by magnitude, sign kept
  float DisplacementDepth = 0;   // m
  float Moment = 0;              // per metre of wall, the largest by magnitude, sign kept
  float MomentDepth = 0;         // m
  // One entry per kind whose largest force exceeds 0.001 in magnitude (the
  // total summary's test of a kind that carries load), in the order struts,
  // anchors, slabs; empty while no support carries load.
  std::vector<LargestSupportForce> Supports;
};

// Reads StripExtension(modelPath) + ".kd3", ".kd1" and ".kd2". False, with
// `failure` naming the file and the fault, when a file is missing or
// damaged, or the extremes and the graphic result file do not hold the same
// steps in the same order (results of different runs).
bool ReadStepMaxima(const std::string& modelPath, std::vector<StepMaxima>& steps,
                    std::string& failure);

// The table printed by `kdcheck run-maxima`: a heading line, then one line
// per step; `unitSystem` "S" gives kN, anything else t.
std::vector<std::string> StepMaximaTable(const std::vector<StepMaxima>& steps,
                                         const std::string& unitSystem);

}  // namespace kadon

#endif  // KADON_TESTS_VIEWER_STEPMAXIMA_H

// The extremes file (<base>.kd1): for every analysed step the largest and
// smallest shear force and bending moment of the wall with their depths,
// and the force of every support. The total summary reads it back.
//
// One record per analysed step (an initial-strut-load pass under its
// negative step number):
//   line 1   in print zones: step number, excavation depth
//   line 2   in print zones: largest shear, its depth, "   ", smallest shear,
//            its depth, "   ", largest moment, its depth, "   ", smallest
//            moment, its depth
//   then one line per strut, anchor and slab: depth (6, 3 fixed) and force
//            (9, 3 fixed), per strut or anchor (along its axis) and as
//            stored for a slab
// The file ends with the line "  -1000   0.0".
#ifndef KADON_RUNNER_OUTPUT_EXTREMES_H
#define KADON_RUNNER_OUTPUT_EXTREMES_H

#include <array>
#include <string>
#include <vector>

#include "platform/core/textfile.h"
#include "runner/state/runcontext.h"

namespace kadon {

// The step number of the end line.
inline constexpr int kExtremesEndStep = -1000;

// Appends the record of the step just analysed. Every support of the model
// is listed, built or not, with its force as the engine left it.
void WriteStepExtremes(TextWriter& kd1, const RunModel& model, float excavationDepth,
                       float stepNumber);
// The end line of the file.
void WriteExtremesEnd(TextWriter& kd1);

// A record as read back.
struct ExtremesRecord {
  struct Support {
    float Depth = 0;
    float Force = 0;
  };
  int Step = 0;
  float ExcavationDepth = 0;
  // Largest shear, its depth, smallest shear, its depth, largest moment,
  // its depth, smallest moment, its depth.
  std::array<float, 8> Extremes{};
  std::vector<Support> Struts;
  std::vector<Support> Anchors;
  std::vector<Support> Slabs;
};

// Reads at most `maxRecords` records with the given support counts, items
// taken in order whatever line they stand on, up to the end line. False
// when the file is missing or ends inside a record or before the end line
// while fewer than `maxRecords` records were read.
bool ReadExtremes(const std::string& path, int maxRecords, int strutCount, int anchorCount,
                  int slabCount, std::vector<ExtremesRecord>& records);

}  // namespace kadon

#endif  // KADON_RUNNER_OUTPUT_EXTREMES_H

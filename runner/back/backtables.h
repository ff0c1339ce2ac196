// The tables a back analysis reads from its two input files: the step
// table of the command file (<base>.back) and the measured displacements
// and support loads of the measurement file (<base>.mea).
//
// Every table has the fixed size of the back analysis and is used from
// index 1, as the files number steps, points and supports; entry 0 stays
// empty. The tables are plain values, so a driver may keep them beside a
// model snapshot.
#ifndef KADON_RUNNER_BACK_BACKTABLES_H
#define KADON_RUNNER_BACK_BACKTABLES_H

#include <array>
#include <cstdint>
#include <string>

#include "common/meapoint.h"

namespace kadon {

// Sizes of the back analysis.
inline constexpr int kBackMaxSteps = 60;     // records of the step table
inline constexpr int kBackMaxPoints = 80;    // measured points of a step
inline constexpr int kBackMaxSupports = 30;  // struts, then anchors, then slabs
inline constexpr int kBackMaxLayers = 29;    // profile layers
inline constexpr int kBackMaxVariables = 50;
inline constexpr int kBackMaxGroups = 60;

// One step of the command file.
struct BackStep {
  // The dates of the step's measurement window as written on its STE line:
  // year, month and day, each followed by one blank. Empty: no window.
  std::string date1;
  std::string date2;
  float ExDepth = 0;  // excavation depth after the step's commands, m
  // 0 at the start; CAL makes it 1 (the step ends a group), each SAV adds
  // 10 (over 10: the restart file is written after the group).
  float Flag = 0;
};

// Indexed by step number 1..60.
using BackStepTable = std::array<BackStep, kBackMaxSteps + 1>;

// The settings of the command file.
struct BackSettings {
  int16_t RestartFlag = 0;  // 0: continue from the restart file; -1: start anew
  bool ContinueAsked = false;  // a CON line asks to continue (0 is also the default)
  float LFA = 1;            // weight of the support-load term of the objective
  float CreepBound = 0.05f; // bound of the support creep, m
};

// One measured support: the mean axial force of one strut or anchor (not
// per metre of wall) and the number of sets that gave it.
struct MeasuredLoad {
  float load = 0;
  int16_t count = 0;
};

// Measured support loads by step 1..60 and support 1..30.
using MeasuredLoadTable =
    std::array<std::array<MeasuredLoad, kBackMaxSupports + 1>, kBackMaxSteps + 1>;

// Measured wall displacements by step and point (depth in m below the wall
// top, value in m with the measured sign inverted), in the form the step
// screen draws: entry s holds the points of step s from index 1.
using MeasuredDisplacementTable = MeasuredSets;

// A displacement table of the fixed size: 61 steps of 81 points, all zero.
MeasuredDisplacementTable EmptyMeasuredDisplacements();

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_BACKTABLES_H

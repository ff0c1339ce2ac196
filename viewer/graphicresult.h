// The viewer's model and step records, read from the graphic result file
// (<base>.kd2) written by the runner and from the viewer's one-step file
// (<base>.kdx2).
//
// The header and the model section are read as delimited values (blanks,
// commas and line ends separate them), so records may stand on one line or
// several. A step block is read from its one-step file: the head line
// "STEP  n", the step name, the value line (five values, delimited), then
// whole lines split into fields: nodes (number, displacement, pressure),
// elements (number, shear at ends 1 and 2, moment at ends 1 and 2),
// struts, anchors and slabs (number, force or " 0"), inner walls (number,
// installed flag), the iteration line (count, largest change) and the
// message lines up to the end of the file.
//
// Every table is sized 0 to its count (entry 0 holds nothing); the file's
// record numbers address the entries. A value a step block does not set
// keeps what the block before put there; only the sizing of a new pass
// empties the tables.
#ifndef KADON_VIEWER_GRAPHICRESULT_H
#define KADON_VIEWER_GRAPHICRESULT_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/delimited.h"

namespace kadon {

struct ViewerNode {
  float Depth = 0;         // m
  float Displacement = 0;  // m
  int16_t Kind = 0;        // 1: a node whose results the runner prints
};

struct ElementForce {
  float ShearEnd1 = 0;
  float ShearEnd2 = 0;
  float MomentEnd1 = 0;
  float MomentEnd2 = 0;
};

// A strut or slab.
struct SupportState {
  float Depth = 0;
  float Force = 0;
  int16_t Active = 0;  // 1 when the step gives it a force other than 0
};

struct AnchorState {
  float Depth = 0;
  float Angle = 0;  // degrees
  float Force = 0;
  int16_t Active = 0;
};

struct WallState {
  float Top = 0;
  float Bottom = 0;
  int16_t Installed = 0;
};

struct WaterLevel {
  float WallSide = 0;
  float ExcavationSide = 0;
};

struct ViewerRecords {
  std::string ProjectTitle;
  int16_t ProfileCount = 0;
  int16_t NodeCount = 0;
  int16_t StrutCount = 0;
  int16_t AnchorCount = 0;
  int16_t SlabCount = 0;
  int16_t WallCount = 0;

  std::vector<float> ProfileTops;  // top depth of each profile layer
  std::vector<ViewerNode> NodeValues;
  std::vector<float> NodePressures;         // active-side earth pressure
  std::vector<ElementForce> ElementForces;  // elements 1 to NodeCount - 1
  std::vector<SupportState> StrutStates;
  std::vector<AnchorState> AnchorStates;
  std::vector<SupportState> SlabStates;
  std::vector<WallState> WallStates;
  std::array<WaterLevel, 2> WaterLevels{};  // entry 1 used

  // The step in hand.
  float StepNumber = 0;  // negative for the block of a step's initial strut loads
  std::string StepName;
  float StepDepth = 0;   // excavation depth
  float StepValue4 = 0;  // start of the water pressure diagram (0: none)
  float StepValue5 = 0;  // fill level (-1: none)
  float StepIterations = 0;
  float StepMaxError = 0;
  std::string StepMessage;  // lines, each ended by CR LF
};

// The header: the project title (line 1 whole), the wall bottom (read, not
// kept) and the six counts; then every table sized 0 to its count and
// emptied. `fileName` names the file in a failure. False, with `failure`
// set, when the file ends early or a count is negative.
bool ReadGraphicHeader(DelimitedReader& in, const std::string& fileName, ViewerRecords& records,
                       std::string& failure);

// The model section after the header: profile tops, node depths and kinds,
// strut depths, anchor depths and angles, slab depths, inner-wall top and
// bottom depths. False, with `failure` set, when the file ends early or a
// record number lies outside 0 to its count.
bool LoadModelSection(DelimitedReader& in, const std::string& fileName, ViewerRecords& records,
                      std::string& failure);

// Header and model section of a graphic result file, from its start.
bool ReadGraphicModel(const std::string& kd2Path, ViewerRecords& records, std::string& failure);

// The rest of a step block after its head line (already read by the
// caller): step name, values, records, iteration line and message. A record
// line that is empty after trimming is replaced by the line after it (once):
// that is the remainder of the value line. False, with `failure` set, when
// the file ends early, a record number lies outside 0 to its count, or a
// table is short of a line: its lines, in any order, name each of its
// records once.
bool LoadStepBlock(DelimitedReader& in, const std::string& fileName, ViewerRecords& records,
                   std::string& failure);

// A one-step file: its head line gives StepNumber (field 2), then
// LoadStepBlock.
bool ReadOneStepFile(const std::string& kdx2Path, ViewerRecords& records, std::string& failure);
// The same, a damaged block named as a block of `blockSource`, the graphic
// result file it was copied from: that is the file the user can mend.
bool ReadOneStepFile(const std::string& kdx2Path, const std::string& blockSource, ViewerRecords& records,
                     std::string& failure);

}  // namespace kadon

#endif  // KADON_VIEWER_GRAPHICRESULT_H

// The step commands that build and remove supports and inner walls, and the
// slip of an anchor:
//
//   CONSTRUCTION STRUT|ANCHOR|SLAB|WALL n   builds record n: fixes its
//       installation displacement (the wall's latest displacement at the
//       support unless the model gave one), the equivalent load Pdisp and
//       the total initial force Ptotal, and marks it acting; a slab or inner
//       wall holds its nodes.
//   REMOVE STRUT|ANCHOR|SLAB|WALL n         records the wall's displacement
//       and marks the support removed, or releases the held nodes.
//   SLIP n s                                adds a slip of s mm to anchor n.
//
// The command line is in InputLine. A number that names no record changes
// nothing and is reported with the command's range warning.
#ifndef KADON_RUNNER_INPUT_SUPPORTCOMMANDS_H
#define KADON_RUNNER_INPUT_SUPPORTCOMMANDS_H

#include <string>
#include <vector>

#include "runner/state/runcontext.h"

namespace kadon {

// A support or inner wall built in the step being read: its depth (an
// inner wall's top) is checked against the step's excavation level once
// the step is read.
struct BuiltSupport {
  std::string name;   // "STRUT 2"
  float depth = 0;
  std::string place;  // StepLinePlace of its CONSTRUCTION line
  // Built after a FILL of its step: judged by the level the step stood at
  // when it was built, not by the step's deepest level.
  bool afterFill = false;
  float levelWhenBuilt = 0;
};

// `built`, when given, gets the strut, anchor, slab or inner wall the line
// built.
void ConstructionCommand(RunContext& ctx, std::vector<BuiltSupport>* built = nullptr);
// Warns about each support built below the deepest excavation level of
// its step, `deepestLevel` (a support cannot be placed in ground not yet
// dug out: its number is likely the wrong one, or the step's excavation is
// missing); an inner wall by its bottom. A fill of the same step after the
// support does not count: the support was built before the pit was filled
// over it; one built after a fill is judged by the level of the fill.
void CheckBuiltSupports(RunContext& ctx, const std::vector<BuiltSupport>& built, float deepestLevel);
void RemoveCommand(RunContext& ctx);
void SlipCommand(RunContext& ctx);

}  // namespace kadon

#endif  // KADON_RUNNER_INPUT_SUPPORTCOMMANDS_H

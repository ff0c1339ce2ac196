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

#include "runner/state/runcontext.h"

namespace kadon {

void ConstructionCommand(RunContext& ctx);
void RemoveCommand(RunContext& ctx);
void SlipCommand(RunContext& ctx);

}  // namespace kadon

#endif  // KADON_RUNNER_INPUT_SUPPORTCOMMANDS_H

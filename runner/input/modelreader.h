// The reader of the model section of the analysis input file: the unit
// system, the project title, the solution and output options, the soils, the
// soil profile, the wall sections, the supports and inner walls, and the
// single values of the minimum soil spring and the refill soil.
//
// A group of records (SOIL, PROFILE, VWALL, STRUT, ANCHOR, SLAB, WALL) has
// its first record on the keyword line, fields shifted by one, and further
// records on the lines that begin with a digit after leading tabs and
// blanks; any other line, an empty one included, ends the group and is left
// in InputLine for the caller.
#ifndef KADON_RUNNER_INPUT_MODELREADER_H
#define KADON_RUNNER_INPUT_MODELREADER_H

#include "runner/state/runcontext.h"

namespace kadon {

// Reads the model section from the first line of the input stream to the
// first step line, which it leaves in InputLine, into tables that the run
// start has sized and zeroed; WallNodes carry their depths. Range checks
// warn once per group and keep the values. False when the run is refused.
bool ReadModel(RunContext& ctx);

// Reads the line after a record of a group: leading tabs skipped, blanks
// trimmed, upper case. True when it begins with a digit, i.e. continues the
// group.
bool NextGroupLine(RunContext& ctx);

// The group readers, with the keyword line in InputLine; each returns with
// the first line after the group in InputLine. False when the run is
// refused.
bool ReadSoilGroup(RunContext& ctx);
bool ReadProfileGroup(RunContext& ctx);
bool ReadSectionGroup(RunContext& ctx);

// The support readers: defaults (length 10, spacing 1), the steel modulus
// 21000000 x UnitFactor, springs and initial forces per metre of wall, the
// loss as a fraction, the installation displacement in m with its sign
// reversed, and the node at each support. A strut, anchor or slab below the
// last node is refused.
bool ReadStrutGroup(RunContext& ctx);
bool ReadAnchorGroup(RunContext& ctx);
bool ReadSlabGroup(RunContext& ctx);
bool ReadInnerWallGroup(RunContext& ctx);

}  // namespace kadon

#endif  // KADON_RUNNER_INPUT_MODELREADER_H

// The reader of the model section of the analysis input file: the unit
// system, the project title, the solution and output options, the soils, the
// soil profile, the wall sections, the supports and inner walls, and the
// single values of the minimum soil spring and the refill soil.
//
// The records are those of the input file's parse (its model section, in
// file order); a group of records (SOIL, PROFILE, VWALL, STRUT, ANCHOR,
// SLAB, WALL) has its first record on the keyword line, fields shifted by
// one, and its further records on the rows the parse gave it.
#ifndef KADON_RUNNER_INPUT_MODELREADER_H
#define KADON_RUNNER_INPUT_MODELREADER_H

#include "runner/state/runcontext.h"

namespace kadon {

// Reads the records of the model section into tables that the run start
// has sized and zeroed; WallNodes carry their depths. The unit system is
// the whole section's before any record is read. Range checks
// warn once per group and keep the values. False when the run is refused.
bool ReadModel(RunContext& ctx);

// Reads the group's next row, normalised (NormalisedStepLine). False when
// the group has no more rows.
bool NextGroupLine(RunContext& ctx);

// The group readers, with the keyword line in InputLine and the group's
// rows to read. False when the run is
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

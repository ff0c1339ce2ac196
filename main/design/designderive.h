// The design window's work on the design tables that needs no window: the
// size search of the records read from the file, the derivation of the
// families the file lacks from the model, and the pairing of wall segments
// with their option records.
#ifndef KADON_MAIN_DESIGN_DESIGNDERIVE_H
#define KADON_MAIN_DESIGN_DESIGNDERIVE_H

#include <string>

namespace kadon {

// Finds kindIndex and sizeIndex of the wall segments, design struts, wales
// (only when the file had wale or timber blocks) and design anchors from
// their size names: the first library size that matches, lowest kind
// first; 0 and 0 when none does. Wall sizes match by exact name and, unless
// the name begins "CI" or "DW", by exact Z; the other families by name,
// upper-cased.
void SearchDesignMembers();

// Derives every design family whose flag is clear from the model rows
// (identified against the library first): wall segments from runs of
// vertical-wall rows of one member, with an option record of the
// segment's family; strut groups from runs of struts of one member; one
// wale per strut group; one design anchor per model anchor. Each record is
// cleared before it is filled. A table full at its capacity stops its
// family with one box titled "오류".
void DeriveDesignFromModel();

// The wall family of a segment for the window: the first two letters,
// upper-cased, of its kind's library name ("HP", "SP", "CI", "SC", "DW"),
// or "" when the kind has none.
std::string SegmentKindFamily(int kindIndex);

// The index (from 1) of the option record of family `family` ("HP", ...)
// whose segmentNo is `row`, or 0 when that family has none.
int OptionRecordOf(const std::string& family, int row);

}  // namespace kadon

#endif  // KADON_MAIN_DESIGN_DESIGNDERIVE_H

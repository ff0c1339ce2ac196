// Finding again the library member of the model's wall sections, struts
// and anchors: the analysis input file keeps only their section values.
#ifndef KADON_MAIN_MODEL_MEMBERIDENT_H
#define KADON_MAIN_MODEL_MEMBERIDENT_H

namespace kadon {

// Gives every vertical-wall, strut and anchor row (from row 1 up to its
// count, a row of depth 0 ending the family) the member kind and size of
// the first library size, in kind and then size order, that its values
// match; 0 and 0 when none does. A match differs by less than a fraction
// of the smaller value: 1 % in area and second moment of area for walls
// (area alone for sizes named "DW..."), 0.1 % in area for struts and
// anchors.
void IdentifyWallMembers();

// Every wall row with a library member and no efficiency yet gets its I
// as a percentage of the library I.
void ApplyWallEfficiency();

// The second moment of area of wall size `size` of wall kind `kind`; 0 for
// the user-defined entry and outside the library.
float LibraryWallInertia(int kind, int size);

}  // namespace kadon

#endif  // KADON_MAIN_MODEL_MEMBERIDENT_H

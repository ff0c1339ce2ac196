// Finding the library member of a model row from its section values.
//
// The analysis input file keeps only the section values of the vertical
// wall, strut and anchor rows; the member kind and size they were taken
// from is found again by comparing those values with the member library.
#ifndef KADON_MAIN_MODEL_MEMBERIDENT_H
#define KADON_MAIN_MODEL_MEMBERIDENT_H

namespace kadon {

// Gives every vertical-wall, strut and anchor row (from row 1 up to its
// count; a row of depth 0 ends its table) the kind and size indexes of the
// first library size that matches it, lowest kind first, then lowest size;
// 0 and 0 when none does. A wall row matches when its area, and unless the
// size name begins "DW" its second moment of area, differ from the size's
// by less than 1 % of the smaller value; strut and anchor rows match on the
// area within 0.1 %.
void IdentifyWallMembers();

}  // namespace kadon

#endif  // KADON_MAIN_MODEL_MEMBERIDENT_H

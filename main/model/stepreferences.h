// The lines that name a model row by its number, kept pointing at the same
// row when a row command of the model page renumbers a table:
//   "CONSTRUCTION STRUT 2", "REMOVE ANCHOR 1"  a support (third field);
//   "SLIP 2 5"                                 an anchor (second field);
//   "PROFILE CHANGE 2 1 1", "VOID 2"           a profile layer;
//   "PROFILE CHANGE 2 3 3", "FILL 0 3 5 4"     soils (PROFILE CHANGE's
//                                              soil fields, FILL's 3rd, 5th);
// and, for soils, the PROFILE rows of the model; for profile layers, the
// per-layer friction of the design anchors (their ANTAU lines).
//
// A line is read as the runner reads it: blanks and a leading tab trimmed,
// upper-cased, its first three letters the command; a number field's
// leading number (rounded half to even; FILL's soils cut to whole numbers
// as the runner cuts them) the row. The steps beyond the step table, kept
// as text, are walked like the others.
#ifndef KADON_MAIN_MODEL_STEPREFERENCES_H
#define KADON_MAIN_MODEL_STEPREFERENCES_H

#include <string>
#include <vector>

namespace kadon {

// The tables whose row numbers lines of the file name.
enum class SupportTable { Strut, Anchor, Slab, InnerWall, Profile, Soil };

// One number of a line (or of a PROFILE row) that names a row whose number
// changes.
struct StepReference {
  int step = 0;         // index into StepData, from 1; 0 for the others
  int line = 0;         // command line of StepData[step], from 1
  int kept = -1;        // index into KeptStepLines for a step beyond the table
  int profileRow = 0;   // PROFILE row k naming a soil (field 0 retained, 1 excavation side)
  int designAnchor = 0; // design anchor k whose friction of profile layer `oldNumber` moves
                        // (its ANTAU line pairs the values with the layers by position)
  int stepNumber = 0;   // the number on the step's STEP line
  int field = 0;        // the field of the line (from 0) that holds the number
  int oldNumber = 0;
  int newNumber = 0;    // 0: the row was deleted
  std::string text;     // the line as it stands
};

// The fields (from 0) of a step line that hold numbers of `table`'s rows,
// in line order; none when the line names no row of that table.
std::vector<int> ReferencedFields(const std::string& line, SupportTable table);
// The row number field `field` holds (0 when none).
int NumberInField(const std::string& line, int field, SupportTable table);
// The line with field `field` replaced by `number`; every other character
// stays.
std::string WithNumberInField(const std::string& line, int field, int number);

// The first row number of `table` that the line names, or 0.
int ReferencedNumber(const std::string& line, SupportTable table);
// The line with the number of a CONSTRUCTION or REMOVE line replaced.
std::string WithReferencedNumber(const std::string& line, int number);

// newNumberOf[k] for k = 1..size-1: the number of the row that was number
// k before a row command, 0 when it was deleted. Lists the numbers whose
// row moves or is gone: PROFILE rows first (soils), then the step lines
// (steps 1..RecordCounts.steps, then the kept steps), in file order, then
// (profile layers) each design anchor's friction values that are not 0.
std::vector<StepReference> ChangedStepReferences(SupportTable table,
                                                 const std::vector<int>& newNumberOf);
// Rewrites the listed numbers that have a new number. A line naming a
// deleted support or profile layer is removed (it would otherwise name
// whichever row took its number); a soil's number is never removed: the
// caller refuses the change while a deleted soil is still named. A design
// anchor's friction moves to its layer's new place; a deleted layer's goes,
// and a place no value moves to holds 0.
// `references` as ChangedStepReferences lists them.
void RenumberStepReferences(const std::vector<StepReference>& references);

// Whether one of the references names a row that is gone.
bool NamesDeletedRow(const std::vector<StepReference>& references);

}  // namespace kadon

#endif  // KADON_MAIN_MODEL_STEPREFERENCES_H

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

// What a row command of the model page did to a table's rows. The lines
// name a row by the number it had, which is its place in the table only
// when the file numbered its rows 1, 2, 3 ... in order; the design
// anchors' friction values pair with the profile's rows by place. So each
// row is followed from the number and the place it had to the ones it
// has.
struct RowRenumbering {
  RowRenumbering() = default;
  // For each row before the command, by its place (from 1; entry 0
  // unused): the number it had, its number after and its place after
  // (both 0: deleted).
  std::vector<int> numberBefore = std::vector<int>(1);
  std::vector<int> numberAfter = std::vector<int>(1);
  std::vector<int> placeAfter = std::vector<int>(1);
  // A row before the command, at the next place; numbered `after`, and
  // at the place `after` unless `place` is given (the row tabs number
  // their rows by their places; a soil delete does not, and the layers
  // the soils seed stand in the soils' places).
  void Add(int number, int after, int place = -1);
  // The new number of the row that was numbered `old`; -1 when no row
  // was (a line naming no row stays as it is).
  int NewNumberOf(int old) const;
  // The place after the command of the row that stood at `place`; -1
  // when none stood there.
  int NewPlaceOf(int place) const;
  // The number of rows before the command.
  int RowsBefore() const { return static_cast<int>(numberBefore.size()) - 1; }
};

// A delete of the rows at the places `deleted` marks (from 1; entry 0
// unused), which had the numbers `numbers` (the same places): the rows
// left are numbered 1, 2, 3 ... in the order of the numbers they had, two
// of one number by their places. A table the file wrote out of order or
// with gaps so keeps the order the analysis reads it in (a soil that is
// its own layer stays at its depth; a gap closes), and a table numbered
// 1, 2, 3 ... in order is numbered by its places.
RowRenumbering RowsLeftInTheirNumbersOrder(const std::vector<int>& numbers, const std::vector<bool>& deleted);

// Lists the numbers whose row moves or is gone: PROFILE rows first
// (soils; not the layers the soils seed where the file has no PROFILE
// group), then the step lines (steps 1..RecordCounts.steps, then the kept
// steps), in file order, then (profile layers) each design anchor's
// friction values that are not 0.
std::vector<StepReference> ChangedStepReferences(SupportTable table, const RowRenumbering& rows);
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

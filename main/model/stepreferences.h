// The step lines that build and remove supports by number
// ("CONSTRUCTION STRUT 2", "REMOVE ANCHOR 1"), kept pointing at the same
// records when a row command of the model page renumbers a table.
//
// A line is read as the runner reads it: blanks and a leading tab trimmed,
// upper-cased, "CON" or "REM" first; its second field's first three
// letters name the table ("STR", "ANC", "SLA", "WAL"), its third field's
// leading number (rounded half to even) the record.
#ifndef KADON_MAIN_MODEL_STEPREFERENCES_H
#define KADON_MAIN_MODEL_STEPREFERENCES_H

#include <string>
#include <vector>

namespace kadon {

enum class SupportTable { Strut, Anchor, Slab, InnerWall };

// One command line of StepData that names a record whose number changes.
struct StepReference {
  int step = 0;       // index into StepData, from 1
  int line = 0;       // command line, from 1
  int oldNumber = 0;
  int newNumber = 0;  // 0: the record was deleted
  std::string text;   // the line as it stands
};

// The record number a command line names in `table`, or 0 when the line
// does not build or remove a record of that table.
int ReferencedNumber(const std::string& line, SupportTable table);
// The line with its record number replaced by `number`; every other
// character stays.
std::string WithReferencedNumber(const std::string& line, int number);

// newNumberOf[k] for k = 1..size-1: the number of the record that was
// number k before a row command, 0 when it was deleted. Lists the step
// lines (steps 1..RecordCounts.steps) whose number changes or whose record
// is gone, in file order.
std::vector<StepReference> ChangedStepReferences(SupportTable table,
                                                 const std::vector<int>& newNumberOf);
// Rewrites the listed lines that have a new number and removes those of a
// deleted record (which would otherwise name the record that took its
// number). `references` as ChangedStepReferences lists them, in file order.
void RenumberStepReferences(const std::vector<StepReference>& references);

}  // namespace kadon

#endif  // KADON_MAIN_MODEL_STEPREFERENCES_H

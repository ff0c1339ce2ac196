// The one reading of the analysis input file's structure: what every line
// is. The main program's reader and every pass of the runner (the step
// renumbering, the first pass over the key depths, the model-section reader,
// the step reader) take their lines from this parse, so that a layout, a
// spelling or a group given twice means one thing to all of them.
//
// The file, as parsed:
//   - the model section, up to the first STEP line: records in order, each
//     its keyword line and its rows (a group given again is a record of its
//     own, in its place);
//   - the step section: each STEP line and the lines of its step, step
//     commands with their rows, design blocks where they stand, and model
//     records written inside a step (which no pass reads: they are told);
//   - the end line (END or DEG) and the text after it, which nobody reads.
//
// Every line is normalised by one rule (NormalisedStepLine): blanks and tabs
// before its first word do not matter, nor does case; a keyword is known by
// the letters of its key in the shared keyword table, so every short
// spelling the table allows is that keyword.
#ifndef KADON_COMMON_MODELPARSE_H
#define KADON_COMMON_MODELPARSE_H

#include <string>
#include <string_view>
#include <vector>

#include "common/stepkeywords.h"

namespace kadon {

enum class LineKind {
  Blank,        // nothing but blanks and tabs
  Record,       // the model section: a record's keyword line
  RecordRow,    // the model section: a further line of the record above
  Unknown,      // a line no pass reads (a comment, a misspelt keyword)
  StrayRow,     // the model section: a line written as a table's row (a record
                // number of 1 or more) that no record reads, since a comment, a
                // row numbered 0 or an empty line ended its table before it, or
                // the record above it takes no rows (a settings line such as
                // Output); `Record` is the record above it (-1: none)
  SoilNote,     // the model section: a line between a soil's name line and its
                // values that is no row of numbers and no keyword (a comment,
                // an empty line before the next row of the table): read by no
                // pass, told; the soil's values are the next row of numbers
                // (an empty line that none follows ends the table). `Record`
                // is the soil's record
  StepHead,     // a STEP line
  Command,      // a step command
  CommandRow,   // a further line of the command above (an earth table's)
  ModelInStep,  // a model record written inside a step: no pass reads it
  ModelRowInStep,  // a further line of such a record
  Design,       // a line of a design block (its DESIGN line included)
  End,          // the end line of the step section (END or DEG)
  Tail,         // after the end line
};

struct ParsedLine {
  std::string Text;  // normalised (NormalisedStepLine)
  LineKind Kind = LineKind::Blank;
  int Record = -1;   // the record or command the line belongs to (a StrayRow's: the table above it)
  int Step = 0;      // 0 before the first STEP line; else the step's position
  bool SoilName = false;  // a soil's number and name (a SOIL record's first line or a row after its values)
};

// A model record or a step command, with its rows.
struct ParsedRecord {
  const KeywordRow* Row = nullptr;
  int First = 0;     // the keyword line
  int Count = 1;     // lines, the keyword line included (a soil's notes too)
  int Step = 0;      // 0 in the model section; else the step's position
  bool InStep() const { return Step > 0; }
  // A model record inside a step, which no pass reads.
  bool Told = false;
  ModelRecord Model() const { return Row->record; }
  StepCommand Command() const { return Row->command; }
};

struct ModelFileParse {
  std::vector<ParsedLine> Lines;
  std::vector<ParsedRecord> Records;
  std::vector<int> StepHeads;  // the line of each STEP line, in order
  int SectionEnd = -1;         // the end line; -1 when the steps run to the file's end
  // An END line at or after the section's end (an END of the model
  // section ends nothing, and closes nothing).
  bool HasEndLine = false;
  bool NoEcho = false;         // a NO-ECHO record of the model section
  char UnitSystem = 'M';       // 'S' when a UNIT line of the model section says so

  bool HasSteps() const { return !StepHeads.empty(); }
  // The first line of the step section (its first STEP line), or the
  // number of lines when there is none.
  int FirstStepLine() const { return HasSteps() ? StepHeads.front() : static_cast<int>(Lines.size()); }
  // The first line after the step section: its end line, or the end of the file.
  int StepSectionEnd() const { return SectionEnd >= 0 ? SectionEnd : static_cast<int>(Lines.size()); }
};

// The lines of one soil of a SOIL record: its name line, its values line
// (-1 when none follows its name line before a keyword, the end of the
// file or the next soil's name line, past notes) and the notes between
// them (SoilNote lines).
struct ParsedSoil {
  int Name = -1;
  int Values = -1;
  std::vector<int> Notes;
};
// The soils of a SOIL record, in the order written.
std::vector<ParsedSoil> SoilsOfRecord(const ModelFileParse& p, const ParsedRecord& r);

// Whether a soil's values row, by its fifth value, is in the layer form: a
// profile layer's bottom depth, then the eight values, so that the fifth
// is the top friction angle. Above 91 it is the property form's top
// subgrade reaction, and the row holds the eight values alone.
inline bool SoilRowInLayerForm(double fifthValue) { return !(fifthValue > 91); }

// Parses the file's lines (without their line ends; UTF-8 or CP949 alike,
// since every keyword is ASCII).
ModelFileParse ParseModelLines(const std::vector<std::string>& lines);

// Whether a line is a PROFILE line whose second word begins with C: a
// profile change, which outside a step is no PROFILE record.
bool IsProfileChange(std::string_view line);

// The unit system a model file's lines give: 'S' when a UNIT line of its
// model section names S..., else 'M'.
char UnitSystemOfLines(const std::vector<std::string>& lines);

}  // namespace kadon

#endif  // KADON_COMMON_MODELPARSE_H

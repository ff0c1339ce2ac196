// Checks of the model section's records that name the record and its line:
// a record number given twice, and a decimal comma that splits a number.
#ifndef KADON_RUNNER_INPUT_RECORDCHECKS_H
#define KADON_RUNNER_INPUT_RECORDCHECKS_H

#include <string>

#include "runner/state/runcontext.h"

namespace kadon {

// "LINE l : " and the line read last (InputLine), cut to a readable length.
std::string ModelLinePlace(const RunContext& ctx);
// "LINE l : " and line l (from 1) of the input file as written, blanks
// trimmed, cut to a readable length.
std::string ModelLinePlace(const RunContext& ctx, long line);

// The lines of one table's records by record number, over every group of
// the table in the model (RunContext::RecordGivenLines): a number given
// again replaces the earlier record, whose line is told as skipped, naming
// the line of the record that replaces it.
class RecordLines {
public:
  explicit RecordLines(std::string table) : table_(std::move(table)) {}
  // Notes record n on the line read last; warns when n was given before.
  void Note(RunContext& ctx, int n);

private:
  std::string table_;
};

// Warns when a number of the line read last (InputLine) holds a comma
// between two digits that adds to the record's values: "30,5" is the two
// values 30 and 5, not 30.5. `first` is the number of the field where the
// record's values begin (2 on a keyword line), `values` how many the record
// holds. Commas stand for blanks where the values they make fit the record
// ("1,1.5,.01", or blanks and then "30,0,0,0"); a line is warned only when
// it holds more values than the record.
void CheckDecimalComma(RunContext& ctx, const std::string& record, int first, int values);

// Warns when a POINT line (in InputLine) holds a comma between two digits:
// "POINT MINUS 2,5" names the depths 2 and 5, which a reader of the line
// may take for 2.5.
void CheckPointCommas(RunContext& ctx);

// Warns when the step line read last (InputLine, a command's or an earth
// table's row) holds a comma between two digits: "2,5" is the two values 2
// and 5. True when it warned.
bool CheckStepDecimalComma(RunContext& ctx);

// Warns when a single value of the model section (OUTPUT, GAP, EGAP) lies
// outside low..high (no upper bound when `high` is infinite); the value is
// kept. `name` is the record, `field` what its value is.
void CheckModelValue(RunContext& ctx, const std::string& name, const std::string& field, float value, float low,
                     float high);

// The range checks of one step command: the first value out of its range
// is named with what was taken instead, the others counted. Report() writes
// one warning: the command's own text ("WARNING : RANGE OF PARAMETER IN LOAD
// DATA"), then " IN STEP s, LINE l : <the line> (<field> = <value> (<low> TO
// <high>), TAKEN AS <what>[; AND n MORE])".
class StepRange {
public:
  // A value outside low..high; `taken` says what the run uses ("AS WRITTEN"
  // when empty).
  void Check(const std::string& field, float value, float low, float high, const std::string& taken = "");
  // A slip that is no simple range ("X1 = 5 IS BEYOND X2 = 3").
  void Note(const std::string& what, const std::string& taken = "");
  bool Any() const { return count_ > 0; }
  void Report(RunContext& ctx, const std::string& text) const;
  // The same for a command whose place (StepLinePlace) was taken before
  // it read lines of its own.
  void Report(RunContext& ctx, const std::string& text, const std::string& place) const;

private:
  std::string first_;
  int count_ = 0;
};

// A value as a message writes it: "2.5", "-30", "1E-05".
std::string ValueText(float value);

}  // namespace kadon

#endif  // KADON_RUNNER_INPUT_RECORDCHECKS_H

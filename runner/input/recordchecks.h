// Checks of the model section's records that name the record and its line:
// a record number given twice, and a decimal comma that splits a number.
#ifndef KADON_RUNNER_INPUT_RECORDCHECKS_H
#define KADON_RUNNER_INPUT_RECORDCHECKS_H

#include <map>
#include <string>

#include "runner/state/runcontext.h"

namespace kadon {

// "LINE l : " and the line read last (InputLine), cut to a readable length.
std::string ModelLinePlace(const RunContext& ctx);

// The lines of one group's records by record number: a number given again
// replaces the earlier record, which is warned once, naming both lines.
class RecordLines {
public:
  explicit RecordLines(std::string table) : table_(std::move(table)) {}
  // Notes record n on the line read last; warns when n was given before.
  void Note(RunContext& ctx, int n);

private:
  std::string table_;
  std::map<int, long> lines_;
};

// Warns when a number of the line read last (InputLine) holds a comma
// between two digits that adds to the record's values: "30,5" is the two
// values 30 and 5, not 30.5. `first` is the number of the field where the
// record's values begin (2 on a keyword line), `values` how many the record
// holds. A line written with commas for blanks throughout ("1,1.5,.01") is
// such a line only when it holds more values than the record.
void CheckDecimalComma(RunContext& ctx, const std::string& record, int first, int values);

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

private:
  std::string first_;
  int count_ = 0;
};

// A value as a message writes it: "2.5", "-30", "1E-05".
std::string ValueText(float value);

}  // namespace kadon

#endif  // KADON_RUNNER_INPUT_RECORDCHECKS_H

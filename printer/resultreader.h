// Reading the graphic result file (<data file less extension>.kd2) for
// printing: the step table at start-up, and for every print or preview
// command the opening sequence (title, counts, the largest results over
// the file's blocks, the model section) and the values of one step block.
//
// All readers go through the program's one sequential input. A step block
// begins at a head line: the line, trimmed, is "STEP", blanks and an
// integer. Head lines are looked for only after the model section, the
// line after one is always the block's name, and a block's other fixed
// lines (value, node, element, support, inner-wall and iteration lines) in
// head-line form mean that the block was cut short. So a project title or
// step name that holds the word STEP never shifts the blocks.
#ifndef KADON_PRINTER_RESULTREADER_H
#define KADON_PRINTER_RESULTREADER_H

#include <stdexcept>
#include <string>

#include "platform/core/textfile.h"
#include "printer/resultset.h"

namespace kadon::kdp {

// A damaged or missing graphic result file: the message names the file,
// the block and what was expected.
class ResultFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The program's one sequential input on the graphic result file.
class ResultInput {
public:
  // Opens `path` (closing what was open); throws when it cannot.
  void Open(const std::string& path);
  void Close() { reader_.Close(); }
  bool IsOpen() const { return reader_.IsOpen(); }
  const std::string& Path() const { return path_; }
  // The next line; false at the end of the file; throws on a read error,
  // which is no end of the file.
  bool ReadLine(std::string& line);
  // The next line; throws, naming `what`, at the end of the file.
  std::string Expect(const std::string& what);
  // The next line of a step block's fixed part: throws when the file ends
  // or the line is a head line (the block was cut short).
  std::string ExpectInBlock(const std::string& block, const std::string& what);

private:
  TextReader reader_;
  std::string path_;
};

extern ResultInput SharedInput;

// True when `line` is a head line; `number` then holds its step number.
bool IsResultHeadLine(const std::string& line, double& number);

// Reads the file at `path` to its end and fills StepTable: one entry per
// head line with a positive number (the ordinal counts every head line,
// the end line included; the title is Fields(nameLine, 40).Rest(1)).
// A block cut short does not stop it. False, with `failure` set,
// when the file cannot be read, its header or model section is damaged, or
// more than 100 entries would be made.
bool BuildStepTable(const std::string& path, std::string& failure);

// The opening sequence of a print or preview command: opens the graphic
// result file on SharedInput, reads title and counts, sizes the tables,
// ScanResultMaxima (displacement then in mm), ReadModelSection. Leaves the
// file at its first head line. Throws ResultFileError.
void OpenResultSet(ResultSet& r);

// Reopens the file and finds the largest absolute pressure, displacement
// (m), shear and moment over at most 100 blocks; leaves the file after the
// count line. Throws ResultFileError for a damaged block.
void ScanResultMaxima(ResultSet& r);

// Reads the model section (positioned after the count line).
void ReadModelSection(ResultSet& r);

// Reopens the file, reads the title and counts again and the model section:
// the file stands at its first head line.
void RewindToFirstStep(ResultSet& r);

// Reads the values of one block, positioned after its name line; leaves
// the file at the block's iteration line. `block` names the block in a
// failure.
void ReadStepBlock(ResultSet& r, const std::string& block);

}  // namespace kadon::kdp

#endif  // KADON_PRINTER_RESULTREADER_H

// Delimited reading of the runner's result files: the numbers of a file
// taken one after the other, whatever line they stand on.
//
// The result files are written in print zones and fixed-width columns, so a
// reader cannot count on columns: it takes the blank-, comma- or
// line-separated items in order, as the summary and the viewer read them.
#ifndef KADON_COMMON_DELIMITED_H
#define KADON_COMMON_DELIMITED_H

#include <cstddef>
#include <string>
#include <vector>

namespace kadon {

class DelimitedReader {
public:
  // Reads the whole file; false when it cannot be opened.
  bool Open(const std::string& path);
  // Reads from already loaded lines (UTF-8, without line ends).
  void Assign(std::vector<std::string> lines);

  // The next whole line from the current position; the rest of the current
  // line when items of it were taken. False at the end of the file.
  bool NextLine(std::string& line);
  // The next item as text; false at the end of the file.
  bool NextItem(std::string& item);
  // The next item's leading number (0 when it has none), single or double.
  bool NextSingle(float& value);
  bool NextDouble(double& value);

  // Index (from 0) of the first line nothing has been taken from yet: where
  // whole-line reading would go on once the delimited items end.
  std::size_t FirstUntouchedLine() const { return pos_ > 0 ? line_ + 1 : line_; }

private:
  std::vector<std::string> lines_;
  std::size_t line_ = 0;  // index of the current line
  std::size_t pos_ = 0;   // position within it
};

}  // namespace kadon

#endif  // KADON_COMMON_DELIMITED_H

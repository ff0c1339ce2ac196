// Internals shared by the reader and writer of the analysis input file and
// its design block: the line cursor of the reader, the fixed-column line
// builder of the writer, and the hooks between the model and design parts.
#ifndef KADON_MAIN_MODEL_DATLINES_H
#define KADON_MAIN_MODEL_DATLINES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kadon {

class Fields;

// The file's lines in memory, read front to back. A reader that stops at a
// line it does not own leaves the cursor on it for its caller.
class LineCursor {
public:
  explicit LineCursor(const std::vector<std::string>& lines) : lines_(lines) {}
  bool AtEnd() const { return pos_ >= lines_.size(); }
  const std::string& Line() const { return lines_[pos_]; }
  void Next() {
    if (pos_ < lines_.size()) ++pos_;
  }

private:
  const std::vector<std::string>& lines_;
  size_t pos_ = 0;
};

// A line built piece by piece; At(n) pads with blanks until the next
// character falls in column n (CP949 bytes from 1), or does nothing when
// the line already reaches it.
class FixedLine {
public:
  explicit FixedLine(std::string start = std::string()) : text_(std::move(start)) {}
  FixedLine& Text(std::string_view s) {
    text_ += s;
    return *this;
  }
  FixedLine& Blanks(int n) {
    if (n > 0) text_.append(static_cast<size_t>(n), ' ');
    return *this;
  }
  FixedLine& At(int column);
  // The number text of the file: Str of the value and one trailing blank.
  FixedLine& Int(int16_t v);
  FixedLine& Single(float v);
  const std::string& str() const { return text_; }

private:
  std::string text_;
};

// The first `letters` characters of the trimmed line, upper-cased (ASCII).
std::string LinePrefix(std::string_view line, size_t letters);
// Field k of a split line, rounded half to even into an Int16.
int16_t FieldInt(const Fields& line, int k);

// Every line of the file as DSaveToDat writes it (UTF-8, no line ends).
std::vector<std::string> DatFileLines();
// The lines of a file's design blocks as they stand, every block in the
// file's order, without the blank lines after the last; none when it has no
// block. No step line is among them: the steps, and the step commands
// written after a block, are the writer's to place.
std::vector<std::string> DesignBlockOf(const std::vector<std::string>& fileLines);

// The design block: written after the steps when there are design wall
// segments, struts or anchors; read from the DESIGN line on (the cursor is
// on it), leaving the cursor on the line that ends the block.
void WriteDesignBlock(std::vector<std::string>& out);
// The row of the first wall segment that neither its size name nor its
// kind places in a block, or 0 when every segment has its block.
int FirstSegmentWithoutBlock();
void ReadDesignBlock(LineCursor& cur);
// Every design record of every table back to its reset values, the design
// counts 0 and the flags cleared: each read starts from nothing.
void ResetDesignDataForReading();

}  // namespace kadon

#endif  // KADON_MAIN_MODEL_DATLINES_H

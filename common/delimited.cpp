/*
 * DelimitedReader keeps all lines of a file and a cursor (line_, pos_). NextItem moves the cursor
 * across lines item by item. NextLine hands out the rest of the current line and moves to the
 * next. Open and Assign reset the cursor, so one reader can be reloaded.
 */
#include "common/delimited.h"

#include <utility>

#include "common/numtext.h"
#include "platform/core/textfile.h"

namespace kadon {

namespace {

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t'; }

}  // namespace

bool DelimitedReader::Open(const std::string& path) {
  std::vector<std::string> lines;
  if (!ReadAllLines(path, lines)) return false;
  Assign(std::move(lines));
  return true;
}

void DelimitedReader::Assign(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  line_ = 0;
  pos_ = 0;
}

bool DelimitedReader::NextLine(std::string& line) {
  if (line_ >= lines_.size()) return false;
  // The position is clamped to the line's length before substr, so a position past the end gives
  // an empty rest.
  line = lines_[line_].substr(pos_ < lines_[line_].size() ? pos_ : lines_[line_].size());
  ++line_;
  pos_ = 0;
  return true;
}

bool DelimitedReader::NextItem(std::string& item) {
  while (line_ < lines_.size()) {
    const std::string& text = lines_[line_];
    while (pos_ < text.size() && IsSeparator(text[pos_])) ++pos_;
    if (pos_ < text.size()) {
      const std::size_t start = pos_;
      while (pos_ < text.size() && !IsSeparator(text[pos_])) ++pos_;
      item = text.substr(start, pos_ - start);
      // A separator right after the item belongs to it.
      if (pos_ < text.size()) ++pos_;
      return true;
    }
    // A line holding only separators is passed over whole, and the search goes on in the next
    // line.
    ++line_;
    pos_ = 0;
  }
  return false;
}

bool DelimitedReader::NextSingle(float& value) {
  std::string item;
  if (!NextItem(item)) return false;
  value = LeadingNumberSingle(item);
  return true;
}

bool DelimitedReader::NextDouble(double& value) {
  std::string item;
  if (!NextItem(item)) return false;
  value = LeadingNumber(item);
  return true;
}

}  // namespace kadon

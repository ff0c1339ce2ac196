/*
 * Warns about slips in model and step lines: decimal commas, records given twice and values out of
 * range, each through ReportMessage at level 1 with the place of the line. A model line's place
 * comes from InputLineNumber and the trimmed InputLine; a step line's place comes from
 * StepLinePlace. StepRange gathers one step line's range notes, keeping only the first note's text
 * and a count, so that one Report call gives one message naming the first slip and how many more.
 * A StepRange with no notes reports nothing.
 */
#include "runner/input/recordchecks.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/textutil.h"
#include "common/numtext.h"
#include "common/stepkeywords.h"
#include "runner/input/keydepths.h"
#include "runner/input/prepare.h"
#include "runner/state/listing.h"

namespace kadon {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only a comma with an ASCII digit on each side counts: "2,5" does, but ",5", "2," and "a,5" do
// not, so the scan skips the first and last characters.
bool HasCommaBetweenDigits(const std::string& text) {
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == ',' && IsDigit(text[i - 1]) && IsDigit(text[i + 1])) return true;
  }
  return false;
}

// The words of a line split at blanks and tabs only.
std::vector<std::string> BlankWords(const std::string& line) {
  // Runs of blanks or tabs make no empty words, and other separators stay inside a word.
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace

std::string ModelLinePlace(const RunContext& ctx) {
  return "LINE " + std::to_string(InputLineNumber(ctx)) + " : " + LineForMessage(TrimBlanks(InputLine, TrimEnds::Both, " \t"));
}

// `line` counts from 1, as InputLineNumber does; a number outside the file names the line with
// empty text.
std::string ModelLinePlace(const RunContext& ctx, long line) {
  const std::string written =
      line >= 1 && line <= static_cast<long>(ctx.InputLines.size()) ? ctx.InputLines[static_cast<size_t>(line - 1)] : "";
  return "LINE " + std::to_string(line) + " : " + LineForMessage(TrimBlanks(written, TrimEnds::Both, " \t"));
}

void RecordLines::Note(RunContext& ctx, int n) {
  const long line = InputLineNumber(ctx);
  // The key is the table's name with the record number, so the same number in two tables is no
  // duplicate.
  const auto [it, added] = ctx.RecordGivenLines.emplace(std::pair{table_, n}, line);
  if (added) return;
  // The earlier record is the one no longer read: its line is told, as
  // every line the analysis passes over is, whatever group it stood in.
  ReportMessage(ctx, 1, "WARNING : " + table_ + " " + std::to_string(n) + " GIVEN TWICE, " +
                            ModelLinePlace(ctx, it->second) + " (THE RECORD OF LINE " + std::to_string(line) +
                            " REPLACES IT; THE LINE IS SKIPPED)");
  // The map now holds the newest line, so a third copy names the second, not the first.
  it->second = line;
}

void CheckDecimalComma(RunContext& ctx, const std::string& record, int first, int values) {
  if (!HasCommaBetweenDigits(InputLine)) return;
  const std::vector<std::string> words = BlankWords(InputLine);
  const size_t before = static_cast<size_t>(first - 1);  // the keyword, on a keyword line
  // Counting starts at the word with index first - 1, and a line with no such word is not checked.
  if (words.size() <= before) return;
  // Commas may stand for blanks anywhere in a row ("3 30,0,0,0" is four
  // values): a comma is taken for a decimal comma only when the values it
  // makes are more than the record holds, so that the values after it move
  // past the record's end.
  int count = 0;
  // Each run of non-comma characters is one value, and empty parts between commas count nothing.
  // For example, with values = 3, the words "1,5 2 3" give 2 + 1 + 1 = 4 values, which is more
  // than 3, so a warning follows.
  for (size_t w = before; w < words.size(); ++w) {
    bool inValue = false;
    for (const char c : words[w]) {
      if (c != ',' && !inValue) ++count;
      inValue = c != ',';
    }
  }
  if (count <= values) return;
  ReportMessage(ctx, 1, "WARNING : DECIMAL COMMA IN " + record + ", " + ModelLinePlace(ctx) +
                            " (THE COMMA SEPARATES TWO VALUES, AND THE VALUES AFTER IT MOVE ONE FIELD ON;"
                            " A DECIMAL POINT IS WRITTEN AS .)");
}

void CheckPointCommas(RunContext& ctx) {
  // Only the fields the first pass reads: the depths after them, a comma's
  // parts among them, are skipped and told so with the line.
  const std::vector<std::string_view> fields = LineFields(InputLine, kPointLastField);
  // The views from LineFields point into InputLine, so the end of the last field, less InputLine's
  // start, is the length of the part that is read.
  const std::string readPart =
      fields.empty() ? std::string()
                     : InputLine.substr(0, static_cast<size_t>(fields.back().data() + fields.back().size() -
                                                               InputLine.data()));
  if (!HasCommaBetweenDigits(readPart)) return;
  const std::vector<std::string> words = BlankWords(readPart);
  std::string read;
  for (const std::string& word : words) {
    if (!HasCommaBetweenDigits(word)) continue;
    std::string parts;
    size_t start = 0;
    // The index runs one past the word's end so that the last part is closed too: "2,5" gives the
    // parts "2 AND 5".
    for (size_t at = 0; at <= word.size(); ++at) {
      if (at < word.size() && word[at] != ',') continue;
      if (at > start) parts += (parts.empty() ? "" : " AND ") + word.substr(start, at - start);
      start = at + 1;
    }
    read += (read.empty() ? "" : "; ") + word + " IS READ AS THE DEPTHS " + parts;
  }
  const bool minus = WordsOfLine(InputLine).Word == LineWord::Minus;
  ReportMessage(ctx, 1, "WARNING : COMMA BETWEEN DIGITS IN POINT, " + ModelLinePlace(ctx) + " (" + read + " M, " +
                            (minus ? "WHOSE NODES ARE REMOVED" : "EACH GIVEN A NODE") +
                            "; A DECIMAL POINT IS WRITTEN AS .)");
}

// True when the line was warned about: ReadEarthTable then skips its own left-over-value check.
bool CheckStepDecimalComma(RunContext& ctx) {
  if (!HasCommaBetweenDigits(InputLine)) return false;
  ReportMessage(ctx, 1, "WARNING : DECIMAL COMMA " + StepLinePlace(ctx) +
                            " (THE COMMA SEPARATES TWO VALUES; A DECIMAL POINT IS WRITTEN AS .)");
  return true;
}

void CheckModelValue(RunContext& ctx, const std::string& name, const std::string& field, float value, float low,
                     float high) {
  // A NaN value fails both comparisons, so it is never warned about.
  if (!(value < low || value > high)) return;
  // An infinite upper bound is written as "low OR MORE" rather than a range.
  const std::string range = std::isinf(high) ? ValueText(low) + " OR MORE" : ValueText(low) + " TO " + ValueText(high);
  ReportMessage(ctx, 1, "WARNING : RANGE OF PARAMETER " + name + " DATA, " + ModelLinePlace(ctx) + " (" + field +
                            " = " + ValueText(value) + " (" + range + "), TAKEN AS WRITTEN)");
}

std::string ValueText(float value) { return TrimBlanks(Str(value)); }

void StepRange::Check(const std::string& field, float value, float low, float high, const std::string& taken) {
  // The bounds are inclusive, and a NaN value passes, as in CheckModelValue.
  if (!(value < low || value > high)) return;
  Note(field + " = " + ValueText(value) + " (" + ValueText(low) + " TO " + ValueText(high) + ")", taken);
}

void StepRange::Note(const std::string& what, const std::string& taken) {
  // Each note is counted, but only the first note's text is kept; an empty `taken` reads "TAKEN AS
  // WRITTEN".
  if (count_++ == 0) first_ = what + ", TAKEN " + (taken.empty() ? std::string("AS WRITTEN") : taken);
}

void StepRange::Report(RunContext& ctx, const std::string& text) const {
  if (count_ == 0) return;
  Report(ctx, text, StepLinePlace(ctx));
}

void StepRange::Report(RunContext& ctx, const std::string& text, const std::string& place) const {
  if (count_ == 0) return;
  // With three notes, the message ends with the first note's text and then "; AND 2 MORE".
  ReportMessage(ctx, 1, text + " " + place + " (" + first_ +
                            (count_ > 1 ? "; AND " + std::to_string(count_ - 1) + " MORE" : "") + ")");
}

}  // namespace kadon

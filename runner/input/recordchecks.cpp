#include "runner/input/recordchecks.h"

#include <string>
#include <vector>

#include "common/genSub.h"
#include "common/textutil.h"
#include "common/numtext.h"
#include "runner/input/prepare.h"
#include "runner/state/listing.h"

namespace kadon {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasCommaBetweenDigits(const std::string& text) {
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == ',' && IsDigit(text[i - 1]) && IsDigit(text[i + 1])) return true;
  }
  return false;
}

// The words of a line split at blanks and tabs only.
std::vector<std::string> BlankWords(const std::string& line) {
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
  return "LINE " + std::to_string(ctx.Input.LineNumber()) + " : " + LineForMessage(TrimBlanks(InputLine, TrimEnds::Both, " \t"));
}

void RecordLines::Note(RunContext& ctx, int n) {
  const long line = ctx.Input.LineNumber();
  const auto [it, added] = lines_.emplace(n, line);
  if (added) return;
  ReportMessage(ctx, 1, "WARNING : " + table_ + " " + std::to_string(n) + " GIVEN TWICE, " + ModelLinePlace(ctx) +
                            " (THIS RECORD REPLACES THE ONE OF LINE " + std::to_string(it->second) + ")");
  it->second = line;
}

void CheckDecimalComma(RunContext& ctx, const std::string& record, int first, int values) {
  if (!HasCommaBetweenDigits(InputLine)) return;
  const std::vector<std::string> words = BlankWords(InputLine);
  const size_t before = static_cast<size_t>(first - 1);  // the keyword, on a keyword line
  if (words.size() <= before) return;
  bool slip = words.size() - before >= 2;
  if (!slip) {
    // One word of values: commas may stand for blanks, unless they make
    // more values than the record holds.
    int count = 1;
    for (char c : words[before]) count += c == ',' ? 1 : 0;
    slip = count > values;
  }
  if (!slip) return;
  ReportMessage(ctx, 1, "WARNING : DECIMAL COMMA IN " + record + ", " + ModelLinePlace(ctx) +
                            " (THE COMMA SEPARATES TWO VALUES, AND THE VALUES AFTER IT MOVE ONE FIELD ON;"
                            " A DECIMAL POINT IS WRITTEN AS .)");
}

std::string ValueText(float value) { return TrimBlanks(Str(value)); }

void StepRange::Check(const std::string& field, float value, float low, float high, const std::string& taken) {
  if (!(value < low || value > high)) return;
  Note(field + " = " + ValueText(value) + " (" + ValueText(low) + " TO " + ValueText(high) + ")", taken);
}

void StepRange::Note(const std::string& what, const std::string& taken) {
  if (count_++ == 0) first_ = what + ", TAKEN " + (taken.empty() ? std::string("AS WRITTEN") : taken);
}

void StepRange::Report(RunContext& ctx, const std::string& text) const {
  if (count_ == 0) return;
  ReportMessage(ctx, 1, text + " " + StepLinePlace(ctx) + " (" + first_ +
                            (count_ > 1 ? "; AND " + std::to_string(count_ - 1) + " MORE" : "") + ")");
}

}  // namespace kadon

// The figures that the engineer's guide and the README quote, held by the
// tests that work them out: each figure is a number with the word beside
// it ("−16.30 mm", "Mp/Ma = 1.42", "2 × 1 / 4 = 0.500"), found whole in
// the document's text. A rewording that keeps the figures passes; a changed
// figure fails.
#ifndef KADON_TESTS_SUPPORT_GUIDEFIGURES_H
#define KADON_TESTS_SUPPORT_GUIDEFIGURES_H

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/testutil.h"

namespace kadon::test {

// A document's text with its lines joined: each run of blanks and line ends
// is one blank, so that a sentence broken across lines, or a list item's
// indented lines, reads whole.
inline std::string JoinedText(const std::string& path) {
  std::string joined;
  for (const char c : ReadBytes(path)) {
    const char b = c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
    if (!(b == ' ' && !joined.empty() && joined.back() == ' ')) joined += b;
  }
  return joined;
}

// The clauses of one section of a Markdown document, from its heading line
// `heading` (as written, "### Soil values not known yet") to the next
// heading: each paragraph and each list item (nested ones apart) with its
// lines joined as JoinedText joins them, then cut after every full stop or
// semicolon that a blank or the end follows outside a code span, so that a
// figure can be held to the sentence, or the part of one, that quotes its
// case ("… moves −7.92 mm." ends one; "1.8", "250.0 OF" do not). Empty
// when the document has no such heading.
inline std::vector<std::string> SectionClauses(const std::string& path, const std::string& heading) {
  std::vector<std::string> blocks;
  bool inSection = false;
  bool open = false;  // the last block takes the next line
  std::string text = ReadBytes(path);
  std::string line;
  const auto take = [&](std::string l) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l == heading) {
      inSection = true;
      return;
    }
    if (!inSection) return;
    if (l.rfind('#', 0) == 0) {
      inSection = false;
      return;
    }
    const size_t first = l.find_first_not_of(" \t");
    if (first == std::string::npos) {
      open = false;
      return;
    }
    if (l.compare(first, 2, "- ") == 0) {
      blocks.emplace_back();
      open = true;
      l = l.substr(first + 2);
    } else if (!open) {
      blocks.emplace_back();
      open = true;
    }
    blocks.back() += ' ' + l;
  };
  for (const char c : text) {
    if (c == '\n') {
      take(line);
      line.clear();
    } else {
      line += c;
    }
  }
  take(line);
  std::vector<std::string> clauses;
  for (const std::string& block : blocks) {
    std::string clause;
    bool code = false;
    for (size_t i = 0; i < block.size(); ++i) {
      const char b = block[i] == '\t' ? ' ' : block[i];
      if (b == ' ' && (clause.empty() || clause.back() == ' ')) continue;
      clause += b;
      if (b == '`') code = !code;
      const bool ends = !code && (b == '.' || b == ';') && (i + 1 == block.size() || block[i + 1] == ' ');
      if (ends || i + 1 == block.size()) {
        while (!clause.empty() && clause.back() == ' ') clause.pop_back();
        if (!clause.empty()) clauses.push_back(clause);
        clause.clear();
      }
    }
  }
  return clauses;
}

// Whether `text` quotes `figure` whole: no digit, point, comma or sign runs
// on into its first number from before, and no digit runs on after its last
// one (nor a letter after its last word), so that "6.30 mm" is not found in
// "−16.30 mm", "16.30 mm" not in "−16.30 mm", nor "0.5" in "0.500".
inline bool QuotesFigure(const std::string& text, const std::string& figure) {
  if (figure.empty()) return false;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  const std::string minus = "−";
  const char first = figure.front(), last = figure.back();
  const bool numberFirst = digit(first) || first == '.' || first == '+' || first == '-' || figure.rfind(minus, 0) == 0;
  for (size_t at = text.find(figure); at != std::string::npos; at = text.find(figure, at + 1)) {
    if (at > 0) {
      const char before = text[at - 1];
      if (numberFirst && (digit(before) || before == '.' || before == ',' || before == '+' || before == '-' ||
                          (at >= minus.size() && text.compare(at - minus.size(), minus.size(), minus) == 0))) {
        continue;
      }
      if (alnum(first) && !digit(first) && alnum(before)) continue;
    }
    const size_t end = at + figure.size();
    if (end < text.size()) {
      const char after = text[end];
      const bool runsOn = end + 1 < text.size() && digit(text[end + 1]) && (after == '.' || after == ',');
      if (digit(last) && (digit(after) || runsOn)) continue;
      if (alnum(last) && !digit(last) && alnum(after)) continue;
    }
    return true;
  }
  return false;
}

// A figure as the documents write it: `value` to `decimals` decimals after
// the minus sign − when negative (and not 0 as written), after + when
// `plus` and positive; then a blank and `word`, unless it is empty.
inline std::string GuideFigure(double value, int decimals, const std::string& word = "", bool plus = false) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.*f", decimals, std::fabs(value));
  const bool zero = std::string(digits).find_first_not_of("0.") == std::string::npos;
  std::string figure = value < 0 && !zero ? "−" : plus && value > 0 && !zero ? "+" : "";
  figure += digits;
  return word.empty() ? figure : figure + " " + word;
}

}  // namespace kadon::test

#endif  // KADON_TESTS_SUPPORT_GUIDEFIGURES_H

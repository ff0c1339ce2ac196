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

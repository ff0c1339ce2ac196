/*
 * Parses plot scripts into one member name and a list of typed arguments per line, then runs them
 * on a plotting instance. ReadPlotScript passes each file line to ParsePlotScriptLine, skips lines
 * that have no name, and tags the rest with their file line number. RunPlotScript first offers
 * each line to `extra`, then hands it to CallPlotMember, and prints any value returned using
 * PlotValueText. Both stop at the first failure and put the line number in front of the message.
 */
#include "tests/common/plotscript.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/core/gccwarnings.h"

namespace kadon {

namespace {

// The whole word must be consumed, so "12abc" fails; True maps to -1, not 1.
bool ParseNumber(const std::string& word, double& value) {
  if (word == "True" || word == "true" || word == "TRUE") {
    value = -1;
    return true;
  }
  if (word == "False" || word == "false" || word == "FALSE") {
    value = 0;
    return true;
  }
  // Without this check, strtod on "" would stop at the terminator and the empty word would pass as
  // 0.
  if (word.empty()) return false;
  char* end = nullptr;
  value = std::strtod(word.c_str(), &end);
  return end != nullptr && *end == '\0';
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool ParsePlotScriptLine(const std::string& text, PlotScriptLine& out, std::string& error) {
  out.name.clear();
  out.args.clear();
  size_t i = 0;
  const size_t n = text.size();
  bool haveName = false;
  while (i < n) {
    while (i < n && IsBlank(text[i])) ++i;
    // A '#' ends the line only outside quotes; the quote branch below takes a '#' inside a text as
    // an ordinary character.
    if (i >= n || text[i] == '#') break;
    if (text[i] == '"') {
      std::string s;
      ++i;
      bool closed = false;
      while (i < n) {
        if (text[i] == '"') {
          // A doubled quote inside a text gives one quote: "a""b" becomes a"b.
          if (i + 1 < n && text[i + 1] == '"') {
            s.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        s.push_back(text[i++]);
      }
      if (!closed) {
        error = "text without its closing quote";
        return false;
      }
      // This is checked after the text is scanned, so a missing closing quote is reported first.
      if (!haveName) {
        error = "a line begins with a member name, not a text";
        return false;
      }
      out.args.push_back(PlotArg::Str(s));
      continue;
    }
    if (text[i] == '[') {
      // A table ends at the first ']' and cannot nest; commas become blanks, so "[1,2 3]" gives 1,
      // 2 and 3, and "[]" gives an empty list.
      const size_t close = text.find(']', i);
      if (close == std::string::npos) {
        error = "table without its closing ]";
        return false;
      }
      std::vector<double> values;
      std::string inner = text.substr(i + 1, close - i - 1);
      for (char& c : inner)
        if (c == ',') c = ' ';
      size_t j = 0;
      while (j < inner.size()) {
        while (j < inner.size() && IsBlank(inner[j])) ++j;
        size_t k = j;
        while (k < inner.size() && !IsBlank(inner[k])) ++k;
        if (k > j) {
          double v = 0;
          if (!ParseNumber(inner.substr(j, k - j), v)) {
            error = "not a number in a table: " + inner.substr(j, k - j);
            return false;
          }
          values.push_back(v);
        }
        j = k;
      }
      out.args.push_back(PlotArg::List(std::move(values)));
      i = close + 1;
      continue;
    }
    size_t k = i;
    while (k < n && !IsBlank(text[k]) && text[k] != '#') ++k;
    const std::string word = text.substr(i, k - i);
    i = k;
    // The first bare word is always the name and is never read as a number.
    if (!haveName) {
      out.name = word;
      haveName = true;
      continue;
    }
    double v = 0;
    if (!ParseNumber(word, v)) {
      error = "not a number: " + word + " (texts go in double quotes)";
      return false;
    }
    out.args.push_back(PlotArg::Num(v));
  }
  return true;
}

bool ReadPlotScript(const std::string& path, std::vector<PlotScriptLine>& lines,
                    std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    PlotScriptLine line;
    std::string why;
    if (!ParsePlotScriptLine(text, line, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    // Blank and comment-only lines are skipped but still counted, so lineNumber matches the line
    // in the file.
    if (line.name.empty()) continue;
    line.lineNumber = number;
    lines.push_back(std::move(line));
  }
  return true;
}

std::string PlotValueText(double v) {
  if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
  char buf[64];
  // %.6f rounds to six decimals, and the trimming below then turns 2.500000 into 2.5 and 3.000000
  // into 3.
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -1e-9 prints as -0.000000 and trims to -0, which is shown as 0.
  if (s == "-0") s = "0";
  return s;
}

bool RunPlotScript(clsplot1& plot, const std::vector<PlotScriptLine>& lines,
                   const PlotTargetResolver& resolver,
                   const std::function<void(const std::string&)>& print,
                   const std::function<bool(const PlotScriptLine&)>& extra, std::string& error) {
  for (const PlotScriptLine& line : lines) {
    // A line that `extra` handles never reaches CallPlotMember.
    if (extra && extra(line)) continue;
    PlotCallResult r = CallPlotMember(plot, line.name, line.args, resolver);
    if (!r.ok) {
      error = "line " + std::to_string(line.lineNumber) + ": " + r.error;
      return false;
    }
    if (r.value) {
      std::string head = line.name;
      // Only the first argument appears in the printed head: a text is quoted again and a number
      // is trimmed, as in cx(10) = 567.
      if (!line.args.empty()) {
        const PlotArg& first = line.args[0];
        KADON_GCC12_RESTRICT_OFF  // a false positive of GCC 12 (gccwarnings.h)
        head += "(" + (first.kind == PlotArg::Kind::Text ? "\"" + first.text + "\""
                                                         : PlotValueText(first.number)) + ")";
        KADON_GCC12_RESTRICT_ON
      }
      print(head + " = " + PlotValueText(*r.value));
    }
  }
  return true;
}

void PrintPlotSummary(const clsplot1& plot, const std::function<void(const std::string&)>& print) {
  print("current point = " + PlotValueText(plot.LastX()) + " " + PlotValueText(plot.LastY()));
  print("Curxs = " + PlotValueText(plot.Curxs()));
  print("Curys = " + PlotValueText(plot.Curys()));
  print("pKind = " + PlotValueText(plot.pKind()));
}

}  // namespace kadon

#include "common/measetheader.h"

#include "common/genSub.h"

namespace kadon {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number field as the reader takes a date's part whole: a sign, digits
// with at most one point, nothing after them ("15", "03", "15.").
bool IsNumberField(const std::string& f) {
  size_t i = (!f.empty() && (f[0] == '+' || f[0] == '-')) ? 1 : 0;
  size_t digits = 0;
  bool point = false;
  for (; i < f.size(); ++i) {
    if (IsDigit(f[i])) {
      ++digits;
    } else if (f[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits > 0;
}

// Digits joined by "-", "/" or "." into at least three parts: "2020-3-15".
bool IsJoinedDate(const std::string& f) {
  int parts = 1;
  bool digitBefore = false;
  for (const char c : f) {
    if (IsDigit(c)) {
      digitBefore = true;
    } else if ((c == '-' || c == '/' || c == '.') && digitBefore) {
      ++parts;
      digitBefore = false;
    } else {
      return false;
    }
  }
  return digitBefore && parts >= 3;
}

}  // namespace

bool IsMeaSetHeader(const std::string& line) {
  if (line.empty() || line.front() != '#') return false;
  const Fields f(line, 4);
  return IsDigit(f.Text(2).empty() ? '\0' : f.Text(2).front()) && IsNumberField(f.Text(2)) &&
         IsNumberField(f.Text(3)) && IsNumberField(f.Text(4));
}

bool IsMeaDateOtherwiseWritten(const std::string& line) {
  if (line.empty() || line.front() != '#' || IsMeaSetHeader(line)) return false;
  const Fields f(line, 5);
  const std::string& first = f.Text(2);
  if (first.empty() || !IsDigit(first.front())) return false;
  if (IsJoinedDate(first)) return true;
  // Only numbers, short of the day: a date cut short.
  return f.Text(5).empty() && IsNumberField(first) && (f.Text(3).empty() || IsNumberField(f.Text(3))) &&
         (f.Text(4).empty() || IsNumberField(f.Text(4)));
}

}  // namespace kadon

#include "common/measetheader.h"

#include <algorithm>
#include <string_view>

#include "common/dates.h"
#include "common/genSub.h"
#include "common/numtext.h"
#include "common/textutil.h"
#include "platform/core/filecheck.h"
#include "platform/core/files.h"
#include "platform/core/textfile.h"

namespace kadon {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A field that gives a date's part by its leading number, as every field
// of the file is read: a sign, digits with at most one point, then nothing
// or a unit that holds no digit ("15", "03", "15.", "15일", "3월", "4th").
// A time ("10:30") or a date joined into one field ("2020-3-15") holds
// more digits after its leading number: it is no part of a whole date.
bool IsDatePartField(const std::string& f) {
  size_t i = (!f.empty() && (f[0] == '+' || f[0] == '-')) ? 1 : 0;
  size_t digits = 0;
  bool point = false;
  for (; i < f.size(); ++i) {
    if (IsDigit(f[i])) {
      ++digits;
    } else if (f[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  return digits > 0 && std::none_of(f.begin() + static_cast<std::ptrdiff_t>(i), f.end(), IsDigit);
}

// How many parts of a date a field holds: runs of digits joined by "-",
// "/", "." or the Korean units of year, month and day ("2020-3-15" three,
// "2020년" one, "20200315" one), a closing mark allowed ("15.", "15일").
// One point between two runs is a decimal point ("1.5" is one number). 0
// when the field is no date or part of one.
int DatePartsOf(std::string_view f) {
  static constexpr std::string_view kUnits[] = {"년", "월", "일"};
  if (f.empty() || !IsDigit(f.front())) return 0;
  int runs = 0;
  int marks = 0;
  bool onlyPoints = true;
  bool afterMark = false;
  bool inRun = false;
  for (size_t i = 0; i < f.size();) {
    if (IsDigit(f[i])) {
      if (!inRun) ++runs;
      inRun = true;
      afterMark = false;
      ++i;
      continue;
    }
    size_t length = 0;
    if (f[i] == '-' || f[i] == '/' || f[i] == '.') {
      length = 1;
    } else {
      for (const std::string_view unit : kUnits) {
        if (f.substr(i, unit.size()) == unit) length = unit.size();
      }
    }
    if (length == 0 || afterMark) return 0;
    if (f[i] != '.') onlyPoints = false;
    ++marks;
    afterMark = true;
    inRun = false;
    i += length;
  }
  if (runs == 2 && marks == 1 && onlyPoints && !afterMark) return 1;
  return runs;
}

// A time of day: "10:30", "10:30:15", or AM / PM (오전 / 오후) beside one.
bool IsTimeField(const std::string& f) {
  if (f == "AM" || f == "PM" || f == "오전" || f == "오후") return true;
  if (f.empty() || !IsDigit(f.front()) || f.find(':') == std::string::npos) return false;
  return std::all_of(f.begin(), f.end(), [](char c) { return IsDigit(c) || c == ':' || c == '.'; });
}

// The word S or A, or STRUT or ANCHOR spelled out in part or whole, then
// the support's number and the force.
bool IsLoadForm(const std::string& key) {
  const Fields f(key, 3);
  const std::string& word = f.Text(1);
  const std::string full = word.front() == 'S' ? "STRUT" : "ANCHOR";
  if (word.size() > full.size() || full.compare(0, word.size(), word) != 0) return false;
  auto number = [](const std::string& t, bool sign) {
    if (t.empty()) return false;
    const char c = t.front();
    return IsDigit(c) || (sign && (c == '.' || c == '-' || c == '+'));
  };
  return number(f.Text(2), false) && number(f.Text(3), true);
}

long DateField(double v) { return static_cast<long>(std::clamp(CIntValue(v), -1.0e7, 1.0e7)); }

}  // namespace

bool IsMeaSetHeader(const std::string& line) {
  if (line.empty() || line.front() != '#') return false;
  const Fields f(line, 4);
  return IsDigit(f.Text(2).empty() ? '\0' : f.Text(2).front()) && IsDatePartField(f.Text(2)) &&
         IsDatePartField(f.Text(3)) && IsDatePartField(f.Text(4));
}

bool IsMeaDateOtherwiseWritten(const std::string& line) {
  if (line.empty() || line.front() != '#' || IsMeaSetHeader(line)) return false;
  const Fields f(line, 100);
  // The date may stand against the "#" ("#2020-3-15", "#20200315 10:30"),
  // where a label stands otherwise: a label is short ("#3", "#A7", "#12"),
  // a date is joined or compact.
  const std::string label = f.Text(1).substr(1);
  const int labelParts = DatePartsOf(label);
  const bool dateLabel =
      labelParts >= 2 || (labelParts == 1 && std::find_if_not(label.begin(), label.end(), IsDigit) - label.begin() >= 6);
  const int first = dateLabel ? labelParts : DatePartsOf(f.Text(2));
  if (first == 0) return false;
  // A whole date in one field: whatever follows it, a set was meant.
  if (first >= 3) return true;
  int k = dateLabel ? 2 : 3;
  while (k <= f.Count() && k <= 4 && DatePartsOf(f.Text(k)) > 0) ++k;
  for (; k <= f.Count(); ++k) {
    if (!IsTimeField(f.Text(k))) return false;
  }
  return true;
}

MeaLineKind KindOfMeaLine(const std::string& key) {
  if (key.empty()) return MeaLineKind::Empty;
  const char first = key.front();
  if (first == '#') {
    if (IsMeaSetHeader(key)) return MeaLineKind::SetHeader;
    return IsMeaDateOtherwiseWritten(key) ? MeaLineKind::NoHeader : MeaLineKind::Comment;
  }
  if (first == 'S' || first == 'A') return IsLoadForm(key) ? MeaLineKind::Load : MeaLineKind::NoLoad;
  if (IsDigit(first)) return MeaLineKind::Reading;
  return MeaLineKind::Other;
}

int64_t MeaDayNumber(double year, double month, double day) {
  return DaySerial(DateField(year), DateField(month), DateField(day));
}

MeaSets MeaSetsOfLines(const std::vector<std::string>& lines, bool lastLineEnded) {
  MeaSets out;
  out.Read = true;
  out.LineCount = static_cast<long>(lines.size());
  out.LastLineEnded = lastLineEnded;
  std::vector<MeaLine>* into = &out.Before;
  // The depth of the set's reading before, when it has one.
  float before = 0;
  bool any = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    MeaLine l;
    l.Number = static_cast<long>(i) + 1;
    l.Text = TrimBlanks(lines[i], TrimEnds::Both, " \t");
    l.Key = Upper(l.Text);
    l.Kind = KindOfMeaLine(l.Key);
    if (l.Kind == MeaLineKind::SetHeader || l.Kind == MeaLineKind::NoHeader) {
      MeaSet& set = out.Sets.emplace_back();
      set.Dated = l.Kind == MeaLineKind::SetHeader;
      if (set.Dated) {
        const Fields f(l.Key, 4);
        set.Year = f.Single(2);
        set.Month = f.Single(3);
        set.Day = f.Single(4);
        set.DayNumber = MeaDayNumber(set.Year, set.Month, set.Day);
      }
      set.Header = std::move(l);
      into = &set.Lines;
      any = false;
      continue;
    }
    if (l.Kind == MeaLineKind::Reading) {
      const Fields f(l.Key, 3);
      l.Point = ReadMeaPointLine(f, any ? &before : nullptr);
      l.Alone = f.Text(2).empty();
      before = l.Point.Depth;
      any = true;
    }
    into->push_back(std::move(l));
  }
  return out;
}

MeaSets ReadMeaSets(const std::string& path) {
  // The file is read whole before its first line is taken: the code page
  // of its lines is a fact of the whole file.
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    MeaSets sets;
    // A file that opens failed in its reading.
    sets.ReadFailed = OpenFailureReason(path).empty();
    return sets;
  }
  // Editors save UTF-8, with a byte-order mark or, now mostly, without
  // one: read as CP949, its Korean would be neither a header nor told. A
  // whole file that is UTF-8 and not plain ASCII is taken so (the Hangul
  // of a CP949 file is hardly ever UTF-8 throughout).
  const bool utf8 = IsUtf8Text(bytes);
  TextReader file;
  file.OpenBytes(std::move(bytes));
  if (file.SkipByteOrderMark() || utf8) file.TakeLinesAsUtf8();
  std::vector<std::string> lines;
  bool ended = true;
  for (std::string line; file.ReadLine(line);) {
    lines.push_back(std::move(line));
    ended = file.LineEnded();
  }
  return MeaSetsOfLines(lines, ended);
}

std::vector<const MeaSet*> SetsOfWindow(const MeaSets& file, size_t& cursor, int64_t d1, int64_t d2) {
  std::vector<const MeaSet*> found;
  size_t i = std::min(cursor, file.Sets.size());
  for (; i < file.Sets.size(); ++i) {
    const MeaSet& s = file.Sets[i];
    if (!s.Dated || s.DayNumber < d1) continue;
    if (s.DayNumber > d2) break;
    found.push_back(&s);
  }
  cursor = found.empty() ? 0 : i;
  return found;
}

}  // namespace kadon

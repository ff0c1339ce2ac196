// The sets of a measurement file (.mea) and the one reader of them that the
// runner's back analysis and the viewer share: which line is a set header,
// which set each line belongs to, what each line of a set is, and which
// sets a step's date window holds. Two readers would sooner or later read
// one file two ways, and the viewer would then show measurements the back
// analysis never compared (or the other way round).
#ifndef KADON_COMMON_MEASETHEADER_H
#define KADON_COMMON_MEASETHEADER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/meapoint.h"

namespace kadon {

// Whether a line of a measurement file (trimmed and upper-cased) is the
// header of a set: "#" (which may carry a label, as in "#3") followed by a
// whole date, year, month and day as three fields read by their leading
// numbers, the year beginning with a digit; a unit without digits may
// follow each number ("# 2020년 3월 15일"), and text may follow the day
// ("# 2020 3 15 after rain", "# 2020 3 15 10:30"). Any other "#" line is
// no header.
bool IsMeaSetHeader(const std::string& line);

// Whether a "#" line that is no set header reads as a date written another
// way: the engineer meant a set there. That is a date joined into one field
// ("# 2020-3-15", "# 2020.03.15", "# 2020/3/15 B", "# 2020년3월15일"), or
// fields that are only dates and their parts, possibly followed by a time:
// a date cut short ("# 2020 3", "# 2020", "# 2020년 3월"), a compact date
// ("# 20200315"), any of them followed by a time ("# 2020 3 10:30",
// "# 20200315 10:30"). A line with words after its numbers is a comment,
// also one that begins with a number ("# 2nd probe", "# 10 m casing
// extension", "# 2020 casing replaced").
bool IsMeaDateOtherwiseWritten(const std::string& line);

// What a line of a measurement file is, judged after blanks and tabs at
// either end are cut and letters upper-cased.
enum class MeaLineKind {
  Empty,
  SetHeader,  // begins a dated set
  NoHeader,   // a date written another way: begins a set no window holds
  Comment,    // any other "#" line: the set goes on after it
  Load,       // S or STRUT, A or ANCHOR (in part or whole), a number, a force
  NoLoad,     // begins with S or A and is no load ("ANCHOR HEAD 38", "S1 120")
  Reading,    // begins with a digit: "depth mm" or "mm" alone
  Other,      // anything else: a minus sign, a point or another letter first
};

MeaLineKind KindOfMeaLine(const std::string& key);

// One line of the file.
struct MeaLine {
  long Number = 0;  // 1 for the file's first line
  MeaLineKind Kind = MeaLineKind::Empty;
  // As written, blanks and tabs cut at both ends: what messages quote.
  std::string Text;
  // Text upper-cased: what the line is read from.
  std::string Key;
  // A reading: its depth (m) and displacement (mm); written alone, its
  // depth is 0.5 m below the set's reading before it (0 for the first).
  MeaPointLine Point;
  bool Alone = false;
};

// The calendar day number of a set's date: each field rounded to a whole
// number (half to even), months and days outside their ranges carried
// (common/dates.h).
int64_t MeaDayNumber(double year, double month, double day);

// A set: its header line and the lines after it up to the next set's
// header or the end of the file.
struct MeaSet {
  // Begun by a set header. A set begun by a date written another way is
  // not: no window holds it, and its lines are read by nobody.
  bool Dated = false;
  MeaLine Header;
  // The header's date as written (single precision) and its day number.
  float Year = 0, Month = 0, Day = 0;
  int64_t DayNumber = 0;
  std::vector<MeaLine> Lines;
};

// The whole file, read once.
struct MeaSets {
  // Opened and read to its end without a read error.
  bool Read = false;
  // Opened, but a read failed: the lines after the failure are missing.
  bool ReadFailed = false;
  long LineCount = 0;
  // The last line ended with a line end (false: the file may be cut).
  bool LastLineEnded = true;
  std::vector<MeaLine> Before;  // the lines before the first set
  std::vector<MeaSet> Sets;     // in the file's order, undated ones too
};

// Reads <path>, every line alike, the last one included whether or not a
// line end follows it: as UTF-8 when it begins with a UTF-8 byte-order mark
// (which is passed over) or when the whole file is valid UTF-8 and not
// plain ASCII, otherwise as CP949.
MeaSets ReadMeaSets(const std::string& path);
// The same from the file's lines (UTF-8), for a reader that has them.
MeaSets MeaSetsOfLines(const std::vector<std::string>& lines, bool lastLineEnded = true);

// The sets of a date window [d1, d2] (day numbers), found as a reader of a
// file in date order finds them: the scan begins at `cursor` (a set index),
// passes over undated sets and sets dated before d1, takes the sets inside
// the window and stops at the first set dated after it, which the cursor
// is left at for the next window. A window that finds no set sends the
// cursor back to the first set (the file is scanned from its start again).
std::vector<const MeaSet*> SetsOfWindow(const MeaSets& file, size_t& cursor, int64_t d1, int64_t d2);

}  // namespace kadon

#endif  // KADON_COMMON_MEASETHEADER_H

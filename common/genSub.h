// The shared utility procedures of every program: the line buffer and its
// field tables, small text and number helpers, path procedures, the file
// probe, the program starter and plane geometry.
//
// Each program has one line buffer: a reader stores a line in InputLine and
// calls SplitFields; every reader of that program then sees the fields of
// the last split line. Tables are indexed from 1 (index 0 stays empty), as
// every reader of the suite counts fields. Only the runner's model reader
// keeps to that buffer; every other reader splits the line it read into a
// Fields value of its own.
#ifndef KADON_COMMON_GENSUB_H
#define KADON_COMMON_GENSUB_H

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/numtext.h"

namespace kadon {

constexpr int kMaxFields = 100;

// The current text line and its fields, one instance per program. Readers
// set InputLine; the field tables are read-only views that only
// SplitFields (and RestOfFields) write, which keeps every entry past the
// last field empty without clearing all hundred on each line.
extern std::string InputLine;
extern const std::array<std::string, kMaxFields + 1>& FieldText;
extern const std::array<float, kMaxFields + 1>& FieldSingle;
extern const std::array<double, kMaxFields + 1>& FieldDouble;

// Line break of message texts.
inline constexpr const char* CRLF = "\r\n";

// Splits InputLine into at most n fields (separators: blank, comma, tab,
// NUL; a run of them is one; CR and LF are not separators). A field's
// values are its leading number (LeadingNumber), the single saturated at
// the float range. Every field beyond the last one found is cleared to the
// empty text and 0, so nothing survives from a longer line. n above 100
// takes 100 fields; n below 1 none.
void SplitFields(int n);
// The one field rule of every reader of the suite's files: whether `c`
// separates fields, and the next field of `line` from position `i` on
// (runs of separators passed over), `i` left after it; false at the end of
// the line. SplitFields, Fields and WordsFrom split by it.
bool IsFieldSeparator(char c);
bool NextField(std::string_view line, size_t& i, std::string_view& field);
// Splits InputLine into n fields, then returns fields start..n, each
// followed by one blank, up to the first empty field: the free-text name
// after a keyword. Empty when field `start` is (a start below 1 included).
std::string RestOfFields(int start, int n);
// The fields of `line` from field `start` on, however many there are, each
// followed by one blank: a free text kept whole where no count of fields
// should cut it (a soil's name of many words). Empty when field `start` is
// (a start below 1 included).
std::string WordsFrom(std::string_view line, int start);

// The fields of one line, split by the rules of SplitFields, held by the
// reader that read the line: splitting it neither reads nor changes the
// program's line buffer, so a reader of another file, a predicate or a
// header in between cannot clobber them. Fields count from 1; a field past
// the last one found, or outside 1..100, is the empty text with the values 0.
//
//   const Fields f("STE 2 2020 1 1", 8);   // f.Text(1) "STE", f.Single(2) 2
class Fields {
public:
  Fields() = default;
  // At most n fields of `line` (n above 100 takes 100; n below 1 none).
  Fields(std::string_view line, int n);

  int Count() const { return static_cast<int>(fields_.size()); }
  const std::string& Text(int k) const;
  // The field's leading number (LeadingNumber).
  double Double(int k) const;
  // The same value in single precision, saturated at the float range.
  float Single(int k) const { return ToSingle(Double(k)); }
  // Fields start..last, each followed by one blank, up to the first empty
  // one: the free-text name after a keyword (RestOfFields(start, last) of
  // the same line). Empty when field `start` is (a start below 1 included).
  std::string Rest(int start, int last = kMaxFields) const;

private:
  struct Field {
    std::string text;
    double value = 0;
  };
  std::vector<Field> fields_;  // field k is fields_[k - 1]
};

std::string Spaces(long n);
// CP949 bytes up to the first NUL: a Hangul character counts 2.
long ByteLength(std::string_view utf8);
// ln(x) / 2.302585093; 0 for x <= 0.
double Log10(double x);
// Square root; 0 for x <= 0. A NaN shows "Error in calculation of Square
// Root" and gives 0.
double SafeSqrt(double x);
// b when b < a, otherwise a.
inline double MinOf(double a, double b) { return b < a ? b : a; }

// Path procedures. Both "/" and "\" separate folders; case is kept.
std::string FileExtension(std::string_view path);  // after the last "."
std::string StripExtension(std::string_view path); // before the last "."
std::string DirectoryOf(std::string_view path);    // up to the last separator
std::string BaseName(std::string_view path);       // after the last separator

// Probes a file by opening it for reading: 1 present (or access refused),
// 2 missing (no such file or folder), 3 held open for writing by this
// program, 0 any other failure. Leaves nothing open and shows no message.
int FileStatus(const std::string& path);

// Starts a program detached, with an argument vector and a working folder
// (the current folder when empty), and returns at once. A failure shows
// "Shell Program 실행에러", CRLF, the command, " Err = ", errno, two blanks
// and the system's description in an OK box; the caller is not told.
void RunProgram(const std::string& program, const std::vector<std::string>& args,
                const std::string& workingFolder);

// Waits the given seconds on a steady clock, sleeping, without processing
// window events. Zero, negative, NaN and infinite times return at once.
void WaitSeconds(float seconds);

// Plane geometry, in degrees, converted with 0.01745329 (kDegree) and
// 57.29578: the points and directions of every drawing that uses them follow
// from these seven-digit values, so they are kept exact, not taken from pi.
// Direction (degrees, -90..270) and distance from (x1,y1) to (x2,y2).
void DistanceAngle(double x1, double y1, double x2, double y2, double& angle,
                   double& distance);
// The point at distance r from (x0,y0) in direction `angle` degrees.
void PolarPoint(double x0, double y0, double angle, double r, double& x, double& y);
// Distance and angle of the perpendicular from (px,py) onto the line through
// (x1,y1)-(x2,y2). Returns false, with zero outputs, where the line's slope
// leaves the foot undefined.
bool PerpendicularToLine(double x1, double y1, double x2, double y2, double px,
                         double py, double& distance, double& angle);
// Intersection of line (x1,y1)-(x2,y2) with line (x3,y3)-(x4,y4). Returns
// false, with zero outputs, for lines of equal slope.
bool LineIntersection(double x1, double y1, double x2, double y2, double x3,
                      double y3, double x4, double y4, double& xi, double& yi);

}  // namespace kadon

#endif  // KADON_COMMON_GENSUB_H

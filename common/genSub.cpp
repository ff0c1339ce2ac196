#include "common/genSub.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>

#include "common/degree.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/process.h"
#include "platform/core/textfile.h"
#include "platform/core/ui.h"

namespace kadon {

namespace {

std::array<std::string, kMaxFields + 1> fieldText;
std::array<float, kMaxFields + 1> fieldSingle{};
std::array<double, kMaxFields + 1> fieldDouble{};
// Entries 1..filledFields of the tables may hold a field; all others are
// empty with the values 0.
int filledFields = 0;

size_t LastPathSeparator(std::string_view path) { return path.find_last_of("\\/"); }

}  // namespace

std::string InputLine;
const std::array<std::string, kMaxFields + 1>& FieldText = fieldText;
const std::array<float, kMaxFields + 1>& FieldSingle = fieldSingle;
const std::array<double, kMaxFields + 1>& FieldDouble = fieldDouble;

// ---------------------------------------------------------------------------
// Fields

bool IsFieldSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\0'; }

bool NextField(std::string_view line, size_t& i, std::string_view& field) {
  while (i < line.size() && IsFieldSeparator(line[i])) ++i;
  if (i >= line.size()) return false;
  const size_t start = i;
  while (i < line.size() && !IsFieldSeparator(line[i])) ++i;
  field = line.substr(start, i - start);
  return true;
}

void SplitFields(int n) {
  // A reader of a short line must never see a field of the line before.
  // Only this function writes the tables, so clearing the entries the last
  // split filled empties them all.
  for (int k = 1; k <= filledFields; ++k) {
    fieldText[k].clear();
    fieldSingle[k] = 0;
    fieldDouble[k] = 0;
  }
  filledFields = 0;
  const std::string_view line(InputLine);
  const int limit = std::min(n, kMaxFields);
  size_t i = 0;
  std::string_view field;
  for (int j = 1; j <= limit && NextField(line, i, field); ++j) {
    fieldText[j].assign(field);
    fieldDouble[j] = LeadingNumber(fieldText[j]);
    fieldSingle[j] = ToSingle(fieldDouble[j]);
    filledFields = j;
  }
}

std::string RestOfFields(int start, int n) {
  SplitFields(n);
  std::string rest;
  // Index 0 is always empty, so a start below 1 gives the empty text.
  for (int k = std::max(start, 0); k <= std::min(n, kMaxFields); ++k) {
    if (FieldText[k].empty()) break;
    rest += FieldText[k];
    rest += ' ';
  }
  return rest;
}

std::string WordsFrom(std::string_view line, int start) {
  std::string words;
  if (start < 1) return words;
  size_t i = 0;
  std::string_view field;
  for (int k = 1; NextField(line, i, field); ++k) {
    if (k < start) continue;
    words += field;
    words += ' ';
  }
  return words;
}

Fields::Fields(std::string_view line, int n) {
  // The rules of SplitFields, on a line of the caller's.
  const int limit = std::min(n, kMaxFields);
  size_t i = 0;
  std::string_view field;
  for (int j = 1; j <= limit && NextField(line, i, field); ++j) {
    Field& f = fields_.emplace_back();
    f.text.assign(field);
    f.value = LeadingNumber(f.text);
  }
}

const std::string& Fields::Text(int k) const {
  static const std::string empty;
  return k >= 1 && k <= Count() ? fields_[static_cast<size_t>(k - 1)].text : empty;
}

double Fields::Double(int k) const {
  return k >= 1 && k <= Count() ? fields_[static_cast<size_t>(k - 1)].value : 0.0;
}

std::string Fields::Rest(int start, int last) const {
  std::string rest;
  // Field 0 is empty; every field found is not, so the first empty one
  // after `start` is the one past the last found.
  if (start < 1) return rest;
  for (int k = start; k <= std::min(last, Count()); ++k) {
    rest += Text(k);
    rest += ' ';
  }
  return rest;
}

// ---------------------------------------------------------------------------
// Small procedures

std::string Spaces(long n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

long ByteLength(std::string_view utf8) { return Cp949Length(utf8); }

double Log10(double x) {
  if (std::isnan(x) || x <= 0) return 0;
  return std::log(x) / 2.302585093;
}

double SafeSqrt(double x) {
  if (std::isnan(x)) {
    Ui().MessageBox("Error in calculation of Square Root",
                    MsgStyle{MsgButtons::Ok, MsgIcon::None, 0});
    return 0;
  }
  if (x <= 0) return 0;
  return std::sqrt(x);
}

// ---------------------------------------------------------------------------
// Paths

std::string FileExtension(std::string_view path) {
  const size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string StripExtension(std::string_view path) {
  const size_t dot = path.rfind('.');
  return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

std::string DirectoryOf(std::string_view path) {
  const size_t sep = LastPathSeparator(path);
  if (sep == std::string_view::npos) return CurrentFolder();
  return std::string(path.substr(0, sep + 1));
}

std::string BaseName(std::string_view path) {
  const std::string stem = StripExtension(path);
  const size_t sep = LastPathSeparator(stem);
  if (sep == std::string::npos) return "*";
  return stem.substr(sep + 1);
}

// ---------------------------------------------------------------------------
// Files and programs

int FileStatus(const std::string& path) {
  // A NUL would cut the name short and probe some other file.
  if (path.find('\0') != std::string::npos) return 0;
  if (openfiles::IsOpenForWriting(path)) return 3;
  int fd;
  do {
    // Non-blocking, so that probing a pipe with no writer cannot hang.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) {
    ::close(fd);
    return 1;
  }
  const int error = errno;
  errno = 0;  // nothing stays pending for the caller
  switch (error) {
    case EACCES:
    case EPERM:
      return 1;
    case ENOENT:
    case ENOTDIR:
      return 2;
    default:
      return 0;
  }
}

void RunProgram(const std::string& program, const std::vector<std::string>& args,
                const std::string& workingFolder) {
  const StartResult result = StartDetached(program, args, workingFolder);
  if (result.ok) return;
  std::string command = program;
  for (const auto& a : args) {
    command += ' ';
    command += a;
  }
  Ui().MessageBox("Shell Program 실행에러" + std::string(CRLF) + command + " Err = " +
                      std::to_string(result.error) + "  " + result.description,
                  MsgStyle{MsgButtons::Ok, MsgIcon::None, 0});
}

void WaitSeconds(float seconds) {
  // A wait that could never end is no wait: an infinite or NaN time
  // returns at once, like a zero or negative one.
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  const double end = SteadySeconds() + seconds;
  for (;;) {
    const double left = end - SteadySeconds();
    if (left <= 0) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }
}

// ---------------------------------------------------------------------------
// Plane geometry. The constants are those every drawing of the suite was
// made with; they are kept so that fills land on the same pixels.

void DistanceAngle(double x1, double y1, double x2, double y2, double& angle,
                   double& distance) {
  double dx = x2 - x1;
  const double dy = y2 - y1;
  distance = std::sqrt(dx * dx + dy * dy);
  if (dx == 0) dx = 1e-15;
  angle = std::atan(dy / dx) * 57.29578;
  if (dx < 0) angle += 180;
}

void PolarPoint(double x0, double y0, double angle, double r, double& x, double& y) {
  x = x0 + r * std::cos(angle * kDegree);
  y = y0 + r * std::sin(angle * kDegree);
}

bool PerpendicularToLine(double x1, double y1, double x2, double y2, double px, double py,
                         double& distance, double& angle) {
  distance = 0;
  angle = 0;
  const double m1 = x1 == x2 ? 1e15 : (y2 - y1) / (x2 - x1);
  // A horizontal line has a perpendicular of infinite slope in this form.
  if (m1 == 0 || !std::isfinite(m1)) return false;
  const double c1 = y1 - m1 * x1;
  const double m2 = -1 / m1;
  const double c2 = py - m2 * px;
  const double xf = (c2 - c1) / (m1 - m2);
  const double yf = c2 + m2 * xf;
  if (!std::isfinite(xf) || !std::isfinite(yf)) return false;
  double d = 0;
  double a = 0;
  DistanceAngle(xf, yf, px, py, a, d);
  if (!std::isfinite(d) || !std::isfinite(a)) return false;
  distance = d;
  angle = a;
  return true;
}

bool LineIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                      double x4, double y4, double& xi, double& yi) {
  xi = 0;
  yi = 0;
  const double mA = x1 == x2 ? 1e25 : (y2 - y1) / (x2 - x1);
  const double mB = x3 == x4 ? 1e25 : (y4 - y3) / (x4 - x3);
  // Equal slopes (two vertical lines included) have no single crossing.
  if (mA == mB) return false;
  const double cA = y1 - mA * x1;
  const double cB = y3 - mB * x3;
  const double x = (cB - cA) / (mA - mB);
  const double y = cB + mB * x;
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  xi = x;
  yi = y;
  return true;
}

}  // namespace kadon

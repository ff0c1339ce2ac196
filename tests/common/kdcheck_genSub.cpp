// kdcheck subcommands of the utility procedures: field splitting, paths,
// the file probe, program start, plane geometry and CP949 byte length.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "common/genSub.h"
#include "platform/core/textfile.h"
#include "tests/kdcheck/kdcheck.h"

namespace kadon {
namespace {

using Args = std::vector<std::string>;

// Writes the usage line to stderr and returns 2, which each command returns as is, so a wrong
// argument count exits with 2 and not 0 or 1.
int Usage(const char* text) {
  std::fprintf(stderr, "usage: kdcheck %s\n", text);
  return 2;
}

// The shortest text that reads back as the same value.
std::string Exact(double v) {
  // to_chars with no format or precision gives the shortest text that reads back as the same
  // value, so a compared output line changes only when the value does.
  char buf[40];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
// The float overload prints a single in its own shortest form, so a saturated single prints as the
// text of FLT_MAX and not as a widened double.
std::string Exact(float v) {
  char buf[40];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Counts and starts are read with LeadingNumber and then converted by CLng, so an argument such as
// "12.5m" still gives a number.
int ToInt(const std::string& s) { return CLng(LeadingNumber(s)); }

const KdcheckCommand split(
    "split", "split N LINE",
    "SplitFields(N) of LINE: one line per field k = 1..N, \"k [text] double single\"",
    [](const Args& a) {
      if (a.size() != 2) return Usage("split N LINE");
      const int n = ToInt(a[0]);
      // SplitFields reads the shared line buffer and fills FieldText, FieldDouble and FieldSingle,
      // so the line must be stored before the call.
      InputLine = a[1];
      SplitFields(n);
      // std::min keeps k inside the field arrays when N is larger than kMaxFields, and an N below
      // 1 prints no lines.
      for (int k = 1; k <= std::min(n, kMaxFields); ++k) {
        std::printf("%d [%s] %s %s\n", k, FieldText[k].c_str(), Exact(FieldDouble[k]).c_str(),
                    Exact(FieldSingle[k]).c_str());
      }
      return 0;
    });

const KdcheckCommand rest("rest", "rest START N LINE", "[text] of RestOfFields(START, N)",
                          [](const Args& a) {
                            if (a.size() != 3) return Usage("rest START N LINE");
                            // RestOfFields splits InputLine itself, so it is set first; with "a b
                            // c", START 2 and N 200 the bracketed result is "b c " with its
                            // trailing blank.
                            InputLine = a[2];
                            PrintBracketed(RestOfFields(ToInt(a[0]), ToInt(a[1])));
                            return 0;
                          });

const KdcheckCommand path(
    "path", "path PATH",
    "FileExtension, StripExtension, DirectoryOf and BaseName of PATH, each as \"name [text]\"",
    [](const Args& a) {
      if (a.size() != 1) return Usage("path PATH");
      std::printf("FileExtension [%s]\n", FileExtension(a[0]).c_str());
      std::printf("StripExtension [%s]\n", StripExtension(a[0]).c_str());
      // DirectoryOf gives the current folder when PATH has no folder part, so "model.dat" prints
      // the working folder and not an empty text.
      std::printf("DirectoryOf [%s]\n", DirectoryOf(a[0]).c_str());
      std::printf("BaseName [%s]\n", BaseName(a[0]).c_str());
      return 0;
    });

const KdcheckCommand filestatus(
    "filestatus", "filestatus PATH [--hold-open-write]",
    "the FileStatus code of PATH (1 present, 2 missing, 3 held open for writing, 0 other); "
    "--hold-open-write first opens PATH for appending through a registered writer",
    [](const Args& a) {
      if (a.empty() || a.size() > 2 || (a.size() == 2 && a[1] != "--hold-open-write")) {
        return Usage("filestatus PATH [--hold-open-write]");
      }
      // The writer is declared outside the if so that it stays in scope through the FileStatus
      // call, which reports 3 only while the file is held.
      TextWriter writer;
      // Append mode is used so that probing an existing file does not empty it first.
      if (a.size() == 2 && !writer.Open(a[0], TextWriter::Mode::Append)) {
        std::fprintf(stderr, "kdcheck: cannot open %s for writing\n", a[0].c_str());
        return 1;
      }
      std::printf("%d\n", FileStatus(a[0]));
      return 0;
    });

const KdcheckCommand run(
    "run", "run [--in FOLDER] PROGRAM [ARG]...",
    "starts PROGRAM detached through RunProgram (in FOLDER, else the current folder) and "
    "prints \"returned\"; a failure is logged as a message box",
    [](const Args& a) {
      size_t i = 0;
      std::string folder;
      // --in counts only as the first argument and must have a folder after it; without it the
      // folder stays empty and RunProgram uses the current folder.
      if (a.size() >= 2 && a[0] == "--in") {
        folder = a[1];
        i = 2;
      }
      if (i >= a.size()) return Usage("run [--in FOLDER] PROGRAM [ARG]...");
      // The arguments after PROGRAM become its argument list, and "returned" is printed as soon as
      // RunProgram comes back.
      RunProgram(a[i], Args(a.begin() + static_cast<long>(i) + 1, a.end()), folder);
      std::printf("returned\n");
      return 0;
    });

const KdcheckCommand geom(
    "geom",
    "geom distance X1 Y1 X2 Y2 | polar X0 Y0 ANGLE R | perp X1 Y1 X2 Y2 PX PY | "
    "intersect X1 Y1 X2 Y2 X3 Y3 X4 Y4",
    "distance: \"distance D angle A\"; polar: \"x X y Y\"; perp: \"valid V distance D angle "
    "A\"; intersect: \"valid V x X y Y\"",
    [](const Args& a) {
      const char* usage =
          "geom distance X1 Y1 X2 Y2 | polar X0 Y0 ANGLE R | perp X1 Y1 X2 Y2 PX PY | "
          "intersect X1 Y1 X2 Y2 X3 Y3 X4 Y4";
      if (a.empty()) return Usage(usage);
      std::vector<double> v;
      // Each argument after the subcommand name is read by LeadingNumber, and each branch checks
      // only how many there are.
      for (size_t k = 1; k < a.size(); ++k) v.push_back(LeadingNumber(a[k]));
      double p = 0;
      double q = 0;
      if (a[0] == "distance" && v.size() == 4) {
        // DistanceAngle takes the angle before the distance, so q gets the angle and p the
        // distance; for 0 0 3 4 the output is distance 5 and angle about 53.1301.
        DistanceAngle(v[0], v[1], v[2], v[3], q, p);
        std::printf("distance %s angle %s\n", Exact(p).c_str(), Exact(q).c_str());
      } else if (a[0] == "polar" && v.size() == 4) {
        PolarPoint(v[0], v[1], v[2], v[3], p, q);
        std::printf("x %s y %s\n", Exact(p).c_str(), Exact(q).c_str());
      } else if (a[0] == "perp" && v.size() == 6) {
        // The outputs are printed even when the result is invalid, and valid prints as 1 or 0.
        const bool ok = PerpendicularToLine(v[0], v[1], v[2], v[3], v[4], v[5], p, q);
        std::printf("valid %d distance %s angle %s\n", ok, Exact(p).c_str(), Exact(q).c_str());
      } else if (a[0] == "intersect" && v.size() == 8) {
        const bool ok = LineIntersection(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], p, q);
        std::printf("valid %d x %s y %s\n", ok, Exact(p).c_str(), Exact(q).c_str());
      } else {
        return Usage(usage);
      }
      return 0;
    });

const KdcheckCommand bytelen("bytelen", "bytelen TEXT",
                             "ByteLength of TEXT: its CP949 bytes (a Hangul syllable counts 2)",
                             [](const Args& a) {
                               if (a.size() != 1) return Usage("bytelen TEXT");
                               // ByteLength stops at the first NUL and counts a Hangul syllable as
                               // 2 bytes, so "토질층12" prints 8.
                               std::printf("%ld\n", ByteLength(a[0]));
                               return 0;
                             });

}  // namespace
}  // namespace kadon

// The configuration file kadon.cfg of the program folder: what one program
// of the suite hands to the next when it starts it. Every program reads it
// through this module, and the two that rewrite it (kd, kdp) write through
// it.
//
//   line  content
//   1     text-editor program
//   2     a second program name
//   3-5   reserved, kept as they stand
//   6     run mode (1 analysis, 2 back analysis by optimizer, 3 by genetic
//         algorithm); the runner takes its first word
//   7     label, print offset x and y: "인쇄  " Str(x) 5 blanks Str(y)
//   8     label, print scale x and y:  "확대  " Str(x) 5 blanks Str(y)
//   9     the current analysis input file, whole
//   10-   kd: further recent files; kdp: further names
//
// Readers split lines 7 and 8 into words and take words 2 and 3, so the
// label word is never read. kd rewrites the whole file and kdp lines 7 and
// 8; kdr, kdv and kdp read it at their start.
//
// A program that cannot start from the file shows "Error In Configuration
// File, Kadon.cfg" and adds the file and the fault on a second line, so that
// the user learns which file to mend and how.
#ifndef KADON_COMMON_KADONCFG_H
#define KADON_COMMON_KADONCFG_H

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace kadon {

// The lines of the file, counted from 1.
enum ConfigLine : int {
  kEditorLine = 1,
  kSecondProgramLine = 2,
  kFirstReservedLine = 3,
  kLastReservedLine = 5,
  kRunModeLine = 6,
  kPrintOffsetLine = 7,
  kPrintScaleLine = 8,
  kDataFileLine = 9,
};
// Lines 1..8 precede the data file and the recent files; a program starts
// from lines 1..9.
inline constexpr int kConfigFixedLines = kPrintScaleLine;
inline constexpr int kConfigStartLines = kDataFileLine;

// The index of line `line` in a vector of the file's lines.
constexpr std::size_t LineIndex(int line) { return static_cast<std::size_t>(line - 1); }

// kadon.cfg of the program folder, and of the folder `programFolder`.
std::string ConfigFilePath();
std::string ConfigFilePath(const std::string& programFolder);

// Reads the lines of the file at `path` (UTF-8, without line ends), the
// first `upTo` of them or all; nothing after them is read. False (errno
// set) when the file cannot be opened or a read of those lines fails; a
// shorter file is no failure, the caller counts the lines.
inline constexpr std::size_t kAllConfigLines = std::numeric_limits<std::size_t>::max();
bool ReadConfigLines(const std::string& path, std::vector<std::string>& lines,
                     std::size_t upTo = kAllConfigLines);

// The label words of lines 7 and 8, each with its two blanks.
inline constexpr const char* kPrintOffsetLabel = "인쇄  ";
inline constexpr const char* kPrintScaleLabel = "확대  ";

// Line 7 or 8: label, Str(first), five blanks, Str(second).
std::string PrintSettingsLine(const std::string& label, float first, float second);

// Words 2 and 3 of a line 7 or 8 (0 where a word is not a number). Uses the
// shared line buffer.
void ReadPrintSettingsLine(const std::string& line, float& first, float& second);

// Lines 7 and 8 of `lines` (at least 8): the print offset and scale.
void ReadPrintSettingsLines(const std::vector<std::string>& lines, float& offsetX, float& offsetY,
                            float& scaleX, float& scaleY);
void SetPrintSettingsLines(std::vector<std::string>& lines, float offsetX, float offsetY,
                           float scaleX, float scaleY);

// Rewrites the file at `path` with `lines` through a temporary file and a
// rename; false (errno set) on failure, the old file intact.
bool RewriteConfigLines(const std::string& path, const std::vector<std::string>& lines);

// What is wrong with the file when a program cannot start from it.
inline constexpr const char* kConfigErrorText = "Error In Configuration File, Kadon.cfg";

// "Error In Configuration File, Kadon.cfg", CR LF, "<path>: <fault>".
std::string ConfigErrorText(const std::string& path, const std::string& fault);

// Why the configuration file at `path` gives no lines 1 to 9: the program
// folder or the file missing (the system's reason), or fewer than 9 lines.
// Empty when the file has them.
std::string ConfigFileFault(const std::string& path);
// The fault of a file of `lineCount` lines, fewer than 9.
std::string ConfigShortFault(std::size_t lineCount);

// When line 9 of the configuration file at `configPath` was saved as
// UTF-8 and its UTF-8 reading names a file that exists: a text that says
// so, with the command that converts the file; empty otherwise.
std::string Utf8Line9Hint(const std::string& configPath);

// Why the file named on line 9 (`dataFile`, as read from CP949) cannot be
// read: the system's reason; when the line was saved as UTF-8 and its UTF-8
// reading names a file that exists, that is said, with the command that
// converts the configuration file.
// A file that opens but cannot be read whole has `readError`'s reason.
std::string DataFileFault(const std::string& configPath, const std::string& dataFile, int readError = 0);

}  // namespace kadon

#endif  // KADON_COMMON_KADONCFG_H

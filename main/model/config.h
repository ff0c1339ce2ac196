// The configuration file kadon.cfg of the program folder: what one program
// of the suite hands to the next when it starts it.
//
//   line  content                               written by kd as
//   1     text-editor program                   EditorProgram
//   2     a second program name                 SecondProgram
//   3-5   reserved                              ReservedLines, as held
//   6     run mode (1 analysis, 2 back analysis RunMode, as held
//         by optimizer, 3 by genetic algorithm)
//   7     label, print offset x and y           "인쇄  " Str(x) 5 blanks Str(y)
//   8     label, print scale x and y            "확대  " Str(x) 5 blanks Str(y)
//   9-13  recent files, line 9 the current      RecentFiles(1..5), up to the
//         analysis input file                   first empty entry
//
// Readers split lines 7 and 8 into words and take words 2 and 3, so the
// label word is never read. kd and kdp rewrite the file; kdr, kdv and kdp
// read it at their start.
#ifndef KADON_MAIN_MODEL_CONFIG_H
#define KADON_MAIN_MODEL_CONFIG_H

#include <array>
#include <string>
#include <vector>

namespace kadon {

struct ConfigRecordType {
  std::string EditorProgram = "Notepad.exe";
  std::string SecondProgram = "M.exe";
  std::array<std::string, 3> ReservedLines{};
  std::string RunMode = "0";  // written without blanks, as held
  float PrintOffsetX = 0;
  float PrintOffsetY = 0;
  float PrintScaleX = 1;
  float PrintScaleY = 1;
};

// The main program's record of the file.
extern ConfigRecordType ConfigRecord;

constexpr int kMaxRecentFiles = 5;
// Entries 1..5, most recent first; entry 1 is the current analysis input
// file; an empty entry ends the list; entry 0 is not used. Paths are kept
// exactly as given.
extern std::array<std::string, kMaxRecentFiles + 1> RecentFiles;

// The label words of lines 7 and 8, each with its two blanks.
inline constexpr const char* kPrintOffsetLabel = "인쇄  ";
inline constexpr const char* kPrintScaleLabel = "확대  ";

// Line 7 or 8: label, Str(first), five blanks, Str(second). The print
// program's rewrite builds its lines with the same procedure.
std::string PrintSettingsLine(const std::string& label, float first, float second);

// Words 2 and 3 of a line 7 or 8 (0 where a word is not a number). Uses the
// shared line buffer.
void ReadPrintSettingsLine(const std::string& line, float& first, float& second);

// The default model of a first run: <folder>/data/ss1.DAT.
std::string DefaultModelPath(const std::string& programFolder);

// Sets ConfigRecord and RecentFiles to their start values, RecentFiles(1)
// being the default model of the program folder.
void SetConfigStartValues();
void SetConfigStartValues(const std::string& programFolder);

// Rewrites kadon.cfg of the program folder (or the file at `path`) from
// ConfigRecord and RecentFiles. Lines 7 and 8 are read back from the file
// first, so that the print program's latest offset and scale survive. A file
// that cannot be read, or has fewer than eight lines, or cannot be
// rewritten, gives the box "CFG파일 에러" and is left as it was. Returns
// false in those cases; callers go on either way.
bool SaveConfig();
bool SaveConfig(const std::string& path);

// The file of a first run, in `programFolder`: lines 1 to 9 with the start
// values, line 9 the default model; the data folder is created when it is
// missing. False (with nothing changed) when the file cannot be written.
bool WriteDefaultConfig(const std::string& programFolder);
// The lines of the default configuration file: lines 1..8 and the default
// model as the one recent file.
std::vector<std::string> DefaultConfigLines(const std::string& programFolder);

}  // namespace kadon

#endif  // KADON_MAIN_MODEL_CONFIG_H

// The main program's record of the configuration file kadon.cfg (its
// layout, reader and writer are common/kadoncfg.h):
//
//   line  written by kd as
//   1     EditorProgram
//   2     SecondProgram
//   3-5   ReservedLines, as held
//   6     RunMode, as held
//   7     "인쇄  " Str(PrintOffsetX) 5 blanks Str(PrintOffsetY)
//   8     "확대  " Str(PrintScaleX) 5 blanks Str(PrintScaleY)
//   9-13  RecentFiles(1..5), up to the first empty entry; line 9 the
//         current analysis input file
#ifndef KADON_MAIN_MODEL_CONFIG_H
#define KADON_MAIN_MODEL_CONFIG_H

#include <array>
#include <string>
#include <vector>

#include "common/kadoncfg.h"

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

// From now on until the program ends, SaveConfig writes nothing (and
// returns false without a box): kadon.cfg was there at the start but could
// not be read, so what kd holds are start values, not the user's, and a
// rewrite would put them over the user's editor, margins and recent models.
void HoldConfigWrites(bool held = true);
bool ConfigWritesHeld();

// The file of a first run, in `programFolder`: lines 1 to 9 with the start
// values, line 9 the default model; the data folder is created when it is
// missing. False (with nothing changed) when the file cannot be written.
bool WriteDefaultConfig(const std::string& programFolder);
// The lines of the default configuration file: lines 1..8 and the default
// model as the one recent file.
std::vector<std::string> DefaultConfigLines(const std::string& programFolder);

}  // namespace kadon

#endif  // KADON_MAIN_MODEL_CONFIG_H

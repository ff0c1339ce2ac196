// The measurements of a back analysis as the viewer draws them: which
// steps are measured and between which dates (the command file
// <base>.back), and the mean measured wall displacement of each measured
// step over the measurement sets dated inside its window (the measurement
// file <base>.mea). Support loads, weights and the other settings of the
// two files are passed over.
//
// Command file: one command a line, keyed by its first three letters after
// trimming, upper-casing and dropping one leading TAB. "STE n y m d [y m d]"
// starts a measured step; its lines up to the next "STE" or "END" may hold
// "CAL" (flag 1) and "SAV" (flag + 10). "END" ends the commands.
// Measurement file: read by the one reader the back analysis reads it with
// (common/measetheader.h), every line alike, the last one included whether
// or not a line end follows it: the sets are the runner's sets, and their
// readings ("depth mm", or "mm" alone 0.5 m below the reading before) are
// sorted by depth, top down, as the runner sorts them. Support loads are
// passed over.
//
// The command file's main loop tests for the file's end before it
// interprets the line in hand, so its last line is read but never
// interpreted: a command file ends with its END line.
#ifndef KADON_VIEWER_MEASUREMENTS_H
#define KADON_VIEWER_MEASUREMENTS_H

#include <array>
#include <cstdint>
#include <string>

#include "common/dates.h"  // DaySerial: the date rule shared with the runner
#include "common/meapoint.h"

namespace kadon {

inline constexpr int kLastMeasuredRow = 100;  // rows 0 to 100, by step number
inline constexpr int kMeasuredPoints = 200;   // points 1 to 200 of a row

struct BackStepRow {
  // Year, month and day as the step line gives them, each followed by one
  // blank ("2024 3 10 "); empty when the row was never set.
  std::string Date1;
  std::string Date2;
  // 1 after a CAL line, plus 10 for each SAV line; 0 when no measurement set
  // falls in the step's window.
  float CalcFlag = 0;
};

struct Measurements {
  Measurements();
  std::array<BackStepRow, kLastMeasuredRow + 1> BackStepTable;
  // The step number of the last step line read (not the largest); 0
  // without a command file.
  float LastMeasuredStep = 0;
  // Row s holds the points 0 to 200 of step s (point 0 unused): depth (m)
  // and displacement (m, the measured millimetres taken negative). A point
  // never set stays at depth 0 and displacement 0.
  MeasuredSets MeasuredDisplacements;
};

// Reads <resultBase>.back into BackStepTable and LastMeasuredStep. A
// missing file loads nothing. A read error (the file cannot be opened or
// is empty, it ends inside a step's block, a step number outside 0 to 100)
// shows "역해석 명령파일 <base>.back을 읽을 수가 없습니다." CR LF "확인후 다시
// 실행하십시오" and keeps the rows read before.
void LoadBackCommands(const std::string& resultBase, Measurements& m);

// Reads <resultBase>.mea into MeasuredDisplacements for the steps 1 to
// LastMeasuredStep (never above row 100), and sets the calculation flag of a
// step without a set in its window to 0. A read error (the file cannot be
// opened or read to its end, or is empty) shows "계측치 파일 <base>.mea을 읽을
// 수가 없습니다." CR LF "확인후 다시 실행하십시오"; a set of more than 200
// readings shows it twice, once for the set and once for the file, and the
// steps after it are not read (the readings before it stay).
void LoadMeasurements(const std::string& resultBase, Measurements& m);

}  // namespace kadon

#endif  // KADON_VIEWER_MEASUREMENTS_H

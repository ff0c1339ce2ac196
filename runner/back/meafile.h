// The measurement file <base>.mea, beside the analysis input: dated sets of
// wall displacements and support loads, in date order.
//
//   # y m d          a set measured on that day (the "#" may carry a label)
//   S n force        axial force of strut n (also STRUT n force)
//   A n force        axial force of anchor n (also ANCHOR n force)
//   depth mm         a displacement point (mm, the measured sign)
//   mm               a displacement point 0.5 m below the one before (the
//                    first point of a set at depth 0)
//
// The file is read once, by the reader the viewer shares
// (common/measetheader.h): every line alike, the last one included, as
// CP949, or as UTF-8 when the file begins with a byte-order mark. The
// readings of a set may come in any order: each set is sorted by depth
// (top down) as it is read, so that the comparison, which walks the wall
// from its top, sees them all; a depth written twice is kept twice. The
// sets of one window are matched by depth: each depth is the mean of the
// sets that read it, and a window whose sets read other depths is told
// once, with those depths. A "#" line that is neither a set header nor a
// date written another way is a comment, passed over inside a set too. A
// "#" line that reads as a date written another way ("# 2020 3",
// "# 2020-3-15", "# 20200315 10:30") begins a set of its own that no window
// holds, so that its readings are never compared as another day's; each
// such line is told once, wherever it stands. Lines before the first set
// and the sets of no window are skipped; a line of a set that is read but
// is none of the above (a minus sign, a point or another letter first, a
// word that is no load form such as "ANCHOR HEAD 38"), a load of a strut or
// anchor number the model does not have, and a load not above 0 are left
// out with a warning in the listing naming the file, the line and its text
// (after a line left out among displacements written alone, the warning
// says at which depths those after it are read). The file's last line has
// no line end when it may have been cut, and the listing says so.
#ifndef KADON_RUNNER_BACK_MEAFILE_H
#define KADON_RUNNER_BACK_MEAFILE_H

#include <cstdint>
#include <string>

#include "runner/back/backtables.h"
#include "runner/state/runcontext.h"

namespace kadon {

// The path of the measurement file of the run's input file.
std::string MeaFilePath(const RunContext& ctx);

// The calendar day of a date by the rule the viewer shares (common/dates.h):
// a year 0 to 29 is 2000 to 2029, 30 to 99 is 1930 to 1999; months outside
// 1 to 12 carry into the neighbouring years, days outside the month count
// on from its first day. Days since 1 January 1970.
long CalendarDay(long year, long month, long day);
// The calendar day of a date text of the step table ("2005 3 12 "): its
// first three fields rounded half to even.
long CalendarDayOfText(const std::string& dateText);

// For every step with a measurement window reads the sets dated inside it
// and averages them into `displacements` (-mm / 1000) and `loads`; a step
// whose window finds no set gets Flag 0; loads missing at a step are then
// carried from the last step that has them. At output level 1 or more the
// trace tables go to the trace file; "too big" warnings go to the listing
// at any level (a load above 200 t, or 2000 kN in SI). When the file cannot
// be read (or a read of it fails part way) the message box is shown (twice
// for a failure inside a set; once, with the reason and a listing line, for
// a set of more than 80 readings and for an empty file),
// `backReadError` is set to 1 and the reader returns without its trace
// tables; values read before stay.
// A failure whose reason the reader knows (a set of more than 80 readings,
// an empty file) is told in one box with the reason; `toldWhy` (may be
// null) is then set, so that the caller adds no box of its own.
void ReadMeaFile(RunContext& ctx, BackStepTable& steps, MeasuredDisplacementTable& displacements,
                 MeasuredLoadTable& loads, int16_t& backReadError, float outputOption,
                 bool* toldWhy = nullptr);

// The message of a measurement file that cannot be read.
std::string MeaFileErrorText(const RunContext& ctx);

}  // namespace kadon

#endif  // KADON_RUNNER_BACK_MEAFILE_H

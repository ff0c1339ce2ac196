// The calendar day of a measurement date, the one rule by which the runner
// matches measurement sets to the steps of a back analysis and the viewer
// draws them: both must read a date the same way, or the viewer would show
// measurements the back analysis never used.
#ifndef KADON_COMMON_DATES_H
#define KADON_COMMON_DATES_H

#include <cstdint>

namespace kadon {

// Days since 1 January 1970 (proleptic Gregorian). A year 0 to 29 is 2000
// to 2029 and 30 to 99 is 1930 to 1999, so that two-digit years read as
// the engineer meant them; any other year is taken as written. A month
// outside 1 to 12 carries into the neighbouring years, a day outside its
// month (0 or below, or beyond the month's length) into the months.
int64_t DaySerial(int64_t year, int64_t month, int64_t day);

}  // namespace kadon

#endif  // KADON_COMMON_DATES_H

// The clock: seconds since midnight and the date and time texts of the
// listings. Tests fix it to an instant.
#ifndef KADON_PLATFORM_CLOCK_H
#define KADON_PLATFORM_CLOCK_H

#include <string>

namespace kadon {

// Local time, seconds since midnight (fractional).
double SecondsSinceMidnight();
// "MM-DD-YYYY" and "HH:MM:SS", local time.
std::string DateText();
std::string TimeText();
// Monotonic seconds, for waits and durations.
double SteadySeconds();

// Fixes the clock at a local date and time (tests); ClearFixedClock undoes it.
void SetFixedClock(int year, int month, int day, int hour, int minute, double second);
void ClearFixedClock();

}  // namespace kadon

#endif  // KADON_PLATFORM_CLOCK_H

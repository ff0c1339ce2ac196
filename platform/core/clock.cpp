/*
 * Reads local wall-clock time for the seconds-since-midnight value and the date and time texts,
 * all through Now, which returns either a fixed instant set by SetFixedClock or the system clock
 * split into whole seconds and a fraction. SteadySeconds reads the monotonic clock instead, so
 * fixing the clock never changes it.
 */
#include "platform/core/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace kadon {
namespace {

// The fields are stored as given and never normalised, so an out-of-range day or hour reaches the
// texts unchanged.
struct FixedClock {
  bool on = false;
  std::tm tm{};
  double second = 0;
};

FixedClock& Fixed() {
  static FixedClock fixed;
  return fixed;
}

// Local broken-down time and the fraction of its second.
std::tm Now(double& fraction) {
  if (Fixed().on) {
    // The whole seconds are already in tm.tm_sec, so only the fraction is taken here: 5.25 gives
    // 0.25.
    fraction = Fixed().second - std::floor(Fixed().second);
    return Fixed().tm;
  }
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                    now.time_since_epoch()).count() % 1000000;
  // Before the epoch the remainder is negative: -250000 becomes 750000, a fraction of 0.75.
  fraction = static_cast<double>(micros < 0 ? micros + 1000000 : micros) / 1e6;
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

double SecondsSinceMidnight() {
  double fraction = 0;
  std::tm tm = Now(fraction);
  // With the clock fixed at 14:30 and second 5.25, this gives 50400 + 1800 + 5 + 0.25 = 52205.25.
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + fraction;
}

std::string DateText() {
  double fraction = 0;
  std::tm tm = Now(fraction);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buf;
}

std::string TimeText() {
  double fraction = 0;
  std::tm tm = Now(fraction);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SetFixedClock(int year, int month, int day, int hour, int minute, double second) {
  FixedClock& f = Fixed();
  f.on = true;
  f.tm = std::tm{};
  f.tm.tm_year = year - 1900;
  f.tm.tm_mon = month - 1;
  f.tm.tm_mday = day;
  f.tm.tm_hour = hour;
  f.tm.tm_min = minute;
  f.tm.tm_sec = static_cast<int>(std::floor(second));
  f.second = second;
}

void ClearFixedClock() { Fixed().on = false; }

}  // namespace kadon

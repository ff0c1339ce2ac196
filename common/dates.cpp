#include "common/dates.h"

namespace kadon {

int64_t DaySerial(int64_t year, int64_t month, int64_t day) {
  int64_t y = year;
  if (y >= 0 && y <= 29) {
    y += 2000;
  } else if (y >= 30 && y <= 99) {
    y += 1900;
  }
  // Months counted from year 0, so that any month carries into the years.
  const int64_t months = y * 12 + (month - 1);
  y = months >= 0 ? months / 12 : -((-months + 11) / 12);
  const int64_t mo = months - y * 12 + 1;
  // Days from 1970-01-01 of the month's first day, then the day, which
  // carries into the months by itself.
  const int64_t yy = y - (mo <= 2 ? 1 : 0);
  const int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
  const int64_t yoe = yy - era * 400;
  const int64_t doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + (day - 1);
}

}  // namespace kadon

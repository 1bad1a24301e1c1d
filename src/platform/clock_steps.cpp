#include "platform/clock_steps.h"

namespace dc {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(CivilDate d) {
  const int64_t y = d.year - (d.month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (d.month + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

// Wide enough for months of steps times the timer rate.
__extension__ typedef __int128 Wide;

int64_t floorDiv(Wide a, Wide b) {
  Wide q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int64_t>(q);
}

}  // namespace

CivilDate addDays(CivilDate date, int64_t days) {
  return civilFromDays(daysFromCivil(date) + days);
}

int64_t stepsIn(int64_t microseconds) {
  return floorDiv(Wide{microseconds} * tickRate, stepTicks * 1'000'000);
}

int64_t stepStartMicroseconds(int64_t steps) {
  const Wide num = Wide{steps} * stepTicks * 1'000'000;
  return -floorDiv(-num, tickRate);
}

LocalTime readingAfter(LocalTime anchor, int64_t steps) {
  const int64_t total = anchor.hundredths + floorDiv(Wide{steps} * stepTicks * 100, tickRate);
  const int64_t days = floorDiv(total, hundredthsPerDay);
  return {addDays(anchor.date, days), static_cast<int32_t>(total - days * hundredthsPerDay)};
}

LocalTime readingFromMidnight(CivilDate date, int64_t microseconds) {
  return readingAfter(LocalTime{date, 0}, stepsIn(microseconds));
}

}  // namespace dc

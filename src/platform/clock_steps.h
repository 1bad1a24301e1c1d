#pragma once
#include <cstdint>

namespace dc {

// The PC clock advances in steps of 65536 / 1193180 s (about 0.0549 s,
// 18.2065 a second); the time of day is read in whole hundredths of a second.
inline constexpr int64_t timerCountsPerStep = 65536;      // counts of the timer's input per step
inline constexpr int64_t timerCountsPerSecond = 1193180;  // counts of the timer's input per second
inline constexpr int64_t hundredthsPerDay = 8'640'000;

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

// A reading of the clock: the local date and the time of day in hundredths.
struct LocalTime {
  CivilDate date;
  int32_t hundredths = 0;  // 0 .. 8'639'999
};

// A date the proleptic Gregorian calendar has, in years -32767 to 32767.
bool isRealDate(CivilDate date);
// The date `days` days on, within those years.
CivilDate addDays(CivilDate date, int64_t days);

// Whole clock steps in a span of microseconds, rounded down.
int64_t stepsIn(int64_t microseconds);
// The start of step `steps`, in microseconds, rounded up.
int64_t stepStartMicroseconds(int64_t steps);

// The reading `steps` whole steps after an anchor reading: the anchor's time
// plus the steps' length with the hundredths rounded down, the date carried
// across midnights.
LocalTime readingAfter(LocalTime anchor, int64_t steps);

// The reading of a clock whose steps count from midnight, for a moment
// `microseconds` after the local midnight of `date`.
LocalTime readingFromMidnight(CivilDate date, int64_t microseconds);

}  // namespace dc

/*
 * Turns elapsed microseconds into whole timer steps and steps into a local date and time. A span
 * is cut to whole steps before it becomes hundredths, so a reading changes only at a step
 * boundary.
 */
#include "platform/clock_steps.h"

#include <chrono>

#include "platform/integer_division.h"

namespace dc {

namespace {

namespace cal = std::chrono;

cal::year_month_day calendarDate(CivilDate date) {
  return {cal::year{date.year}, cal::month{static_cast<unsigned>(date.month)},
          cal::day{static_cast<unsigned>(date.day)}};
}

}  // namespace

bool isRealDate(CivilDate date) {
  // The ranges are checked first, so no negative number reaches the casts to unsigned.
  return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31 &&
         calendarDate(date).ok();
}

CivilDate addDays(CivilDate date, int64_t count) {
  const cal::year_month_day to{cal::sys_days{calendarDate(date)} +
                               cal::days{static_cast<cal::days::rep>(count)}};
  return {static_cast<int>(to.year()), static_cast<int>(static_cast<unsigned>(to.month())),
          static_cast<int>(static_cast<unsigned>(to.day()))};
}

int64_t stepsIn(int64_t microseconds) {
  return mulDivFloor(microseconds, timerCountsPerSecond, timerCountsPerStep * 1'000'000);
}

int64_t stepStartMicroseconds(int64_t steps) {
  // Negating twice turns the floor into a ceiling: step 1 begins at 54925.49, giving 54926, which
  // stepsIn maps back to 1.
  return -mulDivFloor(-steps, timerCountsPerStep * 1'000'000, timerCountsPerSecond);
}

LocalTime readingAfter(LocalTime anchor, int64_t steps) {
  const int64_t total =
      anchor.hundredths + mulDivFloor(steps, timerCountsPerStep * 100, timerCountsPerSecond);
  // Floored division keeps the time non-negative: a total of -1 gives day -1 and 8639999
  // hundredths.
  const int64_t days = floorDiv(total, hundredthsPerDay);
  return {addDays(anchor.date, days), static_cast<int32_t>(total - days * hundredthsPerDay)};
}

LocalTime readingFromMidnight(CivilDate date, int64_t microseconds) {
  return readingAfter(LocalTime{date, 0}, stepsIn(microseconds));
}

}  // namespace dc

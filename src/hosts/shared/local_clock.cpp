/*
 * Turns one reading of the system clock into a local date and time of day, so both describe the
 * same instant.
 */
#include "hosts/shared/local_clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace dc {

LocalMoment localMomentNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto wholeSeconds = floor<seconds>(now);
  const std::time_t seconds = system_clock::to_time_t(wholeSeconds);
  std::tm local{};
  localtime_r(&seconds, &local);
  // At 23:59:60 the sum reaches 86,400,000,000, one past the day's last microsecond; the min below
  // brings it back.
  constexpr int64_t lastMicrosecond = 86'400'000'000 - 1;
  const int64_t sinceMidnight =
      ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * int64_t{1'000'000} +
      duration_cast<microseconds>(now - wholeSeconds).count();
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
          std::min(sinceMidnight, lastMicrosecond)};
}

LocalTime realClockReading() {
  const LocalMoment moment = localMomentNow();
  return readingFromMidnight(moment.date, moment.sinceMidnight);
}

}  // namespace dc

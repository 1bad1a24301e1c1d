#include "hosts/local_clock.h"

#include <chrono>
#include <ctime>

namespace dc {

LocalTime realClockReading() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const int64_t micros =
      duration_cast<microseconds>(now.time_since_epoch()).count() % 1'000'000;
  const int64_t sinceMidnight =
      ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * int64_t{1'000'000} +
      (micros < 0 ? micros + 1'000'000 : micros);
  // A leap second (tm_sec 60) stays in the last step of its day.
  constexpr int64_t lastMicrosecond = 86'400'000'000 - 1;
  return readingFromMidnight({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                             sinceMidnight < lastMicrosecond ? sinceMidnight : lastMicrosecond);
}

}  // namespace dc

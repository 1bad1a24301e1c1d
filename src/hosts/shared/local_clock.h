#pragma once
#include "platform/clock_steps.h"

namespace dc {

// The local date now, and the microseconds since its midnight (a leap
// second stays in the last microsecond of its day).
struct LocalMoment {
  CivilDate date;
  int64_t sinceMidnight = 0;
};
LocalMoment localMomentNow();

// The reading of the real clock now: the local date, and the time of day in
// clock steps counted from local midnight.
LocalTime realClockReading();

}  // namespace dc

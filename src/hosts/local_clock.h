#pragma once
#include "platform/clock_steps.h"

namespace dc {

// The reading of the real clock now: the local date, and the time of day in
// clock steps counted from local midnight.
LocalTime realClockReading();

}  // namespace dc

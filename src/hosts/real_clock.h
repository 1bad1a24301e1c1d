#pragma once
#include <cstdint>
#include <optional>

#include "platform/clock_steps.h"

namespace dc {

// The steady clock in microseconds, for measuring waits and lateness.
int64_t steadyMicroseconds();

// Which clock step the clock stands in. With the system clock the steps count
// from each local midnight, so the date belongs to it.
struct StepId {
  CivilDate date{0, 0, 0};
  int64_t step = -1;
  bool operator==(const StepId& other) const {
    return step == other.step && date.year == other.date.year && date.month == other.date.month &&
           date.day == other.date.day;
  }
};

struct ClockPosition {
  LocalTime reading;
  StepId id;
  int64_t untilNextStep = 0;  // microseconds
  int64_t stepBegan = 0;      // microseconds after the first reading, never negative
  int64_t sinceFirst = 0;     // microseconds after the first reading, now
};

// Real time, in clock steps: from the system's local midnight, or from the
// --clock reading onwards at the pace of the steady clock. The hosts that
// run in real time read it.
class RealClock {
 public:
  explicit RealClock(std::optional<LocalTime> start) : start_(start) {}

  // Where the clock stands now; the first call fixes the moment it counts
  // from.
  ClockPosition position();

 private:
  std::optional<LocalTime> start_;
  std::optional<int64_t> firstReading_;  // steady microseconds
};

}  // namespace dc

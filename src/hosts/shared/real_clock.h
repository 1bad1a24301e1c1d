#pragma once
#include <cstdint>
#include <optional>

#include "hosts/shared/step_clock.h"
#include "platform/clock_steps.h"

namespace dc {

// The steady clock in microseconds, for measuring waits and lateness.
int64_t steadyMicroseconds();

// Whole milliseconds, rounded up, so that a host waiting for the next step
// wakes inside it rather than just before it, to wait again.
int64_t millisecondsAfter(int64_t microseconds);
// How long a wait for the next step should be: as above, and never 0.
int millisecondsToNextStep(const StepPosition& position);

// No step read yet: before every step of either count.
inline constexpr StepId noStep{{0, 0, 0}, -1};

// Real time, in clock steps: from the system's local midnight, or from the
// --clock reading onwards at the pace of the steady clock, with the time
// since the first reading that a script's events are timed by. The window
// and the terminal read it.
class RealClock {
 public:
  explicit RealClock(std::optional<LocalTime> start) : steps_(start), fromStart_(start) {}

  // Where the clock stands now; the first call fixes the moment it counts
  // from.
  StepPosition position();

 private:
  StepClock steps_;
  bool fromStart_;
  std::optional<int64_t> firstReading_;  // steady microseconds
};

}  // namespace dc

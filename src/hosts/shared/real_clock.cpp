/*
 * Measures the time passed on the steady clock since the first call of position(), and turns the
 * wait for the next step into milliseconds.
 */
#include "hosts/shared/real_clock.h"

#include <algorithm>
#include <chrono>

#include "hosts/shared/local_clock.h"

namespace dc {

int64_t steadyMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

StepPosition RealClock::position() {
  const int64_t steady = steadyMicroseconds();
  if (!firstReading_) firstReading_ = steady;
  const LocalMoment local = fromStart_ ? LocalMoment{} : localMomentNow();
  return steps_.position(local, steady - *firstReading_);
}

// Rounds up so that a sleep does not end before its moment: 1500 gives 2.
int64_t millisecondsAfter(int64_t microseconds) { return (microseconds + 999) / 1000; }

int millisecondsToNextStep(const StepPosition& position) {
  return static_cast<int>(std::max<int64_t>(1, millisecondsAfter(position.untilNextStep)));
}

}  // namespace dc

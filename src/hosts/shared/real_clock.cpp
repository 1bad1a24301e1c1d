#include "hosts/shared/real_clock.h"

#include <algorithm>
#include <chrono>

#include "hosts/shared/local_clock.h"

namespace dc {

int64_t steadyMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

ClockPosition RealClock::position() {
  const int64_t steady = steadyMicroseconds();
  if (!firstReading_) firstReading_ = steady;
  ClockPosition position;
  position.sinceFirst = steady - *firstReading_;
  const LocalMoment local = fromStart_ ? LocalMoment{} : localMomentNow();
  const StepPosition at = steps_.position(local, position.sinceFirst);
  position.reading = at.reading;
  position.id = at.id;
  position.untilNextStep = at.untilNextStep;
  const int64_t intoStep =
      (fromStart_ ? position.sinceFirst : local.sinceMidnight) - stepStartMicroseconds(at.id.step);
  position.stepBegan = std::max<int64_t>(0, position.sinceFirst - intoStep);
  return position;
}

int64_t millisecondsAfter(int64_t microseconds) { return (microseconds + 999) / 1000; }

int millisecondsToNextStep(const ClockPosition& position) {
  return static_cast<int>(std::max<int64_t>(1, millisecondsAfter(position.untilNextStep)));
}

}  // namespace dc

#include "hosts/real_clock.h"

#include <algorithm>
#include <chrono>

#include "hosts/local_clock.h"

namespace dc {

namespace {

constexpr int64_t microsecondsPerSecond = 1'000'000;
constexpr int64_t microsecondsPerDay = 86'400 * microsecondsPerSecond;

}  // namespace

int64_t steadyMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

ClockPosition RealClock::position() {
  const int64_t steady = steadyMicroseconds();
  if (!firstReading_) firstReading_ = steady;
  const int64_t sinceFirst = steady - *firstReading_;
  ClockPosition position;
  position.sinceFirst = sinceFirst;
  if (start_) {
    const int64_t steps = stepsIn(sinceFirst);
    position.reading = readingAfter(*start_, steps);
    position.id.step = steps;
    position.untilNextStep = stepStartMicroseconds(steps + 1) - sinceFirst;
    position.stepBegan = stepStartMicroseconds(steps);
    return position;
  }
  const LocalMoment moment = localMomentNow();
  const CivilDate date = moment.date;
  const int64_t sinceMidnight = moment.sinceMidnight;
  const int64_t steps = stepsIn(sinceMidnight);
  position.reading = readingFromMidnight(date, sinceMidnight);
  position.id = {date, steps};
  // The last step of a day is cut short by midnight.
  position.untilNextStep =
      std::min(stepStartMicroseconds(steps + 1), microsecondsPerDay) - sinceMidnight;
  position.stepBegan =
      std::max<int64_t>(0, sinceFirst - (sinceMidnight - stepStartMicroseconds(steps)));
  return position;
}

}  // namespace dc

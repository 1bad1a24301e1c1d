#include "hosts/shared/step_clock.h"

#include <algorithm>
#include <tuple>

namespace dc {

namespace {

constexpr int64_t microsecondsPerDay = 86'400'000'000;

auto ordered(const StepId& id) {
  return std::tuple(id.date.year, id.date.month, id.date.day, id.step);
}

}  // namespace

bool operator==(const StepId& a, const StepId& b) { return ordered(a) == ordered(b); }
bool isBefore(const StepId& a, const StepId& b) { return ordered(a) < ordered(b); }

StepPosition StepClock::position(const LocalMoment& local, int64_t sinceFirst) const {
  StepPosition position;
  position.sinceFirst = sinceFirst;
  if (start_) {
    const int64_t steps = stepsIn(sinceFirst);
    position.id.step = steps;
    position.reading = readingAfter(*start_, steps);
    position.untilNextStep = stepStartMicroseconds(steps + 1) - sinceFirst;
    position.stepBegan = stepStartMicroseconds(steps);
    return position;
  }
  const int64_t steps = stepsIn(local.sinceMidnight);
  position.id = {local.date, steps};
  position.reading = readingFromMidnight(local.date, local.sinceMidnight);
  // The last step of a day is cut short by midnight.
  position.untilNextStep =
      std::min(stepStartMicroseconds(steps + 1), microsecondsPerDay) - local.sinceMidnight;
  const int64_t intoStep = local.sinceMidnight - stepStartMicroseconds(steps);
  position.stepBegan = std::max<int64_t>(0, sinceFirst - intoStep);
  return position;
}

StepPosition StepClock::after(const StepId& id) const {
  if (start_) {
    const int64_t steps = id.step + 1;
    return position({}, stepStartMicroseconds(steps));
  }
  const int64_t start = stepStartMicroseconds(id.step + 1);
  if (start >= microsecondsPerDay) return position({addDays(id.date, 1), 0}, 0);
  return position({id.date, start}, 0);
}

StepPosition nextStepToRead(const StepClock& clock, const StepPosition& seen,
                            const StepPosition& now) {
  if (!isBefore(seen.id, now.id)) return now;
  const StepPosition next = clock.after(seen.id);
  return next.id == now.id ? now : next;
}

}  // namespace dc

#pragma once
#include <optional>

#include "hosts/shared/local_clock.h"
#include "platform/clock_steps.h"

namespace dc {

// Which clock step the clock stands in. With the system clock the steps count
// from each local midnight, so the date belongs to it; from a given first
// reading they count on from there and the date stays unset.
struct StepId {
  CivilDate date{0, 0, 0};
  int64_t step = 0;
};
bool operator==(const StepId& a, const StepId& b);
bool isBefore(const StepId& a, const StepId& b);

// Where the clock stands: its step, the reading in it, and the times around.
struct StepPosition {
  StepId id;
  LocalTime reading;
  int64_t untilNextStep = 0;  // microseconds
  int64_t stepBegan = 0;      // microseconds after the first reading, never negative
  int64_t sinceFirst = 0;     // microseconds after the first reading, now
};

// Real time in the steps of the PC clock: from the local date and time of
// day, or from a first reading onwards at the pace of a steady clock.
class StepClock {
 public:
  explicit StepClock(std::optional<LocalTime> start) : start_(start) {}

  // Where the clock stands at this moment: the local one, or `sinceFirst`
  // microseconds of the steady clock after the first reading.
  StepPosition position(const LocalMoment& local, int64_t sinceFirst) const;
  // True when the steps count from a given first reading, and the local
  // time of day means nothing to position().
  bool countsFromFirstReading() const { return start_.has_value(); }
  // The step after `id`, as the clock reaches it.
  StepPosition after(const StepId& id) const;

 private:
  std::optional<LocalTime> start_;
};

// The step a program that has read every step up to `seen` reads next when
// the clock stands at `now`: the one after `seen` while it lags behind, so
// that no step is skipped however long the program was kept from running;
// `now` itself when that is the next one or the clock went back.
StepPosition nextStepToRead(const StepClock& clock, const StepPosition& seen,
                            const StepPosition& now);

}  // namespace dc

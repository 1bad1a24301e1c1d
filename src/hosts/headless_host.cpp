#include "hosts/headless_host.h"

#include "hosts/local_clock.h"

namespace dc {

HeadlessHost::HeadlessHost(Script script, std::optional<LocalTime> start, std::ostream& textOut,
                           std::ostream& errorOut)
    : start_(start ? *start : realClockReading()),
      player_(std::move(script), textOut, errorOut) {}

void HeadlessHost::attach(Screen& screen, KeyboardBuffer& keyboard) {
  screen_ = &screen;
  keyboard_ = &keyboard;
  player_.reach(stepStartMicroseconds(steps_), *screen_, *keyboard_);  // events at time 0
}

LocalTime HeadlessHost::now() { return readingAfter(start_, steps_); }

void HeadlessHost::idle() {
  ++steps_;
  player_.reach(stepStartMicroseconds(steps_), *screen_, *keyboard_);
}

bool HeadlessHost::endRequested() const { return player_.endReached() || player_.finished(); }

}  // namespace dc

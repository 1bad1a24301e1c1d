#include "hosts/headless/headless_host.h"

#include "hosts/shared/local_clock.h"

namespace dc {

HeadlessHost::HeadlessHost(RunOptions run, std::ostream& textOut, std::ostream& errorOut)
    : start_(run.clockStart ? *run.clockStart : realClockReading()),
      player_(std::move(run.script), textOut, errorOut) {
  player_.stopReadingWhen(std::move(run.stopRequested));
}

void HeadlessHost::start(const Screen& screen, KeyboardBuffer& keyboard) {
  player_.reach(stepStartMicroseconds(steps_), screen, keyboard);
}

// The clock is read several times in each step; the date arithmetic is done
// once per step.
LocalTime HeadlessHost::now(const Screen&, KeyboardBuffer&) {
  if (readingStep_ != steps_) {
    reading_ = readingAfter(start_, steps_);
    readingStep_ = steps_;
  }
  return reading_;
}

void HeadlessHost::idle(Screen& screen, KeyboardBuffer& keyboard) {
  ++steps_;
  player_.reach(stepStartMicroseconds(steps_), screen, keyboard);
}

bool HeadlessHost::endRequested() const {
  return StopRequests::requested() || player_.endReached() || player_.finished();
}

RunStats HeadlessHost::stats(int64_t ticks) const {
  RunStats stats;
  stats.add("ticks", ticks);
  stats.add("steps_seen", steps_);
  return stats;
}

}  // namespace dc

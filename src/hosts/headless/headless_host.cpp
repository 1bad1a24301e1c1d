#include "hosts/headless/headless_host.h"

#include "hosts/shared/local_clock.h"

namespace dc {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void noteStopSignal(int signal) { stopSignal = signal; }

// A stop signal (SIGHUP too: the terminal or SSH session has gone) ends the
// run the way the quit key does, so files are closed and the exit status is
// 0. A signal ignored when we started (a background job's SIGINT, nohup's
// SIGHUP) stays ignored. Calls are not restarted after it, so that it also
// ends a wait in one: a write to a pipe nobody reads, a script line to come.
void catchStopSignal(int signal, struct sigaction& previous) {
  ::sigaction(signal, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

HeadlessHost::HeadlessHost(Script script, std::optional<LocalTime> start, std::ostream& textOut,
                           std::ostream& errorOut)
    : start_(start ? *start : realClockReading()), player_(std::move(script), textOut, errorOut) {
  stopSignal = 0;
  catchStopSignal(SIGINT, previousInterrupt_);
  catchStopSignal(SIGTERM, previousTerminate_);
  catchStopSignal(SIGHUP, previousHangUp_);
  player_.stopWaitingWhen([] { return stopSignal != 0; });
}

HeadlessHost::~HeadlessHost() {
  ::sigaction(SIGINT, &previousInterrupt_, nullptr);
  ::sigaction(SIGTERM, &previousTerminate_, nullptr);
  ::sigaction(SIGHUP, &previousHangUp_, nullptr);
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
  return stopSignal != 0 || player_.endReached() || player_.finished();
}

RunFigures HeadlessHost::figures(int64_t ticks) const {
  RunFigures figures;
  figures.add("ticks", ticks);
  figures.add("steps_seen", steps_);
  return figures;
}

}  // namespace dc

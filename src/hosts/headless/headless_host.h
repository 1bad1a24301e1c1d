#pragma once
#include <iosfwd>

#include "hosts/shared/bell_console.h"
#include "hosts/shared/run_options.h"
#include "hosts/shared/run_report.h"
#include "hosts/shared/script.h"
#include "hosts/system/stop_requests.h"
#include "platform/host.h"

namespace dc {

// A complete machine without a window: a virtual clock that moves one clock
// step each time the program idles, and a script of timed events. Runs are
// exact and repeatable, and an hour of clock time passes in a fraction of a
// second. The run ends when the script's last event has taken effect, or
// at the next clock reading after a stop request (SIGINT, SIGTERM, SIGHUP,
// or Ctrl+C on Windows).
class HeadlessHost final : public Host, public Bell, public RunReport {
 public:
  // The first reading is `run.clockStart`, without one the real clock's
  // reading now; the clock is virtual, so `run.launchedAt` counts for nothing.
  HeadlessHost(RunOptions run, std::ostream& textOut, std::ostream& errorOut);
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // Plays the script's events at time 0.
  void start(const Screen& screen, KeyboardBuffer& keyboard) override;
  // The reading of the virtual clock; it moves only in idle().
  LocalTime now(const Screen& screen, KeyboardBuffer& keyboard) override;
  // Moves the clock one step on and plays the events due by its start.
  void idle(Screen& screen, KeyboardBuffer& keyboard) override;
  // Keys come from the script only, in idle().
  void pollInput(KeyboardBuffer&) override {}
  bool endRequested() const override;
  // Nobody sees the screen: screenshots and text dumps read it when due.
  void present(Screen&) override {}

  // Counts the ring for the text dumps; nobody hears it.
  void ring() override { player_.countBeep(); }

  // Clock steps since the first reading.
  int64_t steps() const { return steps_; }
  RunStats stats(int64_t ticks) const override;
  const ScriptOutcome& outcome() const override { return player_.outcome(); }

 private:
  StopRequests stopRequests_;  // first, so that the script may be stopped
  LocalTime start_;
  int64_t steps_ = 0;
  LocalTime reading_;  // the reading of step readingStep_
  int64_t readingStep_ = -1;
  ScriptPlayer player_;
};

}  // namespace dc

#pragma once
#include <csignal>

namespace dc {

// The stop signals (SIGINT, SIGTERM, and SIGHUP: the terminal or SSH session
// has gone) caught for as long as this lives, so that they end the run the
// way the quit key does: files closed, exit status 0. A stop signal ignored
// when we started (a background job's SIGINT, nohup's SIGHUP) stays ignored.
// Calls are not restarted after one, so that it also ends a wait in one: a
// write to a pipe or terminal nobody reads, a script line to come. One at a
// time; the handling before it comes back when it goes.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The stop signal received, 0 while none has come.
  static int received();
  // Readable from the first stop signal on, for a poll() that must end on
  // one even when it came just before the poll began; -1 if there is none.
  static int wakeFd();

 private:
  struct sigaction previous_[3]{};
};

// Until the process ends, `lastWord` runs before any signal whose default
// ends the process (the stop signals aside: a StopSignals handles them) and
// the signal then ends it as it would have without us. `lastWord` may make
// only async-signal-safe calls. A signal ignored when this is called stays
// ignored. Undone by endLastWord().
void giveLastWordOnEndingSignals(void (*lastWord)());
void endLastWord();

}  // namespace dc

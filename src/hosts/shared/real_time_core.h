#pragma once
#include <cstdint>
#include <iosfwd>

#include "hosts/shared/real_clock.h"
#include "hosts/shared/run_options.h"
#include "hosts/shared/run_stats.h"
#include "hosts/shared/script.h"
#include "platform/clock_steps.h"

namespace dc {

class Screen;
class KeyboardBuffer;

// The part of every host in real time that is not about its platform: the
// clock, the step the program last read, the script played step by step, the
// end of the run and how well it kept time. A host adds how it shows the
// screen and how it waits for its input.
class RealTimeCore {
 public:
  RealTimeCore(RunOptions options, std::ostream& textOut, std::ostream& errorOut);

  // The reading of the current clock step. The first call fixes the moment
  // the clock (and the script's time) counts from; the first reading in a
  // step notes it and plays the script's events due by its start.
  LocalTime now(const Screen& screen, KeyboardBuffer& keyboard);

  // The wait of a host's idle(): until the next clock step begins (noted as
  // in now()), the run is to end, or the host's input asks the program to
  // look. `waitForInput(milliseconds)` waits at most that long for the
  // host's events and handles them; true when the program should see them
  // at once.
  template <typename WaitForInput>
  void waitForStep(const Screen& screen, KeyboardBuffer& keyboard, WaitForInput&& waitForInput) {
    for (;;) {
      const StepPosition position = clock_.position();
      if (!(position.id == lastStep_)) {
        reach(position, screen, keyboard);
        return;
      }
      if (ending_) return;
      if (waitForInput(millisecondsToNextStep(position))) return;
    }
  }

  // The run ends at the program's next look: the window was closed, a stop
  // signal came, the terminal hung up.
  void end() { ending_ = true; }
  bool ending() const { return ending_; }

  // An output the user asked for (a PrintScreen) could not be written: the
  // run ends with the status that says so.
  void noteOutputFailed() { script_.noteOutputFailed(); }
  // One ring of the bell, counted for the text dumps.
  void countBeep() { script_.countBeep(); }
  // The first frame is on the display.
  void noteFirstFrame();
  const ScriptOutcome& outcome() const { return script_.outcome(); }

  // The steps the program read.
  void addStepsSeen(RunStats& stats) const;
  // How well the run kept time: the steps that passed unread, the latest
  // first reading of a step after it began, the run's length.
  void addTiming(RunStats& stats) const;
  // From the launch to the first frame.
  void addFirstFrame(RunStats& stats) const;
  // A window's record: the first frame, the ticks run, the steps read and
  // how well they were kept.
  RunStats windowStats(int64_t ticks) const;

 private:
  void reach(const StepPosition& position, const Screen& screen, KeyboardBuffer& keyboard);

  RealClock clock_;
  ScriptPlayer script_;
  StepId lastStep_ = noStep;  // the step whose script events have been played
  bool ending_ = false;
  int64_t launchedAt_;
  int64_t firstFrameMicroseconds_ = -1;
  int64_t stepsSeen_ = 0;
  int64_t stepsSkipped_ = 0;
  int64_t maxLatenessMicroseconds_ = 0;
  int64_t runMicroseconds_ = 0;
};

}  // namespace dc

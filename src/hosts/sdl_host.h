#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "hosts/bell_console.h"
#include "hosts/script.h"
#include "platform/clock_steps.h"
#include "platform/host.h"

namespace dc {

struct SdlHostOptions {
  // Window size as a whole multiple of 640 x 480; 0 takes the largest that
  // fits the display.
  int scale = 0;
  // Start in desktop full screen.
  bool fullscreen = false;
  // The first clock reading (--clock); without it the clock is the system's
  // local time.
  std::optional<LocalTime> clockStart;
  // When the process started, for the time to the first frame.
  std::chrono::steady_clock::time_point launchedAt = std::chrono::steady_clock::now();
  // Timed events in real seconds after the first reading; the run goes on
  // after the last one. Text dumps go to standard output.
  Script script;
  // Whether the desktop's screen saver and display power saving may start:
  // without a choice they may in a window and are held off in full screen,
  // as a wall display wants.
  std::optional<bool> screenSaver;
};

// How well the window kept time, for benchmarks.
struct SdlHostTiming {
  int64_t firstFrameMicroseconds = -1;  // from the launch to the first frame
  int64_t stepsSeen = 0;                // clock steps the program read
  int64_t stepsSkipped = 0;             // clock steps that passed unread
  int64_t maxLatenessMicroseconds = 0;  // the latest first reading of a step after it began
  int64_t runMicroseconds = 0;          // from the first reading to the last step
};

// The machine in a real window and in real time. It shows only the rows of
// the screen that changed, straight into the window's own surface, and
// sleeps between clock steps, so a running clock costs almost nothing.
//
// The window keeps the picture's 4:3 in whole multiples between black bars.
// Alt+Enter and F11 switch full screen, where the pointer hides after two
// seconds without moving; PrintScreen writes the screen as a PNG into the
// current directory. None of those keys reaches the program.
class SdlHost final : public Host, public Bell {
 public:
  // Opens the window. Returns null when no window can be opened, with the
  // reason in `error`; nothing is left open then.
  static std::unique_ptr<SdlHost> open(const SdlHostOptions& options, std::string& error);

  // Leaves full screen, closes the window and shuts SDL down.
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Nothing: the window's clock starts at the first reading.
  void start(const Screen& screen, KeyboardBuffer& keyboard) override;
  // The reading of the current clock step. The first call fixes the moment
  // the clock (and a script's time) counts from. The first reading in a step
  // notes the step for timing() and plays the script's events due by then.
  LocalTime now(const Screen& screen, KeyboardBuffer& keyboard) override;
  // Shows what changed, then sleeps until the next clock step begins or a key
  // arrives or the window is closed, whichever comes first.
  void idle(Screen& screen, KeyboardBuffer& keyboard) override;
  // Moves keys that have arrived into the keyboard buffer; never waits.
  void pollInput(KeyboardBuffer& keyboard) override;
  // True once the window was closed or the process was told to stop.
  bool endRequested() const override;
  // Shows the rows that changed at once.
  void present(Screen& screen) override;

  // Plays the bell's tone, on a thread of its own; counted for text dumps.
  void ring() override;

  SdlHostTiming timing() const;

 private:
  struct Impl;
  explicit SdlHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dc

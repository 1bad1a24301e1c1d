#pragma once
#include <memory>
#include <optional>
#include <string>

#include "hosts/shared/bell_console.h"
#include "hosts/shared/desktop_window.h"
#include "hosts/shared/real_time_core.h"
#include "hosts/shared/run_report.h"
#include "platform/clock_steps.h"
#include "platform/host.h"

namespace dc {

// The machine in a real window and in real time. It shows only the rows of
// the screen that changed, straight into the window's own surface, and
// sleeps between clock steps, so a running clock costs almost nothing.
//
// The window keeps the picture's 4:3 in whole multiples between black bars.
// Alt+Enter and F11 switch full screen, where the pointer hides after two
// seconds without moving; PrintScreen writes the screen as a PNG into the
// pictures folder, looked up as it is pressed, and says where in the title.
// None of those keys reaches the program.
class WindowHost final : public Host, public Bell, public RunReport {
 public:
  // Opens the window. Returns null when no window can be opened, with the
  // reason in `error`; nothing is left open then.
  static std::unique_ptr<WindowHost> open(DesktopWindowOptions options, std::string& error);

  // Leaves full screen, closes the window and shuts SDL down.
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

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

  // The steps read, how well they were kept and the time to the first frame.
  RunStats stats(int64_t ticks) const override;
  const ScriptOutcome& outcome() const override;

 private:
  struct Impl;
  explicit WindowHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dc

#pragma once
#include <memory>
#include <optional>
#include <string>

#include "hosts/shared/bell_console.h"
#include "hosts/shared/desktop_window.h"
#include "hosts/shared/real_time_core.h"
#include "hosts/shared/run_report.h"
#include "platform/host.h"

namespace dc {

// The machine in a Win32 window, drawn through GDI, in real time. The
// picture is a DIB of the 16 colours; only the rows that changed are drawn,
// in whole multiples between black bars, and the window sleeps between
// clock steps, so a running clock costs almost nothing.
//
// Alt+Enter and F11 switch a border-less full screen over the monitor the
// window is on, where the pointer hides after two seconds without moving;
// Alt+F4 and the close box end the run as Q does. None of those keys
// reaches the program.
class WindowsHost final : public Host, public Bell, public RunReport {
 public:
  // Opens the window. Null when no window can be opened, with the reason in
  // `error`; nothing is left open then.
  static std::unique_ptr<WindowsHost> open(DesktopWindowOptions options, std::string& error);

  // Gives the display its power saving back and closes the window.
  ~WindowsHost() override;
  WindowsHost(const WindowsHost&) = delete;
  WindowsHost& operator=(const WindowsHost&) = delete;

  // Nothing: the window's clock starts at the first reading.
  void start(const Screen& screen, KeyboardBuffer& keyboard) override;
  LocalTime now(const Screen& screen, KeyboardBuffer& keyboard) override;
  // Shows what changed, then sleeps until the next clock step begins or a key
  // arrives or the window is closed, whichever comes first.
  void idle(Screen& screen, KeyboardBuffer& keyboard) override;
  // Moves keys that have arrived into the keyboard buffer; never waits.
  void pollInput(KeyboardBuffer& keyboard) override;
  // True once the window was closed or the console asked the run to stop.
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
  explicit WindowsHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dc

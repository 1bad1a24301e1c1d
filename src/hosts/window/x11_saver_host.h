#pragma once
#include <memory>
#include <optional>
#include <string>

#include "hosts/shared/bell_console.h"
#include "hosts/shared/desktop_window.h"
#include "hosts/shared/real_time_core.h"
#include "hosts/shared/run_report.h"
#include "hosts/shared/run_stats.h"
#include "platform/host.h"

namespace dc {

// The window an XScreenSaver hack draws into.
struct SaverWindowOptions {
  RunOptions run;
  // The window to draw into (a settings dialog's preview); none for the
  // screen: the window the daemon names in XSCREENSAVER_WINDOW, else the
  // root window.
  std::optional<unsigned long> windowId;
};

// The clock as an XScreenSaver hack: it draws into a window another program
// owns, through Xlib alone (loaded when it opens), as the window host draws
// into its own: the rows that changed, between clock steps, in whole
// multiples on a screen and in the preview fit in a settings dialog's
// preview. It asks the window for its size and its exposures only: the
// input on it is the daemon's, which ends the hack with a stop signal, and
// asking for the pointer's buttons on a window another program asked them
// for is refused. Its bell is silent.
class X11SaverHost final : public Host, public Bell, public RunReport {
 public:
  // Nothing, with the reason in `error`, when there is no display or no
  // such window.
  static std::unique_ptr<X11SaverHost> open(SaverWindowOptions options, std::string& error);

  ~X11SaverHost() override;
  X11SaverHost(const X11SaverHost&) = delete;
  X11SaverHost& operator=(const X11SaverHost&) = delete;

  void start(const Screen& screen, KeyboardBuffer& keyboard) override;
  LocalTime now(const Screen& screen, KeyboardBuffer& keyboard) override;
  // Shows what changed, then sleeps until the next clock step, a stop signal
  // or the window's going.
  void idle(Screen& screen, KeyboardBuffer& keyboard) override;
  void pollInput(KeyboardBuffer& keyboard) override;
  bool endRequested() const override;
  void present(Screen& screen) override;
  // Counted for text dumps; nothing is heard.
  void ring() override;

  RunStats stats(int64_t ticks) const override;
  const ScriptOutcome& outcome() const override;

 private:
  struct Impl;
  explicit X11SaverHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dc

#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/browser_keys.h"
#include "hosts/step_clock.h"
#include "platform/host.h"
#include "platform/screen.h"

namespace dc {

// The machine in a web page: the screen on a canvas, keys from the page's
// keydown events, the clock from the browser's local time. The program runs
// as it does on the PC, in one loop that never returns to the browser; each
// idle() suspends it (Asyncify) until the next clock step or a key, so a
// running clock costs the page almost nothing. A page the browser runs seldom
// (a hidden tab) is caught up step by step when it runs again: the program
// reads every step, as it does in a window that nobody looks at.
class BrowserHost final : public Host {
 public:
  // `start` is the first reading (clock= in the address); without one the
  // browser's local date and time of day.
  explicit BrowserHost(std::optional<LocalTime> start);
  ~BrowserHost() override;
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  void attach(Screen& screen, KeyboardBuffer& keyboard) override;
  // The reading of the step the program stands in.
  LocalTime now() override;
  // Shows what changed, then moves the program on to the next clock step:
  // at once while it lags behind the clock, else when that step begins or
  // a key arrives, whichever is first.
  void idle() override;
  void pollInput() override;
  // A page is never asked to end: closing it ends everything at once.
  bool endRequested() const override { return false; }
  // Shows the rows and columns that changed on the canvas.
  void present() override;

  // Console text, shown on the canvas in place of the screen from then on,
  // as the PC shows the console once the program has left its display.
  void writeConsole(std::string_view text);
  // Waits, without a clock, for a key or a click on the page.
  void waitForKeyOrClick();

  // From the page. The key text the press gave the program, "" for none.
  std::string keyDown(const BrowserKey& press);
  void clicked();

 private:
  // Sends what changed of `screen` since the canvas last showed it; all of it
  // when `whole`.
  void show(Screen& screen, bool whole);
  void wait(int64_t microseconds);

  StepClock clock_;
  std::optional<int64_t> firstReading_;  // steady microseconds
  StepPosition seen_;                    // the step the program stands in
  Screen* screen_ = nullptr;
  KeyboardBuffer* keyboard_ = nullptr;
  std::deque<std::string> keys_;  // struck, not yet in the keyboard buffer
  bool clickedSinceWait_ = false;
  // The console, once something is written to it.
  std::optional<Screen> console_;
  // What the canvas shows, as colour indices and as its RGBA pixels.
  std::array<std::array<uint8_t, screenWidth>, screenHeight> shown_{};
  std::array<uint32_t, screenWidth * screenHeight> canvas_{};
  bool firstShow_ = true;
  int64_t lastTurn_ = 0;  // steady microseconds when the page last had a turn
};

}  // namespace dc

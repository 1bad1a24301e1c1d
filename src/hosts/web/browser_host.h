#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/shared/picture_diff.h"
#include "hosts/shared/step_clock.h"
#include "hosts/web/browser_keys.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/screen.h"

namespace dc {

// The machine in a web page: the screen on a canvas, keys from the page's
// keydown events, the clock from the browser's local time, and the console
// on the canvas too. The program runs as it does on the PC, in one loop that
// never returns to the browser; each idle() suspends it (Asyncify) until the
// next clock step or a key, so a running clock costs the page almost
// nothing. A page the browser runs seldom (a hidden tab) is caught up step
// by step when it runs again: the program reads every step, as it does in a
// window that nobody looks at.
class BrowserHost final : public Host, public Console {
 public:
  // `start` is the first reading (clock= in the address); without one the
  // browser's local date and time of day.
  explicit BrowserHost(std::optional<LocalTime> start);
  ~BrowserHost() override;
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  void start(const Screen& screen, KeyboardBuffer& keyboard) override;
  // The reading of the step the program stands in; a pure read.
  LocalTime now(const Screen& screen, KeyboardBuffer& keyboard) override;
  // Shows what changed, then moves the program on to the next clock step:
  // at once while it lags behind the clock, else when that step begins, or
  // sooner when a key arrives.
  void idle(Screen& screen, KeyboardBuffer& keyboard) override;
  void pollInput(KeyboardBuffer& keyboard) override;
  // A page is never asked to end: closing it ends everything at once.
  bool endRequested() const override { return false; }
  // Shows the rows and columns that changed on the canvas.
  void present(Screen& screen) override;
  // Tells the page, which shows buttons for those keys on a touch screen.
  void accepting(KeysAccepted what) override;

  // The console is the canvas too: once written to, it shows in place of
  // the screen, as the PC shows it once the program has left its display.
  // Someone reads it, so the fatal report waits for a key, which comes
  // through the page's keys.
  bool isTerminal() override { return true; }
  void write(std::string_view text) override;
  // A short tone, once the page may play sound (after the first key or click).
  void bell() override;
  void beginKeyWait() override {}
  void discardKeys() override {}
  bool takeKey() override { return false; }
  void endKeyWait() override {}

  // Waits, without a clock, for a key or a click on the page.
  void waitForKeyOrClick();

  // From the page. The key text the press gave the program, "" for none.
  std::string keyDown(const BrowserKey& press);
  void clicked();
  // What the canvas shows, as text rows one under the other, the glyphs
  // drawn as pictures off the text grid (the chart's axis numbers) with them.
  std::string screenText() const;

 private:
  // Sends what changed of `screen` since the canvas last showed it; all of it
  // when `whole`.
  void show(Screen& screen, bool whole);
  // Converts the block of what the canvas shows through the palette and
  // puts it on the canvas, a band of rows at a time.
  void send(int top, int bottom, int left, int right);
  void wait(int64_t microseconds);
  StepPosition positionNow() const;

  StepClock clock_;
  int64_t firstReading_;          // steady microseconds
  StepPosition seen_;             // the step the program stands in
  std::deque<std::string> keys_;  // struck, not yet in the keyboard buffer
  // Keys struck so far, and how many of them an idle() has returned for: a
  // key ends one idle() early, after which the next one waits for the step
  // as usual, whether or not the program has read the key.
  uint64_t keysStruck_ = 0;
  uint64_t keysSeenByIdle_ = 0;
  std::optional<KeysAccepted> accepted_;
  // The screen the canvas last showed: the program's while it runs, then the
  // console, written to as the program ends and before the page next runs.
  const Screen* lastPresented_ = nullptr;
  bool clickedSinceWait_ = false;
  // The console, once something is written to it.
  std::optional<Screen> console_;
  // What the canvas shows, and a band of it in RGBA on its way there.
  ShownScreen shown_;
  std::array<uint32_t, screenWidth * 32> rgba_{};
  bool firstShow_ = true;
  int64_t lastTurn_ = 0;  // steady microseconds when the page last had a turn
};

}  // namespace dc

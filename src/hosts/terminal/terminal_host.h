#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/shared/real_time_core.h"
#include "hosts/shared/run_report.h"
#include "platform/clock_steps.h"
#include "platform/console.h"
#include "platform/host.h"

namespace dc {

// The machine in a text terminal, in real time: the screen read as its 80 by
// 30 text cells (characters where a cell shows one, coloured quarter blocks
// elsewhere), or, where the terminal shows sixel or kitty images and has
// room, as its pixels at a whole multiple; in the middle of a larger
// terminal, keys from the terminal's input; Ctrl+C ends the run (but in a
// typed entry), Ctrl+Z suspends it and Ctrl+L draws everything again. It
// sends only the cells or pieces that changed, never waits on a terminal
// that reads slowly, and sleeps between clock steps until the next step or
// a key.
// It is also the console: the fatal report goes to the terminal after the
// clock's screen has been left, so it stays readable afterwards.
class TerminalHost final : public Host, public Console, public RunReport {
 public:
  // Takes over the terminal on standard input and output, shown as the
  // locale, TERM, COLORTERM, NO_COLOR and terminfo say it takes, or in the
  // colours named ("none", "16", "256", "truecolor"); as an image where the
  // terminal answers that it shows sixel or kitty graphics, or as the
  // picture named ("cells", "sixel", "kitty", "auto"). Nothing, with the
  // reason in `error`, when they are not a terminal.
  static std::unique_ptr<TerminalHost> open(RunOptions options,
                                            const std::optional<std::string>& colours,
                                            const std::optional<std::string>& picture,
                                            std::string& error);
  // True when standard input and output are a terminal the clock could run in.
  static bool available();
  // Gives the terminal back as it was.
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void start(const Screen& screen, KeyboardBuffer& keyboard) override;
  // The reading of the current clock step; the first call fixes the moment
  // the clock (and a script's time) counts from.
  LocalTime now(const Screen& screen, KeyboardBuffer& keyboard) override;
  // Sends what changed, then sleeps until the next clock step begins, a key
  // arrives, the terminal is resized or a stop signal comes.
  void idle(Screen& screen, KeyboardBuffer& keyboard) override;
  void pollInput(KeyboardBuffer& keyboard) override;
  // True after Q's end of a script, Ctrl+C outside a typed entry, a stop
  // signal (SIGINT, SIGTERM, SIGHUP) or the terminal hanging up.
  bool endRequested() const override;
  void present(Screen& screen) override;

  bool isTerminal() override { return true; }
  // Leaves the clock's screen, for good, and writes the text.
  void write(std::string_view text) override;
  void bell() override;
  // Keys of the wait after a report come in through the keyboard buffer.
  void beginKeyWait() override {}
  void discardKeys() override {}
  bool takeKey() override { return false; }
  void endKeyWait() override {}

  // The steps read and what the terminal was sent.
  RunStats stats(int64_t ticks) const override;
  const ScriptOutcome& outcome() const override;

 private:
  struct Impl;
  explicit TerminalHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dc

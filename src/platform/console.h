#pragma once
#include <memory>
#include <string_view>

namespace dc {

// The process's own console: standard output for the fatal report, the
// terminal (when there is one) for the bell and the last key.

// True when standard output goes to a terminal rather than a file or pipe.
bool consoleIsTerminal();
// Writes straight to standard output, in order with everything else there.
void writeConsole(std::string_view text);
// The bell, on whichever of standard output and standard error is a
// terminal; nothing when neither is, so a log never fills with bells.
void ringBell();

// Single keys from a terminal on standard input, unechoed, while it lives;
// the terminal's settings come back when it goes. Without a terminal on
// standard input it never has a key.
class TerminalKeys {
 public:
  TerminalKeys();
  ~TerminalKeys();
  TerminalKeys(const TerminalKeys&) = delete;
  TerminalKeys& operator=(const TerminalKeys&) = delete;

  // Drops whatever was typed so far.
  void discard();
  // Takes one key if one has been typed; never waits.
  bool takeKey();

 private:
  bool active_ = false;
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace dc

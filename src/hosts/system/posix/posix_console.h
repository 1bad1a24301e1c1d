#pragma once
#include <termios.h>

#include <optional>

#include "platform/console.h"

namespace dc {

// The console on a POSIX system: standard output for the report, the bell on
// whichever of standard output and standard error is a terminal, and the key
// wait on a terminal on standard input, put in non-canonical mode without
// echo for it.
class PosixConsole final : public Console {
 public:
  PosixConsole() = default;
  // A key wait still running gives the terminal its settings back.
  ~PosixConsole() override { endKeyWait(); }
  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;

  bool isTerminal() override;
  void write(std::string_view text) override;
  void bell() override;
  void beginKeyWait() override;
  void discardKeys() override;
  bool takeKey() override;
  void endKeyWait() override;

 private:
  bool active_ = false;                   // keys are being taken
  std::optional<termios> savedSettings_;  // the terminal's own, while a wait runs
};

}  // namespace dc

#pragma once
#include <windows.h>

#include <string>

#include "platform/console.h"

namespace dc {

// The console on Windows: the one the program was started from (cmd,
// PowerShell) or what its output was redirected to. Started from the Start
// menu or Explorer it has none: what would have gone to the console (the
// report of an error no trap took) is shown in a message box as the program
// ends, so that it is never lost.
class WindowsConsole final : public Console {
 public:
  WindowsConsole() = default;
  // A key wait still running gives the console its mode back; what had no
  // console to go to is shown.
  ~WindowsConsole() override;
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  bool isTerminal() override;
  void write(std::string_view text) override;
  void bell() override;
  void beginKeyWait() override;
  void discardKeys() override;
  bool takeKey() override;
  void endKeyWait() override;

 private:
  bool active_ = false;  // keys are being taken
  DWORD savedMode_ = 0;  // the console input's own, while a wait runs
  std::string unshown_;  // written while there was nowhere to write it
};

}  // namespace dc

#pragma once
#include <string_view>

#include "platform/console.h"

namespace dc {

// What a host makes of the console's bell: a window plays a tone, a
// headless run counts it.
class Bell {
 public:
  virtual ~Bell() = default;
  // Never waits and never fails where the program can see it.
  virtual void ring() = 0;
};

// The process's console with its bell taken over by a host: a person at a
// window has no terminal to hear it from.
class BellConsole final : public Console {
 public:
  BellConsole(Console& console, Bell& bell) : console_(console), bell_(bell) {}

  bool isTerminal() override { return console_.isTerminal(); }
  void write(std::string_view text) override { console_.write(text); }
  void bell() override { bell_.ring(); }
  void beginKeyWait() override { console_.beginKeyWait(); }
  void discardKeys() override { console_.discardKeys(); }
  bool takeKey() override { return console_.takeKey(); }
  void endKeyWait() override { console_.endKeyWait(); }

 private:
  Console& console_;
  Bell& bell_;
};

}  // namespace dc

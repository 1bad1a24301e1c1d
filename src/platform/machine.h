#pragma once
#include "platform/error_trap.h"
#include "platform/file_channels.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/screen.h"

namespace dc {

// The machine the program's routines run on: its screen, keyboard buffer,
// random generator, file channels and error trap, and the host behind them.
struct Machine {
  explicit Machine(Host& host) : host(host) { host.attach(screen, keyboard); }
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host& host;
  Screen screen;
  KeyboardBuffer keyboard;
  RandomGenerator random;
  // Ticks of the clock loop so far, for the timing report of benchmarks.
  int64_t ticks = 0;
  FileChannels channels;
  ErrorTrap trap;

  // One pause of a busy wait; unwinds with EndProgram when the host asks.
  void idle();
  // Unwinds with EndProgram when the host asks the program to end.
  void checkEnd() const;
};

}  // namespace dc

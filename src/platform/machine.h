#pragma once
#include "platform/console.h"
#include "platform/error_trap.h"
#include "platform/file_channels.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/screen.h"

namespace dc {

class FileSystem;

// The machine the program's routines run on: its screen, keyboard buffer,
// random generator, file channels and error trap, and the host, console and
// file system behind them.
struct Machine {
  Machine(Host& host, Console& console, FileSystem& files)
      : host(host), console(console), channels(files) {
    host.start(screen, keyboard);
    channels.pauseDuringRead = [this] {
      this->host.pollInput(keyboard);
      checkEnd();
    };
  }
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host& host;
  Console& console;
  Screen screen;
  KeyboardBuffer keyboard;
  RandomGenerator random;
  FileChannels channels;
  ErrorTrap trap;

  // The current clock step's reading; unwinds with EndProgram when the host
  // asks.
  LocalTime now();
  // One pause of a busy wait; unwinds with EndProgram when the host asks.
  void idle();
  // Unwinds with EndProgram when the host asks the program to end.
  void checkEnd() const;
};

}  // namespace dc

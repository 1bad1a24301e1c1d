#pragma once
#include "platform/clock_steps.h"

namespace dc {

class Screen;
class KeyboardBuffer;

// Where the machine meets the world: a window in real time, or no window and
// a virtual clock. The machine calls these from its one thread only.
class Host {
 public:
  virtual ~Host() = default;

  // Connects the host to the screen it shows and the keyboard buffer it
  // fills. Called once, before any other method.
  virtual void attach(Screen& screen, KeyboardBuffer& keyboard) = 0;

  // The local date and time of day of the current clock step. Readings change
  // only from one whole step to the next.
  virtual LocalTime now() = 0;

  // Called by every busy wait between two clock readings. Shows what changed
  // on the screen and lets time pass, until the next clock step or the next
  // input at the latest.
  virtual void idle() = 0;

  // Moves input that has arrived into the keyboard buffer, without waiting.
  virtual void pollInput() = 0;

  // True once the program should end at the next opportunity: the window was
  // closed, the user interrupted it, or a script reached its end.
  virtual bool endRequested() const = 0;

  // Shows the screen at once, whatever the clock; used before a wait that
  // does not go through idle().
  virtual void present() = 0;
};

}  // namespace dc

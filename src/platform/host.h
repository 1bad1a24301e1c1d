#pragma once
#include "platform/clock_steps.h"

namespace dc {

class Screen;
class KeyboardBuffer;

// What the program takes from the keyboard where it waits for keys, for a
// host that offers those keys itself (buttons on a touch screen).
enum class KeysAccepted {
  Commands,     // the main screen: H, T and Q
  HelpChoice,   // the help screen: U, B or any other key
  AnyKey,       // a message that waits for any key
  NumberEntry,  // a typed number: digits, '.', 'E', '-', the editing keys, Enter
  TextEntry,    // a typed answer: letters, the editing keys, Enter
};

// Where the machine meets the world: a window in real time, or no window and
// a virtual clock. The machine calls these from its one thread only, with
// its own screen and keyboard buffer each time; a host keeps neither.
class Host {
 public:
  virtual ~Host() = default;

  // The machine is on, its screen blank and its keyboard buffer empty.
  // Called once, as the machine is made, before any other method: what the
  // host has for that first moment takes effect here (a script's events at
  // time 0 on a virtual clock).
  virtual void start(const Screen& screen, KeyboardBuffer& keyboard) = 0;

  // The local date and time of day of the current clock step. Readings change
  // only from one whole step to the next. Not a pure read on a clock that
  // runs by itself: the very first reading may fix the moment that clock
  // counts from, and the first reading in a new step is where the host may
  // learn that the step has begun, as idle() does. It then notes the step for
  // its run's stats, and a script's events due by the step's start take
  // effect before the reading is returned (keys into `keyboard`, text dumps
  // and screenshots of `screen`, the end of the run). Nothing else happens.
  virtual LocalTime now(const Screen& screen, KeyboardBuffer& keyboard) = 0;

  // Called by every busy wait between two clock readings. Shows what changed
  // on the screen and lets time pass, until the next clock step or the next
  // input at the latest; input that arrives goes into `keyboard`. A step
  // begun here is noted, and its script events take effect, as in now().
  virtual void idle(Screen& screen, KeyboardBuffer& keyboard) = 0;

  // Moves input that has arrived into the keyboard buffer, without waiting.
  virtual void pollInput(KeyboardBuffer& keyboard) = 0;

  // True once the program should end at the next opportunity: the window was
  // closed, the user interrupted it, or a script reached its end.
  virtual bool endRequested() const = 0;

  // Shows the screen at once, whatever the clock; used before a wait that
  // does not go through idle().
  virtual void present(Screen& screen) = 0;

  // Where the program is about to wait for keys: what it takes there, until
  // it says otherwise. Nothing changes for a host that shows no keys.
  virtual void accepting(KeysAccepted) {}
};

}  // namespace dc

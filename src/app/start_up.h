#pragma once
#include <cstdint>

#include "platform/error_trap.h"

namespace dc {

struct Machine;
struct Program;

// What a run leaves when it ends.
struct RunEnd {
  int64_t ticks = 0;  // ticks of the clock loop, for the --stats record
};

// The program's entry on a machine: selects the display, runs the start-up
// body and the screens, and returns when the program ends.
RunEnd startUp(Machine& machine);

// The start-up body: pictures, sprites, data, then the main screen. Entered
// again after a restart; never returns.
[[noreturn]] void loadAssetsAndData(Program& program);

// Closes the files and resets all program state for a fresh start-up body;
// what led here is not returned to (RestartProgram unwinds it).
void restartAll(Program& program);

// Stores the built-in figures and enters the main screen.
[[noreturn]] void applyDefaultFigures(Program& program);
inline constexpr TrapLabel applyDefaultFiguresLabel{"applyDefaultFigures"};

// The trap start-up arms before reading the data file: a missing file (53)
// continues at applyDefaultFigures, every other error with the next step.
void dataFileTrap(Machine& machine, int errorCode);

}  // namespace dc

#pragma once

namespace dc {

struct Program;

// Draws the main screen and runs the clock loop; never returns.
[[noreturn]] void mainScreen(Program& program);
// The loop of ticks and keys; never returns.
[[noreturn]] void clockLoop(Program& program);
// One tick of the clock loop: the next tick time, the debt and its two
// figures, the year marker and the parade's step.
void clockTick(Program& program);

}  // namespace dc

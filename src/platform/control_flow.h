#pragma once

namespace dc {

// The two ways the program unwinds to start-up, thrown from wherever it is.

// Start-up restores the display and ends the program with exit status 0: the
// quit key, a closed window, a script's end, a fatal error.
struct EndProgram {};

// Start-up resets every figure of the program and runs the start-up body
// again; the screens that led here are not returned to.
struct RestartProgram {};

}  // namespace dc

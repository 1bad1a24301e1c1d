#pragma once

namespace dc {

// Unwinds to start-up, which restores the display and ends the program with
// exit status 0: the quit key, a closed window, a script's end, a fatal error.
struct EndProgram {};

}  // namespace dc

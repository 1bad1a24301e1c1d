#pragma once

namespace dc {

// Unwinds to start-up, which resets every figure of the program and runs the
// start-up body again; the screens that led here are not returned to.
struct RestartProgram {};

}  // namespace dc

#pragma once

namespace dc {

struct Program;

// The help text in the lower part of the main screen; U opens the update
// dialog, B the background page and a restart, any other key returns.
void showHelpScreen(Program& program);

}  // namespace dc

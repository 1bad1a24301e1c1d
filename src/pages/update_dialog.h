#pragma once

namespace dc {

struct Program;

// Asks for the national debt, the deficit and the taxpayers, offers to save
// them, and evaluates the debt model afresh.
void runUpdateDialog(Program& program);

}  // namespace dc

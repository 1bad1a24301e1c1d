#pragma once

namespace dc {

struct Machine;

// The console report of an error no trap took: a line break, the message,
// " in line N of module DEBTCLOK at address SSSS:OOOO" and a line break, then
// the ending below. `place` identifies the failing step (the offset of the
// address); 0 when it is not known. Returns when the ending is done; the
// caller then ends the program.
void reportFatalError(Machine& machine, int errorNumber, int lineNumber, unsigned place = 0);

// Ctrl+C in line input: the keyboard buffer emptied, "*Break*" in place of
// the report, then the same ending.
void reportBreak(Machine& machine);

// The ending both share: every channel closed; when the console is a
// terminal, "Hit any key to return to system", a short pause, and a wait for
// one key (from the host's keyboard, or from the terminal), unechoed.
void endAfterReport(Machine& machine);

}  // namespace dc

#pragma once

namespace dc {

struct Machine;

// The console report of an error no trap took: the message, where it
// happened, then "Hit any key to return to system" and a key wait when the
// console is a terminal.
void reportFatalError(Machine& machine, int errorNumber, int lineNumber = 10);

}  // namespace dc

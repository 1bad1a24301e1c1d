#pragma once
#include <utility>

#include "platform/run_time_error.h"
#include "platform/source_location.h"

namespace dc {

struct Machine;

// The routine a trap hands an error to. It must say how the program goes on:
// continueWithNextStep or continueAt.
using TrapHandler = void (*)(Machine& machine, int errorCode);

// The one error trap of the machine.
struct ErrorTrap {
  TrapHandler handler = nullptr;
  bool inHandler = false;  // from the hand-over until the handler lets go
  int errorNumber = 0;     // the error being handled, 0 when none
  // The step that failed; the program goes on after it.
  SourceLocation continuation;
};

// A place the program can continue at after an error. The routine that owns
// it catches ContinueAt for it; nothing else does.
struct TrapLabel {
  const char* name;
};
struct ContinueAt {
  const TrapLabel* label;
};

// Arms the trap; it stays armed until the machine's state is reset.
void setErrorTrap(Machine& machine, TrapHandler handler);
// Inside the handler: the number of the error being handled.
int trapErrorNumber(const Machine& machine);
// Inside the handler: the failed step is abandoned and its caller goes on
// with the step after it.
void continueWithNextStep(Machine& machine);
// Inside the handler: unwinds to the owner of `label`.
[[noreturn]] void continueAt(Machine& machine, const TrapLabel& label);

// An error that failed `where`: handed to the trap when one is armed and idle,
// else reported on the console, after which the program ends (EndProgram).
// Returns when the handler chose continueWithNextStep.
void offerToTrap(Machine& machine, int errorNumber, SourceLocation where);

// Runs one step of a routine. A run-time error abandons the rest of the step
// and goes to the trap: when it answers "next step" this returns normally and
// the caller goes on; "continue at" unwinds past the caller; with no trap (or
// an error inside the handler) the program ends with the console report.
template <class Body>
void trappedStep(Machine& machine, Body&& body, SourceLocation where = SourceLocation::current()) {
  try {
    std::forward<Body>(body)();
  } catch (const RunTimeError& error) {
    offerToTrap(machine, error.number, where);
  }
}

}  // namespace dc

/*
 * Hands a failed step's error to the machine's one handler, or reports it and throws EndProgram.
 * The handler runs with the trap marked busy. It must free the trap by continueWithNextStep, after
 * which offerToTrap returns, or by continueAt, which unwinds.
 */
#include "platform/error_trap.h"

#include "platform/control_flow.h"
#include "platform/fatal_report.h"
#include "platform/machine.h"

namespace dc {

namespace {

// Errors the trap does not take are reported as failing in a routine.
constexpr int routineLine = 10;

[[noreturn]] void endWithReport(Machine& machine, int errorNumber, SourceLocation where) {
  reportFatalError(machine, errorNumber, routineLine, where.line());
  throw EndProgram{};
}

void leaveHandler(ErrorTrap& trap) {
  trap.inHandler = false;
  trap.errorNumber = 0;
}

}  // namespace

void setErrorTrap(Machine& machine, TrapHandler handler) { machine.trap.handler = handler; }

int trapErrorNumber(const Machine& machine) { return machine.trap.errorNumber; }

void continueWithNextStep(Machine& machine) { leaveHandler(machine.trap); }

void continueAt(Machine& machine, const TrapLabel& label) {
  // Freed before the throw, which skips the rest of offerToTrap; a trap left busy would turn the
  // next error into a fatal report.
  leaveHandler(machine.trap);
  throw ContinueAt{&label};
}

void offerToTrap(Machine& machine, int errorNumber, SourceLocation where) {
  ErrorTrap& trap = machine.trap;
  if (trap.handler == nullptr || trap.inHandler || errorNumber < 1 || errorNumber > 255)
    endWithReport(machine, errorNumber, where);
  trap.errorNumber = errorNumber;
  trap.continuation = where;
  // Set before the call, so an error offered from within the handler is reported, not handed over
  // again.
  trap.inHandler = true;
  try {
    trap.handler(machine, errorNumber);
  } catch (const RunTimeError& error) {
    // Reports the handler's own error number, but at the step that first failed.
    endWithReport(machine, error.number, where);
  }
  // A handler that neither continues nor jumps leaves nowhere to go.
  if (trap.inHandler) endWithReport(machine, errorNumber, where);
}

}  // namespace dc

/*
 * Passes clock readings and pauses to the host, then throws EndProgram if an end has been
 * requested by then.
 */
#include "platform/machine.h"

#include "platform/control_flow.h"

namespace dc {

LocalTime Machine::now() {
  const LocalTime reading = host.now(screen, keyboard);
  checkEnd();
  return reading;
}

void Machine::idle() {
  host.idle(screen, keyboard);
  checkEnd();
}

void Machine::checkEnd() const {
  if (host.endRequested()) throw EndProgram{};
}

}  // namespace dc

#include "platform/machine.h"

#include "platform/program_end.h"

namespace dc {

void Machine::idle() {
  host.idle();
  checkEnd();
}

void Machine::checkEnd() const {
  if (host.endRequested()) throw EndProgram{};
}

}  // namespace dc

#pragma once

namespace dc {

struct Program;

// One step of the parade, on a tick whose debt has passed nextCarDebt: the
// next car goes into the next of the panel's twenty slots, and after the
// twentieth the cycle's time and cars per hour are printed on rows 21 and 22.
void advanceParade(Program& program);
// A fresh cycle from the first slot, timed from now.
void resetParade(Program& program);

}  // namespace dc

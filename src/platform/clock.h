#pragma once
#include <string>

namespace dc {

struct Machine;

// Seconds since midnight of the current clock step, in single precision.
float secondsSinceMidnight(Machine& machine);
// "mm-dd-yyyy".
std::string dateText(Machine& machine);

}  // namespace dc

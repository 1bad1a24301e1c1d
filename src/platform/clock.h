#pragma once
#include <string>

namespace dc {

struct Machine;

// Seconds since midnight of the current clock step, in single precision.
float secondsSinceMidnight(Machine& machine);
// "mm-dd-yyyy".
std::string dateText(Machine& machine);

}  // namespace dc

namespace dc {

// A time of day plus a span, rounded once to single precision as the
// machine's single arithmetic does.
inline float addSeconds(float time, float span) {
  return static_cast<float>(static_cast<double>(time) + static_cast<double>(span));
}

}  // namespace dc

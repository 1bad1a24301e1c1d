#include "platform/clock.h"

#include <cstdio>

#include "platform/machine.h"

namespace dc {

float secondsSinceMidnight(Machine& machine) {
  const LocalTime t = machine.now();
  return static_cast<float>(t.hundredths / 100.0);
}

std::string dateText(Machine& machine) {
  const LocalTime t = machine.now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.date.month, t.date.day, t.date.year % 10000);
  return text;
}

}  // namespace dc

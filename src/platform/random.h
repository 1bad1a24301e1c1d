#pragma once
#include <cstdint>

namespace dc {

// The machine's 24-bit linear congruential generator. It belongs to the
// machine, not to the program, so a restart does not reset it.
struct RandomGenerator {
  uint32_t state = 327'680;
};

// The next number in [0, 1), as a single.
float randomUnit(RandomGenerator& generator);
// Replaces bits 8..23 of the state with the exclusive or of the value's two
// upper 16-bit words (little-endian bytes 5-6 and 7-8).
void seedRandom(RandomGenerator& generator, double value);

}  // namespace dc

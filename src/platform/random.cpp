#include "platform/random.h"

#include <cstring>

namespace dc {

float randomUnit(RandomGenerator& generator) {
  generator.state = (generator.state * 16'598'013u + 12'820'163u) & 0xFF'FFFFu;
  return static_cast<float>(generator.state) / 16'777'216.0f;
}

void seedRandom(RandomGenerator& generator, double value) {
  unsigned char bytes[8];
  std::memcpy(bytes, &value, sizeof bytes);  // little-endian memory order
  const uint32_t low = bytes[4] | (bytes[5] << 8);
  const uint32_t high = bytes[6] | (bytes[7] << 8);
  generator.state = (generator.state & 0xFFu) | (((low ^ high) & 0xFFFFu) << 8);
}

}  // namespace dc

#include "platform/random.h"

#include <gtest/gtest.h>

namespace dc {
namespace {

TEST(Random, SequenceFromTheStartState) {
  RandomGenerator g;
  // (327680 x 16598013 + 12820163) mod 2^24, and on.
  uint32_t expected = 327'680;
  for (int i = 0; i < 5; ++i) {
    expected = static_cast<uint32_t>((uint64_t{expected} * 16'598'013 + 12'820'163) % 16'777'216);
    EXPECT_EQ(randomUnit(g), static_cast<float>(expected) / 16'777'216.0f);
  }
}

TEST(Random, SeedSetsBitsEightToTwentyThreeFromTheUpperWords) {
  RandomGenerator g;
  g.state = 0xABCDEF;
  seedRandom(g, 14'400.0);  // bytes 5-8 are 00 20 CC 40
  EXPECT_EQ(g.state, ((0x2000u ^ 0x40CCu) << 8) | 0xEF);
  RandomGenerator h;
  h.state = 0xABCDEF;
  seedRandom(h, 14'400.0 + 1.0 / 1024);  // same upper four bytes
  EXPECT_EQ(h.state, g.state);
}

}  // namespace
}  // namespace dc

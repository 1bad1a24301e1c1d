#include "hosts/shared/bell_tone.h"

#include <gtest/gtest.h>

#include <vector>

namespace dc {
namespace {

TEST(BellTone, AnEightHundredHertzSquareWaveForATenthOfASecond) {
  for (const int rate : {8000, 22050, 44100, 48000}) {
    const std::vector<int16_t> tone = bellTone(rate);
    ASSERT_EQ(tone.size(), static_cast<size_t>(rate / 10)) << rate;
    // Every sample is at full swing, high first; the swing changes sign
    // twice a period: 160 times in a tenth of a second at 800 Hz.
    int changes = 0;
    EXPECT_EQ(tone.front(), bellAmplitude) << rate;
    for (size_t i = 0; i < tone.size(); ++i) {
      ASSERT_TRUE(tone[i] == bellAmplitude || tone[i] == -bellAmplitude) << rate << " at " << i;
      if (i > 0 && tone[i] != tone[i - 1]) ++changes;
    }
    EXPECT_EQ(changes, 159) << rate;  // 160 half periods, 159 edges between them
  }
}

}  // namespace
}  // namespace dc

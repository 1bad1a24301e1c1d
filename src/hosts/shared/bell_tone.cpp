#include "hosts/shared/bell_tone.h"

#include <cstddef>

namespace dc {

std::vector<int16_t> bellTone(int sampleRate) {
  const auto rate = static_cast<int64_t>(sampleRate);
  std::vector<int16_t> samples(static_cast<std::size_t>(rate * bellMilliseconds / 1000));
  // Sample i lies in half period i * 2f / rate, and the even ones are high:
  // in whole numbers, every half period is as long as the next, give or
  // take one sample.
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const bool high = (static_cast<int64_t>(i) * 2 * bellFrequencyHz / rate) % 2 == 0;
    samples[i] = high ? bellAmplitude : static_cast<int16_t>(-bellAmplitude);
  }
  return samples;
}

}  // namespace dc

#pragma once
#include <cstdint>
#include <vector>

namespace dc {

// The bell as a PC's speaker sounded it: a square wave of 800 Hz for a tenth
// of a second, at a level that does not startle.
constexpr int bellFrequencyHz = 800;
constexpr int bellMilliseconds = 100;
constexpr int16_t bellAmplitude = 6000;

// The bell's samples, signed 16-bit mono, at `sampleRate` samples a second.
std::vector<int16_t> bellTone(int sampleRate);

}  // namespace dc

#pragma once
#include <array>
#include <cstdint>

namespace dc {

// The icon the window shows in its title bar and the task switcher: the
// icon theme's 32 x 32 icon, row by row, each pixel 0xRRGGBBAA.
constexpr int windowIconSize = 32;
extern const std::array<uint32_t, windowIconSize * windowIconSize> windowIcon;

}  // namespace dc

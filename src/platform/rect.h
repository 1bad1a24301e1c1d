#pragma once
#include <cstdint>

namespace dc {

// A rectangle of pixels given by two opposite corners, both inside it, as
// the primitives take them.
struct Rect {
  int16_t x1, y1, x2, y2;
};

}  // namespace dc

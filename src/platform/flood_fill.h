#pragma once
#include <cstdint>

#include "platform/colour.h"
#include "platform/screen.h"

namespace dc {

// Fills the region around the seed (x, y) in fillColour: every pixel not of
// borderColour that is reached from the seed through horizontal and vertical
// neighbours. A borderColour of Current means the fill colour itself, a
// fillColour of Current the text colour. A seed off the screen or on the border colour changes
// nothing. lastPoint becomes the seed. Errors as for the other primitives.
void floodFill(Screen& screen, int16_t x, int16_t y, Colour fillColour, Colour borderColour);

}  // namespace dc

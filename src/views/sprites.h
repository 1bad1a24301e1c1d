#pragma once
#include <cstdint>
#include <span>

#include "platform/colour.h"

namespace dc {

class Screen;
struct Program;
struct SpriteState;

// Draws the two car shapes in their colour schemes at the top left of the
// visible screen and captures the six car sprites; leaves the screen blank.
void prepareCarSprites(Program& program);
// Clear the screen and draw one car shape at the top-left corner.
void drawCarShapeA(Screen& screen, Colour bodyColour, Colour wheelColour, Colour hubColour);
void drawCarShapeB(Screen& screen, Colour bodyColour, Colour wheelColour, Colour hubColour);
// Prints the numbers 1 to 10 in the current colour and captures them as the
// digit sprites; leaves the screen blank.
void prepareDigitSprites(Program& program);

// Car sprite 1..6 and digit sprite 1..10 as drawBlock takes them.
std::span<const uint16_t> carSprite(const SpriteState& sprites, int16_t number);
std::span<const uint16_t> digitSprite(const SpriteState& sprites, int16_t number);

}  // namespace dc

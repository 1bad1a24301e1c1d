#include "views/sprites.h"

#include "platform/arc.h"
#include "platform/flood_fill.h"
#include "platform/graphics.h"
#include "platform/image_block.h"
#include "platform/rect.h"
#include "platform/text_output.h"
#include "program/program.h"

namespace dc {

namespace {

// Which colour a step paints in: one of the shape's three, or a fixed one.
enum class Paint : uint8_t { Body, Wheel, Hub, Black, DarkGrey, LightGreen };

enum class Op : uint8_t {
  Arc,     // centre (x1, y1), radius x2, aspect (0: a circle)
  Fill,    // seed (x1, y1), fill and border both the paint
  Box,     // filled, corners (x1, y1)-(x2, y2)
  Line,    // (x1, y1)-(x2, y2)
  LineTo,  // from where the last line ended to (x1, y1)
};

struct ShapeStep {
  Op op;
  int16_t x1, y1, x2, y2;
  float aspect;
  Paint paint;
};

struct ShapeColours {
  Colour body, wheel, hub;
};

constexpr ShapeStep shapeABody[] = {
    {Op::Arc, 34, 15, 34, 0, 0.18f, Paint::Body},
    {Op::Fill, 28, 18, 0, 0, 0, Paint::Body},
    // Cuts the top off the filled body.
    {Op::Box, 22, 9, 63, 11, 0, Paint::Black},
    {Op::Box, 69, 11, 64, 14, 0, Paint::Body},
    {Op::Box, 68, 16, 72, 19, 0, Paint::DarkGrey},
    // Cabin outline and pillars.
    {Op::Line, 14, 11, 34, 5, 0, Paint::Body},
    {Op::LineTo, 56, 5, 0, 0, 0, Paint::Body},
    {Op::LineTo, 66, 13, 0, 0, 0, Paint::Body},
    {Op::Line, 35, 4, 53, 4, 0, Paint::Body},
    {Op::Line, 32, 5, 20, 21, 0, Paint::Body},
    {Op::Line, 33, 5, 21, 21, 0, Paint::Body},
    {Op::Line, 54, 5, 45, 20, 0, Paint::Body},
    {Op::Line, 54, 4, 46, 20, 0, Paint::Body},
    {Op::Line, 56, 5, 47, 20, 0, Paint::Body},
    {Op::Line, 57, 6, 48, 20, 0, Paint::Body},
    {Op::Line, 27, 13, 25, 20, 0, Paint::LightGreen},
    {Op::Line, 51, 13, 49, 20, 0, Paint::LightGreen},
    {Op::Line, 19, 17, 52, 17, 0, Paint::DarkGrey},
    {Op::Line, 3, 17, 5, 17, 0, Paint::DarkGrey},
    {Op::Line, 47, 13, 49, 13, 0, Paint::DarkGrey},
};

constexpr ShapeStep shapeBBody[] = {
    {Op::Arc, 34, 15, 34, 0, 0.18f, Paint::Body},
    {Op::Fill, 28, 18, 0, 0, 0, Paint::Body},
    // The seed lies on the filled body, so the roof stays an outline.
    {Op::Arc, 41, 11, 27, 0, 0.26f, Paint::Body},
    {Op::Fill, 42, 11, 0, 0, 0, Paint::Body},
    {Op::Box, 22, 9, 63, 11, 0, Paint::Black},
    {Op::Line, 28, 5, 16, 21, 0, Paint::Body},
    {Op::Line, 41, 5, 29, 21, 0, Paint::Body},
    {Op::Line, 54, 5, 42, 21, 0, Paint::Body},
    {Op::Line, 55, 5, 43, 20, 0, Paint::Body},
    {Op::Line, 56, 6, 44, 19, 0, Paint::Body},
    {Op::Line, 57, 6, 45, 19, 0, Paint::Body},
    {Op::Line, 23, 13, 21, 20, 0, Paint::LightGreen},
    {Op::Line, 37, 13, 35, 20, 0, Paint::LightGreen},
    {Op::Line, 51, 13, 49, 20, 0, Paint::LightGreen},
    {Op::Line, 3, 17, 5, 17, 0, Paint::DarkGrey},
    {Op::Line, 19, 17, 52, 17, 0, Paint::DarkGrey},
    {Op::Line, 47, 13, 49, 13, 0, Paint::DarkGrey},
    {Op::Line, 32, 13, 34, 13, 0, Paint::DarkGrey},
};

// Solid discs filled over whatever body colour they overlap.
constexpr ShapeStep wheels[] = {
    {Op::Arc, 12, 19, 5, 0, 0, Paint::Wheel},
    {Op::Fill, 10, 21, 0, 0, 0, Paint::Wheel},
    {Op::Arc, 59, 19, 5, 0, 0, Paint::Wheel},
    {Op::Fill, 57, 21, 0, 0, 0, Paint::Wheel},
};

constexpr ShapeStep shapeAHubs[] = {
    {Op::Arc, 12, 19, 2, 0, 0, Paint::Hub},
    {Op::Fill, 12, 19, 0, 0, 0, Paint::Hub},
    {Op::Arc, 59, 19, 2, 0, 0, Paint::Hub},
    {Op::Fill, 59, 19, 0, 0, 0, Paint::Hub},
};

constexpr ShapeStep shapeBHubs[] = {
    {Op::Arc, 12, 19, 3, 0, 0, Paint::Hub},
    {Op::Fill, 12, 19, 0, 0, 0, Paint::Hub},
    {Op::Arc, 59, 19, 3, 0, 0, Paint::Hub},
    {Op::Fill, 59, 19, 0, 0, 0, Paint::Hub},
};

Colour colourOf(Paint paint, const ShapeColours& colours) {
  switch (paint) {
    case Paint::Body: return colours.body;
    case Paint::Wheel: return colours.wheel;
    case Paint::Hub: return colours.hub;
    case Paint::Black: return Colour::Black;
    case Paint::DarkGrey: return Colour::DarkGrey;
    case Paint::LightGreen: return Colour::LightGreen;
  }
  return Colour::Black;
}

void drawSteps(Screen& screen, std::span<const ShapeStep> steps, const ShapeColours& colours) {
  for (const ShapeStep& s : steps) {
    const Colour colour = colourOf(s.paint, colours);
    switch (s.op) {
      case Op::Arc:
        if (s.aspect == 0)
          drawArc(screen, s.x1, s.y1, s.x2, colour);
        else
          drawArc(screen, s.x1, s.y1, s.x2, colour, std::nullopt, std::nullopt,
                  static_cast<double>(s.aspect));
        break;
      case Op::Fill: floodFill(screen, s.x1, s.y1, colour, colour); break;
      case Op::Box: fillBox(screen, s.x1, s.y1, s.x2, s.y2, colour); break;
      case Op::Line: drawLine(screen, s.x1, s.y1, s.x2, s.y2, colour); break;
      case Op::LineTo: drawLineTo(screen, s.x1, s.y1, colour); break;
    }
  }
}

enum class Shape : uint8_t { A, B };

struct CarScheme {
  int16_t sprite;  // 1..6
  Shape shape;
  ShapeColours colours;
};

// In drawing order: the four schemes of shape A, then the two of shape B.
constexpr CarScheme carSchemes[] = {
    {1, Shape::A, {Colour::Cyan, Colour::DarkGrey, Colour::White}},
    {2, Shape::A, {Colour::Brown, Colour::DarkGrey, Colour::White}},
    {3, Shape::A, {Colour::LightGrey, Colour::DarkGrey, Colour::White}},
    {6, Shape::A, {Colour::LightBlue, Colour::DarkGrey, Colour::White}},
    {4, Shape::B, {Colour::LightGrey, Colour::DarkGrey, Colour::LightGrey}},
    {5, Shape::B, {Colour::Green, Colour::DarkGrey, Colour::Green}},
};

// One black row above and below the shape's y 4..24.
constexpr Rect carCapture{0, 3, 72, 25};
constexpr Rect digitCapture{8, 0, 16, 16};  // a blank column and row to the right and below
constexpr Rect digitTenCapture{8, 0, 32, 16};

}  // namespace

void drawCarShapeA(Screen& screen, Colour bodyColour, Colour wheelColour, Colour hubColour) {
  const ShapeColours colours{bodyColour, wheelColour, hubColour};
  clearScreen(screen);
  drawSteps(screen, shapeABody, colours);
  drawSteps(screen, wheels, colours);
  drawSteps(screen, shapeAHubs, colours);
}

void drawCarShapeB(Screen& screen, Colour bodyColour, Colour wheelColour, Colour hubColour) {
  const ShapeColours colours{bodyColour, wheelColour, hubColour};
  clearScreen(screen);
  drawSteps(screen, shapeBBody, colours);
  drawSteps(screen, wheels, colours);
  drawSteps(screen, shapeBHubs, colours);
}

void prepareCarSprites(Program& program) {
  Screen& screen = program.screen();
  for (const CarScheme& scheme : carSchemes) {
    const ShapeColours& c = scheme.colours;
    if (scheme.shape == Shape::A)
      drawCarShapeA(screen, c.body, c.wheel, c.hub);
    else
      drawCarShapeB(screen, c.body, c.wheel, c.hub);
    captureBlock(screen, carCapture,
                 program.state.sprites.carSprites[static_cast<size_t>(scheme.sprite - 1)]);
  }
  clearScreen(screen);
}

void prepareDigitSprites(Program& program) {
  Screen& screen = program.screen();
  SpriteState& sprites = program.state.sprites;
  for (int16_t n = 1; n <= 10; ++n) {
    clearScreen(screen);
    // The blank of the sign puts the digits from column 2, x 8 on.
    printNumber(screen, n, PrintEnd::EndLine);
    if (n < 10) {
      captureBlock(screen, digitCapture, sprites.digitSprites[static_cast<size_t>(n - 1)]);
    } else {
      captureBlock(screen, digitTenCapture, sprites.digitSpriteTen);
    }
  }
  clearScreen(screen);
}

std::span<const uint16_t> carSprite(const SpriteState& sprites, int16_t number) {
  return sprites.carSprites.at(static_cast<size_t>(number - 1));
}

std::span<const uint16_t> digitSprite(const SpriteState& sprites, int16_t number) {
  if (number == 10) return sprites.digitSpriteTen;
  return sprites.digitSprites.at(static_cast<size_t>(number - 1));
}

}  // namespace dc

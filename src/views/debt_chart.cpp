#include "views/debt_chart.h"

#include "platform/graphics.h"
#include "platform/image_block.h"
#include "platform/text_output.h"
#include "program/program.h"
#include "views/caption.h"
#include "views/frames.h"
#include "views/sprites.h"

namespace dc {

namespace {

// 20 pixels per trillion dollars: 0 on y 428, 10 trillion on y 228.

struct AxisNumber {
  int16_t number, x, y;
};
// Each glyph's middle sits on its grid line; "10" is right-aligned with the digits.
constexpr AxisNumber axisNumbers[] = {
    {1, 8, 401}, {2, 8, 381}, {3, 8, 361}, {4, 8, 341}, {5, 8, 321},
    {6, 8, 301}, {7, 8, 281}, {8, 8, 261}, {9, 8, 241}, {10, 0, 221},
};

struct LegendEntry {
  int16_t column;   // on row 29
  int16_t swatchX;  // 7 x 7 swatch at y 452..458
  Colour colour;
  const char* text;
};
constexpr LegendEntry legend[] = {
    {4, 12, Colour::Red, "= Conservative,"},
    {21, 147, Colour::LightMagenta, "= Worst Case"},
};
constexpr int16_t legendRow = 29;
constexpr int16_t swatchTop = 452;
constexpr int16_t swatchSize = 7;

constexpr Caption yearLabels{28, 1, "FY 80 82 84 86 88 90 92 94 96 98"};
constexpr Caption axisTitle{18, 5, "< Trillions of Dollars"};

// The frame's outline, then its interior.
constexpr Box frameAndBackground[] = {
    {{20, 228, 249, 428}, Colour::LightGreen, true},
    {{21, 229, 248, 427}, Colour::DarkGrey},
};
constexpr Rect frame = frameAndBackground[0].area;

// Nine first, then one trillion upwards.
constexpr int16_t gridLineYs[] = {248, 408, 388, 368, 348, 328, 308, 288, 268};

struct Bar {
  int16_t left, top;
  Colour colour;
};
constexpr int16_t barWidth = 6;
constexpr int16_t barBottom = 427;
// History, then the worst cases, then the conservative projections over them,
// so each projection column is red below and light magenta above.
constexpr Bar bars[] = {
    {30, 412, Colour::Yellow},        {53, 406, Colour::Yellow},
    {76, 397, Colour::Yellow},        {100, 386, Colour::Yellow},
    {125, 377, Colour::Yellow},       {150, 366, Colour::Yellow},
    {173, 349, Colour::Yellow},       {197, 318, Colour::LightMagenta},
    {220, 275, Colour::LightMagenta}, {243, 222, Colour::LightMagenta},
    {197, 326, Colour::Red},          {220, 296, Colour::Red},
    {243, 259, Colour::Red},
};

}  // namespace

void drawDebtChart(Program& program) {
  Screen& screen = program.screen();
  setTextColour(screen, Colour::LightGreen);
  for (const AxisNumber& a : axisNumbers)
    drawBlock(screen, a.x, a.y, digitSprite(program.state.sprites, a.number), RasterAction::Xor);
  for (const LegendEntry& e : legend) {
    moveCursor(screen, legendRow, e.column);
    fillBox(screen, e.swatchX, swatchTop, e.swatchX + swatchSize - 1, swatchTop + swatchSize - 1,
            e.colour);
    printText(screen, e.text, PrintEnd::StayOnLine);
  }
  printCaption(screen, yearLabels);
  drawBoxes(screen, frameAndBackground);
  // In the current colour, which is the frame's, so the frame looks unbroken.
  for (int16_t y : gridLineYs) drawLine(screen, frame.x1, y, frame.x2, y, Colour::Current);
  for (const Bar& b : bars)
    fillBox(screen, b.left, b.top, b.left + barWidth - 1, barBottom, b.colour);
  printCaption(screen, axisTitle);
  setTextColour(screen, Colour::Yellow);
}

}  // namespace dc

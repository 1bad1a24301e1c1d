#include "views/house_view.h"

#include <string>

#include "platform/arc.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/error_trap.h"
#include "platform/flood_fill.h"
#include "platform/graphics.h"
#include "platform/image_block.h"
#include "platform/picture_format.h"
#include "platform/random.h"
#include "platform/text_output.h"
#include "program/debt_model.h"
#include "program/program.h"
#include "views/frames.h"

namespace dc {

namespace {

// The line of homes wound round the earth. The gaps of rings 2 to 5 lie over
// the picture, so those rings seem to pass behind it.
struct Ring {
  int16_t cx, cy;
  float radius, start, end, aspect;
};
constexpr Ring rings[] = {
    {422, 154, 120, 6.28f, 4.77f, 0.28f}, {392, 174, 80, 2.05f, 1.17f, 0.2f},
    {392, 178, 80, 2.1f, 1.14f, 0.2f},    {392, 182, 80, 2.12f, 1.12f, 0.2f},
    {392, 186, 80, 2.13f, 1.1f, 0.2f},    {422, 199, 120, 2.7f, 5.0f, 0.28f},
};
constexpr Colour ringColour = Colour::LightBlue;

enum class Stroke : uint8_t {
  Line,    // drawLine (x1, y1)-(x2, y2)
  LineTo,  // drawLineTo (x1, y1)
  Fill,    // floodFill seed (x1, y1), bounded by `border`
  Box,     // fillBox (x1, y1)-(x2, y2)
};
struct HouseStep {
  Stroke stroke;
  int16_t x1, y1, x2, y2;
  Colour colour;
  Colour border = Colour::Current;  // of a Fill
};
// In drawing order. The lawn fill comes after the rings and is bounded only
// by its light green outline, so it paints over ring 1 and any stars.
constexpr HouseStep house[] = {
    {Stroke::Line, 480, 155, 620, 155, Colour::LightGreen},  // lawn
    {Stroke::LineTo, 590, 130, 0, 0, Colour::LightGreen},
    {Stroke::LineTo, 510, 130, 0, 0, Colour::LightGreen},
    {Stroke::LineTo, 480, 155, 0, 0, Colour::LightGreen},
    {Stroke::Fill, 530, 140, 0, 0, Colour::Green, Colour::LightGreen},
    {Stroke::Box, 510, 120, 600, 145, Colour::White},     // front wall
    {Stroke::Box, 510, 90, 600, 120, Colour::LightGrey},  // roof
    {Stroke::Box, 505, 80, 510, 145, Colour::Red},        // chimney
    {Stroke::Line, 529, 103, 535, 97, Colour::Blue},      // left dormer gable
    {Stroke::LineTo, 541, 103, 0, 0, Colour::Blue},
    {Stroke::LineTo, 529, 103, 0, 0, Colour::Blue},
    {Stroke::Fill, 535, 100, 0, 0, Colour::White, Colour::Blue},
    {Stroke::Line, 572, 103, 578, 97, Colour::Blue},  // right dormer gable
    {Stroke::LineTo, 584, 103, 0, 0, Colour::Blue},
    {Stroke::LineTo, 572, 103, 0, 0, Colour::Blue},
    {Stroke::Fill, 578, 100, 0, 0, Colour::White, Colour::Blue},
    {Stroke::Box, 530, 103, 540, 115, Colour::White},  // left dormer and window
    {Stroke::Box, 532, 105, 538, 113, Colour::Blue},
    {Stroke::Box, 573, 103, 583, 115, Colour::White},  // right dormer and window
    {Stroke::Box, 575, 105, 581, 113, Colour::Blue},
    {Stroke::Box, 514, 125, 517, 135, Colour::LightGrey},  // windows: shutter, pane, shutter
    {Stroke::Box, 518, 125, 528, 135, Colour::Blue},
    {Stroke::Box, 529, 125, 532, 135, Colour::LightGrey},
    {Stroke::Box, 557, 125, 560, 135, Colour::LightGrey},
    {Stroke::Box, 561, 125, 571, 135, Colour::Blue},
    {Stroke::Box, 572, 125, 575, 135, Colour::LightGrey},
    {Stroke::Box, 578, 125, 581, 135, Colour::LightGrey},
    {Stroke::Box, 582, 125, 592, 135, Colour::Blue},
    {Stroke::Box, 593, 125, 596, 135, Colour::LightGrey},
    {Stroke::Box, 540, 128, 549, 144, Colour::LightGrey},  // door and its window
    {Stroke::Box, 542, 130, 547, 135, Colour::Blue},
    {Stroke::Box, 538, 145, 551, 147, Colour::Red},  // doorstep
};

// The figures of the moment the view is drawn.
enum class Figure : uint8_t { None, Homes, Miles, Times, Days };
struct FigureCaption {
  int16_t row, column;
  const char* before;
  Figure figure;
  const char* after;
  PrintEnd end;
};
// Rows 10 to 15 stand in the panel beside the Earth and under the house,
// rows 21 to 27 in the lower-right frame.
constexpr FigureCaption captions[] = {
    {3, 35, "   National Debt in House Equivalents   ", Figure::None, "", PrintEnd::EndLine},
    {11, 64, "", Figure::Homes, "Million", PrintEnd::StayOnLine},
    {12, 67, "Homes", Figure::None, "", PrintEnd::EndLine},
    {15, 57, "", Figure::Miles, " miles", PrintEnd::StayOnLine},
    {10, 34, "", Figure::Times, "", PrintEnd::StayOnLine},
    {11, 34, "Times", Figure::None, "", PrintEnd::EndLine},
    {21, 36, "", Figure::Homes, "Million homes ($100,000.00 each)", PrintEnd::EndLine},
    {22, 37, "A line of homes extending:", Figure::None, "", PrintEnd::StayOnLine},
    {23, 37, "", Figure::Miles, " miles, or", PrintEnd::StayOnLine},
    {24, 38, "", Figure::Times, "times around the earth.", PrintEnd::EndLine},
    {26, 37, "At 55 mph, it would take", Figure::Days, "days", PrintEnd::EndLine},
    {27, 37, "to drive by all of these homes.", Figure::None, "", PrintEnd::EndLine},
};

void drawRings(Screen& screen) {
  for (const Ring& r : rings)
    drawArc(screen, r.cx, r.cy, r.radius, ringColour, r.start, r.end, r.aspect);
}

void printFigure(Program& program, Figure figure, double miles, int16_t aroundEarth) {
  Screen& screen = program.screen();
  const double debt = program.state.debt.debt;
  constexpr PrintEnd stay = PrintEnd::StayOnLine;
  switch (figure) {
    case Figure::None: break;
    case Figure::Homes: printNumber(screen, homesMillions(debt), stay); break;
    case Figure::Miles: printFormatted(screen, "#,###,###", floorOf(miles), stay); break;
    case Figure::Times: printNumber(screen, aroundEarth, stay); break;
    case Figure::Days: printNumber(screen, daysOfDriving(miles), stay); break;
  }
}

// The line end goes with the text after the figure, even an empty one.
void printFigureCaption(Program& program, const FigureCaption& c, double miles,
                        int16_t aroundEarth) {
  Screen& screen = program.screen();
  moveCursor(screen, c.row, c.column);
  printText(screen, c.before, PrintEnd::StayOnLine);
  printFigure(program, c.figure, miles, aroundEarth);
  printText(screen, c.after, c.end);
}

// One animation step's wait of 0.2 s. A reading below the one the deadline
// was set from means midnight has passed: the clock fell back to 0 and would
// never reach the deadline, so the step ends there.
void waitOneStep(Machine& machine) {
  const float setAtSeconds = secondsSinceMidnight(machine);
  const float earthDeadline = addSeconds(setAtSeconds, 0.2f);
  for (;;) {
    const float nowSeconds = secondsSinceMidnight(machine);
    if (nowSeconds >= earthDeadline || nowSeconds < setAtSeconds) return;
    machine.idle();
  }
}

}  // namespace

void animateEarth(Program& program) {
  Machine& machine = program.machine;
  Screen& screen = program.screen();
  const auto& earthPicture = program.state.earth.earthPicture;
  drawPanelFrame(screen);
  fillBox(screen, 254, 59, 616, 295, Colour::Black);
  int16_t earthX = 298;
  for (int16_t star = 0; star < 200; ++star) {
    const int16_t starX = roundToInt16(floorOf(randomUnit(machine.random) * 361.0f) + 254.0f);
    const int16_t starY = roundToInt16(floorOf(randomUnit(machine.random) * 236.0f) + 59.0f);
    plotPoint(screen, starX, starY, Colour::White);
  }
  // Drawn and drawn again with Xor: each step leaves the stars as they were.
  for (int16_t earthY = 100; earthY <= 140; earthY += 2) {
    earthX += 2;
    drawBlock(screen, earthX, earthY, earthPicture, RasterAction::Xor);
    waitOneStep(machine);
    drawBlock(screen, earthX, earthY, earthPicture, RasterAction::Xor);
  }
  drawBlock(screen, 340, 140, earthPicture, RasterAction::Xor);
}

void drawHouse(Screen& screen) {
  for (const HouseStep& s : house) {
    switch (s.stroke) {
      case Stroke::Line: drawLine(screen, s.x1, s.y1, s.x2, s.y2, s.colour); break;
      case Stroke::LineTo: drawLineTo(screen, s.x1, s.y1, s.colour); break;
      case Stroke::Fill: floodFill(screen, s.x1, s.y1, s.colour, s.border); break;
      case Stroke::Box: fillBox(screen, s.x1, s.y1, s.x2, s.y2, s.colour); break;
    }
  }
}

void showHouseView(Program& program) {
  Screen& screen = program.screen();
  const double miles = milesOfHomes(program.state.debt.debt);
  // A count beyond 16 bits overflows; the trap skips the step and 0 stands.
  int16_t aroundEarth = 0;
  trappedStep(program.machine, [&] { aroundEarth = timesAroundEarth(miles); });
  // Wipes the parade's title before the long animation.
  moveCursor(screen, 3, 35);
  printText(screen, std::string(39, ' '), PrintEnd::StayOnLine);
  animateEarth(program);
  drawRings(screen);
  drawHouse(screen);
  drawLowerRightFrame(screen);
  for (const FigureCaption& c : captions) printFigureCaption(program, c, miles, aroundEarth);
}

}  // namespace dc

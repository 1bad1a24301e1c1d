#include "pages/parade.h"

#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/graphics.h"
#include "platform/image_block.h"
#include "platform/picture_format.h"
#include "platform/random.h"
#include "platform/text_output.h"
#include "program/program.h"
#include "views/frames.h"
#include "views/sprites.h"

namespace dc {

namespace {

// Four slots to a row, five rows: x 263 + 90 k, y 68 + 50 k.
constexpr float firstCarX = 263;
constexpr float lastCarX = 533;
constexpr float slotWidth = 90;
constexpr int16_t firstRowY = 68;
constexpr int16_t lastRowY = 275;  // any row below this is past the fifth
constexpr int16_t rowHeight = 50;
constexpr int16_t carsPerCycle = 20;
constexpr float secondsPerDay = 86'400;

// Times the cycle just ended and prints its statistics.
void finishCycle(Program& program) {
  Machine& machine = program.machine;
  Screen& screen = program.screen();
  ParadeState& parade = program.state.parade;
  float seconds = secondsSinceMidnight(machine) - parade.paradeStart;
  // The clock fell back to 0 at midnight during the cycle.
  if (seconds < 0) seconds += secondsPerDay;
  parade.paradeSeconds = seconds;
  parade.paradeStart = secondsSinceMidnight(machine);

  moveCursor(screen, 21, 42);
  printNumber(screen, parade.carCount, PrintEnd::StayOnLine);
  printText(screen, "Cars in", PrintEnd::StayOnLine);
  printNumber(screen, floorOf(parade.paradeSeconds), PrintEnd::StayOnLine);
  // The trailing blanks overwrite a longer text of an earlier cycle.
  printText(screen, "seconds.     ", PrintEnd::EndLine);
  moveCursor(screen, 22, 43);
  const float perHour = static_cast<float>(carsPerCycle) * 3600.0f / parade.paradeSeconds;
  printFormatted(screen, "##,###", floorOf(perHour), PrintEnd::StayOnLine);
  printText(screen, " Cars per hour   ", PrintEnd::EndLine);
  parade.carCount = 0;
}

}  // namespace

void advanceParade(Program& program) {
  Machine& machine = program.machine;
  Screen& screen = program.screen();
  DebtState& debt = program.state.debt;
  ParadeState& parade = program.state.parade;

  // Nine increments on: the -1 keeps the ninth tick's comparison clear of
  // rounding, so a car comes on exactly every ninth tick.
  debt.nextCarDebt = (9 * debt.tickIncrement + (-1)) + debt.debt;
  // The cars of a finished cycle stay until the next cycle's first car.
  if (parade.carX == firstCarX && parade.carRowY == firstRowY) drawPanelFrame(screen);
  ++parade.carCount;
  parade.carType = roundToInt16(floorOf(randomUnit(machine.random) * 6.0f) + 1.0f);
  drawBlock(screen, pixelCoordinate(parade.carX), parade.carRowY,
            carSprite(program.state.sprites, parade.carType), RasterAction::Xor);
  parade.carX += slotWidth;
  if (parade.carX <= lastCarX) return;
  parade.carX = firstCarX;
  parade.carRowY = static_cast<int16_t>(parade.carRowY + rowHeight);
  if (parade.carRowY <= lastRowY) return;
  parade.carRowY = firstRowY;
  finishCycle(program);
}

void resetParade(Program& program) {
  ParadeState& parade = program.state.parade;
  parade.carCount = 0;
  parade.carRowY = firstRowY;
  parade.carX = firstCarX;
  parade.paradeStart = secondsSinceMidnight(program.machine);
}

}  // namespace dc

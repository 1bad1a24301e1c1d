#pragma once
#include <cstdint>
#include <string_view>

#include "platform/number.h"

namespace dc {

struct Program;
class Screen;

// Draws the main screen from a fresh evaluation of the model and sets the
// clock loop and the parade going from now.
void drawMainScreen(Program& program);
// Prints a figure the clock reprints on every tick at its cell, then ends
// the line. The cells the figure printed there before used beyond the new
// one's end are blanked; `shownLength` holds that earlier figure's length.
void printRunningFigure(Screen& screen, int row, int column, std::string_view picture, Number value,
                        int16_t& shownLength);
// The blinking marker of the current fiscal year in the chart.
void drawYearTip(Program& program);

}  // namespace dc

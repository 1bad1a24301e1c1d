#pragma once

namespace dc {

struct Program;

// Draws the main screen from a fresh evaluation of the model and sets the
// clock loop and the parade going from now.
void drawMainScreen(Program& program);
// The blinking marker of the current fiscal year in the chart.
void drawYearTip(Program& program);

}  // namespace dc

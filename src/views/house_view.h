#pragma once

namespace dc {

class Screen;
struct Program;

// The panel as the house-equivalents view: the Earth glides over a starfield,
// rings of homes wind round it, a house stands on its lawn, and the homes,
// miles, times around the earth and days of driving for the current debt are
// printed beside them. Draws once and returns.
void showHouseView(Program& program);

// Black panel, 200 stars, and the Earth in 21 steps of about 0.2 s from
// (300, 100) to its rest at (340, 140).
void animateEarth(Program& program);

// The house on its lawn in the panel's upper right.
void drawHouse(Screen& screen);

}  // namespace dc

#pragma once

namespace dc {

struct Program;

// The bar chart of the debt, fiscal years 1980 to 1998, in the lower-left
// quarter. Its axis numbers are drawn with Xor, so the area must be blank.
// Leaves the text colour yellow.
void drawDebtChart(Program& program);

}  // namespace dc

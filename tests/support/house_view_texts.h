#pragma once

namespace dc::test {

// The texts of the house view for the debt at noon on 15 March 1993 with the
// built-in figures, by text row and column (from 1), blanks around them as
// the screen has them.
struct HouseViewText {
  int row, column;
  const char* text;
};
inline constexpr HouseViewText houseViewTexts[] = {
    {3, 35, "   National Debt in House Equivalents   "},
    {10, 34, " 33 "},
    {11, 34, "Times"},
    {11, 64, " 44 Million"},
    {12, 67, "Homes"},
    {15, 57, "  840,716 miles"},
    {21, 36, " 44 Million homes ($100,000.00 each)"},
    {22, 37, "A line of homes extending:"},
    {23, 37, "  840,716 miles, or"},
    {24, 38, " 33 times around the earth."},
    {26, 37, "At 55 mph, it would take 636 days"},
    {27, 37, "to drive by all of these homes."},
};

}  // namespace dc::test

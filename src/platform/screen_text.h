#pragma once
#include <array>
#include <string>

#include "platform/screen.h"

namespace dc {

// What a person reads on the screen: each cell that shows one glyph of the
// font in one colour on black is that character, every other cell a blank.
// Trailing blanks are removed from each row.
std::array<std::string, textRows> readScreenText(const Screen& screen);

// The character of one cell (row and column from 1), ' ' when none.
char readCell(const Screen& screen, int row, int column);

}  // namespace dc

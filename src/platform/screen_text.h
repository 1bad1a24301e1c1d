#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/screen.h"

namespace dc {

// What a person reads on the screen: each cell that shows one glyph of the
// font in one colour on black is that character, every other cell a blank.
// Trailing blanks are removed from each row.
std::array<std::string, textRows> readScreenText(const Screen& screen);

// The character of one cell (row and column from 1), ' ' when none.
char readCell(const Screen& screen, int row, int column);

// A cell that shows one glyph of the font in one colour on black. An all
// black cell is the blank in colour 0.
struct CellGlyph {
  char code;
  uint8_t colour;
};
// The glyph of one cell (row and column from 1); nothing when the cell
// shows anything else.
std::optional<CellGlyph> cellGlyph(const Screen& screen, int row, int column);

}  // namespace dc

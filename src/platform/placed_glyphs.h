#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/screen.h"

namespace dc {

// Glyphs of the font drawn as pictures off the text grid, as the chart's axis
// numbers are: read as the characters they show, in the cell that holds
// most of each.

// A glyph of the font standing with its top at pixel row `top`: its
// character, colour and top.
struct PlacedGlyph {
  char code;
  uint8_t colour;
  int top;
};

// A glyph drawn off the cell grid (up to half a cell above or below it) that
// has most of its rows in this cell (row and column from 1): the cell holds
// nothing but glyphs in one colour (the rows it leaves may hold the edge of
// the next one), and the neighbour it reaches into is no text of its own.
// Only glyphs with ink in several rows and columns are read so: a plain line
// or dot is any line or dot of a picture as well.
std::optional<PlacedGlyph> offGridGlyph(const Screen& screen, int row, int column);

// What a person reads on the screen, as readScreenText() gives it, with the
// glyphs drawn off the grid in their cells too.
std::array<std::string, textRows> readScreenTextWithPlacedGlyphs(const Screen& screen);

}  // namespace dc

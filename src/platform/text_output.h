#pragma once
#include <cstdint>
#include <string_view>

#include "platform/colour.h"
#include "platform/number.h"
#include "platform/screen.h"

namespace dc {

enum class PrintEnd { StayOnLine, EndLine };

// Selects the 640 x 480 16-colour mode: clears every pixel, homes the cursor,
// sets the text and drawing colour to 15.
void setDisplayMode(Screen& screen);
// Clears all 30 rows and homes the cursor; the colour stays.
void clearScreen(Screen& screen);
// One of the 16, else error 5 (Current too). Also the graphics default colour.
void setTextColour(Screen& screen, Colour colour);
// Row 1..30, column 1..80, else error 5.
void moveCursor(Screen& screen, int row, int column);

// Paints the cell at the cursor (glyph in the text colour on black) and
// advances; a character at the pending-wrap column first ends the line.
void putChar(Screen& screen, char ch);
// Column 1 of the next row; at rows 29 and 30 rows 1..29 scroll up one row.
void newLine(Screen& screen);

// Items obey the room rule: one that does not fit the rest of the row starts
// the next row, unless it starts in column 1.
void printText(Screen& screen, std::string_view text, PrintEnd end);
// numberToText of the value and one blank, as one item.
void printNumber(Screen& screen, Number value, PrintEnd end);

}  // namespace dc

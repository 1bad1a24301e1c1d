#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dc {

class Screen;

// One text cell of the screen as a terminal shows it: a character of the
// font in its colour on black, or, for anything else the cell holds, the
// upper half block in the main colour of the cell's top half over the main
// colour of its bottom half. A blank is a space on its background, whatever
// the foreground.
struct TerminalCell {
  static constexpr char halfBlock = 0;  // `code` of the upper half block
  char code = ' ';
  uint8_t foreground = 0;  // colour index 0..15
  uint8_t background = 0;
  bool operator==(const TerminalCell&) const = default;
};

// The cell at row and column (from 1).
TerminalCell terminalCell(const Screen& screen, int row, int column);

// The cell's character in UTF-8.
std::string_view cellText(const TerminalCell& cell);

// How colours are written: the terminal's 16 standard colours, or the
// palette's exact values where the terminal says it takes 24-bit colour.
enum class ColourMode { Standard, TrueColour };
// From the value of COLORTERM (null when unset).
ColourMode colourModeFor(const char* colorTerm);

// The terminal's standard colour (0..15, in its own order) that shows a
// colour index of the screen.
uint8_t standardColour(uint8_t colour);

// The parameters of a select-graphic-rendition sequence that set the
// foreground or background to a colour index: "34", "101", "38;2;85;85;255".
void appendColourParameters(std::string& out, ColourMode mode, bool foreground, uint8_t colour);

}  // namespace dc

#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace dc {

// What the terminal takes: the characters it can show and how it takes
// colours.
enum class ColourMode {
  None,        // no colours: the text alone
  Standard,    // the terminal's 16 standard colours
  Palette256,  // the fixed colours of a 256-colour terminal, nearest each
  TrueColour,  // the palette's exact values
};
struct TerminalKind {
  ColourMode colours = ColourMode::Standard;
  bool unicode = true;  // UTF-8 and the block characters; else ASCII alone
  bool operator==(const TerminalKind&) const = default;
};

// One text cell of the screen as a terminal shows it: a character of the
// font in its colour on black, or, for anything else, the cell's four
// quarters (4 x 8 pixels each) each in one of two colours. A blank is a
// space on its background, whatever the foreground.
struct TerminalCell {
  static constexpr char blocks = 0;  // `code` of a cell shown in quarters
  // Bits of `quarters`: the quarters that show the foreground.
  static constexpr uint8_t upperLeft = 1, upperRight = 2, lowerLeft = 4, lowerRight = 8;
  char code = ' ';
  uint8_t quarters = 0;
  uint8_t foreground = 0;  // colour index 0..15
  uint8_t background = 0;
  bool operator==(const TerminalCell&) const = default;
};

// Reads the screen's cells as a terminal of one kind shows them. Where a cell
// holds a picture its colours are chosen so that a thin feature (a grid
// line, a bar's top, a frame, a star) wins over the background it crosses:
// of the colours in the cell, the two with the most pixels in the cell for
// the pixels they have around it are shown, and each quarter shows the
// thinner of the two wherever it has a pixel there. A cell's picture thus
// depends on the cells up to `reach` away. Glyphs of the font drawn off the
// cell grid (the chart's axis numbers) are shown as their characters in the
// cell that holds most of them.
class CellReader {
 public:
  static constexpr int reach = 2;  // in cells, each way

  explicit CellReader(TerminalKind kind) : kind_(kind) {}
  // Takes the counts of the cell's pixels again after they changed; true
  // when they differ, so that the cells around it may read differently.
  bool recount(const Screen& screen, int row, int column);
  void recountAll(const Screen& screen);
  // The cell at row and column (from 1), from the counts taken.
  TerminalCell cell(const Screen& screen, int row, int column) const;

 private:
  TerminalCell pictureCell(const Screen& screen, int row, int column) const;
  TerminalKind kind_;
  // Pixels of each colour in each cell.
  std::array<std::array<uint16_t, 16>, textRows * textColumns> counts_{};
};

// The cell's character: printable ASCII as itself, quarters as the block
// character of their pattern in UTF-8.
std::string_view cellText(const TerminalCell& cell);

// The terminal's standard colour (0..15, in its own order) that shows a
// colour index of the screen.
uint8_t standardColour(uint8_t colour);
// The colour of a 256-colour terminal's fixed cube and grey ramp (16..255)
// nearest a colour index of the screen.
uint8_t colour256(uint8_t colour);

// The parameters of a select-graphic-rendition sequence that set the
// foreground or background to a colour index: "34", "101", "38;5;61",
// "38;2;85;85;255". Nothing for ColourMode::None.
void appendColourParameters(std::string& out, ColourMode mode, bool foreground, uint8_t colour);

}  // namespace dc

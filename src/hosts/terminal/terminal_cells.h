#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The lightest marks of a line one pixel thick: an eighth of the cell at
// its edge, or the box-drawing lines through its middle, by the arms they
// have from the middle.
enum class LineMark : uint8_t {
  upperEighth,    // ▔
  lowerEighth,    // ▁
  leftEighth,     // ▏
  rightEighth,    // ▕
  across,         // ─
  down,           // │
  downRight,      // ┌
  downLeft,       // ┐
  upRight,        // └
  upLeft,         // ┘
  upDownRight,    // ├
  upDownLeft,     // ┤
  leftRightDown,  // ┬
  leftRightUp,    // ┴
  crossing,       // ┼
};

// One cell of the terminal: a character in its colour on its background
// (text is on black), the cell's four quarters each in one of two colours,
// or a line mark in the foreground on the background. A blank is a space on
// its background, whatever the foreground.
struct TerminalCell {
  static constexpr char blocks = 0;  // `code` of a cell shown in quarters
  static constexpr char line = 1;    // `code` of a cell shown as its `mark`
  // Bits of `quarters`: the quarters that show the foreground.
  static constexpr uint8_t upperLeft = 1, upperRight = 2, lowerLeft = 4, lowerRight = 8;
  char code = ' ';
  uint8_t quarters = 0;
  uint8_t foreground = 0;  // colour index 0..15
  uint8_t background = 0;
  LineMark mark = LineMark::across;
  bool operator==(const TerminalCell&) const = default;
};

// Reads the screen as a terminal of one kind shows it, each 8 x 16 cell of
// the screen over `scale` x `scale` cells of the terminal. Text keeps its
// characters: each word is written together in the middle of the cells it
// covers, so that it reads as in the window at any scale; glyphs of the
// font drawn off the cell grid (the chart's axis numbers) are characters in
// the row their middle is in.
// Elsewhere each cell shows at most two colours. A line one pixel thick (a
// grid line, a frame) never outweighs an area: it is shown as its lightest
// mark on the area it crosses, between two areas as the cell's edge on the
// side it gives up, and beside two areas otherwise it gives way to them. Of
// the areas, the two with the most pixels in the cell for the pixels of
// their features (connected areas) around it are shown, so that a thin
// feature (a bar's top, a tyre, a star) wins over the area it lies in, and
// each quarter shows the thinner of the two wherever it has a pixel there,
// but for the quarter a small feature of the other needs (a hub in its
// tyre).
// A cell's picture thus depends on the cells up to `reach` away.
class CellReader {
 public:
  static constexpr int reach = 2;  // in the terminal's cells, each way
  static constexpr int largestScale = 4;

  explicit CellReader(TerminalKind kind, int scale = 1);
  int scale() const { return scale_; }
  int rows() const { return textRows * scale_; }
  int columns() const { return textColumns * scale_; }

  // What changed in a row of the screen's text, by the screen's columns:
  // the cells that show other characters, and those that became or stopped
  // being text, which changes the pictures around them.
  struct TextChange {
    std::bitset<textColumns> characters, cells;
  };
  // Reads the text of the screen's row (from 1) again, in the columns given
  // (those whose pixels or whose neighbours' above and below changed).
  TextChange readText(const Screen& screen, int row,
                      const std::bitset<textColumns>& reread = std::bitset<textColumns>().set());
  // Takes the counts of the pixels of a screen cell's terminal cells again
  // after they changed; true when they differ, so that the cells around
  // them may read differently. The row's text is read first.
  bool recount(const Screen& screen, int row, int column);
  // Reads the whole screen: its text, then its counts.
  void readAll(const Screen& screen);
  // The terminal's cell at row and column (from 1), from what was read.
  TerminalCell cell(const Screen& screen, int row, int column) const;

 private:
  // What a cell of the screen holds.
  struct ScreenCell {
    enum Kind : uint8_t { picture, text, offGrid } kind = picture;
    int16_t glyphTop = 0;  // of an off-grid glyph, in pixels
    char code = ' ';
    uint8_t colour = 0;
    bool operator==(const ScreenCell&) const = default;
  };
  struct Placed {   // a character of the text, where it stands
    char code = 0;  // 0: none
    uint8_t colour = 0;
    bool operator==(const Placed&) const = default;
  };
  TerminalCell pictureCell(const Screen& screen, int row, int column) const;
  // The pixels of each colour's features in the cell, as far as the cells
  // within reach.
  std::array<int, 16> featurePixels(const Screen& screen, int row, int column) const;
  // The quarters of the cell that small features of the colour (wholly
  // within reach) need, where the other colour shows in the quarters
  // `covered` and the cell holds more of the feature than any other.
  uint8_t smallFeatureQuarters(const Screen& screen, int row, int column, int colour,
                               uint8_t covered) const;
  const ScreenCell& screenCell(int row, int column) const {
    return screenCells_[static_cast<size_t>((row - 1) * textColumns + column - 1)];
  }
  size_t index(int row, int column) const {
    return static_cast<size_t>((row - 1) * columns() + column - 1);
  }

  TerminalKind kind_;
  int scale_;
  std::array<ScreenCell, textRows * textColumns> screenCells_{};
  std::vector<Placed> placed_;  // by terminal cell
  // Pixels of each colour in each terminal cell.
  std::vector<std::array<uint16_t, 16>> counts_;
};

// The cell's character: printable ASCII as itself, quarters as the block
// character of their pattern and a line mark as its character, in UTF-8.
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

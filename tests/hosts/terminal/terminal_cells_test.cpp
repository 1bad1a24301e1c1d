#include "hosts/terminal/terminal_cells.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "platform/colour.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "platform/text_output.h"

namespace dc {
namespace {

constexpr Colour colour(int index) { return static_cast<Colour>(index); }

// Row 3, column 5: pixels x = 32..39, y = 32..47.
constexpr int left = 32, top = 32;
constexpr char blocks = TerminalCell::blocks;
constexpr char line = TerminalCell::line;
constexpr TerminalKind quarters{ColourMode::Standard, true};
constexpr TerminalKind ascii{ColourMode::Standard, false};
constexpr TerminalKind plain{ColourMode::None, true};

void print(Screen& s, int row, int column, char ch, int ink) {
  setTextColour(s, colour(ink));
  moveCursor(s, row, column);
  putChar(s, ch);
}

// Moves the pixels of one text column down by `by` rows, as a glyph drawn
// off the cell grid stands.
void shiftDown(Screen& s, int column, int by) {
  const int x = (column - 1) * cellWidth;
  for (int y = screenHeight - 1; y >= by; --y)
    std::memcpy(s.rowForWrite(y) + x, s.row(y - by) + x, cellWidth);
  for (int y = 0; y < by; ++y) std::memset(s.rowForWrite(y) + x, 0, cellWidth);
}

TEST(TerminalCells, CharactersAndPicturesThatKeepThinFeatures) {
  struct Case {
    const char* what;
    TerminalKind kind;
    std::function<void(Screen&)> draw;
    TerminalCell expected;
  };
  // A dark grey area all round the cell, as the chart's plotting area is.
  auto ground = [](Screen& s) { fillBox(s, 0, 0, 100, 100, colour(8)); };
  const Case cases[] = {
      {"black", quarters, [](Screen&) {}, {' ', 0, 0, 0}},
      {"a letter", quarters, [](Screen& s) { print(s, 3, 5, 'A', 14); }, {'A', 0, 14, 0}},
      {"the last glyph", quarters, [](Screen& s) { print(s, 3, 5, '~', 3); }, {'~', 0, 3, 0}},
      {"a printed blank over a box",
       quarters,
       [&](Screen& s) {
         ground(s);
         print(s, 3, 5, ' ', 10);
       },
       {' ', 0, 0, 0}},
      {"a filled cell", quarters, ground, {' ', 0, 0, 8}},
      {"a grid line on an area is the line through the cell's middle, wherever it crosses",
       quarters,
       [&](Screen& s) {
         ground(s);
         drawLine(s, 0, top + 1, 100, top + 1, colour(10));
       },
       {line, 0, 10, 8, LineMark::across}},
      {"so is a line down an area",
       quarters,
       [&](Screen& s) {
         ground(s);
         drawLine(s, left + 6, 0, left + 6, 100, colour(10));
       },
       {line, 0, 10, 8, LineMark::down}},
      {"a grid line from a frame down the area is their box-drawing corner",
       quarters,
       [&](Screen& s) {
         ground(s);
         drawLine(s, left + 3, 0, left + 3, 100, colour(10));
         drawLine(s, left + 3, top + 8, 100, top + 8, colour(10));
       },
       {line, 0, 10, 8, LineMark::upDownRight}},
      {"a bar across a grid line: the line gives way to the bar",
       quarters,
       [&](Screen& s) {
         ground(s);
         drawLine(s, 0, top + 8, 100, top + 8, colour(10));
         fillBox(s, left + 4, top + 3, left + 9, 100, colour(14));
       },
       {blocks, TerminalCell::upperRight | TerminalCell::lowerRight, 14, 8}},
      {"a bar standing on a frame's bottom edge: the bar on its area, the black below given up",
       quarters,
       [&](Screen& s) {
         fillBox(s, 0, 0, 100, top + 11, colour(8));
         drawLine(s, 0, top + 12, 100, top + 12, colour(10));
         fillBox(s, left + 4, top + 2, left + 9, top + 11, colour(14));
       },
       {blocks, TerminalCell::upperRight | TerminalCell::lowerRight, 14, 8}},
      {"a bar two pixels wide, its top a quarter of the way up",
       quarters,
       [&](Screen& s) {
         ground(s);
         fillBox(s, left + 6, top + 12, left + 7, 100, colour(14));
       },
       {blocks, TerminalCell::lowerRight, 14, 8}},
      {"one white pixel on black: a star",
       quarters,
       [](Screen& s) { plotPoint(s, left + 1, top + 9, colour(15)); },
       {blocks, TerminalCell::lowerLeft, 15, 0}},
      {"three colours: the two features over the background",
       quarters,
       [&](Screen& s) {
         ground(s);
         fillBox(s, left + 2, top + 6, left + 5, 100, colour(4));
         fillBox(s, left + 2, top, left + 5, top + 5, colour(13));
       },
       {blocks, TerminalCell::upperLeft | TerminalCell::upperRight, 13, 4}},
      {"a letter with one pixel of another colour is a picture",
       quarters,
       [&](Screen& s) {
         print(s, 3, 5, 'A', 14);
         plotPoint(s, left + 7, top + 15, colour(4));
       },
       {blocks, TerminalCell::upperLeft | TerminalCell::upperRight, 14, 0}},
      {"a thin ring in every quarter leaves the hub inside it its colour",
       quarters,
       [&](Screen& s) {
         ground(s);
         fillBox(s, left, top, left + 7, top + 15, colour(15));
         drawBox(s, left, top, left + 7, top + 15, colour(0));
       },
       {blocks, TerminalCell::upperLeft | TerminalCell::upperRight, 0, 15}},
      {"a hub in its tyre, of the body's colour above, keeps the quarter with most of it",
       quarters,
       [&](Screen& s) {
         ground(s);
         fillBox(s, 0, top, 100, top + 5, colour(15));
         fillBox(s, left + 1, top + 6, left + 7, top + 15, colour(0));
         fillBox(s, left + 3, top + 9, left + 5, top + 13, colour(15));
       },
       {blocks, TerminalCell::lowerLeft, 0, 15}},
      {"a frame across the middle of the cell is a line, not a dash",
       quarters,
       [&](Screen& s) { fillBox(s, 0, top + 6, 100, top + 9, colour(3)); },
       {blocks, TerminalCell::upperLeft | TerminalCell::upperRight, 3, 0}},
      {"a frame down the middle of the cell is a line, not a dash",
       quarters,
       [&](Screen& s) { fillBox(s, left + 3, 0, left + 4, 100, colour(3)); },
       {blocks, TerminalCell::upperLeft | TerminalCell::lowerLeft, 3, 0}},
      {"a frame between the black outside and an area, the axis beside it, is the cell's edge "
       "on the smaller side",
       quarters,
       [&](Screen& s) {
         fillBox(s, left + 4, 0, 100, 100, colour(8));
         drawLine(s, left + 4, 0, left + 4, 100, colour(10));
         // Grid lines from the frame, each with a mark of the axis outside.
         for (int y = top + 6 - 20; y < 100; y += 20) {
           drawLine(s, left + 4, y, 100, y, colour(10));
           fillBox(s, left - 14, y - 4, left - 9, y + 4, colour(10));
         }
       },
       {line, 0, 10, 0, LineMark::rightEighth}},
      {"a frame's corner between the outside and a smaller area inside it is its corner",
       quarters,
       [&](Screen& s) {
         fillBox(s, left + 4, top + 4, 100, 100, colour(8));
         drawLine(s, left + 4, top + 4, 100, top + 4, colour(10));
         drawLine(s, left + 4, top + 4, left + 4, 100, colour(10));
       },
       {line, 0, 10, 0, LineMark::downRight}},
      {"a frame's bottom edge over black is the cell's lowest eighth below the area",
       quarters,
       [&](Screen& s) {
         fillBox(s, 0, 0, 100, top + 11, colour(8));
         drawLine(s, 0, top + 12, 100, top + 12, colour(10));
       },
       {line, 0, 10, 8, LineMark::lowerEighth}},
      {"a bar's top under a grid line: the area between is no frame",
       quarters,
       [&](Screen& s) {
         ground(s);
         drawLine(s, 0, top, 100, top, colour(10));
         fillBox(s, left + 5, top + 9, left + 10, 100, colour(14));
       },
       {blocks, TerminalCell::lowerRight, 14, 8}},
      {"a line beside a strip that ends in the cell: the strip is no area going on",
       quarters,
       [&](Screen& s) {
         fillBox(s, left + 8, 0, 100, 100, colour(13));
         drawLine(s, left + 4, 0, left + 4, 100, colour(2));
         fillBox(s, left + 5, 0, left + 7, 100, colour(4));
       },
       {blocks, TerminalCell::upperRight | TerminalCell::lowerRight, 4, 0}},
      {"bits above the four planes do not show",
       quarters,
       [&](Screen& s) {
         for (int y = 0; y < 100; ++y)
           for (int x = 0; x < 100; ++x) s.rowForWrite(y)[x] = 0x21;
       },
       {' ', 0, 0, 1}},
      {"a digit drawn three rows low is its character",
       quarters,
       [](Screen& s) {
         print(s, 3, 5, '7', 10);
         shiftDown(s, 5, 3);
       },
       {'7', 0, 10, 0}},
      {"a digit drawn seven rows high is its character",
       quarters,
       [](Screen& s) {
         print(s, 2, 5, '3', 14);
         shiftDown(s, 5, cellHeight - 7);
       },
       {'3', 0, 14, 0}},
      {"ASCII: a line across the cell is a dash on the area",
       ascii,
       [&](Screen& s) {
         ground(s);
         drawLine(s, 0, top + 4, 100, top + 4, colour(10));
       },
       {'-', 0, 10, 8}},
      {"ASCII: a line down the cell is a bar on the area",
       ascii,
       [&](Screen& s) {
         ground(s);
         drawLine(s, left + 1, 0, left + 1, 100, colour(10));
       },
       {'|', 0, 10, 8}},
      {"ASCII: a stray pixel is not",
       ascii,
       [&](Screen& s) {
         ground(s);
         plotPoint(s, left, top, colour(15));
       },
       {' ', 0, 0, 8}},
      {"without colours a picture is blank", plain, ground, {' ', 0, 0, 0}},
      {"without colours a letter is the letter",
       plain,
       [](Screen& s) { print(s, 3, 5, 'Q', 3); },
       {'Q', 0, 0, 0}},
  };
  auto owned = std::make_unique<Screen>();
  Screen& screen = *owned;
  for (const Case& c : cases) {
    setDisplayMode(screen);
    c.draw(screen);
    CellReader reader(c.kind);
    reader.readAll(screen);
    const TerminalCell cell = reader.cell(screen, 3, 5);
    EXPECT_EQ(cell.code, c.expected.code) << c.what;
    EXPECT_EQ(int{cell.quarters}, int{c.expected.quarters}) << c.what;
    EXPECT_EQ(int{cell.foreground}, int{c.expected.foreground}) << c.what;
    EXPECT_EQ(int{cell.background}, int{c.expected.background}) << c.what;
    if (cell.code == line) {
      EXPECT_EQ(cell.mark, c.expected.mark) << c.what;
    }
  }
}

// Each screen cell over k x k of the terminal's: the quarters resolve a
// finer picture, a line is a mark only while a quarter is thicker than it,
// and each word of text keeps its characters together.
TEST(TerminalCells, AtAScaleTheCellsShareTheScreenCell) {
  auto owned = std::make_unique<Screen>();
  Screen& screen = *owned;
  setDisplayMode(screen);
  fillBox(screen, 0, 0, 100, 100, colour(8));
  fillBox(screen, left + 2, top + 4, left + 3, 100, colour(14));  // a bar two pixels wide
  drawLine(screen, 0, top + 9, left + 1, top + 9, colour(10));    // a grid line to it
  drawLine(screen, left + 6, top + 9, 100, top + 9, colour(10));
  print(screen, 8, 2, 'A', 14);
  print(screen, 8, 3, 'B', 14);
  print(screen, 8, 5, 'C', 14);
  struct Case {
    int scale, row, column;
    TerminalCell expected;
  };
  const Case cases[] = {
      // Pixels 32..35 x 32..39 at scale 2: the bar's top in the lower right.
      {2, 5, 9, {blocks, TerminalCell::lowerRight, 14, 8}},
      // 36..39 x 40..47: the grid line through the middle.
      {2, 6, 10, {line, 0, 10, 8, LineMark::across}},
      // 32..33 x 32..35 at scale 4: a line one pixel across a cell four
      // high is a mark; the bar, two wide in a cell two wide, fills it.
      {4, 9, 18, {' ', 0, 0, 8}},
      {4, 10, 18, {' ', 0, 0, 14}},
      {4, 11, 17, {line, 0, 10, 8, LineMark::across}},
      // "AB C" at scale 2: each word in the middle of its cells (3..6 and
      // 9..10), on the upper row.
      {2, 15, 3, {}},
      {2, 15, 4, {'A', 0, 14, 0}},
      {2, 15, 5, {'B', 0, 14, 0}},
      {2, 15, 8, {}},
      {2, 15, 9, {'C', 0, 14, 0}},
      {2, 16, 4, {}},
  };
  for (const Case& c : cases) {
    CellReader reader(quarters, c.scale);
    reader.readAll(screen);
    EXPECT_EQ(reader.cell(screen, c.row, c.column), c.expected)
        << "scale " << c.scale << " at " << c.row << "," << c.column << ": "
        << cellText(reader.cell(screen, c.row, c.column));
  }
}

TEST(TerminalCells, AGlyphOffTheGridLeavesTheCellItReachesIntoBlack) {
  auto owned = std::make_unique<Screen>();
  Screen& screen = *owned;
  setDisplayMode(screen);
  print(screen, 3, 5, '8', 10);
  shiftDown(screen, 5, 6);  // its lowest rows of ink now in row 4
  CellReader reader(quarters);
  reader.readAll(screen);
  EXPECT_EQ(reader.cell(screen, 3, 5).code, '8');
  EXPECT_EQ(reader.cell(screen, 4, 5), TerminalCell{});
}

TEST(CellText, PrintableAsciiAsItselfAndQuartersAsBlockCharacters) {
  EXPECT_EQ(cellText({'A', 0, 1, 0}), "A");
  EXPECT_EQ(cellText({' ', 0, 4, 4}), " ");
  EXPECT_EQ(cellText({'~', 0, 1, 0}), "~");
  EXPECT_EQ(cellText({blocks, TerminalCell::upperLeft | TerminalCell::upperRight, 1, 2}), "\u2580");
  EXPECT_EQ(cellText({blocks, TerminalCell::lowerLeft, 1, 2}), "\u2596");
  EXPECT_EQ(cellText({blocks, TerminalCell::upperRight | TerminalCell::lowerLeft, 1, 2}), "\u259E");
  EXPECT_EQ(cellText({blocks, TerminalCell::upperRight | TerminalCell::lowerRight, 1, 2}),
            "\u2590");
  EXPECT_EQ(cellText({blocks, 15 & ~TerminalCell::upperLeft, 1, 2}), "\u259F");
  EXPECT_EQ(cellText({line, 0, 1, 2, LineMark::upperEighth}), "\u2594");
  EXPECT_EQ(cellText({line, 0, 1, 2, LineMark::rightEighth}), "\u2595");
  EXPECT_EQ(cellText({line, 0, 1, 2, LineMark::across}), "\u2500");
  EXPECT_EQ(cellText({line, 0, 1, 2, LineMark::crossing}), "\u253C");
}

TEST(TerminalColours, PcColoursOntoTheTerminalsStandardOrder) {
  // PC: blue, green, cyan, red, magenta, brown, grey; terminal: red, green,
  // yellow, blue, magenta, cyan, white.
  constexpr uint8_t expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (uint8_t c = 0; c < 16; ++c) EXPECT_EQ(standardColour(c), expected[c]) << int(c);
}

TEST(TerminalColours, RenditionParameters) {
  struct Case {
    ColourMode mode;
    bool foreground;
    uint8_t colour;
    const char* expected;
  };
  const Case cases[] = {
      {ColourMode::Standard, true, 0, "30"},
      {ColourMode::Standard, false, 0, "40"},
      {ColourMode::Standard, true, 1, "34"},
      {ColourMode::Standard, false, 4, "41"},
      {ColourMode::Standard, true, 6, "33"},
      {ColourMode::Standard, true, 7, "37"},
      {ColourMode::Standard, true, 8, "90"},
      {ColourMode::Standard, true, 9, "94"},
      {ColourMode::Standard, false, 12, "101"},
      {ColourMode::Standard, false, 15, "107"},
      {ColourMode::TrueColour, true, 9, "38;2;85;85;255"},
      {ColourMode::TrueColour, false, 6, "48;2;170;85;0"},
      {ColourMode::TrueColour, false, 0, "48;2;0;0;0"},
      // The cube's levels 0, 95, 135, 175, 215, 255 and the greys 8 + 10 n.
      {ColourMode::Palette256, false, 0, "48;5;16"},
      {ColourMode::Palette256, true, 15, "38;5;231"},
      {ColourMode::Palette256, true, 1, "38;5;19"},     // 0, 0, 175
      {ColourMode::Palette256, true, 6, "38;5;130"},    // 175, 95, 0
      {ColourMode::Palette256, true, 8, "38;5;240"},    // the grey 88
      {ColourMode::Palette256, false, 14, "48;5;227"},  // 255, 255, 95
      {ColourMode::None, true, 12, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    appendColourParameters(out, c.mode, c.foreground, c.colour);
    EXPECT_EQ(out, c.expected) << int(c.colour);
  }
}

}  // namespace
}  // namespace dc

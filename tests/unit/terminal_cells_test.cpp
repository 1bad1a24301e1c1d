#include "hosts/terminal/terminal_cells.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/colour.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "platform/text_output.h"

namespace dc {
namespace {

constexpr Colour colour(int index) { return static_cast<Colour>(index); }

struct Cells : ::testing::Test {
  std::unique_ptr<Screen> owned = std::make_unique<Screen>();
  Screen& screen = *owned;
  void SetUp() override { setDisplayMode(screen); }
};

// Row 3, column 5: pixels x = 32..39, y = 32..47.
constexpr int left = 32, top = 32;

TEST_F(Cells, OneGlyphInOneColourIsThatCharacterAndAnythingElseHalfBlocks) {
  const TerminalCell block{TerminalCell::halfBlock, 0, 0};
  struct Case {
    const char* what;
    std::function<void(Screen&)> draw;
    TerminalCell expected;
  };
  auto print = [](char ch, int ink) {
    return [=](Screen& s) {
      setTextColour(s, colour(ink));
      moveCursor(s, 3, 5);
      putChar(s, ch);
    };
  };
  auto halves = [](int upper, int lower) {
    return [=](Screen& s) {
      fillBox(s, left, top, left + 7, top + 7, colour(upper));
      fillBox(s, left, top + 8, left + 7, top + 15, colour(lower));
    };
  };
  const Case cases[] = {
      {"black", [](Screen&) {}, {' ', 0, 0}},
      {"a letter", print('A', 14), {'A', 14, 0}},
      {"the last glyph", print('~', 3), {'~', 3, 0}},
      {"a printed blank over a box", print(' ', 10), {' ', 0, 0}},
      {"a filled cell",
       [](Screen& s) { fillBox(s, left, top, left + 7, top + 15, colour(4)); },
       {' ', 4, 4}},
      {"two halves", halves(9, 2), {block.code, 9, 2}},
      {"the most common colour of each half",
       [&](Screen& s) {
         halves(3, 12)(s);
         fillBox(s, left, top, left + 7, top + 2, colour(1));  // 3 of the 8 top rows
         plotPoint(s, left, top + 15, colour(5));
       },
       {block.code, 3, 12}},
      {"an even split goes to the lower index",
       [](Screen& s) {
         fillBox(s, left, top, left + 3, top + 15, colour(6));
         fillBox(s, left + 4, top, left + 7, top + 15, colour(2));
       },
       {' ', 2, 2}},
      {"a letter with one pixel of another colour is no letter",
       [&](Screen& s) {
         print('A', 14)(s);
         plotPoint(s, left + 7, top + 15, colour(4));
       },
       {' ', 0, 0}},
      {"a band through the top half",
       [](Screen& s) { fillBox(s, left, top + 2, left + 7, top + 7, colour(7)); },
       {block.code, 7, 0}},
      {"bits above the four planes do not show",
       [&](Screen& s) {
         halves(1, 0)(s);
         for (int y = top; y < top + 8; ++y)
           for (int x = left; x < left + 8; ++x) s.rowForWrite(y)[x] = 0x21;
       },
       {block.code, 1, 0}},
  };
  for (const Case& c : cases) {
    setDisplayMode(screen);
    c.draw(screen);
    const TerminalCell cell = terminalCell(screen, 3, 5);
    EXPECT_EQ(cell.code, c.expected.code) << c.what;
    EXPECT_EQ(cell.foreground, c.expected.foreground) << c.what;
    EXPECT_EQ(cell.background, c.expected.background) << c.what;
  }
}

TEST(CellText, PrintableAsciiAsItselfAndTheBlockAsUnicode) {
  EXPECT_EQ(cellText({'A', 1, 0}), "A");
  EXPECT_EQ(cellText({' ', 4, 4}), " ");
  EXPECT_EQ(cellText({'~', 1, 0}), "~");
  EXPECT_EQ(cellText({'$', 1, 0}), "$");
  EXPECT_EQ(cellText({TerminalCell::halfBlock, 1, 2}), "\xe2\x96\x80");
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
  };
  for (const Case& c : cases) {
    std::string out;
    appendColourParameters(out, c.mode, c.foreground, c.colour);
    EXPECT_EQ(out, c.expected) << int(c.colour);
  }
}

TEST(TerminalColours, TrueColourOnlyWhereTheTerminalSaysSo) {
  EXPECT_EQ(colourModeFor(nullptr), ColourMode::Standard);
  EXPECT_EQ(colourModeFor(""), ColourMode::Standard);
  EXPECT_EQ(colourModeFor("truecolor"), ColourMode::TrueColour);
  EXPECT_EQ(colourModeFor("24bit"), ColourMode::TrueColour);
  EXPECT_EQ(colourModeFor("256color"), ColourMode::Standard);
}

}  // namespace
}  // namespace dc

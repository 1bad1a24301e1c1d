#include "hosts/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace dc {
namespace {

// The largest whole multiple that fits, at a cell's top left in the middle;
// none where 640 x 480 does not fit; sixel leaves the last row free; an
// answer of a size no terminal has gives no image, and the multiple stops
// at 16.
TEST(TerminalPicture, TheImageTakesTheLargestMultipleThatFits) {
  struct Case {
    PictureKind kind;
    int columns, rows, cellWidth, cellHeight;
    int scale, row, column;  // scale 0: no image
  };
  const Case cases[] = {
      {PictureKind::Kitty, 80, 30, 8, 16, 1, 0, 0},       // exactly the screen
      {PictureKind::Sixel, 80, 30, 8, 16, 0, 0, 0},       // ... but sixel needs a row more
      {PictureKind::Sixel, 80, 31, 8, 16, 1, 0, 0},
      {PictureKind::Kitty, 79, 30, 8, 16, 0, 0, 0},       // a column short
      {PictureKind::Kitty, 220, 76, 6, 13, 2, 1, 3},      // 1320 x 988: twice, in the middle
      {PictureKind::Sixel, 220, 76, 6, 13, 2, 0, 3},      // 1320 x 975 without the last row
      {PictureKind::Kitty, 220, 74, 6, 13, 2, 0, 3},      // 962 rows of pixels: twice
      {PictureKind::Sixel, 220, 74, 6, 13, 1, 18, 56},    // 949 without the last row: once
      {PictureKind::Kitty, 400, 100, 10, 21, 4, 4, 72},   // 4000 x 2100
      {PictureKind::Cells, 400, 100, 10, 21, 0, 0, 0},    // cells: no image
      {PictureKind::Kitty, 200, 60, 0, 0, 0, 0, 0},       // cell size not known
      {PictureKind::Kitty, 9999, 9999, 1024, 1024, 16, 4995, 4994},  // at most 16 times
      {PictureKind::Kitty, 200, 60, 100000, 100000, 0, 0, 0},        // no terminal's cells
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.columns << " x " << c.rows << " of " << c.cellWidth
                                      << " x " << c.cellHeight);
    const auto place = placeImage(c.kind, c.columns, c.rows, c.cellWidth, c.cellHeight);
    ASSERT_EQ(place.has_value(), c.scale > 0);
    if (!place) continue;
    EXPECT_EQ(place->scale, c.scale);
    EXPECT_EQ(place->row, c.row);
    EXPECT_EQ(place->column, c.column);
    // It fits: its right and bottom edges inside the terminal.
    EXPECT_LE(place->column * c.cellWidth + 640 * c.scale, c.columns * c.cellWidth);
    EXPECT_LE(place->row * c.cellHeight + 480 * c.scale, c.rows * c.cellHeight);
  }
}

// The option decides where given; else kitty before sixel before cells.
// Only a terminal that may show images is asked: not in tmux or screen.
TEST(TerminalPicture, TheChoiceAndWhoIsAsked) {
  TerminalReplies both;
  both.sixel = both.kitty = true;
  TerminalReplies sixelOnly;
  sixelOnly.sixel = true;
  EXPECT_EQ(pictureFor(std::nullopt, both), PictureKind::Kitty);
  EXPECT_EQ(pictureFor(std::nullopt, sixelOnly), PictureKind::Sixel);
  EXPECT_EQ(pictureFor(std::nullopt, {}), PictureKind::Cells);
  EXPECT_EQ(pictureFor(PictureKind::Cells, both), PictureKind::Cells);
  EXPECT_EQ(pictureFor(PictureKind::Sixel, {}), PictureKind::Sixel);

  const std::map<std::string, bool> asked = {
      {"TERM=xterm", true},           {"TERM=xterm-kitty", true},
      {"TERM=xterm TMUX=/tmp/t,1,0", false}, {"TERM=xterm STY=1.pts", false},
      {"TERM=screen-256color", false}, {"TERM=tmux-256color", false},
      {"TERM=linux", false},          {"TERM=dumb", false},
      {"", false}};
  for (const auto& [variables, expected] : asked) {
    std::map<std::string, std::string> values;
    size_t at = 0;
    while (at < variables.size()) {
      size_t end = variables.find(' ', at);
      if (end == std::string::npos) end = variables.size();
      const std::string pair = variables.substr(at, end - at);
      values[pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
      at = end + 1;
    }
    const Environment environment = [&](const char* name) -> const char* {
      const auto found = values.find(name);
      return found == values.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(asksTerminal(environment), expected) << variables;
  }
  EXPECT_EQ(pictureKindNamed("kitty"), PictureKind::Kitty);
  EXPECT_EQ(pictureKindNamed("auto"), std::nullopt);
  EXPECT_EQ(pictureKindNamed("png"), std::nullopt);
}

}  // namespace
}  // namespace dc

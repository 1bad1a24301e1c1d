/*
 * Checks floodFill on small pictures written as rows of characters and on the whole screen. Each
 * picture case draws a frame, paints the picture, fills from a seed and reads the same pixels back
 * as text, so a failure shows the wrong row. The other tests cover seeds off the screen and calls
 * that must raise an error. Beyond the pixels, the tests follow two pieces of state kept in
 * Screen: the last point, which a fill moves to its seed, and the band of dirty rows.
 */
#include "platform/flood_fill.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/run_time_error.h"
#include "support/graphics_screen.h"

namespace dc {
namespace {

using test::graphicsScreen;

// A small picture at the top-left corner: one character per pixel, '.' for
// colour 0, digits and letters a-f for colours 1 to 15.
void paint(Screen& screen, const std::vector<std::string>& rows) {
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char ch = rows[y][x];
      // The dot is tested first because its character code lies below '0' and would otherwise give
      // a negative colour. Letters must be lower case: 'c' gives 12.
      const int colour = ch == '.' ? 0 : ch <= '9' ? ch - '0' : ch - 'a' + 10;
      screen.setPixel(static_cast<int>(x), static_cast<int>(y), static_cast<uint8_t>(colour));
    }
  }
}

// Turns pixels back into the characters that paint reads and compares row by row. Pixels outside
// the given rows are not looked at, so a leak beyond the picture goes unnoticed here.
void expectPicture(const Screen& screen, const std::vector<std::string>& rows) {
  for (size_t y = 0; y < rows.size(); ++y) {
    std::string actual;
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const int c = screen.pixel(static_cast<int>(x), static_cast<int>(y));
      actual += c == 0   ? '.'
                : c <= 9 ? static_cast<char>('0' + c)
                         : static_cast<char>('a' + c - 10);
    }
    EXPECT_EQ(actual, rows[y]) << "row " << y;
  }
}

struct FillCase {
  const char* name;
  std::vector<std::string> before;
  int16_t x, y;
  // A border of -1 makes the fill colour itself the border.
  int fill, border;
  std::vector<std::string> after;
};

TEST(FloodFillRegion, FillsTheFourConnectedRegionUpToTheBorder) {
  // In the diamond, (2,2) touches the outside pixel (1,1) only across a corner, so a fill that
  // stepped diagonally would escape. In the turning region the fill must go down, across and up
  // again, while (6,3) stays empty because it is walled in. In the crossing case both open
  // neighbours of the seed already have colour 2, so stopping at the fill colour would colour the
  // seed alone.
  const FillCase cases[] = {
      {"fill colour is the border",
       {"........", ".4444...", ".4..4...", ".4..4...", ".4444...", "........"},
       2,
       2,
       4,
       -1,
       {"........", ".4444...", ".4444...", ".4444...", ".4444...", "........"}},
      {"diagonal steps do not leak",
       {"...4....", "..4.4...", ".4...4..", "..4.4...", "...4....", "........"},
       3,
       2,
       4,
       4,
       {"...4....", "..444...", ".44444..", "..444...", "...4....", "........"}},
      {"the region turns back up past the seed",
       {"aaaaaaaaaa", "a..a.....a", "a..a.aaa.a", "a..a.a.a.a", "a....aaa.a", "aaaaaaaaaa"},
       1,
       1,
       2,
       10,
       {"aaaaaaaaaa", "a22a22222a", "a22a2aaa2a", "a22a2a.a2a", "a2222aaa2a", "aaaaaaaaaa"}},
      {"fill colour already inside is crossed",
       {"aaaaaa", "a.2..a", "a222.a", "a..2.a", "aaaaaa"},
       1,
       1,
       2,
       10,
       {"aaaaaa", "a2222a", "a2222a", "a2222a", "aaaaaa"}},
      {"seed on the border changes nothing",
       {"........", ".4444...", ".4..4...", ".4444...", "........"},
       1,
       1,
       2,
       4,
       {"........", ".4444...", ".4..4...", ".4444...", "........"}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = graphicsScreen();
    // A frame of the border colour keeps the fill inside the fixture.
    const int frameColour = c.border == -1 ? c.fill : c.border;
    // For a picture of 8 by 6 the box runs from (-1,-1) to (8,6). Its top and left sides fall off
    // the screen, where the screen edge stops the fill, and column 8 and row 6 close the other two
    // sides.
    drawBox(*screen, -1, -1, static_cast<int>(c.before[0].size()),
            static_cast<int>(c.before.size()), static_cast<Colour>(frameColour));
    paint(*screen, c.before);
    floodFill(*screen, c.x, c.y, static_cast<Colour>(c.fill), static_cast<Colour>(c.border));
    expectPicture(*screen, c.after);
    // drawBox left the last point at the frame's corner, so these checks show that floodFill moved
    // it, even when the seed lies on the border.
    EXPECT_EQ(screen->lastPointX, c.x);
    EXPECT_EQ(screen->lastPointY, c.y);
  }
}

TEST(FloodFillRegion, FillsTheWholeScreenAndMarksItsRows) {
  auto screen = graphicsScreen();
  plotPoint(*screen, 639, 0, Colour::LightGreen);
  // Taken here so that the band checked below comes from the fill and not from the plotted point,
  // which is itself on row 0.
  screen->takeDirty();
  floodFill(*screen, 320, 240, Colour::Green, Colour::LightGreen);
  int notFilled = 0;
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) notFilled += screen->pixel(x, y) == 2 ? 0 : 1;
  }
  EXPECT_EQ(notFilled, 1);
  EXPECT_EQ(screen->pixel(639, 0), 10);
  EXPECT_EQ(screen->dirty().top, 0);
  EXPECT_EQ(screen->dirty().bottom, screenHeight - 1);
}

TEST(FloodFillRegion, SeedOffTheScreenChangesNothing) {
  auto screen = graphicsScreen();
  // The first pair names its type in full because the bare braces after it give the compiler
  // nothing to deduce from. All four seeds use one screen, which is searched once at the end.
  for (auto [x, y] : {std::pair<int16_t, int16_t>{-1, 0}, {640, 10}, {10, 480}, {5, -3}}) {
    floodFill(*screen, x, y, Colour::Green, Colour::LightGreen);
    EXPECT_EQ(screen->lastPointX, x);
  }
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) ASSERT_EQ(screen->pixel(x, y), 0) << x << ", " << y;
  }
}

TEST(FloodFillRegion, TextModeAndBadColoursRaiseError5) {
  struct ErrorCase {
    bool graphicsMode;
    int fill, border;
  };
  // Each case breaks one rule only: text mode with good colours, a fill above 15, a border below
  // -1, and a fill of -3 beside the permitted border -1.
  for (const ErrorCase& c :
       {ErrorCase{false, 2, 10}, {true, 16, 10}, {true, 2, -2}, {true, -3, -1}}) {
    auto screen = std::make_unique<Screen>();
    screen->graphicsMode = c.graphicsMode;
    try {
      floodFill(*screen, 5, 5, static_cast<Colour>(c.fill), static_cast<Colour>(c.border));
      ADD_FAILURE() << "no error for fill " << c.fill << " border " << c.border;
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, err::IllegalFunctionCall);
    }
    EXPECT_EQ(screen->pixel(5, 5), 0);
  }
}

}  // namespace
}  // namespace dc

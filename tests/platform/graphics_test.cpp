/*
 * Checks the drawing operations for lines, boxes and points by comparing the set of lit pixels
 * with an expected set, and checks the rounding of coordinates. Most tests start from a fresh
 * graphics screen, draw, then look at both the pixels and the last point, which drawLineTo uses as
 * its start. The colour and error tests run one shared table of operations, so a rule about
 * colour, dirty rows or text mode is tried on every entry. Clipping is checked against the same
 * line drawn wholly on the screen.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/run_time_error.h"
#include "support/graphics_screen.h"

namespace dc {
namespace {

using test::graphicsScreen;
using test::litPixels;
using test::Pixels;

// Both corners are included, so (1,2)-(5,5) gives 5 x 4 = 20 pixels. Unlike the boxes under test
// it does not sort its corners: left above right, or top above bottom, gives an empty set.
Pixels rectangle(int left, int top, int right, int bottom) {
  Pixels pixels;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) pixels.insert({x, y});
  }
  return pixels;
}

struct LineCase {
  int x1, y1, x2, y2;
  std::vector<std::pair<int, int>> expected;
};

TEST(GraphicsLine, LightsQuarterPixelRuleInBothDirections) {
  // The step to the next row comes once the exact line is a quarter pixel past the current one. On
  // (0,0)-(10,3) the height at x = 4 is 1.2 and stays on row 1, while at x = 8 it is 2.4 and
  // lights row 3. On (0,3)-(10,0) the distance is counted from the left end: at x = 1 the line has
  // climbed 0.3 and already lights row 2.
  const LineCase cases[] = {
      {0,
       0,
       10,
       3,
       {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 3}, {9, 3}, {10, 3}}},
      {0, 0, 4, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {0,
       0,
       3,
       10,
       {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}, {2, 7}, {3, 8}, {3, 9}, {3, 10}}},
      {0,
       3,
       10,
       0,
       {{0, 3}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 1}, {6, 1}, {7, 1}, {8, 0}, {9, 0}, {10, 0}}},
      {2, 0, 0, 2, {{0, 2}, {1, 1}, {2, 0}}},
      {5, 7, 5, 7, {{5, 7}}},
  };
  for (const LineCase& c : cases) {
    const Pixels expected(c.expected.begin(), c.expected.end());
    // Swapping the ends must light the same pixels, although the last point is then the other end.
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(testing::Message() << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2
                                      << ")" << (reversed ? " reversed" : ""));
      auto screen = graphicsScreen();
      if (reversed) {
        drawLine(*screen, c.x2, c.y2, c.x1, c.y1, Colour::Red);
        EXPECT_EQ(screen->lastPointX, c.x1);
        EXPECT_EQ(screen->lastPointY, c.y1);
      } else {
        drawLine(*screen, c.x1, c.y1, c.x2, c.y2, Colour::Red);
        EXPECT_EQ(screen->lastPointX, c.x2);
        EXPECT_EQ(screen->lastPointY, c.y2);
      }
      EXPECT_EQ(litPixels(*screen), expected);
    }
  }
}

TEST(GraphicsLine, LineToContinuesFromLastPoint) {
  auto screen = graphicsScreen();
  drawLine(*screen, 0, 0, 4, 1, Colour::Green);
  drawLineTo(*screen, 4, 5, Colour::Green);
  // Moves the last point away from the end of the previous line, so the next drawLineTo must start
  // at (10,10) and leave a gap.
  plotPoint(*screen, 10, 10, Colour::Green);
  drawLineTo(*screen, 12, 10, Colour::Green);
  Pixels expected{{0, 0}, {1, 1}, {2, 1}, {3, 1},   {4, 1},   {4, 2},
                  {4, 3}, {4, 4}, {4, 5}, {10, 10}, {11, 10}, {12, 10}};
  EXPECT_EQ(litPixels(*screen), expected);
  EXPECT_EQ(screen->lastPointX, 12);
  EXPECT_EQ(screen->lastPointY, 10);
}

// A line cut by a screen edge lights exactly the on-screen pixels of the
// whole line: compare with the same line moved wholly onto the screen.
TEST(GraphicsLine, ClippingKeepsThePixelsOfTheWholeLine) {
  struct ClipCase {
    // The shift must bring the whole line onto the screen. Being a whole number of pixels, it
    // leaves the slope and the rounding unchanged.
    int x1, y1, x2, y2, shiftX, shiftY;
  };
  // Clipping must not restart the line at the edge. The first line rises 6 in 40 and reaches row
  // 102 at x = 0; a new line from there to (30,106) would rise 4 in 30 and step to row 103 at x =
  // 2, where the whole line is still on row 102.
  const ClipCase cases[] = {
      {-10, 100, 30, 106, 100, 0},    // off the left edge
      {600, 100, 660, 110, -100, 0},  // off the right edge
      {100, -20, 103, 20, 0, 100},    // steep, off the top
      {100, 500, 104, 440, 0, -100},  // steep, traced upwards from below
      {110, 500, 104, 440, 0, -100},  // steep, traced downwards off the bottom
      {-7, -20, 13, 2, 50, 50},       // off two edges at once
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")");
    auto clipped = graphicsScreen();
    drawLine(*clipped, c.x1, c.y1, c.x2, c.y2, Colour::LightGrey);
    auto whole = graphicsScreen();
    drawLine(*whole, c.x1 + c.shiftX, c.y1 + c.shiftY, c.x2 + c.shiftX, c.y2 + c.shiftY,
             Colour::LightGrey);
    Pixels expected;
    for (auto [x, y] : litPixels(*whole)) {
      if (clipped->onScreen(x - c.shiftX, y - c.shiftY))
        expected.insert({x - c.shiftX, y - c.shiftY});
    }
    // Two empty sets would be equal, so a case that lights nothing must not pass.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(litPixels(*clipped), expected);
  }

  auto screen = graphicsScreen();
  // The first line spans the full width but stays above row 0, and its length of 60000 exceeds a
  // signed 16-bit number. The second lies wholly to the right. Neither lights a pixel, yet the
  // last point still moves to the end given.
  drawLine(*screen, -30000, -5, 30000, -1, Colour::LightGrey);
  drawLine(*screen, 700, 10, 900, 400, Colour::LightGrey);
  EXPECT_TRUE(litPixels(*screen).empty());
  EXPECT_EQ(screen->lastPointX, 900);
}

TEST(GraphicsBox, OutlinesAndFillsWithCornersInEitherOrder) {
  struct BoxCase {
    bool filled;
    int x1, y1, x2, y2;
    Pixels expected;
  };
  Pixels outline = rectangle(1, 2, 5, 5);
  // Taking the 3 x 2 inside from the 20 pixels leaves an outline of 14.
  for (auto p : rectangle(2, 3, 4, 4)) outline.erase(p);
  // The box (-3,-3)-(4,4) shows only its bottom and right sides. Its left and top sides are off
  // the screen and must not be pulled in to column 0 or row 0.
  Pixels clippedOutline = rectangle(0, 4, 4, 4);
  for (auto p : rectangle(4, 0, 4, 4)) clippedOutline.insert(p);
  const BoxCase cases[] = {
      {false, 5, 5, 1, 2, outline},
      {false, 1, 2, 5, 5, outline},
      {false, -3, -3, 4, 4, clippedOutline},
      {false, 3, 3, 3, 3, {{3, 3}}},
      {true, 69, 11, 64, 14, rectangle(64, 11, 69, 14)},
      {true, 630, 470, 700, 500, rectangle(630, 470, 639, 479)},
      {true, -5, 3, -1, 9, {}},
      {false, 640, 0, 700, 479, {}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.filled ? "fillBox (" : "drawBox (") << c.x1 << "," << c.y1
                                    << ")-(" << c.x2 << "," << c.y2 << ")");
    auto screen = graphicsScreen();
    if (c.filled) {
      fillBox(*screen, c.x1, c.y1, c.x2, c.y2, Colour::LightBlue);
    } else {
      drawBox(*screen, c.x1, c.y1, c.x2, c.y2, Colour::LightBlue);
    }
    EXPECT_EQ(litPixels(*screen), c.expected);
    // The last point is the second corner as passed, neither sorted nor clipped: (1,2) for the box
    // from (5,5), and (700,500) for the fill that ends at (639,479).
    EXPECT_EQ(screen->lastPointX, c.x2);
    EXPECT_EQ(screen->lastPointY, c.y2);
  }
}

TEST(GraphicsPoint, OffScreenPointIsIgnoredButBecomesLastPoint) {
  auto screen = graphicsScreen();
  plotPoint(*screen, 639, 479, Colour::Cyan);
  plotPoint(*screen, 640, 10, Colour::Cyan);
  plotPoint(*screen, -1, 10, Colour::Cyan);
  EXPECT_EQ(litPixels(*screen), (Pixels{{639, 479}}));
  EXPECT_EQ(screen->pixel(639, 479), 3);
  EXPECT_EQ(screen->lastPointX, -1);
  EXPECT_EQ(screen->lastPointY, 10);
}

using Operation = std::function<void(Screen&, int colour)>;

// The table is built on the first call and lives until the program ends, so callers may keep
// references into it. A drawing function added here is covered by both the colour and the error
// test.
const std::vector<std::pair<const char*, Operation>>& everyOperation() {
  static const std::vector<std::pair<const char*, Operation>> operations = {
      {"drawLine", [](Screen& s, int c) { drawLine(s, 10, 20, 30, 25, static_cast<Colour>(c)); }},
      {"drawLineTo", [](Screen& s, int c) { drawLineTo(s, 30, 25, static_cast<Colour>(c)); }},
      {"drawBox", [](Screen& s, int c) { drawBox(s, 10, 20, 30, 25, static_cast<Colour>(c)); }},
      {"fillBox", [](Screen& s, int c) { fillBox(s, 10, 20, 30, 25, static_cast<Colour>(c)); }},
      {"plotPoint", [](Screen& s, int c) { plotPoint(s, 10, 20, static_cast<Colour>(c)); }},
  };
  return operations;
}

TEST(GraphicsColour, MinusOneDrawsInTextColourAndMarksTheRows) {
  for (const auto& [name, operation] : everyOperation()) {
    SCOPED_TRACE(name);
    auto screen = graphicsScreen();
    screen->textColour = 10;
    screen->takeDirty();
    operation(*screen, -1);
    const Pixels lit = litPixels(*screen);
    // Without a lit pixel the loop below would check nothing.
    ASSERT_FALSE(lit.empty());
    const DirtyBand dirty = screen->dirty();
    for (auto [x, y] : lit) {
      EXPECT_EQ(screen->pixel(x, y), 10) << "at (" << x << ", " << y << ")";
      // The band may be wider than the drawing; what matters is that no changed row is left out.
      EXPECT_TRUE(y >= dirty.top && y <= dirty.bottom) << "row " << y << " not marked";
    }
  }
}

TEST(GraphicsErrors, TextModeAndBadColoursDrawNothing) {
  struct ErrorCase {
    bool graphicsMode;
    int colour;
  };
  // Colour -1 is valid in graphics mode, so {false, -1} shows that text mode is refused for that
  // value too.
  const ErrorCase cases[] = {{false, 4}, {false, -1}, {true, -2}, {true, 16}};
  for (const auto& [name, operation] : everyOperation()) {
    for (const ErrorCase& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << name << " colour " << c.colour << (c.graphicsMode ? "" : " in text mode"));
      auto screen = std::make_unique<Screen>();
      screen->graphicsMode = c.graphicsMode;
      // A known point that none of the operations ends on, so any movement before the error shows
      // up below.
      screen->lastPointX = 1;
      screen->lastPointY = 2;
      try {
        operation(*screen, c.colour);
        ADD_FAILURE() << "no error raised";
      } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number, err::IllegalFunctionCall);
      }
      EXPECT_TRUE(litPixels(*screen).empty());
      EXPECT_EQ(screen->lastPointX, 1);
      EXPECT_EQ(screen->lastPointY, 2);
    }
  }
}

TEST(GraphicsCoordinate, RoundsToNearestEvenWithinSixteenBits) {
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The limits apply to the
  // rounded value: -32768.5 becomes -32768 and fits.
  const std::pair<double, int> rounded[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {1.4, 1}, {-1.6, -2}, {32767.4, 32767}, {-32768.5, -32768},
  };
  for (auto [value, expected] : rounded) {
    EXPECT_EQ(pixelCoordinate(value), expected) << value;
  }
  // 32767.5 rounds to the even 32768, one too many for 16 bits. NaN must end in the same error
  // instead of reaching a conversion to an integer.
  for (double value : {32767.5, -32769.0, 1e10, std::nan("")}) {
    try {
      pixelCoordinate(value);
      ADD_FAILURE() << value << " raised no error";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, err::Overflow) << value;
    }
  }
}

}  // namespace
}  // namespace dc

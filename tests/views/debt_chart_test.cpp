#include "views/debt_chart.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/text_output.h"
#include "program/program.h"
#include "support/test_machine.h"
#include "views/sprites.h"

namespace dc {
namespace {

// The chart on a blank screen, with digit sprites captured in `digitColour`.
struct DebtChart : ::testing::Test {
  test::TestMachine t;
  std::unique_ptr<Program> program = std::make_unique<Program>(*t.machine);

  void drawWithDigitsIn(int digitColour) {
    setDisplayMode(t.screen());
    setTextColour(t.screen(), static_cast<Colour>(digitColour));
    prepareDigitSprites(*program);
    drawDebtChart(*program);
  }
  const Screen& screen() { return t.screen(); }
};

struct Pixel {
  int x, y, colour;
};

TEST_F(DebtChart, BarsFrameAndGridAtNamedPixels) {
  drawWithDigitsIn(10);
  const Pixel pixels[] = {
      // Yellow history bars, six columns wide, from their tops down to y 427.
      {30, 412, 14},
      {35, 427, 14},
      {29, 412, 8},
      {36, 412, 8},
      {30, 411, 8},
      {53, 406, 14},
      {58, 427, 14},
      {76, 397, 14},
      {81, 397, 14},
      {100, 386, 14},
      {125, 377, 14},
      {150, 366, 14},
      {155, 366, 14},
      {173, 349, 14},
      {178, 427, 14},
      {179, 349, 8},
      {173, 348, 10},
      {173, 347, 8},
      // Projections: red up to the conservative top, light magenta above.
      {197, 318, 13},
      {202, 325, 13},
      {197, 326, 4},
      {202, 427, 4},
      {196, 326, 8},
      {220, 275, 13},
      {225, 295, 13},
      {220, 296, 4},
      {225, 427, 4},
      {243, 222, 13},
      {248, 258, 13},
      {243, 259, 4},
      {248, 427, 4},
      // The 1998 worst case stands six pixels above the frame and covers its top edge.
      {243, 221, 0},
      {242, 222, 0},
      {245, 228, 13},
      {249, 228, 10},
      // Frame, background and grid; bars are drawn over the grid lines.
      {20, 228, 10},
      {20, 428, 10},
      {249, 428, 10},
      {100, 428, 10},
      {21, 229, 8},
      {20, 248, 10},
      {249, 408, 10},
      {30, 408, 10},
      {53, 408, 14},
      {22, 268, 10},
      {247, 248, 13},
      {247, 268, 4},
      // The current year's column stays free for the marker.
      {185, 347, 8},
      {190, 300, 8},
      // Legend swatches.
      {12, 452, 4},
      {18, 458, 4},
      {19, 452, 0},
      {147, 452, 13},
      {153, 458, 13},
      {147, 459, 0},
  };
  for (const Pixel& p : pixels) EXPECT_TRUE(test::pixelIs(screen(), p.x, p.y, p.colour));
  EXPECT_EQ(screen().textColour, 14);
}

TEST_F(DebtChart, TextsAndTheAxisTitleOnBlack) {
  drawWithDigitsIn(10);
  EXPECT_TRUE(test::textAt(screen(), 29, 4, "= Conservative,"));
  EXPECT_TRUE(test::textAt(screen(), 29, 21, "= Worst Case"));
  EXPECT_TRUE(test::textAt(screen(), 28, 1, "FY 80 82 84 86 88 90 92 94 96 98"));
  EXPECT_TRUE(test::textAt(screen(), 18, 5, "< Trillions of Dollars"));
  // The title's cells replace the background; a blank cell shows it plainly.
  EXPECT_TRUE(test::areaIs(screen(), 40, 272, 47, 287, 0));
  EXPECT_TRUE(test::pixelIs(screen(), 31, 280, 8));
  EXPECT_TRUE(test::pixelIs(screen(), 208, 280, 8));
  EXPECT_TRUE(test::pixelIs(screen(), 32 + 8 * 3, 271, 8));
}

// The corners where each axis number's glyph cells lie on the screen.
struct AxisNumber {
  int16_t number;
  int x, y, width;
};
constexpr AxisNumber axisNumbers[] = {
    {1, 8, 401, 8}, {2, 8, 381, 8}, {3, 8, 361, 8}, {4, 8, 341, 8}, {5, 8, 321, 8},
    {6, 8, 301, 8}, {7, 8, 281, 8}, {8, 8, 261, 8}, {9, 8, 241, 8}, {10, 0, 221, 16},
};

// Counts the pixels of the glyph area; each must be black or `colour`.
int litPixels(const Screen& screen, const AxisNumber& a, int colour) {
  int lit = 0;
  for (int y = a.y; y < a.y + 16; ++y)
    for (int x = a.x; x < a.x + a.width; ++x) {
      const int c = screen.pixel(x, y);
      if (c == 0) continue;
      EXPECT_EQ(c, colour) << "number " << a.number << ", pixel (" << x << ", " << y << ")";
      ++lit;
    }
  return lit;
}

TEST_F(DebtChart, AxisNumbersTakeTheDigitsColourAndTheRestDoesNot) {
  // Yellow digits are what a restart captures; the chart's own colours stay.
  for (int colour : {10, 14}) {
    SCOPED_TRACE(::testing::Message() << "digits in colour " << colour);
    drawWithDigitsIn(colour);
    for (const AxisNumber& a : axisNumbers) EXPECT_GT(litPixels(screen(), a, colour), 0);
    EXPECT_TRUE(test::pixelIs(screen(), 20, 228, 10));
    EXPECT_TRUE(test::pixelIs(screen(), 20, 248, 10));
  }
}

TEST_F(DebtChart, DrawnTwiceTheAxisNumbersVanish) {
  drawWithDigitsIn(10);
  drawDebtChart(*program);
  for (const AxisNumber& a : axisNumbers)
    EXPECT_TRUE(test::areaIs(screen(), a.x, a.y, a.x + a.width, a.y + 16, 0)) << a.number;
  // Everything else is drawn over itself and stays.
  EXPECT_TRUE(test::pixelIs(screen(), 30, 412, 14));
  EXPECT_TRUE(test::textAt(screen(), 28, 1, "FY 80"));
}

}  // namespace
}  // namespace dc

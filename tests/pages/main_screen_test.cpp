#include <gtest/gtest.h>

#include "app/start_up.h"
#include "platform/screen_text.h"
#include "support/test_machine.h"

namespace dc {
namespace {

// The main screen at noon on 15 March 1993 with the built-in figures, as the
// fifth tick (0.49 s after the first reading) leaves it.
struct MainScreen : ::testing::Test {
  test::TestMachine t{"1993-03-15 12:00:00", "0.5 end"};
  void SetUp() override { ASSERT_EQ(startUp(*t.machine).ticks, 5); }
  const Screen& screen() { return t.screen(); }
};

TEST_F(MainScreen, TextsAtTheirCells) {
  struct Text {
    int row, column;
    const char* text;
  };
  const Text texts[] = {
      {1, 26, "U.S. NATIONAL DEBT - 1993"},
      {3, 4, "Debt Increase in Real Time"},
      {3, 35, "Debt Increase in Automobile Equivalents"},
      {6, 7, "$4,438,983,385,472.21"},
      {9, 5, "Debt Burden per Taxpayer"},
      {12, 12, "$39,460.36"},
      {25, 38, "Debt Burden per Capita = $17,848.04"},
      {30, 1, "Press [H]elp, [Q]uit, [T]oggle"},
  };
  for (const Text& x : texts) EXPECT_TRUE(test::textAt(screen(), x.row, x.column, x.text));
}

TEST_F(MainScreen, TextColours) {
  struct Sample {
    int row, column, colour;
  };
  // The colour of a cell is that of its glyph pixels.
  const Sample samples[] = {{1, 26, 15}, {3, 4, 10},   {3, 35, 10},  {6, 8, 14},
                            {9, 5, 10},  {12, 13, 14}, {25, 38, 14}, {30, 1, 3}};
  for (const Sample& s : samples) {
    int colour = 0;
    for (int y = 0; y < 16 && !colour; ++y)
      for (int x = 0; x < 8 && !colour; ++x)
        colour = screen().pixel((s.column - 1) * 8 + x, (s.row - 1) * 16 + y);
    EXPECT_EQ(colour, s.colour) << "row " << s.row << ", column " << s.column;
  }
}

TEST_F(MainScreen, FramesAndBoxes) {
  struct Pixel {
    int x, y, colour;
  };
  const Pixel pixels[] = {
      {24, 60, 9},   {237, 116, 9}, {34, 70, 13},   {44, 79, 0},   {43, 78, 2},   {219, 96, 2},
      {221, 98, 4},  {222, 99, 4},  {223, 100, 13}, {24, 156, 9},  {82, 175, 0},  {172, 192, 2},
      {174, 194, 4}, {250, 55, 3},  {620, 300, 3},  {254, 59, 8},  {616, 295, 8}, {258, 302, 0},
      {261, 307, 3}, {612, 446, 3}, {264, 310, 0},  {635, 479, 0}, {249, 100, 0},
  };
  for (const Pixel& p : pixels) EXPECT_TRUE(test::pixelIs(screen(), p.x, p.y, p.colour));
}

TEST_F(MainScreen, YearTipAfterAnOddNumberOfTicksIsBright) {
  // Growth of 221.65 billion since the fiscal year began: 6 pixels up.
  EXPECT_TRUE(test::areaIs(screen(), 185, 341, 190, 343, 15));
  EXPECT_TRUE(test::areaIs(screen(), 185, 340, 190, 340, 8));
  EXPECT_TRUE(test::pixelIs(screen(), 191, 342, 8));  // the chart's background
}

}  // namespace
}  // namespace dc

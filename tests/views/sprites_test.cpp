#include "views/sprites.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/image_block.h"
#include "platform/screen_text.h"
#include "platform/text_output.h"
#include "program/program.h"
#include "support/test_machine.h"

namespace dc {
namespace {

// Sprites prepared as at the first start (light green text), and a blank
// screen to show them on.
struct Sprites : ::testing::Test {
  test::TestMachine t;
  std::unique_ptr<Program> program = std::make_unique<Program>(*t.machine);

  void prepare(int textColour) {
    setDisplayMode(t.screen());
    setTextColour(t.screen(), static_cast<Colour>(textColour));
    prepareCarSprites(*program);
    prepareDigitSprites(*program);
  }
  void SetUp() override { prepare(10); }

  const SpriteState& sprites() { return program->state.sprites; }
  // On a blank screen Xor shows the block as it was captured.
  void show(std::span<const uint16_t> block, int16_t x, int16_t y) {
    clearScreen(t.screen());
    drawBlock(t.screen(), x, y, block, RasterAction::Xor);
  }
  // Car sprites go back where they were drawn, so the shape's own coordinates apply.
  void showCar(int16_t number) { show(carSprite(sprites(), number), 0, 3); }
};

TEST_F(Sprites, BlockSizesAndABlankScreenAfterwards) {
  EXPECT_TRUE(test::areaIs(t.screen(), 0, 0, 639, 479, 0));
  for (int16_t n = 1; n <= 6; ++n) {
    EXPECT_EQ(blockWidth(carSprite(sprites(), n)), 73) << "car " << n;
    EXPECT_EQ(blockHeight(carSprite(sprites(), n)), 23) << "car " << n;
  }
  for (int16_t n = 1; n <= 10; ++n) {
    EXPECT_EQ(blockWidth(digitSprite(sprites(), n)), n < 10 ? 9 : 25) << "digit " << n;
    EXPECT_EQ(blockHeight(digitSprite(sprites(), n)), 17) << "digit " << n;
  }
}

TEST_F(Sprites, CarsHaveABlackRowAboveAndBelowTheShape) {
  for (int16_t n = 1; n <= 6; ++n) {
    SCOPED_TRACE(::testing::Message() << "car " << n);
    showCar(n);
    EXPECT_TRUE(test::areaIs(t.screen(), 0, 3, 72, 3, 0));
    EXPECT_TRUE(test::areaIs(t.screen(), 0, 25, 72, 25, 0));
    // The shape itself reaches both rows next to them: roof line and wheel bottom.
    EXPECT_NE(t.screen().pixel(40, 4), 0);
    EXPECT_TRUE(test::pixelIs(t.screen(), 12, 24, 8));
  }
}

TEST_F(Sprites, ColourSchemesRoofsAndHubs) {
  struct Case {
    int16_t sprite;
    int body;     // at (28, 18)
    int roof;     // (63, 7): on shape B's roof outline, empty in shape A
    int hub;      // (12, 19), the hub's centre
    int hubRing;  // (12, 16): the wheel under a hub of radius 2, a hub of radius 3
  };
  const Case cases[] = {
      {1, 3, 0, 15, 8}, {2, 6, 0, 15, 8}, {3, 7, 0, 15, 8},
      {4, 7, 7, 7, 7},  {5, 2, 2, 2, 2},  {6, 9, 0, 15, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "car " << c.sprite);
    showCar(c.sprite);
    EXPECT_TRUE(test::pixelIs(t.screen(), 28, 18, c.body));
    EXPECT_TRUE(test::pixelIs(t.screen(), 63, 7, c.roof));
    EXPECT_TRUE(test::pixelIs(t.screen(), 12, 19, c.hub));
    EXPECT_TRUE(test::pixelIs(t.screen(), 59, 19, c.hub));
    EXPECT_TRUE(test::pixelIs(t.screen(), 12, 16, c.hubRing));
    EXPECT_TRUE(test::pixelIs(t.screen(), 12, 15, 8));
    // Inside the cabin: shape B's roof stays an outline, not a filled ellipse.
    EXPECT_TRUE(test::pixelIs(t.screen(), 45, 7, 0));
    EXPECT_TRUE(test::pixelIs(t.screen(), 60, 9, 0));
  }
}

// The digits take the text colour at preparation: light green at the first
// start, yellow after a restart.
TEST_F(Sprites, DigitsShowTheirNumberInTheTextColour) {
  for (int colour : {10, 14}) {
    prepare(colour);
    for (int16_t n = 1; n <= 10; ++n) {
      SCOPED_TRACE(::testing::Message() << "digit " << n << " in colour " << colour);
      // Back where it was printed, the number reads from column 2.
      show(digitSprite(sprites(), n), 8, 0);
      if (n < 10) {
        EXPECT_EQ(readCell(t.screen(), 1, 2), '0' + n);
        EXPECT_TRUE(test::areaIs(t.screen(), 16, 0, 16, 16, 0));  // ninth column
        EXPECT_TRUE(test::areaIs(t.screen(), 8, 16, 16, 16, 0));  // seventeenth row
      } else {
        EXPECT_EQ(readCell(t.screen(), 1, 2), '1');
        EXPECT_EQ(readCell(t.screen(), 1, 3), '0');
        EXPECT_TRUE(test::areaIs(t.screen(), 24, 0, 32, 16, 0));
        EXPECT_TRUE(test::areaIs(t.screen(), 8, 16, 32, 16, 0));
      }
      int lit = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 24; ++x)
          if (int c = t.screen().pixel(x, y); c != 0) {
            EXPECT_EQ(c, colour) << "pixel (" << x << ", " << y << ")";
            ++lit;
          }
      EXPECT_GT(lit, 0);
    }
  }
}

}  // namespace
}  // namespace dc

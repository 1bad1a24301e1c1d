/*
 * Checks how a rectangle of the screen is captured into an array of 16-bit words and drawn back
 * with a raster action. A block holds its width and height in the first two words, then for each
 * row the bits of four colour planes, padded to whole bytes. The tests fix that layout and size,
 * then capture and redraw pictures to check position, padding and the combining of colours. Calls
 * that must fail are also checked for side effects: a refused capture leaves the block alone, and
 * a refused draw leaves the screen alone.
 */
#include "platform/image_block.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/run_time_error.h"
#include "support/graphics_screen.h"

namespace dc {
namespace {

using test::graphicsScreen;

// Every colour somewhere, in a pattern that differs from row to row.
void paintPattern(Screen& screen, int left, int top, int width, int height) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      // The step of 7 shares no factor with 16, so any 16 neighbours in a row hold all 16 colours:
      // 0, 7, 14, 5 and so on. The next row starts 3 further on, which makes a shift by one pixel
      // or one row visible.
      screen.setPixel(x, y, static_cast<uint8_t>((x * 7 + y * 3) % 16));
    }
  }
}

// Names the first pixel where the two screens differ.
::testing::AssertionResult sameScreen(const Screen& actual, const Screen& expected) {
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) {
      if (actual.pixel(x, y) != expected.pixel(x, y)) {
        // The braces turn the 8-bit colour into an int; streamed as it is, it would print as a
        // character.
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << int{actual.pixel(x, y)}
               << ", should be " << int{expected.pixel(x, y)};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The call under test comes in as a callable so that it runs inside the try. An exception of
// another type is not caught here and fails the test through the framework.
template <typename Action>
void expectError(int number, Action action) {
  try {
    action();
    ADD_FAILURE() << "no error raised";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, number);
  }
}

TEST(ImageBlockCapture, StoresSizeInTheFirstWordsAndNeedsRoom) {
  struct SizeCase {
    int16_t x1, y1, x2, y2;
    uint16_t width, height;
    size_t bytes;
  };
  // The size is 4 bytes for the two words plus height x 4 planes x the width in whole bytes. For
  // 73 x 23 that is 4 + 23 x 4 x 10 = 924; a width of 9 already needs 2 bytes per plane. The
  // second case repeats the first with its corners swapped.
  const SizeCase cases[] = {
      {0, 3, 72, 25, 73, 23, 924}, {72, 25, 0, 3, 73, 23, 924},    {8, 0, 16, 16, 9, 17, 140},
      {8, 0, 32, 16, 25, 17, 276}, {0, 0, 99, 99, 100, 100, 5204},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    auto screen = graphicsScreen();
    EXPECT_EQ(blockBytes(c.width, c.height), c.bytes);

    std::vector<uint16_t> fits(c.bytes / 2, 0xAAAA);
    captureBlock(*screen, c.x1, c.y1, c.x2, c.y2, fits);
    EXPECT_EQ(blockWidth(fits), c.width);
    EXPECT_EQ(blockHeight(fits), c.height);

    // One word too few must be refused before anything is stored. The AAAA filling would reveal
    // even a partial write, including the size words.
    std::vector<uint16_t> tooSmall(c.bytes / 2 - 1, 0xAAAA);
    expectError(err::IllegalFunctionCall,
                [&] { captureBlock(*screen, c.x1, c.y1, c.x2, c.y2, tooSmall); });
    EXPECT_EQ(tooSmall, std::vector<uint16_t>(c.bytes / 2 - 1, 0xAAAA));
  }
}

TEST(ImageBlockCapture, LaysOutPlanesLowByteFirstWithTrailingBitsClear) {
  auto screen = graphicsScreen();
  screen->setPixel(0, 0, 1);   // plane 0 only
  screen->setPixel(1, 0, 2);   // plane 1
  screen->setPixel(7, 0, 8);   // plane 3, last bit of the first byte
  screen->setPixel(8, 0, 15);  // all planes, first bit of the second byte
  screen->setPixel(9, 0, 15);  // beside the rectangle: not captured
  ImageBlock<8> block;
  captureBlock(*screen, 0, 0, 8, 0, block);
  // Bytes after the size: plane 0 80 80, plane 1 40 80, plane 2 00 80, plane 3 01 80.
  const std::array<uint16_t, 8> expected{9, 1, 0x8080, 0x8040, 0x8000, 0x8001, 0, 0};
  EXPECT_EQ(block.words, expected);
}

TEST(ImageBlockCapture, TextModeAndRectanglesBeyondTheScreenFail) {
  struct BadCase {
    bool graphicsMode;
    int16_t x1, y1, x2, y2;
  };
  // The first case has a good rectangle, so only text mode can refuse it. The others cross one
  // edge each; 640 and 480 are the first column and row off the screen.
  const BadCase cases[] = {
      {false, 0, 0, 7, 7},    {true, -1, 0, 7, 7},    {true, 0, -1, 7, 7},
      {true, 633, 0, 640, 7}, {true, 0, 473, 7, 480},
  };
  for (const BadCase& c : cases) {
    auto screen = std::make_unique<Screen>();
    screen->graphicsMode = c.graphicsMode;
    ImageBlock<100> block;
    expectError(err::IllegalFunctionCall,
                [&] { captureBlock(*screen, c.x1, c.y1, c.x2, c.y2, block); });
    // A width of 0 shows that the size was not written before the refusal.
    EXPECT_EQ(blockWidth(block), 0);
  }
}

TEST(ImageBlockDraw, CombinesByEachRasterAction) {
  struct ActionCase {
    RasterAction action;
    uint8_t result;
  };
  // Screen 1010 under block 0110.
  const ActionCase cases[] = {
      {RasterAction::Or, 14},  {RasterAction::And, 2},  {RasterAction::InvertedCopy, 9},
      {RasterAction::Copy, 6}, {RasterAction::Xor, 12},
  };
  // The numeric values are part of the contract, so the enumerators must not be reordered.
  EXPECT_EQ(static_cast<int>(RasterAction::Or), 0);
  EXPECT_EQ(static_cast<int>(RasterAction::Xor), 4);
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    auto screen = graphicsScreen();
    screen->setPixel(0, 0, 6);
    ImageBlock<blockWords(1, 1)> block;
    captureBlock(*screen, 0, 0, 0, 0, block);
    // The neighbours get the same background as the target. A one-pixel block still carries seven
    // padding bits per plane, and InvertedCopy would turn these clear bits into lit ones if they
    // were drawn.
    for (int x = 99; x <= 101; ++x) screen->setPixel(x, 50, 10);
    screen->takeDirty();
    drawBlock(*screen, 100, 50, block, c.action);
    EXPECT_EQ(screen->pixel(100, 50), c.result);
    EXPECT_EQ(screen->pixel(99, 50), 10);
    EXPECT_EQ(screen->pixel(101, 50), 10);
    EXPECT_EQ(screen->dirty().top, 50);
    EXPECT_EQ(screen->dirty().bottom, 50);
  }
}

TEST(ImageBlockDraw, CopyReproducesTheCapturedPixels) {
  auto screen = graphicsScreen();
  paintPattern(*screen, 0, 3, 73, 23);
  ImageBlock<500> block;
  captureBlock(*screen, 0, 3, 72, 25, block);
  // Column 300 is not a multiple of 8, so the block's bits do not line up with groups of eight
  // screen columns.
  drawBlock(*screen, 300, 200, block, RasterAction::Copy);
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 73; ++x) {
      ASSERT_EQ(screen->pixel(300 + x, 200 + y), screen->pixel(x, 3 + y))
          << "block pixel " << x << ", " << y;
    }
  }
  // The columns just left and right of the copy, 299 and 300 + 73 = 373, must stay untouched.
  EXPECT_EQ(screen->pixel(299, 200), 0);
  EXPECT_EQ(screen->pixel(373, 200), 0);
}

TEST(ImageBlockDraw, TrailingBitsAreNeverDrawn) {
  auto screen = graphicsScreen();
  // 3 x 1, every plane byte all ones: only the first three bits are pixels.
  const std::array<uint16_t, 4> block{3, 1, 0xFFFF, 0xFFFF};
  for (int x = 10; x < 18; ++x) screen->setPixel(x, 10, 5);
  drawBlock(*screen, 10, 10, block, RasterAction::Copy);
  for (int x = 10; x < 18; ++x) EXPECT_EQ(screen->pixel(x, 10), x < 13 ? 15 : 5) << "x " << x;
}

TEST(ImageBlockDraw, XorTwiceRestoresTheScreenAlsoOverWhitePoints) {
  auto screen = graphicsScreen();
  paintPattern(*screen, 0, 0, 100, 100);
  // Set before the capture, so the block itself holds colour 0 along its diagonal, for instance at
  // (10,10).
  for (int i = 0; i < 10; ++i) screen->setPixel(i * 10, i * 10, 0);  // black block pixels
  ImageBlock<blockWords(100, 100)> picture;
  captureBlock(*screen, 0, 0, 99, 99, picture);
  for (int i = 0; i < 20; ++i) screen->setPixel(340 + i * 5, 140 + i * 4, 15);
  // Block pixel (10,10) lands here when the block is drawn at (340,140). Xor with 0 must leave the
  // white as it is.
  screen->setPixel(350, 150, 15);
  const auto before = std::make_unique<Screen>(*screen);

  drawBlock(*screen, 340, 140, picture, RasterAction::Xor);
  // Block pixel (10,8) has colour (70 + 24) % 16 = 14, so white becomes 15 ^ 14 = 1.
  EXPECT_EQ(screen->pixel(350, 148), 15 ^ before->pixel(10, 8));  // a white point under colour c
  EXPECT_EQ(screen->pixel(350, 150), 15);                         // under a black block pixel
  drawBlock(*screen, 340, 140, picture, RasterAction::Xor);
  EXPECT_TRUE(sameScreen(*screen, *before));
}

TEST(ImageBlockDraw, FailsWithoutDrawingUnlessWhollyOnTheScreen) {
  auto screen = graphicsScreen();
  ImageBlock<500> car;
  paintPattern(*screen, 0, 3, 73, 23);
  captureBlock(*screen, 0, 3, 72, 25, car);
  struct PlaceCase {
    int16_t x, y;
    bool fits;
  };
  // The last places that fit are 640 - 73 = 567 across and 480 - 23 = 457 down; one more in either
  // direction must fail.
  const PlaceCase cases[] = {
      {590, 100, false}, {567, 100, true}, {568, 100, false}, {-1, 100, false},
      {0, -1, false},    {0, 457, true},   {0, 458, false},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "at (" << c.x << ", " << c.y << ")");
    const auto before = std::make_unique<Screen>(*screen);
    if (c.fits) {
      drawBlock(*screen, c.x, c.y, car, RasterAction::Xor);
      // Drawing twice undoes the first Xor, so the comparison below serves both the places that
      // fit and those that are refused.
      drawBlock(*screen, c.x, c.y, car, RasterAction::Xor);
    } else {
      expectError(err::IllegalFunctionCall,
                  [&] { drawBlock(*screen, c.x, c.y, car, RasterAction::Xor); });
    }
    EXPECT_TRUE(sameScreen(*screen, *before));
  }
}

TEST(ImageBlockDraw, TextModeAndBlocksShorterThanTheirSizeFail) {
  auto screen = graphicsScreen();
  // A 100 x 100 block needs 2602 words and this one has ten, so drawing must compare the stated
  // size with the length of the span before reading any planes. The empty span below lacks even
  // the size words.
  const std::array<uint16_t, 10> claimsTooMuch{100, 100};
  expectError(err::IllegalFunctionCall,
              [&] { drawBlock(*screen, 0, 0, claimsTooMuch, RasterAction::Copy); });
  expectError(err::IllegalFunctionCall,
              [&] { drawBlock(*screen, 0, 0, std::span<const uint16_t>{}, RasterAction::Copy); });

  const ImageBlock<500> empty;  // as a restart leaves it: 0 x 0, draws nothing
  drawBlock(*screen, 10, 10, empty, RasterAction::Xor);

  screen->graphicsMode = false;
  // A complete 1 x 1 block that would draw colour 1, so text mode is the only reason left to
  // refuse it.
  const std::array<uint16_t, 4> dot{1, 1, 0x0080, 0};
  expectError(err::IllegalFunctionCall, [&] { drawBlock(*screen, 0, 0, dot, RasterAction::Copy); });
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) ASSERT_EQ(screen->pixel(x, y), 0) << x << ", " << y;
  }
}

}  // namespace
}  // namespace dc

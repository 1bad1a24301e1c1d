#include "hosts/terminal/terminal_sixel.h"

#include <gtest/gtest.h>

#include <string>

#include "support/terminal_image_reader.h"

namespace dc {
namespace {

// A band that starts inside a screen pixel (a cell of 13 rows at twice the
// size) and ends in a row of a colour found nowhere else in it: every
// colour it draws in is defined, every pixel lands.
TEST(Sixel, ABandOffThePixelGridDefinesEveryColourItDraws) {
  Screen screen;
  for (int x = 0; x < screenWidth; ++x) {
    for (int y = 0; y < screenHeight; ++y) screen.setPixel(x, y, static_cast<uint8_t>(x % 3 + 1));
    screen.setPixel(x, 9, 13);
  }
  std::string out;
  appendSixel(screen, 2, {6, 13, 30, 6}, out);  // terminal rows 13 to 18: screen rows 6 to 9
  test::TerminalImageReader reader(10, 4, 6, 13);
  reader.feed(out);
  ASSERT_TRUE(reader.faults().empty()) << reader.faults().front();
  ASSERT_EQ(reader.images().size(), 1u);
  const test::ReceivedImage& image = reader.images()[0];
  ASSERT_EQ(image.width, 30);
  ASSERT_EQ(image.height, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 30; ++x) {
      const Rgb want = palette[screen.pixel((6 + x) / 2, (13 + y) / 2)];
      const uint32_t got = image.pixels[static_cast<size_t>(y) * 30 + x];
      EXPECT_NEAR(static_cast<int>(got >> 16), want.r, 2) << x << "," << y;
      EXPECT_NEAR(static_cast<int>(got >> 8 & 0xff), want.g, 2) << x << "," << y;
      EXPECT_NEAR(static_cast<int>(got & 0xff), want.b, 2) << x << "," << y;
    }
}

}  // namespace
}  // namespace dc

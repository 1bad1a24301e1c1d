#include "hosts/terminal/terminal_kitty.h"

#include <gtest/gtest.h>

#include <string>

#include "support/terminal_image_reader.h"

namespace dc {
namespace {

// An image whose data does not fit one command goes in chunks, the keys in
// the first alone, and reads back whole, at its cell and offset.
TEST(Kitty, ALargeImageGoesInChunksAndReadsBackWhole) {
  Screen screen;
  unsigned noise = 1;
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x) {
      noise = noise * 1103515245 + 12345;
      screen.setPixel(x, y, static_cast<uint8_t>(noise >> 28));
    }
  std::string out = "\x1b[3;5H";
  appendKittyImage(screen, 2, {96, 48, 400, 300}, 77, 4, 9, out);
  EXPECT_NE(out.find(",m=1;"), std::string::npos);
  EXPECT_NE(out.find("\x1b_Gm=0;"), std::string::npos);
  test::TerminalImageReader reader(100, 40, 10, 20);
  reader.feed(out);
  ASSERT_TRUE(reader.faults().empty()) << reader.faults().front();
  ASSERT_EQ(reader.images().size(), 1u);
  const test::ReceivedImage& image = reader.images()[0];
  EXPECT_EQ(image.id, 77u);
  EXPECT_EQ(image.row, 2);
  EXPECT_EQ(image.column, 4);
  EXPECT_EQ(image.xOffset, 4);
  EXPECT_EQ(image.yOffset, 9);
  ASSERT_EQ(image.width, 400);
  ASSERT_EQ(image.height, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const Rgb want = palette[screen.pixel((96 + x) / 2, (48 + y) / 2)];
      ASSERT_EQ(image.pixels[static_cast<size_t>(y) * 400 + x],
                static_cast<uint32_t>(want.r) << 16 | want.g << 8 | want.b)
          << x << "," << y;
    }
}

}  // namespace
}  // namespace dc

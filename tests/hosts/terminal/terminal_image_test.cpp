#include "hosts/terminal/terminal_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/terminal_image_reader.h"

namespace dc {
namespace {

// A screen of areas, lines one pixel thick and specks in all 16 colours.
void drawPattern(Screen& screen) {
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x) {
      uint8_t colour = static_cast<uint8_t>((x / 80 + y / 60 * 3) % 16);
      if (x % 37 == 0 || y % 29 == 0) colour = static_cast<uint8_t>((colour + 7) % 16);
      if ((x * 7 + y * 13) % 101 == 0) colour = 15;
      screen.setPixel(x, y, colour);
    }
}

// What a terminal that shows images holds against the screen: every screen
// pixel as `scale` x `scale` terminal pixels of its colour from the image's
// cell on, sixel's percents read back as the nearest of the palette.
void expectShown(const test::TerminalImageReader& reader, const Screen& screen,
                 const ImagePlace& place, bool sixel) {
  ASSERT_TRUE(reader.faults().empty()) << reader.faults().front();
  const int left = place.column * place.cellWidth, top = place.row * place.cellHeight;
  int wrong = 0;
  for (int y = 0; y < screenHeight * place.scale; ++y)
    for (int x = 0; x < screenWidth * place.scale; ++x) {
      const uint32_t got = reader.at(left + x, top + y);
      const Rgb want = palette[screen.pixel(x / place.scale, y / place.scale)];
      const int dr = static_cast<int>(got >> 16 & 0xff) - want.r;
      const int dg = static_cast<int>(got >> 8 & 0xff) - want.g;
      const int db = static_cast<int>(got & 0xff) - want.b;
      const int slack = sixel ? 2 : 0;
      if (got == 0xff000000 || std::abs(dr) > slack || std::abs(dg) > slack ||
          std::abs(db) > slack) {
        if (++wrong <= 3) ADD_FAILURE() << "terminal pixel " << x << "," << y << " is " << std::hex << got;
      }
    }
  EXPECT_EQ(wrong, 0);
}

struct Layout {
  PictureKind kind;
  int columns, rows, cellWidth, cellHeight;
};

class TerminalImageTest : public ::testing::TestWithParam<Layout> {};

// The whole screen, then a text cell changed, then one pixel, then a band
// across the whole width: each time the terminal holds the screen, and a
// change of one cell costs little.
TEST_P(TerminalImageTest, TheTerminalHoldsTheScreenAfterEachUpdate) {
  const Layout layout = GetParam();
  const auto place =
      placeImage(layout.kind, layout.columns, layout.rows, layout.cellWidth, layout.cellHeight);
  ASSERT_TRUE(place);
  const bool sixel = layout.kind == PictureKind::Sixel;
  Screen screen;
  drawPattern(screen);
  TerminalImage image(layout.kind, *place);
  test::TerminalImageReader reader(layout.columns, layout.rows, layout.cellWidth,
                                   layout.cellHeight);
  std::string out;
  image.update(screen, screen.takeDirty(), out);
  reader.feed(out);
  expectShown(reader, screen, *place, sixel);

  // A figure's digit changes: one text cell, not on the pieces' grid.
  for (int y = 100; y < 116; ++y)
    for (int x = 204; x < 212; ++x) screen.setPixel(x, y, static_cast<uint8_t>((x + y) % 3 + 9));
  out.clear();
  image.update(screen, screen.takeDirty(), out);
  EXPECT_LT(out.size(), 2000u * static_cast<size_t>(place->scale));
  reader.feed(out);
  expectShown(reader, screen, *place, sixel);

  screen.setPixel(639, 479, 14);
  out.clear();
  image.update(screen, screen.takeDirty(), out);
  reader.feed(out);
  expectShown(reader, screen, *place, sixel);

  for (int x = 0; x < screenWidth; ++x) screen.setPixel(x, 300, 4);
  out.clear();
  image.update(screen, screen.takeDirty(), out);
  reader.feed(out);
  expectShown(reader, screen, *place, sixel);

  // Nothing changed: nothing sent, though rows were marked.
  screen.markRows(0, screenHeight - 1);
  out.clear();
  image.update(screen, screen.takeDirty(), out);
  EXPECT_EQ(out, "");
}

INSTANTIATE_TEST_SUITE_P(
    KindsScalesAndCells, TerminalImageTest,
    ::testing::Values(Layout{PictureKind::Kitty, 80, 30, 8, 16},
                      Layout{PictureKind::Kitty, 220, 80, 6, 13},
                      Layout{PictureKind::Kitty, 200, 60, 10, 21},
                      Layout{PictureKind::Sixel, 81, 31, 8, 16},
                      Layout{PictureKind::Sixel, 220, 80, 6, 13},
                      Layout{PictureKind::Sixel, 200, 60, 10, 21}));

// Each piece of kitty's keeps its id and placement from one update to the
// next, so that it replaces the one it had on the terminal.
TEST(TerminalImage, KittyReplacesPiecesInPlace) {
  const auto place = placeImage(PictureKind::Kitty, 100, 40, 8, 16);
  ASSERT_TRUE(place);
  Screen screen;
  TerminalImage image(PictureKind::Kitty, *place);
  test::TerminalImageReader reader(100, 40, 8, 16);
  std::string out;
  image.update(screen, screen.takeDirty(), out);
  reader.feed(out);
  const size_t whole = reader.images().size();
  EXPECT_EQ(whole, size_t{(screenWidth / TerminalImage::pieceWidth) *
                          (screenHeight / TerminalImage::pieceHeight)});
  screen.setPixel(5, 5, 12);
  out.clear();
  image.update(screen, screen.takeDirty(), out);
  reader.feed(out);
  ASSERT_EQ(reader.images().size(), whole + 1);
  EXPECT_EQ(reader.images().back().id, reader.images().front().id);
  EXPECT_EQ(reader.kittyReplaced(), 1);
  // Forgotten (a resize): the terminal is cleared of images and gets all.
  image.forget();
  out.clear();
  image.update(screen, {}, out);
  EXPECT_NE(out.find("a=d,d=A"), std::string::npos);
  reader.feed(out);
  EXPECT_EQ(reader.images().size(), 2 * whole + 1);
}

}  // namespace
}  // namespace dc

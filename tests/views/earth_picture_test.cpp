#include "views/earth_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <regex>
#include <string>

#include "platform/graphics.h"
#include "platform/image_block.h"
#include "platform/text_output.h"
#include "program/program.h"
#include "support/test_machine.h"

namespace dc {
namespace {

struct EarthPicture : ::testing::Test {
  test::TestMachine t;
  std::unique_ptr<Program> program = std::make_unique<Program>(*t.machine);

  void SetUp() override { loadEarthPicture(*program); }
  const ImageBlock<5204>& picture() const { return program->state.earth.earthPicture; }

  // A byte of the block's pixel data, rows of four 13-byte plane rows.
  int planeByte(int y, int plane, int index) const {
    const size_t at = 4 + (static_cast<size_t>(y) * 4 + plane) * 13 + index;
    return (picture().words[at / 2] >> (at % 2 * 8)) & 0xFF;
  }
  // Read straight from the words, not through drawBlock.
  int colourAt(int x, int y) const {
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane)
      colour |= ((planeByte(y, plane, x / 8) >> (7 - x % 8)) & 1) << plane;
    return colour;
  }
};

TEST(EarthPictureData, LinesOfEightHexItemsAsBuiltIn) {
  ASSERT_EQ(earthPictureData.size(), 326u);
  const std::regex item("&H[0-9A-F]{4}");
  for (size_t i = 0; i < earthPictureData.size(); ++i) {
    const std::string line(earthPictureData[i]);
    const size_t items = i + 1 < earthPictureData.size() ? 8 : 2;
    ASSERT_EQ(line.size(), items * 7 - 1) << "line " << i + 1 << ": " << line;
    for (size_t k = 0; k < items; ++k) {
      EXPECT_TRUE(std::regex_match(line.substr(k * 7, 6), item))
          << "line " << i + 1 << ": " << line;
      if (k + 1 < items) {
        EXPECT_EQ(line[k * 7 + 6], ',') << "line " << i + 1;
      }
    }
  }
  EXPECT_EQ(earthPictureData[0], "&H0064,&H0064,&H0000,&H0000,&H0000,&H0000,&H0000,&H0000");
  EXPECT_EQ(earthPictureData[1], "&H000F,&H0000,&H0000,&H0000,&H0000,&H0000,&H0000,&H0000");
  EXPECT_EQ(earthPictureData[2], "&H0000,&H0000,&H0000,&H0000,&H0000,&H0000,&H0000,&H0000");
  EXPECT_EQ(earthPictureData[325], "&H0000,&H0000");
}

TEST_F(EarthPicture, WordsAreA100By100BlockWithItsTrailingBits) {
  EXPECT_EQ(picture().words[0], 100);
  EXPECT_EQ(picture().words[1], 100);
  EXPECT_EQ(program->state.earth.pictureDataPosition, 2602u);
  // Items from &H8000 keep their bit pattern.
  int highWords = 0;
  for (size_t i = 0; i < 2602; ++i) highWords += picture().words[i] >= 0x8000;
  EXPECT_GT(highWords, 0);
  for (size_t i = 2602; i < 5204; ++i) ASSERT_EQ(picture().words[i], 0) << "word " << i + 1;
  for (int y = 0; y < 100; ++y)
    for (int plane = 0; plane < 4; ++plane)
      ASSERT_EQ(planeByte(y, plane, 12) & 0x0F, plane == 0 ? 0x0F : 0)
          << "row " << y << ", plane " << plane;
}

TEST_F(EarthPicture, ListedRowsPixelForPixel) {
  struct Row {
    int y;
    const char* pixels;
  };
  const Row rows[] = {
      {5,
       "0000000000000000000000000000000000000000000111111111111100000000000000000000000000000000000"
       "000000000"},
      {15,
       "00000000000000000000016f7fffdfff75f1111111111101111022200266666995f5f55555ff710000000000000"
       "000000000"},
      {30,
       "000000000165335351f1f11111f1000100100118666f6666665666666666d65d5f666666ff6ef94195525525210"
       "000000000"},
      {50,
       "00001456666666666661111111111101111111111133111212013551112a22222266292252266622b6268a55d23"
       "214100000"},
      {70,
       "00000000010010111111166152312140fff1111f11111111111110103222222222252222982a941001131328b10"
       "000000000"},
      {85,
       "0000000000000000000001b78781111111f1f11ffff1ff1fffffdcb8a11111d1111131111183710000000000000"
       "000000000"},
      {95,
       "0000000000000000000000000000000000000000000011111111111100000000000000000000000000000000000"
       "000000000"},
  };
  for (const Row& r : rows) {
    std::string actual;
    for (int x = 0; x < 100; ++x) actual += "0123456789abcdef"[colourAt(x, r.y)];
    EXPECT_EQ(actual, r.pixels) << "row " << r.y;
  }
}

TEST_F(EarthPicture, DiscExtentsOnBlack) {
  struct Extent {
    int firstRow, lastRow, first, last;
  };
  const Extent extents[] = {{5, 5, 43, 55},   {10, 10, 28, 70}, {20, 20, 15, 83}, {30, 30, 9, 89},
                            {40, 40, 5, 93},  {44, 56, 4, 94},  {60, 60, 5, 93},  {70, 70, 9, 89},
                            {80, 80, 15, 83}, {90, 90, 28, 70}, {95, 95, 44, 55}};
  for (const Extent& e : extents) {
    for (int y = e.firstRow; y <= e.lastRow; ++y) {
      int first = -1, last = -1;
      for (int x = 0; x < 100; ++x)
        if (colourAt(x, y) != 0) {
          if (first < 0) first = x;
          last = x;
        }
      EXPECT_EQ(first, e.first) << "row " << y;
      EXPECT_EQ(last, e.last) << "row " << y;
    }
  }
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (y < 5 || y > 95 || x < 4 || x > 94) {
        ASSERT_EQ(colourAt(x, y), 0) << "(" << x << ", " << y << ")";
      }
}

TEST_F(EarthPicture, ColourCounts) {
  const std::array<int, 16> expected = {3854, 2385, 840, 144, 95, 321, 1090, 133,
                                        68,   123,  86,  84,  53, 78,  23,   623};
  std::array<int, 16> counts{};
  int blackInsideDisc = 0;
  for (int y = 0; y < 100; ++y) {
    int first = 100, last = -1;
    for (int x = 0; x < 100; ++x)
      if (colourAt(x, y) != 0) first = std::min(first, x), last = std::max(last, x);
    for (int x = 0; x < 100; ++x) {
      ++counts[colourAt(x, y)];
      blackInsideDisc += colourAt(x, y) == 0 && x > first && x < last;
    }
  }
  for (int c = 0; c < 16; ++c) EXPECT_EQ(counts[c], expected[c]) << "colour " << c;
  EXPECT_EQ(blackInsideDisc, 363);
}

// On black Xor shows the picture as it is; on white, over a star, each pixel
// shows 15 XOR its colour (brown 6 as light blue 9) and the black surroundings
// leave the white. Drawn again, it leaves the screen as it was.
TEST_F(EarthPicture, XorShowsThePictureAndDrawnAgainRestoresTheScreen) {
  setDisplayMode(t.screen());
  for (const int background : {0, 15}) {
    SCOPED_TRACE(::testing::Message() << "on colour " << background);
    fillBox(t.screen(), 330, 130, 450, 250, static_cast<Colour>(background));
    drawBlock(t.screen(), 340, 140, picture(), RasterAction::Xor);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        ASSERT_TRUE(test::pixelIs(t.screen(), 340 + x, 140 + y, background ^ colourAt(x, y)));
    EXPECT_TRUE(test::pixelIs(t.screen(), 340 + 40, 140 + 30, background ^ 6));
    EXPECT_TRUE(test::areaIs(t.screen(), 330, 130, 450, 139, background));
    EXPECT_TRUE(test::areaIs(t.screen(), 330, 240, 450, 250, background));
    drawBlock(t.screen(), 340, 140, picture(), RasterAction::Xor);
    EXPECT_TRUE(test::areaIs(t.screen(), 330, 130, 450, 250, background));
  }
}

TEST_F(EarthPicture, ARestartReadsTheSameWordsFromTheFirstItem) {
  const auto first = picture().words;
  program->state = {};
  EXPECT_EQ(program->state.earth.pictureDataPosition, 0u);
  loadEarthPicture(*program);
  EXPECT_EQ(picture().words, first);
}

}  // namespace
}  // namespace dc

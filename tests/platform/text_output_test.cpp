#include "platform/text_output.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/graphics.h"
#include "platform/run_time_error.h"
#include "platform/screen_text.h"
#include "support/test_machine.h"

namespace dc {
namespace {

struct TextOutput : ::testing::Test {
  std::unique_ptr<Screen> owned = std::make_unique<Screen>();
  Screen& screen = *owned;
  void SetUp() override { setDisplayMode(screen); }
  std::pair<int, int> cursor() const { return {screen.cursorRow, screen.cursorColumn}; }
};

TEST_F(TextOutput, CharacterPaintsItsWholeCellOnBlack) {
  fillBox(screen, 0, 0, 639, 479, Colour::Red);
  setTextColour(screen, Colour::Yellow);
  moveCursor(screen, 2, 3);
  putChar(screen, 'A');
  EXPECT_EQ(readCell(screen, 2, 3), 'A');
  EXPECT_TRUE(test::pixelIs(screen, 16, 16, 0));  // top-left of the cell: background black
  EXPECT_TRUE(test::pixelIs(screen, 15, 16, 4));  // the cell to the left is untouched
  bool glyphInYellow = false;
  for (int y = 16; y < 32; ++y)
    for (int x = 16; x < 24; ++x) glyphInYellow |= screen.pixel(x, y) == 14;
  EXPECT_TRUE(glyphInYellow);
  EXPECT_EQ(cursor(), std::make_pair(2, 4));
}

TEST_F(TextOutput, PendingWrapAtColumnEightyAndScrollOfRowThirty) {
  moveCursor(screen, 30, 80);
  putChar(screen, 'x');
  EXPECT_EQ(cursor(), std::make_pair(30, 81));
  moveCursor(screen, 1, 1);
  printText(screen, "top", PrintEnd::StayOnLine);
  moveCursor(screen, 30, 80);
  putChar(screen, 'x');
  putChar(screen, 'y');  // ends the line first: rows 1..29 scroll, y lands on row 29
  EXPECT_EQ(readCell(screen, 30, 80), 'x');
  EXPECT_EQ(readCell(screen, 29, 1), 'y');
  EXPECT_EQ(readScreenText(screen)[0], "");  // "top" scrolled away
  EXPECT_EQ(cursor(), std::make_pair(29, 2));
}

TEST_F(TextOutput, ScrollMovesGraphicsAndKeepsRowThirty) {
  fillBox(screen, 0, 16, 9, 20, Colour::LightBlue);  // in row 2
  fillBox(screen, 0, 470, 9, 471, Colour::Green);    // in row 30
  moveCursor(screen, 29, 1);
  printText(screen, "", PrintEnd::EndLine);
  EXPECT_TRUE(test::areaIs(screen, 0, 0, 9, 4, 9));
  EXPECT_TRUE(test::areaIs(screen, 0, 448, 639, 463, 0));
  EXPECT_TRUE(test::areaIs(screen, 0, 470, 9, 471, 2));
  EXPECT_EQ(cursor(), std::make_pair(29, 1));
}

TEST_F(TextOutput, RoomRuleForItems) {
  struct Case {
    int column;
    size_t length;
    std::pair<int, int> after;
  };
  const Case cases[] = {
      {60, 25, {6, 26}},  // does not fit: starts the next row
      {60, 21, {5, 81}},  // fits exactly: pending wrap
      {1, 80, {5, 81}},
      {1, 90, {6, 11}},  // an item from column 1 is never moved
  };
  for (const Case& c : cases) {
    moveCursor(screen, 5, c.column);
    printText(screen, std::string(c.length, 'a'), PrintEnd::StayOnLine);
    EXPECT_EQ(cursor(), c.after) << "column " << c.column << ", length " << c.length;
  }
  moveCursor(screen, 5, 1);
  printText(screen, std::string(80, 'a'), PrintEnd::EndLine);
  EXPECT_EQ(cursor(), std::make_pair(6, 1));  // no empty row in between
}

TEST_F(TextOutput, PlainNumbersTakeASignPositionAndATrailingBlank) {
  printNumber(screen, int16_t{1}, PrintEnd::EndLine);
  EXPECT_EQ(readScreenText(screen)[0], " 1");
  EXPECT_TRUE(test::areaIs(screen, 0, 0, 7, 15, 0));
  moveCursor(screen, 2, 79);
  printNumber(screen, int16_t{10}, PrintEnd::StayOnLine);  // 4 characters: next row
  EXPECT_EQ(readScreenText(screen)[2], " 10");
}

TEST_F(TextOutput, BadArgumentsRaiseIllegalFunctionCall) {
  for (auto call :
       {+[](Screen& s) { setTextColour(s, static_cast<Colour>(16)); },
        +[](Screen& s) { moveCursor(s, 0, 1); }, +[](Screen& s) { moveCursor(s, 31, 1); },
        +[](Screen& s) { moveCursor(s, 1, 81); }}) {
    try {
      call(screen);
      ADD_FAILURE() << "no error raised";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, 5);
    }
  }
}

}  // namespace
}  // namespace dc

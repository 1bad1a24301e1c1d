/*
 * Checks the message for a terminal that is too small: how text is wrapped to a width, and which
 * wording is picked for a given number of columns and rows.
 */
#include "hosts/terminal/terminal_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dc {
namespace {

using Lines = std::vector<std::string>;

// At width 9 "needs 80" would fit, but the size moves down whole; at 3 its 7 characters cannot, so
// it breaks at its blanks.
TEST(WrapText, AtBlanksWithSizesKeptWholeAndLongWordsCut) {
  struct Case {
    const char* text;
    int width;
    Lines expected;
  };
  const Case cases[] = {
      {"needs 80 x 30 now", 80, {"needs 80 x 30 now"}},
      {"needs 80 x 30 now", 9, {"needs", "80 x 30", "now"}},
      {"needs 80 x 30 now", 3, {"nee", "ds", "80", "x", "30", "now"}},
      {"ab cd", 1, {"a", "b", "c", "d"}},
      {"ab  cd", 5, {"ab cd"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wrapText(c.text, c.width), c.expected) << c.text << " " << c.width;
}

// Rows count as well as columns: at 10 x 3 the wording with "Needs" wraps to three lines, so 10 x
// 2 gets the next shorter one.
TEST(TooSmallMessage, TheLongestWordingThatFitsWhole) {
  struct Case {
    int columns, rows;
    std::string expected;
  };
  const Case cases[] = {
      {70, 25, "The debt clock needs a terminal of at least 80 x 30; this one is\r\n70 x 25."},
      {40, 10, "The debt clock needs a terminal of at\r\nleast 80 x 30; this one is 40 x 10."},
      {60, 1, "The debt clock needs 80 x 30; this is 60 x 1."},
      {26, 1, "Needs 80 x 30, not 26 x 1"},
      {10, 3, "Needs\r\n80 x 30,\r\nnot 10 x 3"},
      {10, 2, "80 x 30,\r\nnot 10 x 2"},
      {10, 1, "80 x 30"},
      {6, 1, "80x30"},
      {4, 4, "80 x\r\n30"},
      {1, 100, ""},  // nothing fits whole
      {1, 1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tooSmallMessage(c.columns, c.rows), c.expected) << c.columns << " x " << c.rows;
}

}  // namespace
}  // namespace dc

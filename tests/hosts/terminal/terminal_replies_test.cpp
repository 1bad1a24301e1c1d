#include "hosts/terminal/terminal_replies.h"

#include <gtest/gtest.h>

#include <string>

namespace dc {
namespace {

// Answers as terminals give them, with keys typed between them: the
// answers are taken out and read, the keys stay in order.
TEST(TerminalReplies, AnswersAreReadAndKeysStay) {
  struct Case {
    std::string input, keys;
    bool answered, sixel, kitty;
    int cellWidth, cellHeight, areaWidth, areaHeight;
  };
  const Case cases[] = {
      // xterm -ti vt340: sixel in the list, no kitty answer.
      {"\x1b[6;13;6t\x1b[4;520;660t\x1b[?63;1;2;4;6;9;15;16;22;28c", "", true, true, false, 6, 13,
       660, 520},
      // kitty: the graphics answer, cells of 10 x 21.
      {"\x1b_Gi=31;OK\x1b\\\x1b[6;21;10t\x1b[?62;c", "", true, false, true, 10, 21, 0, 0},
      // A kitty that refuses the query's image, a VT220 without sixel.
      {"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;1;6c", "", true, false, false, 0, 0, 0, 0},
      // 4 as a number of the list only, not as a part of 14 or 42.
      {"\x1b[?14;42c", "", true, false, false, 0, 0, 0, 0},
      // Keys before, between and after; a key sequence is not an answer.
      {"q\x1b[A\x1b[?64;4cx\x1b[1;5A", "q\x1b[Ax\x1b[1;5A", true, true, false, 0, 0, 0, 0},
      // Nothing answered yet.
      {"abc", "abc", false, false, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    TerminalReplies replies;
    std::string input = c.input, partial;
    takeReplies(input, replies, partial, true);
    EXPECT_EQ(input, c.keys);
    EXPECT_EQ(partial, "");
    EXPECT_EQ(replies.answered, c.answered);
    EXPECT_EQ(replies.sixel, c.sixel);
    EXPECT_EQ(replies.kitty, c.kitty);
    EXPECT_EQ(replies.cellWidth, c.cellWidth);
    EXPECT_EQ(replies.cellHeight, c.cellHeight);
    EXPECT_EQ(replies.areaWidth, c.areaWidth);
    EXPECT_EQ(replies.areaHeight, c.areaHeight);
  }
}

// An answer cut in two by the line is held while asking, so that its start
// is not read as keys; after the wait a lone Esc is the Esc key.
TEST(TerminalReplies, AnAnswerCutInTwoIsHeldWhileAsking) {
  TerminalReplies replies;
  std::string partial, input = "k\x1b[?64;";
  takeReplies(input, replies, partial, true);
  EXPECT_EQ(input, "k");
  EXPECT_FALSE(replies.answered);
  input = "4c";
  takeReplies(input, replies, partial, true);
  EXPECT_EQ(input, "");
  EXPECT_TRUE(replies.answered);
  EXPECT_TRUE(replies.sixel);

  input = "\x1b";
  takeReplies(input, replies, partial, false);
  EXPECT_EQ(input, "\x1b");
  EXPECT_EQ(partial, "");
}

}  // namespace
}  // namespace dc

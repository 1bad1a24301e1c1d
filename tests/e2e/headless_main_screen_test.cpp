#include <gtest/gtest.h>

#include "e2e/run_clock.h"
#include "support/png_read.h"

namespace dc::test {
namespace {

TEST(HeadlessRun, MainScreenTicksAndQuitEndsWithStatusZero) {
  const auto dir = freshDirectory("main");
  const ClockRun run = runClock(dir, {"--headless", "--clock", "1993-03-15 12:00:00"},
                                "0.5 text\n"
                                "0.5 screenshot shot.png\n"
                                "1 key q\n"
                                "5 text\n");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const auto rows = run.screenAt("0.5");
  ASSERT_EQ(rows.size(), 30u) << run.out;
  EXPECT_EQ(rows[0], "                         U.S. NATIONAL DEBT - 1993");
  EXPECT_EQ(rows[5], "      $4,438,983,385,472.21");
  EXPECT_EQ(rows[11], "           $39,460.36");
  EXPECT_EQ(rows[24].substr(37), "Debt Burden per Capita = $17,848.04");
  EXPECT_EQ(rows[29], "Press [H]elp, [Q]uit, [T]oggle");
  // q ended the run before the text at 5 s.
  EXPECT_TRUE(run.screenAt("5").empty());

  const auto image = readIndexedPng((dir / "shot.png").string());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 480);
  EXPECT_EQ(image->palette.at(9), 0x5555FFu);
  EXPECT_EQ(image->at(24, 60), 9);
  EXPECT_EQ(image->at(250, 55), 3);
  EXPECT_EQ(image->at(300, 100), 8);
}

TEST(HeadlessRun, UsageErrorsExitWithStatusTwo) {
  const auto dir = freshDirectory("usage");
  struct Case {
    std::vector<std::string> args;
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {{"--headless"}, "", "--headless needs --script FILE"},
      {{"--headless", "--script", "missing.txt"}, "", "missing.txt: cannot be read"},
      {{"--headless"}, "1 key q\n0 key q\n", "script.txt:2: time 0 is before the line above"},
      {{"--scale", "x"}, "", "bad --scale"},
  };
  for (const Case& c : cases) {
    const ClockRun run = runClock(dir, c.args, c.script);
    EXPECT_EQ(run.exitStatus, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

}  // namespace
}  // namespace dc::test
